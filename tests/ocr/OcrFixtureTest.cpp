// Recognition and finding measured on the rendered fixture: character accuracy of the
// text against the rendered truth and, per kind of secret, recall and precision.
// KAPTO_OCR_SHOTS=<folder> also saves the pictures there as ocr-<name>.png.
#include "ocr/OcrFixture.h"
#include "ocr/OcrEngine.h"

#include <QDir>
#include <QThread>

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
