#pragma once
// Finding what must not be shared in the recognised text of a picture: each finding
// gives its kind and the rectangles to cover, one per line it lies on (the union of
// its words' boxes there).

#include "ocr/OcrResult.h"

#include <QRect>
#include <QString>

#include <vector>

enum class TSensitiveKind {
    Email,
    Phone,
    IPv4,
    IPv6,
    CredentialUrl, // a URL with a user:password or a token in it
    CardNumber,    // passes the Luhn check
    Iban,          // passes the mod-97 check
    KeyToken,      // a long hex or base64 token of mixed characters
    LabelledValue, // the value after "password:", "token=", "PIN:" ...
};

QString SensitiveKindName(TSensitiveKind kind);

struct TSensitiveFinding {
    TSensitiveKind FKind;
    QString FText;             // the matched text (for the caller's own use; never logged)
    std::vector<QRect> FRects; // in picture pixels
};

// A match inside one string: kind and the character range [FStart, FEnd).
struct TSensitiveSpan {
    TSensitiveKind FKind;
    int FStart = 0;
    int FEnd = 0;
};

// The findings of one line of text; spans never overlap.
std::vector<TSensitiveSpan> FindSensitiveSpans(const QString& line);

// The findings of a whole recognition result, top to bottom.
std::vector<TSensitiveFinding> FindSensitive(const TOcrResult& text);

// The checks on their own.
bool PassesLuhn(const QString& digits);
bool PassesIbanCheck(const QString& iban); // spaces allowed
bool IsIPv6(const QString& text);
