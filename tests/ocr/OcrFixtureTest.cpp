// Recognition and finding measured on the rendered fixture: character accuracy of the
// text against the rendered truth and, per kind of secret, recall and precision.
// KAPTO_OCR_SHOTS=<folder> also saves the pictures there as ocr-<name>.png.
#include "ocr/OcrFixture.h"
#include "ocr/OcrEngine.h"

#include <QDir>
#include <QPainter>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>

TEST(OcrFixture, MeetsTheAccuracyAndDetectionGoals) {
    TOcrEngine engine(std::max(1, QThread::idealThreadCount()));
    const QString shots = qEnvironmentVariable("KAPTO_OCR_SHOTS");
    long distance = 0, characters = 0;
    std::map<TSensitiveKind, TKindScore> scores;
    for (const TFixtureShot& shot : RenderFixture()) {
        if (!shots.isEmpty())
            shot.FPicture.save(QDir(shots).filePath(QStringLiteral("ocr-%1.png").arg(shot.FName)));
        const TOcrResult result = engine.Recognize(shot.FPicture, {QStringLiteral("eng")});
        const int d = TextDistance(result.Text(), shot.FTruth);
        distance += d;
        characters += NormaliseSpaces(shot.FTruth).size();
        if (d > 0)
            std::printf("%s: %d edits\n--- read:\n%s\n", qPrintable(shot.FName), d,
                        qPrintable(result.Text()));
        ScoreFindings(shot, FindSensitive(result), scores);
    }
    const double accuracy = 100.0 * double(characters - distance) / double(characters);
    std::printf("character accuracy %.2f %% (%ld edits in %ld characters)\n", accuracy, distance,
                characters);
    std::printf("%-22s %8s %8s %9s %10s\n", "kind", "planted", "recall", "findings", "precision");
    for (const auto& [kind, s] : scores) {
        const double recall = s.FPlanted ? 100.0 * s.FFound / s.FPlanted : 100.0;
        const double precision = s.FFindings ? 100.0 * s.FCorrect / s.FFindings : 100.0;
        std::printf("%-22s %8d %7.1f%% %9d %9.1f%%\n", qPrintable(SensitiveKindName(kind)),
                    s.FPlanted, recall, s.FFindings, precision);
        EXPECT_GE(recall, 95.0) << qPrintable(SensitiveKindName(kind));
        EXPECT_GE(precision, 90.0) << qPrintable(SensitiveKindName(kind));
    }
    EXPECT_GE(accuracy, 98.0);
}

// Windows of both kinds side by side, as on a desktop: a light one left of a dark one,
// their rows on the same lines. Each is read as well as alone: the dark one is turned
// light on its own, not by the light neighbour's ground.
TEST(OcrFixture, LightAndDarkWindowsSideBySideAreReadAlike) {
    TOcrEngine engine(std::max(1, QThread::idealThreadCount()));
    const std::vector<TFixtureShot> shots = RenderFixture();
    std::map<TSensitiveKind, TKindScore> scores;
    int pairs = 0;
    for (const TFixtureShot& light : shots) {
        if (!light.FName.endsWith(QLatin1String("-light"))) continue;
        const QString darkName = light.FName.chopped(5) + QLatin1String("dark");
        const auto dark = std::find_if(shots.begin(), shots.end(),
                                       [&](const TFixtureShot& s) { return s.FName == darkName; });
        ASSERT_NE(dark, shots.end()) << qPrintable(darkName);
        const int w = light.FPicture.width();
        TFixtureShot both;
        both.FPicture = QImage(w + dark->FPicture.width(),
                               std::max(light.FPicture.height(), dark->FPicture.height()),
                               QImage::Format_ARGB32);
        both.FPicture.fill(QColor(50, 90, 140)); // the desktop below
        QPainter painter(&both.FPicture);
        painter.drawImage(0, 0, light.FPicture);
        painter.drawImage(w, 0, dark->FPicture);
        painter.end();
        both.FPlanted = light.FPlanted;
        for (TPlanted p : dark->FPlanted) {
            p.FBox.translate(w, 0);
            both.FPlanted.push_back(p);
        }
        ScoreFindings(both, FindSensitive(engine.Recognize(both.FPicture, {"eng"})), scores);
        ++pairs;
    }
    EXPECT_GT(pairs, 0);
    for (const auto& [kind, s] : scores) {
        EXPECT_GE(100.0 * s.FFound / std::max(1, s.FPlanted), 95.0)
            << qPrintable(SensitiveKindName(kind));
        EXPECT_GE(100.0 * s.FCorrect / std::max(1, s.FFindings), 90.0)
            << qPrintable(SensitiveKindName(kind));
    }
}
