// The capture overlay on the test X server: real windows at known places, the
// overlay driven with mouse, wheel and key events.
#include "OverlayDriver.h"
#include "platform/UScreenGrab.h"
#include "support/TestUtil.h"

#include <cstring>

#include <QCursor>
#include <QProcess>
#include <gtest/gtest.h>

namespace {
// The dialog in Qt's x, y, width, height form; kDialogRect is the same area as left, top, right,
// bottom: 200 + 400 = 600 and 150 + 300 = 450.
const QRect kDialog(200, 150, 400, 300);
const TRect kDialogRect{200, 150, 600, 450};
const TRect kButtonRect{220, 170, 320, 210}; // child at (20, 20), 100 x 40
// On the button, on the dialog away from the button, and on the bare root outside both windows.
const QPoint kOnButton(250, 190), kOnDialog(400, 400), kOnNothing(1000, 600);

// Finds the size read-out's box by colour: a strongly red pixel with little green and blue.
bool IsBoxColour(TColor32 c) {
    return color32::RedOf(c) >= 0xA8 && color32::GreenOf(c) <= 0x60 && color32::BlueOf(c) <= 0x60;
}

// Equal sizes first, so that the one memcmp over Width x Height x 4 bytes reads the same amount
// from both pictures.
bool SamePixels(const Bitmap32& a, const Bitmap32& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() &&
           std::memcmp(a.Bits(), b.Bits(), std::size_t(a.Width()) * a.Height() * 4) == 0;
}

class CaptureForm : public ::testing::Test {
protected:
    // Each test starts only once the window system reports the button at its expected bounds and a
    // desktop grab shows its red, so both windows are mapped and drawn.
    void SetUp() override {
        QCursor::setPos(960, 540); // on the bare root, out of every test window
        ASSERT_TRUE(Dialog.ShowAndWait());
        TRect b;
        ASSERT_TRUE(
            WaitFor([&] { return GetWindowBounds(Button.winId(), b) && b == kButtonRect; }));
        ASSERT_TRUE(WaitFor([&] {
            Bitmap32 shot;
            GrabDesktop(shot);
            return shot.PixelS(kOnButton.x(), kOnButton.y()) == 0xFFFF0000;
        }));
        // The virtual screen's extent, against which the overlay's view size and the edge panning
        // are checked.
        Screen = CapturePlatform().VirtualScreen();
    }

    TColorWindow Dialog{QColor(0x80, 0x80, 0x80), kDialog};
    // A red child of Dialog at (20, 20) inside it; SetUp looks for its 0xFFFF0000 in the grab.
    TColorWindow Button{Qt::red, QRect(20, 20, 100, 40), true, &Dialog};
    TRect Screen;
};
} // namespace

// Hover picks the innermost window under the pointer: the button over the dialog, then the dialog
// once the pointer leaves the button; a press and release on the button ends the overlay with its
// rectangle.
TEST_F(CaptureForm, HoverLightsUpTheInnermostWindowAndAClickTakesIt) {
    TColor32 onButton = 0, elsewhere = 0;
    const TOverlayRun run = RunOverlay({}, [&](TCaptureForm& f) {
        EXPECT_EQ(f.Image()->ViewWidth(), Screen.Width());
        EXPECT_EQ(f.Image()->ViewHeight(), Screen.Height());
        MoveTo(f, kOnButton);
        EXPECT_EQ(f.Selection().Rect(), kButtonRect);
        // Read while the button is highlighted: (230, 180) lies inside it, (960, 540) on the root
        // outside the highlight.
        onButton = Shown(f, 230, 180);
        elsewhere = Shown(f, 960, 540);
        MoveTo(f, kOnDialog);
        EXPECT_EQ(f.Selection().Rect(), kDialogRect);
        MoveTo(f, kOnButton);
        Press(f, kOnButton);
        Release(f, kOnButton);
    });
    EXPECT_EQ(onButton, 0xFFFF0000u); // true colours inside the highlight
    // Equal red and green mark a greyed pixel.
    EXPECT_EQ(color32::RedOf(elsewhere), color32::GreenOf(elsewhere)); // grey outside
    ASSERT_TRUE(run.Result);
    EXPECT_EQ(run.Rect, kButtonRect);
    EXPECT_EQ(run.Screen.Width(), Screen.Width());
    EXPECT_EQ(run.Screen.Pixel(kOnButton.x(), kOnButton.y()), 0xFFFF0000u); // untouched grab
    EXPECT_FALSE(run.Cursor.Empty());
    EXPECT_EQ(run.Cursor.CombineMode(), TCombineMode::cmMerge); // as the capture's cursor merges
}

