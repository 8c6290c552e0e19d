#pragma once
// Reading pictures with the tesseract command (Debian: tesseract-ocr, tesseract-ocr-eng).

#include <QImage>
#include <QString>
#include <QStringList>

#include <vector>

bool OcrAvailable();

// The text tesseract reads from image, simplified (runs of white space become one
// blank); on failure empty, with error set. extraArgs go after the output name
// (e.g. {"--psm", "7"} for a single line).
QString ReadText(const QImage& image, QString& error, const QStringList& extraArgs = {});

// The same for several pictures, read a few at a time; the texts in their order.
std::vector<QString> ReadTexts(const std::vector<QImage>& images, QString& error,
                               const QStringList& extraArgs = {});

// Draws lines of text into image, black, DejaVu Sans at pixels, the first baseline at
// first (x, y) and each next one step pixels lower: a shot to read.
void DrawTextLines(QImage& image, const QStringList& lines, QPoint first, int step,
                   int pixels = 18);
