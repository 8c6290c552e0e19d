#include "gfx/Redact.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {
// A picture whose every pixel differs from its neighbours, half transparent.
Bitmap32 Noise(int w, int h) {
    Bitmap32 b(w, h);
    std::uint32_t s = 12345;
    for (int y = 0; y < h; ++y) {
        TColor32* row = b.ScanLine(y);
        for (int x = 0; x < w; ++x) {
            s = s * 1103515245u + 12345u;
            row[x] = (s >> 8) & 0x7FFFFFFF;
        }
    }
    return b;
}

} // namespace

TEST(Pixelate, BlocksTakeTheirMeanRoundedToTheLevelsAndBecomeOpaque) {
    struct Case {
        TColor32 A, B; // two halves of each block's pixels
        TColor32 Want;
    } cases[] = {
        {0xFF336699, 0xFF336699, 0xFF336699}, // on the levels: kept
        {0x00336699, 0x00336699, 0xFF336699}, // transparent: made opaque
        {0xFF000000, 0xFFFFFFFF, 0xFF999999}, // mean 127.5 -> 128 -> 153
        {0xFF101010, 0xFF101010, 0xFF000000}, // 16 rounds down to 0
        {0xFF202020, 0xFF202020, 0xFF333333}, // 32 rounds up to 51
        {0xFFE8E6E4, 0xFFE8E6E4, 0xFFFFFFFF}, // a light grey becomes white, not yellow
        {0xFFFF0000, 0xFF0000FF, 0xFF990099}, // each channel on its level
    };
    for (const Case& c : cases) {
        Bitmap32 b(8, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                b.SetPixel(x, y, x % 2 ? c.A : c.B);
        PixelateRect(b, {0, 0, 8, 8}, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(b.Pixel(x, y), c.Want) << std::hex << c.A << " " << c.B;
    }
}

TEST(Pixelate, TouchesOnlyTheRectangleAndLeavesNoOriginalPixelInIt) {
    const Bitmap32 before = Noise(40, 30);
    Bitmap32 b = before;
    const TRect r{5, 3, 33, 27};
    PixelateRect(b, r, 6);
    int kept = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            if (!r.Contains(x, y)) {
                ASSERT_EQ(b.Pixel(x, y), before.Pixel(x, y)) << x << "," << y;
                continue;
            }
            ASSERT_EQ(b.Pixel(x, y) >> 24, 0xFFu);
            kept += b.Pixel(x, y) == before.Pixel(x, y);
        }
    EXPECT_EQ(kept, 0);
}

TEST(Pixelate, SpreadsTheBlocksEvenlyWithoutSlivers) {
    struct Case {
        int Length, Block;
        std::vector<int> Want;
    } cases[] = {
        {12, 4, {0, 4, 8, 12}},
        {10, 4, {0, 3, 6, 10}},         // 2.5 blocks round to 3, spread
        {5, 4, {0, 5}},                 // one block, not 4 + 1
        {2, 4, {0, 2}},                 // smaller than a block
        {7, 1, {0, 3, 7}},              // below the least block size: 4
        {200, 1000, {0, 66, 133, 200}}, // above the largest: 64
    };
    for (const Case& c : cases)
        EXPECT_EQ(PixelBlockEdges(c.Length, c.Block), c.Want) << c.Length << " by " << c.Block;
}

TEST(Pixelate, AnAreaBeyondThePictureIsClipped) {
    Bitmap32 b = Noise(10, 10);
    PixelateRect(b, {-20, -20, 5, 5}, 4);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(b.Pixel(x, y), b.Pixel(0, 0));
    EXPECT_NE(b.Pixel(5, 0), b.Pixel(0, 0));
    PixelateRect(b, {20, 20, 30, 30}, 4); // wholly outside: nothing happens
    Bitmap32 empty;
    PixelateRect(empty, {0, 0, 10, 10}, 4);
}

TEST(FillOpaque, IgnoresTheColoursAlpha) {
    Bitmap32 b = Noise(6, 6);
    FillOpaque(b, {1, 1, 5, 5}, 0x00123456);
    EXPECT_EQ(b.Pixel(1, 1), 0xFF123456u);
    EXPECT_EQ(b.Pixel(4, 4), 0xFF123456u);
    EXPECT_NE(b.Pixel(0, 0), 0xFF123456u);
}

TEST(SealFilteredFrame, TheFrameCopiesTheInsideAndAllBecomesOpaque) {
    Bitmap32 b = Noise(5, 4);
    const Bitmap32 before = b;
    SealFilteredFrame(b);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) {
            const int ix = std::clamp(x, 1, 3), iy = std::clamp(y, 1, 2);
            EXPECT_EQ(b.Pixel(x, y), before.Pixel(ix, iy) | 0xFF000000u) << x << "," << y;
        }
}

TEST(SealFilteredFrame, APictureWithoutInsideBecomesOneBlock) {
    Bitmap32 b(2, 1);
    b.SetPixel(0, 0, 0x00000000);
    b.SetPixel(1, 0, 0x80FFFFFF);
    SealFilteredFrame(b);
    EXPECT_EQ(b.Pixel(0, 0), 0xFF999999u);
    EXPECT_EQ(b.Pixel(1, 0), 0xFF999999u);
    Bitmap32 empty;
    SealFilteredFrame(empty);
}
