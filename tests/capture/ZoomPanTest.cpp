// Zoom, offset clamping, view/bitmap conversion and edge panning.
#include "capture/ZoomPan.h"

#include <gtest/gtest.h>

namespace {
// Makes a w x h view (100 x 80 by default) and turns the wheel one notch of 120 per step at (mx,
// my).
TZoomPan ZoomedAt(int notches, int mx, int my, int w = 100, int h = 80) {
    TZoomPan z;
    z.SetViewSize(w, h);
    for (int i = 0; i < notches; ++i)
        z.Wheel(120, mx, my);
    return z;
}
} // namespace

TEST(ZoomPan, WheelStepsOneScaleBetweenOneAndEightAndClampsOffsets) {
    TZoomPan z = ZoomedAt(1, 30, 20);
    EXPECT_EQ(z.Scale(), 2);
    // Scale 2 at x = 30: the offset is -30 x (2 - 1) = -30, so bitmap point 30 still shows at view
    // x 30.
    EXPECT_EQ(z.OffsetHorz(), -30); // the point under the pointer stays put
    EXPECT_EQ(z.OffsetVert(), -20);
    z = ZoomedAt(12, 99, 79);
    EXPECT_EQ(z.Scale(), 8);
    // Twelve notches stop at scale 8, and the offset is -99 x (8 - 1).
    EXPECT_EQ(z.OffsetHorz(), -7 * 99);
    EXPECT_EQ(z.OffsetVert(), -7 * 79);
    // Scale 7 at the old offsets (-693, -553) would go past the limits -100 x 6 and -80 x 6. The
    // offsets are clamped to those limits.
    z.Wheel(-120, 0, 0); // would leave black beyond the picture: clamped
    EXPECT_EQ(z.Scale(), 7);
    EXPECT_EQ(z.OffsetHorz(), -600); // -(W x (S - 1))
    EXPECT_EQ(z.OffsetVert(), -480);
    for (int i = 0; i < 10; ++i)
        z.Wheel(-120, 0, 0);
    EXPECT_EQ(z.Scale(), 1);
    EXPECT_EQ(z.OffsetHorz(), 0);
    EXPECT_EQ(z.OffsetVert(), 0);
}

TEST(ZoomPan, ConversionRoundsHalvesToEven) {
    // The bitmap point is (view - offset) / scale: x (4 + 1) / 2 = 2.5 and y 5 / 2 = 2.5, both
    // rounded to 2.
    TZoomPan z = ZoomedAt(1, 1, 0);              // scale 2, offsets (-1, 0)
    EXPECT_EQ(z.ToBitmap(0, 0), (TPoint{0, 0})); // 0.5 -> 0
    EXPECT_EQ(z.ToBitmap(2, 3), (TPoint{2, 2})); // 1.5 -> 2
    EXPECT_EQ(z.ToBitmap(4, 5), (TPoint{2, 2})); // 2.5 -> 2
    EXPECT_EQ(z.ToView({2, 2}), (TPoint{3, 4}));
    TZoomPan one;
    EXPECT_EQ(one.ToBitmap(37, 41), (TPoint{37, 41}));
}

TEST(ZoomPan, EdgeCodesAndCorners) {
    const struct {
        int X, Y, Code;
    } cases[] = {{50, 40, ecNone},        {9, 40, ecLeft},      {10, 40, ecNone},
                 {50, 9, ecTop},          {91, 40, ecRight},    {90, 40, ecNone},
                 {50, 71, ecBottom},      {0, 0, ecLeftTop},    {99, 0, ecTopRight},
                 {99, 79, ecRightBottom}, {0, 79, ecBottomLeft}};
    for (const auto& c : cases)
        EXPECT_EQ(TZoomPan::EdgeCode(c.X, c.Y, 100, 80), c.Code) << c.X << "," << c.Y;
}

TEST(ZoomPan, PanningStopsWhenThePictureBorderReachesTheEdge) {
    const struct {
        int Code;
        double H, V;
    } cases[] = {{ecRight, -200, -80},
                 {ecBottom, -100, -160},
                 {ecLeft, 0, -80},
                 {ecTop, -100, 0},
                 {ecLeftTop, 0, 0},
                 {ecTopRight, -200, 0},
                 {ecRightBottom, -200, -160},
                 {ecBottomLeft, 0, -160}};
    for (const auto& c : cases) {
        // Offsets may go from 0 down to -100 x 2 = -200 and -80 x 2 = -160. Pan returns true once
        // it can move no further, and the tick bound stops an endless loop.
        TZoomPan z = ZoomedAt(2, 50, 40); // scale 3, offsets (-100, -80), step 18
        int ticks = 0;
        while (!z.Pan(c.Code))
            ASSERT_LT(++ticks, 100);
        EXPECT_EQ(z.OffsetHorz(), c.H) << c.Code;
        EXPECT_EQ(z.OffsetVert(), c.V) << c.Code;
    }
}
