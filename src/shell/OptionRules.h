#pragma once
// The rules of the option pages that need no widget: which characters a file name
// field refuses, trailing delimiters, port fields, the FTP prefix suggestion, the
// two history lists and the preview opacity.

#include "core/UConfiguration.h"

#include <QString>
#include <QStringList>

// The characters a file name field refuses: " * / : < > ? \ and the vertical bar.
bool IsRefusedFileNameChar(QChar AChar);
// What typing (or pasting) AText into a file name field inserts: refused characters
// dropped and, when ABlankToUnderscore, every blank turned into "_".
QString FilterFileNameInput(const QString& AText, bool ABlankToUnderscore);

// AText with ADelimiter appended when it does not end with it; "" stays "".
QString WithTrailingDelimiter(const QString& AText, QChar ADelimiter);

constexpr int kHighestPort = 65535;
// The most digits a port field takes.
constexpr int kPortDigits = 5;
// Only digits can be typed into a port field, and only up to the highest port: the
// field never shows a number it cannot store.
bool IsPortInput(const QString& AText);
// The port in a field's text, or AFallback when it holds no port number (empty,
// not a number, or beyond 65535).
std::int32_t ParsePort(const QString& AText, std::int32_t AFallback);
// A port as a field shows it: "" for 0 when AZeroIsEmpty.
QString PortText(std::int32_t APort, bool AZeroIsEmpty);

// The public address prefix guessed from the server and the remote path: the
// path without its first "httpdocs/" and "public_html/" (any case) and without one
// leading and one trailing "/"; "http://server/" plus "path/" when a path is left;
// "" without a server.
QString SuggestFTPPrefix(const QString& AServer, const QString& APath);

// The drop-down lists of the two histories: the non-empty entries in order.
QStringList RecipientHistory(const TConfiguration& AConfig);
QStringList ServerHistory(const TConfiguration& AConfig);
// The first history entry of that server (any case), or nullptr.
const TFTP* FindServerInHistory(const TConfiguration& AConfig, const QString& AServer);

// The master alpha of a preview for an opacity in percent.
inline int OpacityAlpha(int APercent) {
    return APercent * 255 / 100;
}
