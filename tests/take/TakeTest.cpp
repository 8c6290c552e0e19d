// The shot pipeline on the test X server: desktop and active-window shots into a
// file, the cursor stamp, re-sending with changed settings and the overlay's cancel.
#include "capture/OverlayDriver.h"
#include "controls/ToolBtn.h"
#include "delivery/ModalDriver.h"
#include "delivery/TestEnv.h"
#include "delivery/UMessage.h"
#include "editor/window/UEditor.h"
#include "platform/UScreenGrab.h"
#include "support/FakePlatform.h"
#include "take/TakeFixture.h"
#include "take/UTake.h"

#include <QCursor>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST_F(TakeTest, DesktopShotIsTheWholeScreenInAFile) {
    TColorWindow red(Qt::red, QRect(100, 120, 200, 150));
    ASSERT_TRUE(red.ShowAndWait());
    // The short wait lets the window's red reach the screen before the grab.
    QTest::qWait(100);
    TakeScreenShot(false, last, Config, textEngine);
    const QImage file = Written(1);
    const TRect root = CapturePlatform().VirtualScreen();
    ASSERT_EQ(file.size(), QSize(root.Width(), root.Height()));
    EXPECT_EQ(last.Rect.Right, root.Width());
    // (200, 195) lies inside the red window, which spans x 100 to 300 and y 120 to 270.
    EXPECT_EQ(file.pixel(200, 195), qRgb(255, 0, 0));
    // One column left of the window, the file must equal the grabbed screen with alpha forced
    // opaque, as Written reads it in RGB32.
    EXPECT_EQ(file.pixel(99, 195), last.Screen.Pixel(99, 195) | 0xFF000000u);
}

TEST_F(TakeTest, ActiveWindowShotIsTheWindowWithItsFrame) {
    TColorWindow green(Qt::green, QRect(300, 200, 240, 160), /*frameless=*/false);
    ASSERT_TRUE(green.ShowAndWait());
    green.activateWindow();
    // The active-window shot takes the foreground window, so the test waits until the platform
    // reports this one.
    ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == green.winId(); }));
    TRect bounds;
    ASSERT_TRUE(GetWindowBounds(green.winId(), bounds));
    TakeScreenShot(true, last, Config, textEngine);
    const QImage file = Written(1);
    ASSERT_EQ(file.size(), QSize(bounds.Width(), bounds.Height()));
    // The client area is 160 high, so taller bounds mean the window manager's frame was captured
    // too.
    EXPECT_GT(bounds.Height(), 160) << "the frame is part of the shot";
    // Twenty rows above the bottom is inside the green client area, clear of the frame's top.
    EXPECT_EQ(file.pixel(file.width() / 2, file.height() - 20), qRgb(0, 255, 0));
}

// Counts the shot's pixels under the grabbed cursor that are not the window's red.
int CoveredPixels(const TCapture& capture, const QImage& file) {
    // The cursor bitmap is laid over the file at CursorPos; parts outside the file are ignored.
    int count = 0;
    for (int y = 0; y < capture.Cursor.Height(); ++y)
        for (int x = 0; x < capture.Cursor.Width(); ++x) {
            const int sx = capture.CursorPos.X + x, sy = capture.CursorPos.Y + y;
            if (file.valid(sx, sy) && file.pixel(sx, sy) != qRgb(255, 0, 0)) ++count;
        }
    return count;
}