// Drags from either corner give the same rectangle; a drag of 4 pixels or less in either dimension
// counts as a click and picks the window under the press, while 5 x 5 is taken as drawn.
TEST_F(CaptureForm, DragsInEitherDirectionAndSmallDragsCountAsClicks) {
    const struct {
        QPoint From, To;
        TRect Expected;
    } cases[] = {
        {{700, 600}, {900, 760}, {700, 600, 900, 760}},
        {{900, 760}, {700, 600}, {700, 600, 900, 760}},
        {{250, 190}, {254, 300}, kButtonRect}, // 4 wide: the window under the press
        {{250, 190}, {400, 194}, kButtonRect}, // 4 high
        {{250, 190}, {255, 195}, {250, 190, 255, 195}},
    };
    for (const auto& c : cases) {
        // A fresh overlay for each case, so no selection carries over from the one before.
        const TOverlayRun run = RunOverlay({}, [&](TCaptureForm& f) { Drag(f, c.From, c.To); });
        EXPECT_TRUE(run.Result);
        EXPECT_EQ(run.Rect, c.Expected) << c.From.x() << "," << c.From.y() << " to " << c.To.x();
    }
}

// Escape, a click on the bare root and a zero-size drag on it all give no capture, and RunOverlay
// hands back before unchanged.
TEST_F(CaptureForm, CancelAndEmptyPicksGiveNoCapture) {
    TOverlayRun before;
    // Filled pictures give SamePixels something to compare; Rect and Pos keep TOverlayRun's
    // starting values.
    before.Screen.SetSize(3, 3);
    before.Screen.Clear(0xFF010203);
    before.Cursor.SetSize(2, 2);
    before.Cursor.Clear(0x80FFFFFF);
    const std::function<void(TCaptureForm&)> ways[] = {
        [](TCaptureForm& f) {
            MoveTo(f, kOnButton);
            QTest::keyClick(&f, Qt::Key_Escape);
        },
        [](TCaptureForm& f) { // a click where no window is
            MoveTo(f, kOnNothing);
            Press(f, kOnNothing);
            Release(f, kOnNothing);
        },
        [](TCaptureForm& f) { // a drag of zero size on nothing
            Drag(f, kOnNothing, kOnNothing);
        },
    };
    for (const auto& way : ways) {
        // With all four options true, and run starting as a copy of before, so any field written
        // by a capture would differ.
        const TOverlayRun run = RunOverlay({true, true, true, true}, way, before);
        EXPECT_FALSE(run.Result);
        EXPECT_TRUE(SamePixels(run.Screen, before.Screen));
        EXPECT_TRUE(SamePixels(run.Cursor, before.Cursor));
        EXPECT_EQ(run.Rect, before.Rect);
        EXPECT_EQ(run.Pos, before.Pos);
    }
}

// Ends without a full click: a release whose press came before the overlay opened, and closing the
// form, both take the window under the highlight.
TEST_F(CaptureForm, ReleaseWithoutPressAndTheCloseCommandTakeTheHighlight) {
    TOverlayRun run = RunOverlay({}, [](TCaptureForm& f) {
        MoveTo(f, kOnButton);
        Release(f, kOnButton); // the press happened before the overlay opened
    });
    EXPECT_TRUE(run.Result);
    EXPECT_EQ(run.Rect, kButtonRect);
    run = RunOverlay({}, [](TCaptureForm& f) {
        MoveTo(f, kOnDialog);
        f.close();
    });
    EXPECT_TRUE(run.Result);
    EXPECT_EQ(run.Rect, kDialogRect);
}

// At scale 8 a drag of 94 view pixels across becomes 12 picture pixels, and the crosshair jumps
// from enlarged pixel to enlarged pixel.
TEST_F(CaptureForm, ZoomToEightSnapsTheCrosshairAndPicksPixelExact) {
    TRect expected;
    const TOverlayRun run = RunOverlay({true, true, false, false}, [&](TCaptureForm& f) {
        MoveTo(f, QPoint(300, 200));
        Wheel(f, 9); // two more than the limit
        ASSERT_EQ(f.Zoom().Scale(), 8);
        EXPECT_EQ(f.Image()->Scale(), 8);
        // An 8-fold picture can move at most 8W - W = 7W to the left and still cover the view.
        EXPECT_LE(f.Zoom().OffsetHorz(), 0);
        EXPECT_GE(f.Zoom().OffsetHorz(), -7.0 * Screen.Width());
        const QPoint from(203, 301), to(297, 389);
        // The expected corners come from the same zoom mapping the overlay uses, so the test does
        // not depend on the offset the wheel left.
        const TPoint b1 = f.Zoom().ToBitmap(from.x(), from.y());
        const TPoint b2 = f.Zoom().ToBitmap(to.x(), to.y());
        expected = {b1.X, b1.Y, b2.X, b2.Y};
        MoveTo(f, from);
        Press(f, from);
        MoveTo(f, to, Qt::LeftButton);
        EXPECT_EQ(f.Mouse(), f.Zoom().ToView(b2)); // snapped to the enlarged pixel
        EXPECT_EQ(f.Selection().Rect(), expected);
        Wheel(f, -1); // ignored while dragging
        EXPECT_EQ(f.Zoom().Scale(), 8);
        Release(f, to);
    });
    ASSERT_TRUE(run.Result);
    EXPECT_EQ(run.Rect, expected);
    EXPECT_EQ(run.Rect.Width(), 12); // (297 - 203) / 8, rounded at both ends
}

