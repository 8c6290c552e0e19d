// Window bounds, stacking, children and states against openbox in the test stack.
#include "platform/ForeignXClient.h"
#include "platform/UScreenGrab.h"
#include "support/TestWindows.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {
TRect ToTRect(const QRect& r) {
    // QRect's right() and bottom() are inclusive, while TRect's far edges are exclusive, hence the
    // +1. QRect(100,120,200,150) becomes {100,120,300,270}.
    return {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

TRect Bounds(const QWidget& w) {
    TRect r;
    // A failed query gives an empty TRect, so WaitFor comparisons keep polling instead of using an
    // unset rectangle.
    return GetWindowBounds(w.winId(), r) ? r : TRect{};
}

// Position of w in the top-level list (topmost first), -1 when absent.
int StackIndex(const QWidget& w) {
    const auto list = CapturePlatform().ChildWindows(0);
    auto it = std::find(list.begin(), list.end(), TWindowId(w.winId()));
    return it == list.end() ? -1 : int(it - list.begin());
}

bool Inside(const TRect& inner, const TRect& outer) {
    // Inner lies wholly within outer exactly when their intersection is inner itself.
    return outer.Intersected(inner) == inner;
}

TWindowFlags Flags(const QWidget& w) {
    TWindowFlags f;
    CapturePlatform().WindowFlags(w.winId(), f);
    return f;
}
} // namespace

TEST(WindowQuery, FramelessWindowBoundsAreItsGeometry) {
    TColorWindow w(Qt::red, QRect(100, 120, 200, 150));
    ASSERT_TRUE(w.ShowAndWait());
    // Polled because the window manager may place the window after it is shown.
    EXPECT_TRUE(WaitFor([&] { return Bounds(w) == TRect{100, 120, 300, 270}; }));
}

TEST(WindowQuery, FramedWindowBoundsIncludeTheWindowManagerFrame) {
    TColorWindow w(Qt::green, QRect(400, 300, 320, 200), false);
    w.setWindowTitle("framed");
    ASSERT_TRUE(w.ShowAndWait());
    // Waits until openbox has added its frame; until then both geometries match.
    ASSERT_TRUE(WaitFor([&] { return w.frameGeometry() != w.geometry(); }));
    EXPECT_TRUE(WaitFor([&] { return Bounds(w) == ToTRect(w.frameGeometry()); }));
    const TRect b = Bounds(w);
    EXPECT_LT(b.Top, w.geometry().top()); // the title bar
    EXPECT_FALSE(IsCompositionEnabled()); // openbox composites nothing
}

TEST(WindowQuery, TopLevelWindowsAreListedTopmostFirst) {
    TColorWindow a(Qt::red, QRect(50, 50, 100, 100)), b(Qt::blue, QRect(80, 80, 100, 100));
    ASSERT_TRUE(a.ShowAndWait());
    ASSERT_TRUE(b.ShowAndWait());
    ASSERT_TRUE(WaitFor([&] { return StackIndex(a) >= 0 && StackIndex(b) >= 0; }));
    // b was shown last, so it starts above a; raising a must reverse the order.
    EXPECT_TRUE(WaitFor([&] { return StackIndex(b) < StackIndex(a); }));
    a.raise();
    EXPECT_TRUE(WaitFor([&] { return StackIndex(a) < StackIndex(b); }));
}

TEST(WindowQuery, ChildWindowsAreListedTopmostFirstWithRootCoordinates) {
    TColorWindow parent(Qt::gray, QRect(200, 200, 300, 200));
    TColorWindow first(Qt::red, QRect(10, 10, 50, 40), true, &parent);
    TColorWindow second(Qt::blue, QRect(30, 20, 50, 40), true, &parent);
    ASSERT_TRUE(parent.ShowAndWait());
    // Child geometry is relative to the parent: 200+30 and 200+20, with size 50x40, give the root
    // rectangle {230,220,280,260}.
    ASSERT_TRUE(WaitFor([&] { return Bounds(second) == TRect{230, 220, 280, 260}; }));
    const auto kids = CapturePlatform().ChildWindows(parent.winId());
    auto pos = [&](const QWidget& w) {
        return std::find(kids.begin(), kids.end(), TWindowId(w.winId())) - kids.begin();
    };
    ASSERT_LT(pos(first), std::ptrdiff_t(kids.size()));
    ASSERT_LT(pos(second), std::ptrdiff_t(kids.size()));
    // second was created after first, so it lies above it and comes earlier in the list.
    EXPECT_LT(pos(second), pos(first));
    EXPECT_TRUE(Flags(first).Visible);
}

TEST(WindowQuery, MaximisedMinimisedAndActiveStates) {
    TColorWindow big(Qt::yellow, QRect(100, 100, 300, 200), false);
    big.showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&big));
    EXPECT_TRUE(WaitFor([&] { return Flags(big).Maximised; }));
    EXPECT_TRUE(WaitFor([&] { return GetForegroundWindow() == TWindowId(big.winId()); }));

    TColorWindow small(Qt::cyan, QRect(100, 100, 100, 100), false);
    ASSERT_TRUE(small.ShowAndWait());
    EXPECT_FALSE(Flags(small).Maximised);
    small.showMinimized();
    // A minimised window must report Minimised and no longer Visible.
    EXPECT_TRUE(WaitFor([&] { return Flags(small).Minimised && !Flags(small).Visible; }));
}