TEST_F(TakeTest, CursorIsStampedOnlyWhenIncluded) {
    TColorWindow red(Qt::red, QRect(100, 100, 300, 300));
    ASSERT_TRUE(red.ShowAndWait());
    QCursor::setPos(200, 200);
    // Pointer moves are asynchronous on the X server, so the test waits until the new position is
    // reported.
    ASSERT_TRUE(WaitFor([] { return QCursor::pos() == QPoint(200, 200); }));
    QTest::qWait(100);

    TakeScreenShot(false, last, Config, textEngine);
    bool visible = false;
    // A pixel with alpha above 128 counts as a visible cursor; some servers give a blank cursor
    // picture.
    for (int y = 0; y < last.Cursor.Height(); ++y)
        for (int x = 0; x < last.Cursor.Width(); ++x)
            visible = visible || (last.Cursor.Pixel(x, y) >> 24) > 128;
    if (!visible) GTEST_SKIP() << "the X server shows no cursor picture";
    // With IncludeCursor off, the red under the pointer at (200, 200) stays untouched in file 1.
    EXPECT_EQ(CoveredPixels(last, Written(1)), 0);

    Config.IncludeCursor = true;
    TakeScreenShot(false, last, Config, textEngine);
    // The second shot goes to file 2; more than 10 non-red pixels show the stamped cursor.
    EXPECT_GT(CoveredPixels(last, Written(2)), 10);
}

TEST_F(TakeTest, ResendAppliesChangedEnhancementsToTheKeptCapture) {
    TColorWindow red(Qt::red, QRect(100, 100, 300, 300));
    ASSERT_TRUE(red.ShowAndWait());
    QTest::qWait(100);
    TakeScreenShot(false, last, Config, textEngine);
    // The rectangle is 250 - 150 = 100 wide and 230 - 150 = 80 high, which sets the expected file
    // size.
    last.Rect = {150, 150, 250, 230}; // as the editor's capture-area buttons would
    ProcessShot(last, Config, textEngine);
    EXPECT_EQ(Written(2).size(), QSize(100, 80));

    Config.Enhance = {TEnhanceStyle::ehEdgeEffect};
    Config.EdgeEffectSides = {TEdgeEffectSide::edgRight, TEdgeEffectSide::edgBottom};
    Config.EdgeEfffectTornEdge = 10;
    Config.EdgeEfffectBorderSize = 1;
    Config.EdgeEfffectShadow = true;
    Config.EdgeEfffectBackground = 0xFFFFFF;
    ProcessShot(last, Config, textEngine);
    const QImage enhanced = Written(3);
    EXPECT_EQ(enhanced.size(), QSize(100 + 12, 80 + 12)) << "6 pixels of margin on each side";
    // (50, 40) is the middle of the 100 x 80 capture, which the effect leaves unchanged.
    EXPECT_EQ(enhanced.pixel(50, 40), qRgb(255, 0, 0)) << "the same capture inside";
}

TEST_F(TakeTest, InteractiveShotSendsThePickAndACancelKeepsThePreviousCapture) {
    TColorWindow red(Qt::red, QRect(100, 100, 300, 300));
    ASSERT_TRUE(red.ShowAndWait());
    QTest::qWait(100);
    // The actions are posted to run inside the overlay's modal loop, which TakeInteractiveShot
    // enters. The added Escape ends any overlay the actions left open, so the test never hangs.
    const auto drive = [](const std::function<void(TCaptureForm&)>& actions) {
        QTimer::singleShot(0, [actions] {
            TCaptureForm* f = nullptr;
            WaitFor([&] {
                f = qobject_cast<TCaptureForm*>(QApplication::activeModalWidget());
                return f && f->windowHandle() && f->windowHandle()->isExposed();
            });
            if (!f) return;
            actions(*f);
            if (f->isVisible()) QTest::keyClick(f, Qt::Key_Escape);
        });
    };

    drive([](TCaptureForm& f) {
        // Dragging from (120, 130) to (220, 200) picks 100 x 70; EXPECT_NEAR allows one pixel for
        // how edges are counted.
        Press(f, {120, 130});
        MoveTo(f, {180, 170}, Qt::LeftButton);
        MoveTo(f, {220, 200}, Qt::LeftButton);
        Release(f, {220, 200});
    });
    TakeInteractiveShot(last, Config, textEngine);
    ASSERT_EQ(FileCount(), 1);
    const QImage picked = Written(1);
    EXPECT_NEAR(picked.width(), 100, 1);
    EXPECT_NEAR(picked.height(), 70, 1);
    EXPECT_EQ(picked.pixel(50, 35), qRgb(255, 0, 0));

    // The capture is copied before the cancelled shot, which must leave it unchanged.
    const TRect kept = last.Rect;
    const Bitmap32 keptScreen = last.Screen;
    drive([](TCaptureForm&) {}); // Escape at once
    TakeInteractiveShot(last, Config, textEngine);
    EXPECT_EQ(FileCount(), 1) << "nothing sent";
    EXPECT_EQ(last.Rect.Left, kept.Left);
    EXPECT_EQ(last.Rect.Right, kept.Right);
    // The whole 32-bit bitmap is compared byte for byte: width × height × 4 bytes.
    EXPECT_EQ(std::memcmp(last.Screen.Bits(), keptScreen.Bits(),
                          std::size_t(keptScreen.Width()) * keptScreen.Height() * 4),
              0);
    // The re-send writes file 2 from the kept pick, at the same size as file 1.
    ProcessShot(last, Config, textEngine); // the re-send still has the earlier pick
    EXPECT_EQ(Written(2).size(), picked.size());
}