// At scale 2 the pointer a few pixels from an edge starts the pan timer, which stops once the
// doubled picture's border meets that edge: an offset of minus one screen width or height, 2W - W.
TEST_F(CaptureForm, EdgePanningRunsUntilThePictureBorderReachesTheEdge) {
    RunOverlay({}, [&](TCaptureForm& f) {
        MoveTo(f, QPoint(960, 540));
        Wheel(f, 1);
        ASSERT_EQ(f.Zoom().Scale(), 2);
        MoveTo(f, QPoint(Screen.Width() - 3, 540));
        EXPECT_TRUE(f.Timer()->isActive());
        ASSERT_TRUE(WaitFor([&] { return !f.Timer()->isActive(); }));
        EXPECT_EQ(f.Zoom().OffsetHorz(), -Screen.Width());
        EXPECT_EQ(f.Image()->OffsetHorz(), -Screen.Width());
        MoveTo(f, QPoint(960, Screen.Height() - 3));
        ASSERT_TRUE(WaitFor([&] { return !f.Timer()->isActive(); }));
        EXPECT_EQ(f.Zoom().OffsetVert(), -Screen.Height());
        MoveTo(f, QPoint(5, 5)); // top-left corner: back to the origin
        ASSERT_TRUE(WaitFor([&] { return !f.Timer()->isActive(); }));
        EXPECT_EQ(f.Zoom().OffsetHorz(), 0);
        EXPECT_EQ(f.Zoom().OffsetVert(), 0);
    });
}

// The read-out sits below-left of the pointer; near the bottom it moves above-right, checked by
// box-coloured pixels 12 pixels off diagonally in each direction.
TEST_F(CaptureForm, SizeReadoutSitsBelowLeftAndFlipsAboveNearTheBottom) {
    RunOverlay({false, true, false, false}, [&](TCaptureForm& f) {
        MoveTo(f, kOnDialog);
        EXPECT_TRUE(IsBoxColour(Shown(f, kOnDialog.x() - 12, kOnDialog.y() + 12)));
        EXPECT_FALSE(IsBoxColour(Shown(f, kOnDialog.x() + 12, kOnDialog.y() - 12)));
        // Only 15 pixels above the bottom: too little room for the box below.
        const QPoint low(400, Screen.Height() - 15);
        MoveTo(f, low); // no window here: the dialog stays selected
        EXPECT_EQ(f.Selection().Rect(), kDialogRect);
        EXPECT_TRUE(IsBoxColour(Shown(f, low.x() + 12, low.y() - 12)));
        EXPECT_FALSE(IsBoxColour(Shown(f, low.x() - 12, low.y() + 12)));
    });
}

// With the first option on the system cursor is hidden and red lines cross the view through the
// pointer, leaving a gap round it; with the default options the overlay shows a bitmap cursor
// instead.
TEST_F(CaptureForm, LargeCrosshairFollowsThePointerInPlaceOfTheCursor) {
    RunOverlay({true, false, false, false}, [&](TCaptureForm& f) {
        EXPECT_EQ(f.Image()->cursor().shape(), Qt::BlankCursor);
        MoveTo(f, QPoint(800, 600));
        // The arms are three pixels thick about the pointer, so row 601 and column 799 still lie
        // on them.
        EXPECT_EQ(Shown(f, 100, 601), 0xFFFF0000u);
        EXPECT_EQ(Shown(f, 799, 100), 0xFFFF0000u);
        EXPECT_NE(Shown(f, 790, 601), 0xFFFF0000u); // the gap
        MoveTo(f, QPoint(820, 630));
        EXPECT_EQ(Shown(f, 100, 630), 0xFFFF0000u);
        // After the move to y 630 the old row 601 is no longer red: the lines were redrawn, not
        // added.
        EXPECT_NE(Shown(f, 100, 601), 0xFFFF0000u);
    });
    RunOverlay({},
               [](TCaptureForm& f) { EXPECT_EQ(f.Image()->cursor().shape(), Qt::BitmapCursor); });
}

