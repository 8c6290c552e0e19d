#pragma once
// A window-like picture with secrets in it, for measuring how well a redaction hides
// them: an account number, an e-mail address and a password line, each in three
// fonts (sans, serif, monospace) at 11 to 20 pixels, dark on light or light on dark.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

#include <vector>

struct TSecretLine {
    QString Value;
    QFont Font;
    QRect Area;      // the box around the value: what a redaction covers
    QPoint Baseline; // where the value's text starts
    QColor Ink;
    QColor Paper;
};

struct TRedactionFixture {
    QImage Picture; // Format_ARGB32, opaque
    std::vector<TSecretLine> Secrets;
};

// The font families the fixture uses; the caller checks that they are installed.
std::vector<QString> RedactionFixtureFamilies();

TRedactionFixture RenderRedactionFixture(bool dark);

// The area of line as the fixture draws it, with value in place of the line's own.
QImage RenderSecretArea(const TSecretLine& line, const QString& value);

// Every text that differs from value in exactly one digit.
std::vector<QString> OneDigitVariants(const QString& value);
