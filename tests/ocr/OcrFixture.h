#pragma once
// UI-like pictures with known text for measuring recognition and finding: a dialog,
// a terminal, a spreadsheet and a web form, each in three fonts, light and dark, at
// 11 to 20 px, with planted secrets of every kind and look-alikes that are none.

#include "ocr/OcrResult.h"
#include "ocr/SensitiveFinder.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <map>
#include <optional>
#include <vector>

struct TPlanted {
    QString FText;
    std::optional<TSensitiveKind> FKind; // empty: a look-alike that is no secret
    QRect FBox;
};

struct TFixtureShot {
    QString FName; // e.g. "dialog-dejavu-sans-dark"
    QImage FPicture;
    QString FTruth; // lines joined by '\n', words by one space
    std::vector<TPlanted> FPlanted;
};

std::vector<TFixtureShot> RenderFixture();

// Edit distance of the two texts after runs of spaces are made one space.
int TextDistance(const QString& a, const QString& b);
QString NormaliseSpaces(const QString& text);

struct TKindScore {
    int FPlanted = 0, FFound = 0; // recall: planted secrets covered by a finding of their kind
    int FFindings = 0,
        FCorrect = 0; // precision: findings that cover a planted secret of their kind
};
// Adds the findings of one shot to the scores per kind.
void ScoreFindings(const TFixtureShot& shot, const std::vector<TSensitiveFinding>& findings,
                   std::map<TSensitiveKind, TKindScore>& scores);
