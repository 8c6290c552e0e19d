// One overlay window's share of the picture: points and rectangles between window
// and picture pixels, and the part copied at the window's size.

#include "capture/SurfaceMap.h"

#include <gtest/gtest.h>

namespace {

TEST(SurfaceMap, PointsAndRectanglesMapBothWays) {
    // The stack's outputs: 1920x1080 at scale 1 shown from a picture at ~1.5, and
    // 1280x800 at 1.5 pixel for pixel (its window drawn at 2 by Qt 6.4: 1706x1066).
    struct TCase {
        TSurfaceMap Map;
        TPoint Window, Picture;
        TRect PictureRect, WindowRect;
    } cases[] = {
        {{{0, 0, 2880, 1620}, 1920, 1080},
         {100, 200},
         {150, 300},
         {150, 300, 450, 600},
         {100, 200, 300, 400}},
        // Beyond the window, as during a drag that left it.
        {{{0, 0, 2880, 1620}, 1920, 1080},
         {2200, 500},
         {3300, 750},
         {2880, 0, 2890, 10},
         {1920, 0, 1927, 7}},
        {{{2881, 0, 4161, 800}, 1280, 800},
         {10, 20},
         {2891, 20},
         {2700, 600, 3000, 800},
         {-181, 600, 119, 800}},
        {{{2881, 0, 4161, 800}, 1706, 1066},
         {1706, 1066},
         {4161, 800},
         {2881, 0, 2884, 3},
         {0, 0, 4, 4}},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(c.Map.ToPicture(c.Window), c.Picture);
        EXPECT_EQ(c.Map.ToSurface(c.PictureRect), c.WindowRect);
    }
}

TEST(SurfaceMap, CopyPartTakesTheNearestPixels) {
    Bitmap32 picture(6, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 6; ++x)
            picture.ScanLine(y)[x] = TColor32(0xFF000000u | (y << 8) | x);
    // The whole picture, pixel for pixel.
    const TSurfaceMap whole = TSurfaceMap::Whole(picture);
    EXPECT_TRUE(whole.IsWhole(picture));
    Bitmap32 copy;
    CopyPart(picture, whole, copy);
    ASSERT_EQ(copy.Width(), 6);
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(copy.ScanLine(1)[x], picture.ScanLine(1)[x]);
    // Columns 3 to 5 at two-thirds: target columns 0 and 1 take source columns 3 and 5.
    const TSurfaceMap part{{3, 0, 6, 2}, 2, 2};
    EXPECT_FALSE(part.IsWhole(picture));
    CopyPart(picture, part, copy);
    ASSERT_EQ(copy.Width(), 2);
    ASSERT_EQ(copy.Height(), 2);
    EXPECT_EQ(copy.ScanLine(0)[0], 0xFF000003u);
    EXPECT_EQ(copy.ScanLine(0)[1], 0xFF000005u);
    EXPECT_EQ(copy.ScanLine(1)[1], 0xFF000105u);
}

} // namespace
