#include "editor/drawing/ArrowGeometry.h"

#include <gtest/gtest.h>

namespace {

std::uint32_t Alpha(const Bitmap32& b, int x, int y) {
    return color32::AlphaOf(b.Pixel(x, y));
}

// A horizontal arrow from (100, 100) to (300, 100): location (60, 60, 340, 140), so the
// line runs along y = 40 of the bitmap from x = 40 to its tip at x = 240.
Bitmap32 HorizontalArrow(const TArrowStyle& style) {
    const TFloatPoint p0{100, 100}, p1{300, 100};
    const TFloatRect loc = ArrowLocation(p0, p1);
    const QSize size = LocationBitmapSize(loc);
    Bitmap32 b(size.width(), size.height());
    b.Clear(0);
    RenderArrow(b, style, ArrowLocalPoint(p0, loc), ArrowLocalPoint(p1, loc));
    return b;
}

} // namespace

TEST(ArrowGeometry, LocationAndBitmapSizeFromPoints) {
    const TFloatRect loc = ArrowLocation({100, 100}, {300, 200});
    EXPECT_EQ(loc, (TFloatRect{60, 60, 340, 240}));
    EXPECT_EQ(LocationBitmapSize(loc), QSize(280, 180));
    EXPECT_EQ(ArrowLocation({300, 200}, {100, 100}), loc); // either direction
    EXPECT_EQ(ArrowLocation({5, 5}, {5, 5}), (TFloatRect{-35, -35, 45, 45}));
    // Fractional sizes round halves to even.
    EXPECT_EQ(LocationBitmapSize(ArrowLocation({0, 0}, {1.5, 0.5})), QSize(82, 80));
    EXPECT_EQ(LocationBitmapSize(ArrowLocation({0, 0}, {2.5, 0.25})), QSize(82, 80));
    // Heads wider than the margin get room: 15 x 20 px wide heads need 152 a side.
    TArrowStyle s;
    EXPECT_EQ(ArrowMargin(s), 40);
    s.ArrowSize = 15;
    s.LineSize = 20;
    EXPECT_EQ(ArrowMargin(s), 152);
    s.LineSize = 5; // 37.5 + 2 still fits in 40
    EXPECT_EQ(ArrowMargin(s), 40);
    EXPECT_EQ(ArrowLocation({0, 0}, {10, 0}, 152), (TFloatRect{-152, -152, 162, 152}));
    // Points in the bitmap round halves to even too.
    EXPECT_EQ(ArrowLocalPoint({100.5, 101.5}, loc), QPointF(40, 42));
}

TEST(ArrowGeometry, HeadFromStyle) {
    TArrowStyle s;
    s.ArrowSize = 15;
    s.Style = 2;
    const TGPArrowCap notched = ArrowCap(s);
    EXPECT_EQ(notched.Height, 15);
    EXPECT_EQ(notched.Width, 15);
    EXPECT_EQ(notched.MiddleInset, 5);
    s.Style = 1;
    EXPECT_EQ(ArrowCap(s).MiddleInset, 0);
    s.ArrowSize = 4;
    s.Style = 2;
    EXPECT_DOUBLE_EQ(ArrowCap(s).MiddleInset, 4.0 / 3);
}

TEST(ArrowGeometry, LineAndHeadPixels) {
    TArrowStyle style; // red, line 8, head 6 pen widths (48 px), plain
    const Bitmap32 b = HorizontalArrow(style);
    EXPECT_EQ(b.Width(), 280);
    EXPECT_EQ(b.Height(), 80);
    EXPECT_EQ(b.Pixel(100, 40), 0xFFFF0000u); // on the line (rows 36..43)
    EXPECT_EQ(b.Pixel(100, 36), 0xFFFF0000u);
    EXPECT_EQ(b.Pixel(100, 34), 0u);
    EXPECT_EQ(b.Pixel(40, 40), 0xFFFF0000u); // flat start at x = 40
    EXPECT_EQ(b.Pixel(38, 40), 0u);
    EXPECT_EQ(b.Pixel(200, 25), 0xFFFF0000u); // inside the head, off the line
    EXPECT_EQ(b.Pixel(195, 25), 0xFFFF0000u);
    EXPECT_EQ(b.Pixel(190, 25), 0u);  // behind the head's base at x = 192
    EXPECT_GT(Alpha(b, 238, 39), 0u); // the tip reaches the end point
    EXPECT_EQ(b.Pixel(242, 40), 0u);
    EXPECT_EQ(b.Pixel(0, 0), 0u);
}

