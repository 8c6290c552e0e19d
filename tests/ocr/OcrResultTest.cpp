// Words into lines in reading order, and the plain text of a result or of an area.
#include "ocr/OcrResult.h"

#include <gtest/gtest.h>

TEST(OcrResult, ArrangesWordsIntoVisualLinesInReadingOrder) {
    // Two columns read as separate blocks, slightly uneven baselines.
    std::vector<TOcrWord> words = {
        {"value", QRect(200, 12, 40, 12), 90, 0}, {"Name:", QRect(10, 10, 40, 14), 90, 0},
        {"Two", QRect(10, 40, 30, 14), 90, 0},    {"second", QRect(200, 42, 50, 12), 90, 0},
        {"line", QRect(45, 41, 30, 14), 90, 0},
    };
    const TOcrResult result = ArrangeWords(words);
    ASSERT_EQ(result.FLines.size(), 2u);
    EXPECT_EQ(result.Text(), "Name: value\nTwo line second");
    EXPECT_EQ(result.FWords[3].FLine, 1);
    EXPECT_EQ(result.FLines[1].FBox, QRect(10, 40, 240, 15));
    EXPECT_EQ(result.TextIn(QRect(0, 0, 100, 100)), "Name:\nTwo line");
    EXPECT_EQ(result.TextIn(QRect(190, 30, 100, 30)), "second");
    EXPECT_EQ(ArrangeWords({}).Text(), "");
}
