/*
 * Tests for TNotifyForm, the toast strip: its fixed look and progress bar, the slide in to rest
 * and back out, the callback run while at rest, a click that cancels, widening for long text, and
 * keeping the keyboard focus. Execute shows the toast modally and returns only after the form has
 * been freed. The callbacks and WhenModal actions reach the live form through the global
 * NotifyForm and save values that are checked afterwards. Tag carries the state: 0 while coming in
 * or resting, 1 while leaving, 2 once gone.
 */
#include "delivery/UNotify.h"

#include "delivery/ModalDriver.h"
#include "delivery/UPlacement.h"

#include <cstdlib>
#include <vector>

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// Masks off the alpha byte, so a pixel compares as a plain 0xRRGGBB value.
QRgb PixelAt(QWidget* w, int x, int y) {
    return w->grab().toImage().pixel(x, y) & 0xFFFFFF;
}
} // namespace

TEST(NotifyForm, UpdateInfoSetsBarWidthAndNegativeTurnsItRedKeepingTheBar) {
    TNotifyForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.size(), QSize(199, 27));
    EXPECT_NEAR(form.windowOpacity(), 200.0 / 255.0, 0.002);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(form.Shape->geometry(), QRect(0, 22, 199, 5));
    EXPECT_EQ(form.shProgress->width(), 0);

    // The bar fills 197 pixels (the 199-pixel strip less 2) times the percent, truncated. 50 %
    // gives 98.5, truncated to 98, and 1 % gives 1. A value over 100, such as 250, is clamped to
    // the full 197.
    const struct {
        int percent, width;
    } cases[] = {{50, 98}, {1, 1}, {100, 197}, {0, 0}, {250, 197}};
    for (const auto& c : cases) {
        form.UpdateInfo(QStringLiteral("Uploading..."), c.percent);
        EXPECT_EQ(form.shProgress->width(), c.width) << c.percent;
    }

    form.UpdateInfo(QStringLiteral("Uploading..."), 50);
    // With the bar 98 wide, x 98 is its last pixel and x 99 is the dark background.
    EXPECT_EQ(PixelAt(&form, 2, 2), 0xFFFF00u) << "yellow";
    EXPECT_EQ(PixelAt(&form, 98, 23), 0xFF0000u) << "last pixel of the bar";
    EXPECT_EQ(PixelAt(&form, 99, 23), 0x191919u) << "first pixel past the bar";

    // A negative percent marks a failure: the text and colours change, but the bar keeps the 98
    // set by the previous call.
    form.UpdateInfo(QStringLiteral("Upload failed"), -1);
    EXPECT_EQ(form.lbInfo->text(), QStringLiteral("Upload failed"));
    EXPECT_EQ(form.shProgress->width(), 98);
    EXPECT_EQ(PixelAt(&form, 2, 2), 0xFF0000u) << "red";
    EXPECT_EQ(form.lbInfo->palette().color(QPalette::WindowText), QColor(Qt::white));
    // Close is refused while Tag is 0 (see the test further down), so Tag is set to let the form
    // close when it is destroyed at the end of the scope.
    form.Tag = 1; // let it close
}

TEST(NotifyForm, ToastRestsAtTheTopRunsTheCallbackOnceAndIsGoneWhenExecuteReturns) {
    const QRect monitor = PointerScreen()->geometry();
    QPointer<TNotifyForm> shown;
    int calls = 0;
    bool timerOffInCallback = false;
    QPoint restPos;
    QColor colour;
    std::vector<int> tops; // slide-out, one entry per tick after the callback while shown
    bool visibleAtLastTick = true;

    // In the callback the toast rests with its timer stopped. The extra timeout connection records
    // the form's top on each later tick, while the form still shows.
    TNotifyForm::Execute(QStringLiteral("Saved to file"), 1, [&] {
        TNotifyForm* form = NotifyForm;
        shown = form;
        ++calls;
        timerOffInCallback = !form->Timer->isActive();
        restPos = form->pos();
        colour = form->palette().color(QPalette::Window);
        QObject::connect(form->Timer, &QTimer::timeout, [&, form] {
            visibleAtLastTick = form->isVisible();
            if (visibleAtLastTick) tops.push_back(form->y() - monitor.y());
        });
    });

    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(timerOffInCallback);
    // At rest the 199-wide strip is centred horizontally and sits 9 pixels below the monitor's top
    // edge.
    EXPECT_EQ(restPos, QPoint(monitor.x() + (monitor.width() - 199) / 2, monitor.y() + 9));
    EXPECT_EQ(colour, QColor(255, 255, 0));
    // Going out, the top moves up 4 pixels a tick, from the rest at 9 to -27, its own height above
    // the monitor.
    EXPECT_EQ(tops, (std::vector<int>{5, 1, -3, -7, -11, -15, -19, -23, -27}));
    EXPECT_FALSE(visibleAtLastTick) << "closed on the tick after the last step";
    EXPECT_TRUE(shown.isNull()) << "freed before Execute returns";
    EXPECT_EQ(NotifyForm, nullptr);
}

