#pragma once
// The sixteen custom colours of the system colour dialog, shared by every colour
// button and kept from session to session in customcolors.txt in Kapto's configuration
// folder: one line per entry, ColorA to ColorP, "=", and six hexadecimal digits of the
// colour as 0x00BBGGRR (ColorA=FFFFFF). An empty or missing entry is no colour (-1).

#include <array>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

constexpr int kCustomColorCount = 16;
// Each entry a TColor (0x00BBGGRR) or -1 for none.
using TCustomColors = std::array<int, kCustomColorCount>;

// No colour in any entry.
TCustomColors NoCustomColors();

// <config home>/Kapto/customcolors.txt
QString CustomColorsFilePath();

// The entries of the file's text. A malformed text (a line that is not Name=Value, a
// value that is not up to six hexadecimal digits, binary junk) gives no colours at
// all, and ok (when given) false.
TCustomColors ParseCustomColors(QByteArrayView text, bool* ok = nullptr);
QByteArray FormatCustomColors(const TCustomColors& colors);

// A missing, unreadable or malformed file gives no colours; nothing is reported.
TCustomColors LoadCustomColors(const QString& path);
// Writes the file atomically, making the folder when missing; false on failure (the
// old file, if any, is left as it was).
bool SaveCustomColors(const QString& path, const TCustomColors& colors);

// The colour dialog's custom colours (process-wide): entries without a colour
// become white, the dialog's own empty colour.
void SetDialogCustomColors(const TCustomColors& colors);
TCustomColors DialogCustomColors();