// Whether or not the third option shows the cursor layer, the capture holds the cursor picture,
// and the layer's location matches the box it was taken at.
TEST_F(CaptureForm, CursorIsTakenWhetherOrNotItsLayerIsShown) {
    for (const bool include : {false, true}) {
        bool visible = !include;
        TFloatRect where;
        const TOverlayRun run = RunOverlay({false, false, include, false}, [&](TCaptureForm& f) {
            visible = f.CursorLayer().Visible();
            where = f.CursorLayer().Location();
            MoveTo(f, kOnButton);
            Release(f, kOnButton);
        });
        EXPECT_EQ(visible, include);
        ASSERT_TRUE(run.Result);
        ASSERT_FALSE(run.Cursor.Empty());
        EXPECT_EQ(where.Rounded(), (TRect{run.Pos.X, run.Pos.Y, run.Pos.X + run.Cursor.Width(),
                                          run.Pos.Y + run.Cursor.Height()}));
        int hx = 0, hy = 0;
        Bitmap32 current;
        ASSERT_TRUE(CapturePlatform().CurrentCursor(current, hx, hy));
        // SetUp left the real pointer at (960, 540); the synthetic moves do not shift it, so the
        // cursor is placed from there.
        EXPECT_EQ(run.Pos, (TPoint{960 - hx, 540 - hy})); // the pointer less the hot spot
    }
}

// Real X input through xdotool: buttons 4 and 5 are one wheel notch up and one down, then button 1
// clicks the button.
TEST_F(CaptureForm, RealPointerAndKeyboardReachTheOverlay) {
    auto xdotool = [](const QStringList& args) { return QProcess::execute("xdotool", args); };
    TOverlayRun run = RunOverlay({}, [&](TCaptureForm& f) {
        xdotool({"mousemove", "250", "190", "click", "4", "click", "5", "click", "1"});
        // WaitFor's result is not checked: run.Result shows whether the click closed the overlay.
        WaitFor([&] { return !f.isVisible(); });
    });
    EXPECT_TRUE(run.Result);
    EXPECT_EQ(run.Rect, kButtonRect);
    run = RunOverlay({}, [&](TCaptureForm& f) {
        // The keyboard grab takes effect once the window is mapped: repeat until it closes.
        WaitFor([&] {
            xdotool({"key", "Escape"});
            return !f.isVisible();
        });
    });
    EXPECT_FALSE(run.Result);
}

// Runs the HiDpi test below in a child process whose Qt scales by 2.
TEST(CaptureFormScaled, OverlayMapsScreenPixelsOneToOneAtScaleFactorTwo) {
    EXPECT_TRUE(RunOneTestScaledByTwo("HiDpi.*"));
}

// The DISABLED_ prefix keeps gtest from running it in an ordinary run at ratio 1, where its first
// assertion would fail.
TEST(HiDpi, DISABLED_ScreenPixelsAreBitmapPixels) {
    ASSERT_EQ(qApp->devicePixelRatio(), 2);
    // Logical (480, 270) is device (960, 540) at ratio 2, the point SetUp uses at ratio 1.
    QCursor::setPos(480, 270);
    // Logical (150, 100, 200, 150) is (300, 200, 400, 300) on the screen.
    TColorWindow w(Qt::blue, QRect(150, 100, 200, 150));
    ASSERT_TRUE(w.ShowAndWait());
    const TRect device{300, 200, 700, 500};
    TRect b;
    ASSERT_TRUE(WaitFor([&] { return GetWindowBounds(w.winId(), b) && b == device; }));
    ASSERT_TRUE(WaitFor([&] {
        Bitmap32 shot;
        GrabDesktop(shot);
        // Blue at full alpha, read one device pixel inside the window's top-left corner.
        return shot.PixelS(301, 201) == 0xFF0000FF;
    }));
    const TRect screen = CapturePlatform().VirtualScreen();
    const TOverlayRun run = RunOverlay({}, [&](TCaptureForm& f) {
        EXPECT_EQ(f.Image()->ViewWidth(), screen.Width());
        EXPECT_EQ(f.Image()->ViewHeight(), screen.Height());
        MoveTo(f, QPoint(302, 202));
        EXPECT_EQ(f.Selection().Rect(), device);
        EXPECT_EQ(Shown(f, 303, 203), 0xFF0000FFu); // inside the red frames
        EXPECT_EQ(Shown(f, 300, 200), 0xFFFF0000u); // the first frame on the edge
        EXPECT_NE(Shown(f, 290, 190), 0xFF0000FFu);
        // The drag points are device pixels, and the rectangle taken matches them exactly, with no
        // rounding by the ratio.
        Drag(f, QPoint(301, 203), QPoint(311, 219));
    });
    ASSERT_TRUE(run.Result);
    EXPECT_EQ(run.Rect, (TRect{301, 203, 311, 219}));
}