// With the editor on, the shot opens the editor; its "Take Screen Shot" closes it and
// opens the overlay, whose pick opens the next editor, all in one loop of the
// pipeline; a send from the editor delivers, closing ends the pipeline.
TEST_F(TakeTest, EditorTakesTheNextShotInALoopAndSendsFromItsButtons) {
    TColorWindow red(Qt::red, QRect(100, 100, 300, 300));
    ASSERT_TRUE(red.ShowAndWait());
    QTest::qWait(100);
    Config.ShowEditor = true;
    Config.EditorWidth = 700;
    Config.EditorHeight = 500;
    GrabDesktop(last.Screen);
    last.Rect = {120, 120, 220, 200};
    int editors = 0, overlays = 0;
    // The window last acted on: the editor's window serves every opening, the
    // overlays come and go in between.
    QPointer<QWidget> handled;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // handled skips a window already acted on, so each opening counts once; QPointer turns
        // null when that window is deleted.
        if (!modal || modal == handled) return;
        if (auto* editor = qobject_cast<TEditorForm*>(modal)) {
            if (!editor->isVisible()) return;
            handled = editor;
            ++editors;
            // The first two editors start another shot; the third sends to the file and closes,
            // which ends the pipeline.
            if (editors < 3) {
                editor->btTakeScreenShot->OnClick(editor->btTakeScreenShot);
            } else {
                editor->btFile->OnClick(editor->btFile);
                editor->close();
            }
        } else if (auto* overlay = qobject_cast<TCaptureForm*>(modal)) {
            if (!overlay->windowHandle() || !overlay->windowHandle()->isExposed()) return;
            handled = overlay;
            ++overlays;
            // xdotool drags the real pointer from (150, 150) to (250, 230), picking a 100 x 80
            // rectangle.
            QProcess::execute("xdotool", {"mousemove", "150", "150", "mousedown", "1", "mousemove",
                                          "200", "190", "mousemove", "250", "230", "mouseup", "1"});
        }
    });
    driver.start(50);
    ProcessShot(last, Config, textEngine);
    driver.stop();
    // Three editors, the first plus one after each of the two overlays; only the last one's file
    // button delivered.
    EXPECT_EQ(editors, 3);
    EXPECT_EQ(overlays, 2);
    EXPECT_EQ(last.Rect, (TRect{150, 150, 250, 230}));
    ASSERT_EQ(FileCount(), 1);
    EXPECT_EQ(Written(1).size(), QSize(100, 80));
    EXPECT_EQ(Written(1).pixel(50, 40), qRgb(255, 0, 0));
}