// A reason longer than the strip widens it about the same centre, so that all of the
// text shows; the bar follows the width.
TEST(NotifyForm, ALongTextWidensTheStripAboutItsCentre) {
    const QRect monitor = PointerScreen()->geometry();
    const QString why =
        QStringLiteral("The folder /home/someone/Pictures/Screenshots/2026 is not writable");
    QRect atRest;
    int needed = 0;
    int bar = 0;
    TNotifyForm::Execute(why, 2, [&] {
        atRest = NotifyForm->geometry();
        needed = NotifyForm->lbInfo->fontMetrics().horizontalAdvance(why);
        NotifyForm->UpdateInfo(why, 100);
        bar = NotifyForm->shProgress->width();
    });
    // The strip grows past 199 to fit the measured text, stays centred within a pixel, and at 100
    // % the bar is again the width less 2.
    EXPECT_GT(atRest.width(), 199);
    EXPECT_GE(atRest.width(), needed);
    EXPECT_LE(std::abs(atRest.center().x() - monitor.center().x()), 1);
    EXPECT_EQ(bar, atRest.width() - 2);
}

TEST(NotifyForm, CloseIsRefusedWhileComingInAndAClickTurnsItBack) {
    const int monitorTop = PointerScreen()->geometry().y();
    int calls = 0;
    bool closed = true;
    bool visibleAfterClose = false;
    int clickedAtTop = 99;
    int tagAfterClick = 0;
    // The action runs as soon as the toast is visible, while it is still sliding in and Tag is
    // still 0.
    WhenModal<TNotifyForm>([&](TNotifyForm* form) {
        closed = form->close();
        visibleAfterClose = form->isVisible();
        clickedAtTop = form->y() - monitorTop;
        // A click before the toast reaches rest sets Tag, so it turns back without ever running
        // the callback.
        QTest::mouseClick(form->lbInfo, Qt::LeftButton);
        tagAfterClick = form->Tag;
    });
    TNotifyForm::Execute(QStringLiteral("Saved"), 1, [&] { ++calls; });

    EXPECT_FALSE(closed);
    EXPECT_TRUE(visibleAfterClose);
    EXPECT_LT(clickedAtTop, 9) << "the click came before the toast arrived";
    EXPECT_NE(tagAfterClick, 0) << "leaving (1), or already gone (2)";
    EXPECT_EQ(calls, 0) << "turned back before resting, so nothing ran";
    EXPECT_EQ(NotifyForm, nullptr);
}

TEST(NotifyForm, ClickDuringTheCallbackReadsAsCancelAndTheToastStillLeaves) {
    int tagAfterClick = 0;
    QColor colour;
    TNotifyForm::Execute(QStringLiteral("Sending to FTP..."), 2, [&] {
        // With 2 as the second argument to Execute, the toast is red while the callback runs; with
        // 1, as above, it was yellow.
        colour = NotifyForm->palette().color(QPalette::Window);
        EXPECT_EQ(NotifyForm->Tag, 0);
        // A click during the callback sets Tag to 1, which the callback can read as a cancel; the
        // toast then leaves as usual.
        QTest::mouseClick(NotifyForm->lbInfo, Qt::LeftButton);
        tagAfterClick = NotifyForm->Tag;
    });
    EXPECT_EQ(colour, QColor(255, 0, 0));
    EXPECT_EQ(tagAfterClick, 1);
    EXPECT_EQ(NotifyForm, nullptr);
}

namespace {
// Asks the X server, through xdotool, which window has the focus. The reply is a decimal id, which
// is compared with winId().
QString XFocusWindow() {
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")});
    xdotool.waitForFinished();
    return QString::fromLatin1(xdotool.readAllStandardOutput()).trimmed();
}
} // namespace

// Typing goes on into the user's window while a toast is on screen.
TEST(NotifyForm, LeavesTheKeyboardFocusWhereItWas) {
    if (QGuiApplication::platformName() != QLatin1String("xcb") ||
        QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "needs an X server and xdotool";
    QWidget work;
    work.show();
    work.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&work));
    // xdotool must first see the test window as focused, so a later mismatch can only come from
    // the toast.
    const QString before = XFocusWindow();
    ASSERT_EQ(before, QString::number(work.winId()));
    QString atRest;
    TNotifyForm::Execute(QStringLiteral("Copied to clipboard"), 1,
                         [&] { atRest = XFocusWindow(); });
    EXPECT_EQ(atRest, before);
}
