/*
 * Checks ApplyHalo against ReferenceHalo, which turns every pixel with any alpha into opaque
 * black, blurs the whole picture with BlurBitmap, then blends the untouched copy back over it.
 * HolePicture supplies translucent rims, a hole and specks. The cases vary the size, radius and
 * pass count; another test covers opaque, transparent, empty and two-thread runs.
 */
#include "enhance/Halo.h"

#include "enhance/BlurBitmap.h"
#include "enhance/EnhanceTestUtil.h"

#include <gtest/gtest.h>

namespace {

// The halo as plainly as possible: a full copy, the whole silhouette blurred, the
// copy blended over it.
void ReferenceHalo(Bitmap32& b, int radius, int passes) {
    Bitmap32 copy(b);
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.Pixel(x, y) >> 24) b.SetPixel(x, y, 0xFF000000);
    BlurBitmap(b, radius, passes);
    copy.SetDrawMode(TDrawMode::dmBlend);
    copy.SetCombineMode(TCombineMode::cmBlend);
    // Blend mode at master alpha 255 lets the copy's own per-pixel alpha decide how much halo
    // shows through.
    copy.SetMasterAlpha(255);
    copy.DrawTo(b, 0, 0);
}

// An opaque picture with transparent and half-transparent holes and a random rim,
// tall enough for several bands.
Bitmap32 HolePicture(int w, int h, std::uint32_t seed) {
    Bitmap32 b = RandomBitmap(w, h, seed, true);
    const Bitmap32 noise = RandomBitmap(w, h, seed + 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The rim widths differ per side (9, 4, 3 and 7), so handling that treats the sides
            // alike would show.
            const bool rim = x < 9 || y < 4 || x >= w - 3 || y >= h - 7;
            // A disc of squared radius under 150 centred at (w / 2, h / 3).
            const bool hole = (x - w / 2) * (x - w / 2) + (y - h / 3) * (y - h / 3) < 150;
            // Sparse, isolated single-pixel specks.
            const bool speck = (x * 31 + y * 17) % 997 == 0;
            if (rim || hole || speck) b.SetPixel(x, y, noise.Pixel(x, y));
        }
    return b;
}

TEST(Halo, MatchesTheWholeSilhouetteBlurred) {
    struct Case {
        int w, h, radius, passes;
    };
    const Case cases[] = {{300, 290, 2, 3}, {120, 40, 1, 3},  {61, 300, 3, 2}, {40, 30, 0, 3},
                          {17, 5, 9, 3},    {300, 129, 2, 1}, {40, 400, 50, 3}};
    std::uint32_t seed = 3;
    for (const Case& c : cases) {
        const Bitmap32 source = HolePicture(c.w, c.h, seed += 2);
        Bitmap32 b(source), expected(source);
        ReferenceHalo(expected, c.radius, c.passes);
        ApplyHalo(b, c.radius, c.passes);
        EXPECT_TRUE(SamePixels(b, expected)) << c.w << "x" << c.h << " radius " << c.radius;
    }
}

TEST(Halo, OpaqueAndEmptyPicturesAndTwoThreads) {
    Bitmap32 opaque = RandomBitmap(50, 40, 8, true);
    const Bitmap32 before(opaque);
    ApplyHalo(opaque, 2, 3);
    // A fully opaque picture blurs to uniform black beneath itself, so drawing it back changes
    // nothing.
    EXPECT_TRUE(SamePixels(opaque, before));

    Bitmap32 clear = SolidBitmap(30, 20, 0x00123456);
    ApplyHalo(clear, 2, 3);
    // Transparent input must come out all zero, colour bytes included.
    EXPECT_TRUE(SamePixels(clear, SolidBitmap(30, 20, 0))) << "no halo: transparent black";

    Bitmap32 empty;
    ApplyHalo(empty, 2, 3);
    EXPECT_TRUE(empty.Empty());

    // A large picture, so the two-thread run has work to split.
    const Bitmap32 source = HolePicture(900, 700, 21);
    Bitmap32 one(source), two(source), expected(source);
    ReferenceHalo(expected, 2, 3);
    {
        TThreadCountGuard guard(1);
        ApplyHalo(one, 2, 3);
    }
    {
        TThreadCountGuard guard(2);
        ApplyHalo(two, 2, 3);
    }
    EXPECT_TRUE(SamePixels(one, expected));
    EXPECT_TRUE(SamePixels(two, expected));
}

} // namespace
