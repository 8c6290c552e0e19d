/*
 * Checks RenderRedactedArea, which renders one area of a shot into a picture the size of the area.
 * In every style the part over the shot must be opaque and match no shot pixel, and the part
 * beyond the shot must be transparent. One test pins the blur's weights on a step edge and checks
 * that zero passes act as one.
 */
#include "enhance/RedactedArea.h"

#include <gtest/gtest.h>

namespace {
// A translucent picture whose every pixel differs from its neighbours.
Bitmap32 Noise(int w, int h) {
    Bitmap32 b(w, h);
    std::uint32_t s = 777;
    for (int y = 0; y < h; ++y)
        for (TColor32* p = b.ScanLine(y); p != b.ScanLine(y) + w; ++p) {
            // Each step advances a linear congruential state. The shift leaves the top four bits
            // clear, so alpha is at most 0x0F and neighbouring pixels differ.
            s = s * 1664525u + 1013904223u;
            *p = (s >> 4) & 0x7FFFFFFF;
        }
    return b;
}

TRedaction Style(TRedactStyle style) {
    TRedaction r;
    r.Style = style;
    r.Passes = 1;
    r.BlockSize = 4;
    r.SolidColor = 0x00336699;
    return r;
}
} // namespace

TEST(RedactedArea, EveryStyleLeavesNoPixelOfTheShotAndIsOpaqueOverIt) {
    const Bitmap32 shot = Noise(60, 40);
    // The area is 40 by 20, and columns -10 to -1 fall outside the shot.
    const TRect area{-10, 5, 30, 25}; // its left third lies beyond the shot
    for (TRedactStyle style :
         {TRedactStyle::rsBlur, TRedactStyle::rsPixelate, TRedactStyle::rsSolid}) {
        Bitmap32 picture;
        RenderRedactedArea(shot, area, Style(style), picture);
        ASSERT_EQ(picture.Width(), 40);
        ASSERT_EQ(picture.Height(), 20);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x) {
                const int sx = area.Left + x, sy = area.Top + y;
                // Pixels that map left of the shot's column 0 must stay fully transparent.
                if (sx < 0) {
                    ASSERT_EQ(picture.Pixel(x, y), 0u) << "beyond the shot " << x;
                    continue;
                }
                ASSERT_EQ(picture.Pixel(x, y) >> 24, 0xFFu) << int(style) << " " << x << "," << y;
                // Compares colour only, since the output's alpha differs from the translucent shot
                // anyway.
                ASSERT_NE(picture.Pixel(x, y) & 0xFFFFFF, shot.Pixel(sx, sy) & 0xFFFFFF)
                    << int(style) << " " << x << "," << y;
            }
    }
}

TEST(RedactedArea, TheBlurKeepsItsKernelAndItsFrameTakesThePixelsInside) {
    Bitmap32 shot(20, 10);
    shot.Clear(0xFF000000);
    shot.FillRect({10, 0, 20, 10}, 0xFF0000FF); // blue steps from 0 to 255 at x = 10
    Bitmap32 picture;
    RenderRedactedArea(shot, shot.BoundsRect(), Style(TRedactStyle::rsBlur), picture);
    // At x = 9 the blue column weighs 4 of 16, so 4 × 255 / 16 truncates to 63; at x = 10 it
    // weighs 12, giving 191.
    EXPECT_EQ(picture.Pixel(9, 5), 0xFF00003Fu);  // 63
    EXPECT_EQ(picture.Pixel(10, 5), 0xFF0000BFu); // 191
    EXPECT_EQ(picture.Pixel(9, 0), 0xFF00003Fu);  // the top row copies the one below
    // The far corner sees only blue, so it stays at 255.
    EXPECT_EQ(picture.Pixel(19, 9), 0xFF0000FFu);
    TRedaction none = Style(TRedactStyle::rsBlur);
    none.Passes = 0; // taken as one pass: none would leave the shot as it was
    Bitmap32 again;
    RenderRedactedArea(shot, shot.BoundsRect(), none, again);
    EXPECT_EQ(again.Pixel(9, 5), 0xFF00003Fu);
}

TEST(RedactedArea, AnAreaWhollyBeyondTheShotIsTransparent) {
    Bitmap32 picture;
    RenderRedactedArea(Noise(10, 10), {20, 20, 30, 26}, Style(TRedactStyle::rsSolid), picture);
    ASSERT_EQ(picture.Width(), 10);
    // The output still takes the area's size, 10 by 6.
    ASSERT_EQ(picture.Height(), 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(picture.Pixel(x, y), 0u);
}
