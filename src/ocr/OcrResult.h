#pragma once
// What recognition gives: the words of a picture with their boxes (in the
// picture's own pixels), confidence (0..100) and the visual line each belongs to,
// in reading order: lines top to bottom, words left to right.

#include <QRect>
#include <QString>

#include <vector>

struct TOcrWord {
    QString FText;
    QRect FBox;
    float FConfidence = 0;
    int FLine = 0; // index into TOcrResult::FLines
};

struct TOcrLine {
    QRect FBox;
    int FFirstWord = 0; // words [FFirstWord, FFirstWord + FWordCount)
    int FWordCount = 0;
};

struct TOcrResult {
    std::vector<TOcrWord> FWords;
    std::vector<TOcrLine> FLines;
    bool FCancelled = false;

    // The text with one line break per line, words joined by a space.
    QString Text() const;
    // The same for the words whose box centre lies inside area.
    QString TextIn(const QRect& area) const;
    // The words of a line, joined by a space.
    QString LineText(int line) const;
};

// Orders words into visual lines (words whose vertical extents overlap by at least
// half the smaller height share a line) and fills FLines and each FLine.
TOcrResult ArrangeWords(std::vector<TOcrWord> words);
