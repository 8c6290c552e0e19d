// The crosshair, the selection frame and the size read-out's placement.
#include "capture/OverlayPaint.h"

#include <algorithm>
#include <utility>

#include <gtest/gtest.h>

namespace {
const TRect kMonitor{0, 0, 1920, 1080};
const TRect kRightMonitor{1920, 0, 3000, 1200};
constexpr int kW = 60, kH = 20;

enum TCorner { BelowLeft, AboveRight, AboveLeft, BelowRight };
TRect Box(TCorner c, TPoint m) {
    switch (c) {
    case BelowLeft:
        return {m.X - kW - 10, m.Y + 10, m.X - 10, m.Y + kH + 10};
    case AboveRight:
        return {m.X + 10, m.Y - kH - 10, m.X + kW + 10, m.Y - 10};
    case AboveLeft:
        return {m.X - kW - 10, m.Y - kH - 10, m.X - 10, m.Y - 10};
    default:
        return {m.X + 10, m.Y + 10, m.X + kW + 10, m.Y + kH + 10};
    }
}
} // namespace

TEST(OverlayPaint, SizeBoxFlipsToStayInsideTheMonitor) {
    const struct {
        TPoint Mouse;
        TRect Monitor;
        TCorner Expected;
    } cases[] = {
        {{500, 500}, kMonitor, BelowLeft},
        {{500, 1050}, kMonitor, AboveRight},      // near the bottom
        {{1880, 1050}, kMonitor, AboveLeft},      // bottom-right corner
        {{40, 500}, kMonitor, AboveRight},        // near the left edge
        {{40, 15}, kMonitor, BelowRight},         // top-left corner
        {{1960, 500}, kRightMonitor, AboveRight}, // the left edge of a monitor not at 0
        {{2500, 1180}, kRightMonitor, AboveRight},
        {{2500, 1050}, kRightMonitor, BelowLeft}, // room below on the taller monitor
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlaceSizeBox(c.Mouse, kW, kH, c.Monitor), Box(c.Expected, c.Mouse))
            << c.Mouse.X << "," << c.Mouse.Y;
}

TEST(OverlayPaint, CrosshairLinesLeaveAGapFilledByAThinCross) {
    Bitmap32 b(200, 150);
    b.Clear(0xFF000000);
    DrawLargeCrosshair(b, 100, 70, 1);
    const struct {
        int X, Y;
        bool Red;
    } probes[] = {
        {0, 69, true},   {0, 70, true},    {0, 71, true},    {79, 71, true},
        {121, 69, true}, {199, 70, true},                                     // arms, 3 px
        {100, 0, true},  {99, 49, true},   {101, 149, true},                  // vertical arms
        {90, 70, true},  {110, 70, true},  {100, 60, true},  {100, 85, true}, // thin cross
        {90, 69, false}, {110, 71, false}, {99, 60, false},  {101, 85, false},
        {0, 68, false},  {0, 72, false},   {97, 10, false}};
    for (const auto& p : probes)
        EXPECT_EQ(b.Pixel(p.X, p.Y) == clOverlayRed, p.Red) << p.X << "," << p.Y;
}

TEST(OverlayPaint, SelectionFrameIsThreeFramesGrowingOutwards) {
    Bitmap32 b(40, 40);
    b.Clear(0xFF000000);
    DrawSelectionFrame(b, {10, 10, 20, 20}, 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(b.Pixel(10 - i, 15), clOverlayRed);
        EXPECT_EQ(b.Pixel(19 + i, 15), clOverlayRed);
        EXPECT_EQ(b.Pixel(15, 10 - i), clOverlayRed);
        EXPECT_EQ(b.Pixel(15, 19 + i), clOverlayRed);
    }
    EXPECT_NE(b.Pixel(7, 15), clOverlayRed);
    EXPECT_NE(b.Pixel(11, 15), clOverlayRed);
}

namespace {
constexpr TColor32 kGrey = 0xFF808080;

// The extent of the pixels that are not the grey background.
TRect Extent(const Bitmap32& b) {
    TRect r{b.Width(), b.Height(), 0, 0};
    for (int y = 0; y < b.Height(); ++y) {
        const TColor32* row = b.ScanLine(y);
        for (int x = 0; x < b.Width(); ++x)
            if (row[x] != kGrey)
                r = {std::min(r.Left, x), std::min(r.Top, y), std::max(r.Right, x + 1),
                     std::max(r.Bottom, y + 1)};
    }
    return r;
}

// Where the lines of the crosshair through (100, 100) cover a row of the left arm
// and a column of the thin cross.
std::pair<int, int> CrosshairWidths(qreal scale) {
    Bitmap32 b(300, 300);
    b.Clear(0xFF000000);
    DrawLargeCrosshair(b, 150, 150, scale);
    int arm = 0, thin = 0;
    for (int y = 100; y < 200; ++y) {
        arm += b.Pixel(5, y) == clOverlayRed;
    }
    for (int x = 100; x < 200; ++x)
        thin += b.Pixel(x, 150 - int(15 * scale)) == clOverlayRed;
    return {arm, thin};
}
} // namespace

// On a screen of device pixel ratio 2 everything the overlay draws is twice as large
// in device pixels as at ratio 1, so it looks the same.
TEST(OverlayPaint, FollowsTheDevicePixelRatio) {
    EXPECT_EQ(CrosshairWidths(1), (std::pair{3, 1}));
    EXPECT_EQ(CrosshairWidths(2), (std::pair{6, 2}));
    Bitmap32 cross(300, 300);
    cross.Clear(0xFF000000);
    DrawLargeCrosshair(cross, 150, 150, 2);
    EXPECT_NE(cross.Pixel(150 - 39, 149), clOverlayRed) << "the gap is 40 pixels";
    EXPECT_EQ(cross.Pixel(150 - 40, 149), clOverlayRed);

    Bitmap32 frame(60, 60);
    frame.Clear(0xFF000000);
    DrawSelectionFrame(frame, {20, 20, 40, 40}, 2);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(frame.Pixel(20 - i, 30), clOverlayRed) << i;
    EXPECT_NE(frame.Pixel(20 - 6, 30), clOverlayRed);

    const auto boxAt = [](qreal scale) {
        Bitmap32 b(800, 400);
        b.Clear(kGrey);
        DrawSizeReadout(b, 1234, 567, {600, 100}, b.BoundsRect(), scale);
        return Extent(b);
    };
    const TRect one = boxAt(1), two = boxAt(2);
    ASSERT_FALSE(one.IsEmpty());
    EXPECT_NEAR(two.Width(), 2 * one.Width(), 8);
    EXPECT_NEAR(two.Height(), 2 * one.Height(), 8);
    // Below-left of the pointer, 20 device pixels away.
    EXPECT_EQ(two.Right, 600 - 20);
    EXPECT_EQ(two.Top, 100 + 20);
}