TEST(ArrowGeometry, SizeZeroDrawsNoHead) {
    TArrowStyle style;
    style.ArrowSize = 0;
    const Bitmap32 b = HorizontalArrow(style);
    EXPECT_EQ(b.Pixel(200, 25), 0u);
    EXPECT_EQ(b.Pixel(200, 34), 0u);
    EXPECT_EQ(b.Pixel(238, 37), 0xFFFF0000u); // the line runs to the end point
    EXPECT_EQ(b.Pixel(239, 43), 0xFFFF0000u);
    EXPECT_EQ(b.Pixel(241, 40), 0u);
}

TEST(ArrowGeometry, NotchForStyleTwo) {
    TArrowStyle style;
    style.Style = 2; // inset 2 pen widths: the notch's tip at x = 208
    const Bitmap32 notched = HorizontalArrow(style);
    EXPECT_EQ(notched.Pixel(195, 25), 0u); // in the notch
    EXPECT_EQ(notched.Pixel(195, 54), 0u);
    EXPECT_EQ(notched.Pixel(194, 18), 0xFFFF0000u); // the barbs stay
    EXPECT_EQ(notched.Pixel(212, 40), 0xFFFF0000u);
    EXPECT_EQ(notched.Pixel(200, 40), 0xFFFF0000u); // the line fills the notch's middle
    EXPECT_EQ(notched.Pixel(202, 37), 0xFFFF0000u);
}

TEST(ArrowGeometry, LineDoesNotPokeThroughTheHead) {
    TArrowStyle style;
    style.ArrowSize = 2; // a head 16 px long and as wide, the line 8 px wide
    const Bitmap32 b = HorizontalArrow(style);
    EXPECT_EQ(b.Pixel(225, 37), 0xFFFF0000u); // the head is wider than the line here
    EXPECT_EQ(b.Pixel(236, 36), 0u);          // near the tip the head is thin
    EXPECT_EQ(b.Pixel(236, 43), 0u);
    EXPECT_GT(Alpha(b, 236, 39), 0u);
}

TEST(ArrowGeometry, OpacityIsTheMasterAlpha) {
    TArrowStyle style;
    style.Opacity = 128;
    const Bitmap32 b = HorizontalArrow(style);
    EXPECT_EQ(b.MasterAlpha(), 128);
    EXPECT_EQ(b.Pixel(100, 40), 0xFFFF0000u); // the pixels themselves stay opaque
    Bitmap32 canvas(b.Width(), b.Height());
    canvas.Clear(0xFFFFFFFF);
    Bitmap32 layer = b;
    layer.SetDrawMode(TDrawMode::dmBlend);
    layer.DrawTo(canvas, 0, 0);
    EXPECT_NEAR(int(color32::GreenOf(canvas.Pixel(100, 40))), 127, 1); // half over white
    EXPECT_EQ(color32::RedOf(canvas.Pixel(100, 40)), 255u);
}

TEST(ArrowGeometry, ShortAndDegenerateArrows) {
    TArrowStyle style;
    Bitmap32 b(100, 100);
    b.Clear(0);
    RenderArrow(b, style, {50, 50}, {50, 50}); // no direction: nothing
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            ASSERT_EQ(b.Pixel(x, y), 0u);
    // Shorter than its head: the whole head, tip on the end point, and no line behind.
    RenderArrow(b, style, {50, 50}, {60, 50});
    EXPECT_EQ(b.Pixel(30, 44), 0xFFFF0000u);
    EXPECT_EQ(b.Pixel(14, 28), 0xFFFF0000u);
    EXPECT_EQ(b.Pixel(10, 50), 0u);
    EXPECT_GT(Alpha(b, 58, 49), 0u);
    EXPECT_EQ(b.Pixel(62, 50), 0u);
}
