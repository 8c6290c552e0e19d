// The hit-test list: order, skipped windows, maximised windows, innermost first.
#include "capture/WindowList.h"
#include "support/FakePlatform.h"
#include "platform/Monitors.h"
#include "platform/UScreenGrab.h"
#include "support/TestWindows.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {
// A fake desktop: each screen entry reads as {monitor bounds, work area} and each window as
// {bounds, flags, children}, with the flags in the order visible, minimised, maximised.
TFakePlatform Tree() {
    TFakePlatform p;
    p.Screens = {{{0, 0, 1000, 800}, {0, 0, 1000, 770}},
                 {{1000, 0, 1800, 600}, {1000, 0, 1800, 600}}};
    // Window 0 is the root; its children 1 to 4 are the top-level windows.
    p.Windows[0].Children = {1, 2, 3, 4};
    p.Windows[1] = {
        {100, 100, 400, 300}, {true, false, false}, {11, 12}}; // dialog with two buttons
    p.Windows[11] = {{120, 250, 180, 280}, {true, false, false}, {111}};
    p.Windows[111] = {{125, 255, 135, 265}, {true, false, false}, {}};
    p.Windows[12] = {{200, 250, 260, 280}, {true, false, false}, {}};
    p.Windows[2] = {{50, 50, 60, 60}, {true, true, false}, {21}}; // minimised, child skipped too
    p.Windows[21] = {{50, 50, 60, 60}, {true, false, false}, {}};
    p.Windows[3] = {{-8, -8, 1008, 808}, {true, false, true}, {}}; // maximised, frame sticks out
    p.Windows[4] = {{0, 0, 10, 10}, {false, false, false}, {}};    // not visible
    return p;
}
} // namespace

TEST(WindowList, DescendantsComeBeforeTheirWindowInStackingOrder) {
    TFakePlatform p = Tree();
    TWindowList list;
    list.Build(p);
    // Window 111 comes before 11, and 11 and 12 before their dialog. Windows 2, 21 and 4 are
    // absent. Window 3's frame, -8..1008 by -8..808, is cut to the first monitor's work area.
    const std::vector<TRect> want = {
        {125, 255, 135, 265}, {120, 250, 180, 280}, {200, 250, 260, 280},
        {100, 100, 400, 300}, {0, 0, 1000, 770}, // cut to the work area of its monitor
    };
    EXPECT_EQ(list.Rects(), want);
    // RectAt answers with the first listed rectangle holding the point: (130, 260) lies in 111, 11
    // and the dialog, and 111 is listed first.
    EXPECT_EQ(list.RectAt(130, 260), (TRect{125, 255, 135, 265})); // innermost first
    EXPECT_EQ(list.RectAt(150, 150), (TRect{100, 100, 400, 300})); // the dialog itself
    // (55, 55) lies in minimised window 2, which is not listed, so maximised window 3 answers.
    EXPECT_EQ(list.RectAt(55, 55), (TRect{0, 0, 1000, 770}));      // minimised one skipped
    // A point outside every listed rectangle gives an empty TRect. This holds also on the second
    // monitor, where no window stands.
    EXPECT_EQ(list.RectAt(-1, -1), TRect{});
    EXPECT_EQ(list.RectAt(1500, 100), TRect{});
    list.Clear();
    EXPECT_TRUE(list.Rects().empty());
}

TEST(WindowList, RealChildWindowIsFoundBeforeItsParent) {
    TColorWindow parent(Qt::gray, QRect(600, 300, 300, 200));
    TColorWindow button(Qt::red, QRect(20, 150, 80, 30), true, &parent);
    ASSERT_TRUE(parent.ShowAndWait());
    TRect b;
    // The expected rectangle is the parent's origin (600, 300) plus the button's offset (20, 150).
    ASSERT_TRUE(WaitFor([&] {
        return GetWindowBounds(button.winId(), b) && b == TRect{620, 450, 700, 480};
    }));
    TWindowList list;
    list.Build(CapturePlatform());
    EXPECT_EQ(list.RectAt(650, 460), (TRect{620, 450, 700, 480}));
    // (650, 320) is in the parent but above the button.
    EXPECT_EQ(list.RectAt(650, 320), (TRect{600, 300, 900, 500}));
}

TEST(WindowList, RealMaximisedWindowIsCutToTheWorkArea) {
    TColorWindow big(Qt::yellow, QRect(100, 100, 300, 200), false);
    big.showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&big));
    TWindowFlags flags;
    ASSERT_TRUE(WaitFor(
        [&] { return CapturePlatform().WindowFlags(big.winId(), flags) && flags.Maximised; }));
    TRect bounds;
    ASSERT_TRUE(GetWindowBounds(big.winId(), bounds));
    // A panel reserving the bottom 80 rows, as a desktop's work area says it.
    const TRect screen = CapturePlatform().VirtualScreen();
    // Writes the root window's _NET_WORKAREA as x, y, width, height through xprop and returns its
    // exit code.
    auto setWorkArea = [](const TRect& r) {
        return QProcess::execute(
            "xprop",
            {"-root", "-f", "_NET_WORKAREA", "32c", "-set", "_NET_WORKAREA",
             QString("%1, %2, %3, %4").arg(r.Left).arg(r.Top).arg(r.Width()).arg(r.Height())});
    };
    // The whole virtual screen less its bottom 80 rows.
    const TRect work{0, 0, screen.Right, screen.Bottom - 80};
    ASSERT_EQ(setWorkArea(work), 0);
    TWindowList list;
    list.Build(CapturePlatform());
    // Put back right after Build, before any assertion can end the test, so that later tests see
    // the full work area.
    setWorkArea(screen);
    ASSERT_GT(bounds.Bottom, work.Bottom); // it does reach into the panel's strip
    EXPECT_EQ(list.RectAt(bounds.Left + 50, bounds.Top + 50), bounds.Intersected(work));
    // Inside the window's own bounds but in the reserved strip, so no rectangle is found.
    EXPECT_EQ(list.RectAt(bounds.Left + 50, work.Bottom + 10), TRect{});
}
