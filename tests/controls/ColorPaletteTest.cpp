// The palette's colours cell by cell, its hit testing and the marked cell, and the
// drop-down's placement.
#include "controls/ColorPalette.h"
#include "controls/DropDownPlacement.h"

#include <gtest/gtest.h>

using namespace colorpalette;

TEST(ColorPalette, CellColours) {
    struct TCase {
        TCell Cell;
        TColor32 Color;
    };
    const TCase cases[] = {
        {{0, 0}, 0xFF000000},  {{0, 11}, 0xFF000000}, {{2, 6}, 0xFF000000},   {{1, 0}, 0xFF000000},
        {{1, 1}, 0xFF333333},  {{1, 4}, 0xFFCCCCCC},  {{1, 5}, 0xFFFFFFFF},   {{1, 6}, 0xFFFF0000},
        {{1, 7}, 0xFF00FF00},  {{1, 8}, 0xFF0000FF},  {{1, 9}, 0xFFFFFF00},   {{1, 10}, 0xFF00FFFF},
        {{1, 11}, 0xFFFF00FF}, {{3, 0}, 0xFF000000},  {{4, 0}, 0xFF003300},   {{3, 1}, 0xFF000033},
        {{8, 5}, 0xFF00FFFF},  {{9, 0}, 0xFF330000},  {{20, 5}, 0xFF66FFFF},  {{3, 6}, 0xFF990000},
        {{9, 6}, 0xFFCC0000},  {{15, 7}, 0xFFFF0033}, {{20, 11}, 0xFFFFFFFF}, {{14, 9}, 0xFFCCFF99},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(CellColor(c.Cell), c.Color) << c.Cell.Column << "," << c.Cell.Row;

    // The cube holds each of the 216 colours exactly once.
    std::vector<TColor32> cube;
    for (int col = 3; col < kColumns; ++col)
        for (int row = 0; row < kRows; ++row)
            cube.push_back(CellColor({col, row}));
    std::sort(cube.begin(), cube.end());
    EXPECT_EQ(std::unique(cube.begin(), cube.end()), cube.end());
    EXPECT_EQ(cube.size(), 216u);
}

TEST(ColorPalette, PictureHasCellsInsideBlackGridLines) {
    const Bitmap32 p = PalettePicture();
    ASSERT_EQ(p.Width(), 253);
    ASSERT_EQ(p.Height(), 145);
    EXPECT_EQ(p.Pixel(12 * 15 + 6, 12 * 7 + 6), CellColor({15, 7}));
    EXPECT_EQ(p.Pixel(12 * 20 + 11, 12 * 11 + 11), 0xFFFFFFFFu);
    for (int x : {0, 12, 120, 252})
        EXPECT_EQ(p.Pixel(x, 30), 0xFF000000u) << x;
    for (int y : {0, 72, 144})
        EXPECT_EQ(p.Pixel(12 * 20 + 5, y), 0xFF000000u) << y;
}

TEST(ColorPalette, HoverHitTestSkipsGridLinesAndOutside) {
    EXPECT_EQ(CellAt(1, 1), (TCell{0, 0}));
    EXPECT_EQ(CellAt(11, 11), (TCell{0, 0}));
    EXPECT_EQ(CellAt(13, 25), (TCell{1, 2}));
    EXPECT_EQ(CellAt(251, 143), (TCell{20, 11}));
    for (auto [x, y] : {std::pair{12, 5}, {5, 12}, {0, 0}, {252, 5}, {5, 144}, {-1, 5}, {300, 5}})
        EXPECT_FALSE(CellAt(x, y)) << x << "," << y;
    EXPECT_EQ(CellFrame({2, 3}), (TRect{24, 36, 37, 49}));
}

TEST(ColorPalette, MarkedCell) {
    EXPECT_EQ(MarkedCell(0x000000), (TCell{1, 0})); // black: the top of the grey column
    EXPECT_EQ(MarkedCell(0x0000FF), (TCell{1, 6})); // red (0x00BBGGRR)
    EXPECT_EQ(MarkedCell(0xFFFFFF), (TCell{1, 5})); // white: column 1 comes before the cube
    EXPECT_EQ(MarkedCell(0x3300FF), (TCell{15, 7}));
    EXPECT_FALSE(MarkedCell(0x123456));
    EXPECT_FALSE(MarkedCell(clNone));
}

TEST(DropDownPlacement, BelowLeftAlignedOrFlippedAtTheEdges) {
    const QRect screen(0, 0, 1920, 1080);
    const QSize window(257, 174);
    // Room everywhere: below, left edges aligned.
    EXPECT_EQ(DropDownPosition(screen, QRect(100, 100, 57, 25), window), QPoint(100, 125));
    // Near the right edge: right edges aligned.
    EXPECT_EQ(DropDownPosition(screen, QRect(1800, 100, 57, 25), window),
              QPoint(1800 + 57 - 257, 125));
    // Near the bottom (within 40 pixels): above the button, one pixel apart.
    EXPECT_EQ(DropDownPosition(screen, QRect(100, 900, 57, 25), window),
              QPoint(100, 900 - 174 - 1));
    EXPECT_EQ(DropDownPosition(screen, QRect(100, 1080 - 40 - 174 - 25, 57, 25), window),
              QPoint(100, 1080 - 40 - 174));
    // A second monitor to the right: its own edges count.
    EXPECT_EQ(DropDownPosition(QRect(1920, 0, 1280, 1024), QRect(3100, 100, 57, 25), window),
              QPoint(3100 + 57 - 257, 125));
}
