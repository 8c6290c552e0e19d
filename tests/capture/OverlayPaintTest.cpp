// The crosshair, the selection frame and the size read-out's placement.
#include "capture/OverlayPaint.h"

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
    DrawLargeCrosshair(b, 100, 70);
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
    DrawSelectionFrame(b, {10, 10, 20, 20});
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(b.Pixel(10 - i, 15), clOverlayRed);
        EXPECT_EQ(b.Pixel(19 + i, 15), clOverlayRed);
        EXPECT_EQ(b.Pixel(15, 10 - i), clOverlayRed);
        EXPECT_EQ(b.Pixel(15, 19 + i), clOverlayRed);
    }
    EXPECT_NE(b.Pixel(7, 15), clOverlayRed);
    EXPECT_NE(b.Pixel(11, 15), clOverlayRed);
}