TEST(WindowQuery, VanishedWindowsAnswerFalseWithoutAborting) {
    // An id expected to name no window. The queries below must fail without an X error ending the
    // process.
    const TWindowId bogus = 0x3FFFFFF;
    TRect r{1, 2, 3, 4};
    EXPECT_FALSE(GetWindowBounds(bogus, r));
    // A failed query leaves its output rectangle untouched.
    EXPECT_EQ(r, (TRect{1, 2, 3, 4}));
    TWindowFlags f;
    EXPECT_FALSE(CapturePlatform().WindowFlags(bogus, f));
    EXPECT_TRUE(CapturePlatform().ChildWindows(bogus).empty());
    // The connection still works after the errors.
    EXPECT_FALSE(CapturePlatform().VirtualScreen().IsEmpty());
}

// Any client may set a window's frame extents, or the desktop and work-area
// properties of the root, to anything.
TEST(WindowQuery, PropertiesFromAnyClientAreKeptWithinReason) {
    TForeignXClient other;
    const TWindowId w = other.CreateWindow(300, 200, 100, 80);
    TRect b;
    // Extents are left, right, top and bottom: {300-4, 200-30, 300+100+5, 200+80+6} gives
    // {296,170,405,286}.
    other.SetCardinals(w, "_NET_FRAME_EXTENTS", {4, 5, 30, 6});
    ASSERT_TRUE(GetWindowBounds(w, b));
    EXPECT_EQ(b, (TRect{296, 170, 405, 286}));
    // Huge and wrapping values must still give a rectangle that holds the client area and grows by
    // at most 512 on each side.
    for (const std::uint32_t extent : {5000u, 2147483647u, 4294967295u}) {
        other.SetCardinals(w, "_NET_FRAME_EXTENTS", {extent, extent, extent, extent});
        ASSERT_TRUE(GetWindowBounds(w, b));
        EXPECT_TRUE(Inside(TRect{300, 200, 400, 280}, b)) << extent;
        EXPECT_LE(b.Width(), 100 + 2 * 512) << extent;
        EXPECT_LE(b.Height(), 80 + 2 * 512) << extent;
    }

    // The root's original values are saved so they can be put back after the bad ones.
    const auto desktop = other.Cardinals(0, "_NET_CURRENT_DESKTOP");
    const auto area = other.Cardinals(0, "_NET_WORKAREA");
    other.SetCardinals(0, "_NET_CURRENT_DESKTOP", {4294967295u});
    other.SetCardinals(0, "_NET_WORKAREA", {4294967295u, 4294967295u, 4294967295u, 4294967295u});
    const TRect screen = CapturePlatform().VirtualScreen();
    // Even with an all-ones work area, each monitor's work area must stay within the virtual
    // screen.
    for (const TMonitor& m : CapturePlatform().Monitors())
        EXPECT_TRUE(Inside(m.WorkArea, screen));
    other.SetCardinals(0, "_NET_CURRENT_DESKTOP", desktop);
    other.SetCardinals(0, "_NET_WORKAREA", area);
}