// The pipeline on a scripted platform: a 200 x 100 red screen with the pointer on
// it and window 7 active.
class FakeTakeTest : public TakeTest {
protected:
    void SetUp() override {
        TakeTest::SetUp();
        fake.Desktop.SetSize(200, 100);
        fake.Desktop.Clear(0xFFFF0000);
        fake.Pointer = {10, 20};
        fake.Foreground = 7;
        fake.Windows[7].Bounds = {20, 10, 120, 60};
        // The real platform is kept and restored in TearDown, so later tests grab the real screen
        // again.
        previous = SetCapturePlatform(&fake);
    }
    void TearDown() override {
        SetCapturePlatform(previous);
        TakeTest::TearDown();
    }

    TFakePlatform fake;
    TCapturePlatform* previous = nullptr;
};

TEST_F(FakeTakeTest, AFailedGrabKeepsTheCaptureForResending) {
    TakeScreenShot(false, last, Config, textEngine);
    ASSERT_EQ(FileCount(), 1);
    const Bitmap32 keptScreen = last.Screen;
    const TRect keptRect = last.Rect;
    const TPoint keptPos = last.CursorPos;

    // The pointer is moved too, so a changed CursorPos would show that the failed grab touched the
    // capture.
    fake.GrabFails = true;
    fake.Pointer = {150, 80};
    // Both the desktop shot and the active-window shot must keep the capture when the grab fails.
    for (const bool activeWindow : {false, true}) {
        TakeScreenShot(activeWindow, last, Config, textEngine);
        EXPECT_EQ(FileCount(), 1) << "nothing sent";
        EXPECT_FALSE(last.Empty()) << "Re-send last capture stays offered";
        EXPECT_EQ(last.Rect, keptRect);
        EXPECT_EQ(last.CursorPos, keptPos);
        ASSERT_EQ(last.Screen.Width(), keptScreen.Width());
        // 200 × 100 pixels of 4 bytes make up the fake desktop.
        EXPECT_EQ(std::memcmp(last.Screen.Bits(), keptScreen.Bits(), 200 * 100 * 4), 0);
    }
    ProcessShot(last, Config, textEngine);
    // The re-send of the kept capture writes a file identical to the first.
    EXPECT_EQ(Written(2), Written(1));
}

// Any program can give its window bounds far past the screen: the shot is what the
// screen shows of the window, and a window wholly off the screen gives no shot.
TEST_F(FakeTakeTest, AnActiveWindowShotIsCutToTheScreen) {
    fake.Windows[7].Bounds = {150, -20, 150 + 10300, -20 + 10200};
    TakeScreenShot(true, last, Config, textEngine);
    // The bounds are cut to the 200 x 100 screen: left 150 stays, top -20 becomes 0, right and
    // bottom become 200 and 100, giving 50 x 100.
    EXPECT_EQ(last.Rect, (TRect{150, 0, 200, 100}));
    EXPECT_EQ(Written(1).size(), QSize(50, 100));

    // This window starts at x 200, the screen's right edge, so nothing of it is on screen.
    fake.Windows[7].Bounds = {200, 0, 400, 100};
    TakeScreenShot(true, last, Config, textEngine);
    EXPECT_EQ(FileCount(), 1);
    EXPECT_EQ(last.Rect, (TRect{150, 0, 200, 100})) << "the capture is kept";
}

// Where the desktop cannot tell which window is active, the window shot says so and
// takes nothing.
TEST_F(FakeTakeTest, NoActiveWindowToAskForGivesAMessageAndNoShot) {
    fake.Foreground = 0;
    fake.NoWindows = QStringLiteral("This desktop does not tell about its windows.");
    QString message;
    // The handler is registered before the shot, so it can read and close the message box inside
    // its modal loop.
    WhenModal<TMessageForm>([&](TMessageForm* box) {
        message = box->lbMessage->text();
        box->accept();
    });
    TakeScreenShot(true, last, Config, textEngine);
    EXPECT_EQ(message, fake.NoWindows);
    EXPECT_EQ(FileCount(), 0);
}

} // namespace
