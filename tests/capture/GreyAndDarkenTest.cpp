// The overlay's grey and darkened background.
#include "capture/GreyAndDarken.h"

#include <algorithm>

#include <gtest/gtest.h>

// Each case fills a 3 x 2 picture with one colour; every pixel must become the grey repeated in
// all three channels with alpha 255.
TEST(GreyAndDarken, GreyValueDarkenedClampedAndOpaque) {
    const struct {
        TColor32 In;
        int Amount;
        std::uint32_t Grey;
    } cases[] = {
        {0xFFFFFFFF, -70, 255 - 70}, // the weights add up to 256
        {0xFF000000, -70, 0},        // clamped at 0
        {0xFFFF0000, -70, 0},        // red: 60 - 70
        {0x00FF0000, 0, 60},         // any alpha becomes 255
        {0xFF00FF00, -70, 173 - 70}, // green: 174*255 >> 8 = 173
        {0x800000FF, -10, 20 - 10},  // blue: 21*255 >> 8 = 20
        {0xFF808080, 200, 255},      // clamped at 255
    };
    for (const auto& c : cases) {
        Bitmap32 b(3, 2);
        b.Clear(c.In);
        GreyAndDarken(b, c.Amount);
        const TColor32 want = 0xFF000000u | c.Grey * 0x010101u;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                ASSERT_EQ(b.Pixel(x, y), want) << std::hex << c.In;
    }
}

TEST(GreyAndDarken, EveryPixelOfAMixedPictureFollowsTheFormula) {
    Bitmap32 b(13, 5);
    std::uint32_t seed = 12345;
    // A linear congruential sequence gives varied pixels, alpha included, the same on every run
    // from the fixed seed.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 13; ++x)
            b.SetPixel(x, y, seed = seed * 1664525u + 1013904223u);
    const Bitmap32 source(b);
    GreyAndDarken(b, -70);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 13; ++x) {
            const TColor32 c = source.Pixel(x, y);
            // The weights 61, 174 and 21 add up to 256, so the shift by 8 keeps white at 255: (256
            // x 255) >> 8 = 255, less 70 gives 185.
            const int g = int(
                (61 * color32::RedOf(c) + 174 * color32::GreenOf(c) + 21 * color32::BlueOf(c)) >>
                8);
            const std::uint32_t v = std::uint32_t(std::max(g - 70, 0));
            ASSERT_EQ(b.Pixel(x, y), 0xFF000000u | v * 0x010101u) << x << "," << y;
        }
}
