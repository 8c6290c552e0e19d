// `kapto window` on sway: the running program takes the focused window, found through
// sway's IPC. A terminal fills the second output (scale 1.5); its shot is that
// output's part of grim's picture, pixel for pixel.

#include "e2e/KaptoSandbox.h"
#include "platform/wayland/StackTools.h"
#include "platform/wayland/WaylandPlatform.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>

namespace {

Bitmap32 Cut(const Bitmap32& picture, const TRect& r) {
    Bitmap32 part(r.Width(), r.Height());
    for (int y = 0; y < r.Height(); ++y)
        std::copy_n(picture.ScanLine(r.Top + y) + r.Left, r.Width(), part.ScanLine(y));
    return part;
}

// The focused window's rectangle in picture pixels, as the platform finds it.
TRect FocusedWindow(TCapturePlatform& platform) {
    TRect r;
    if (!platform.GetWindowBounds(platform.ForegroundWindow(), r)) return {};
    return r;
}

TEST(WaylandWindowShot, WindowCommandTakesTheFocusedWindow) {
    if (qEnvironmentVariable("KAPTO_STACK_OUTPUTS") != QStringLiteral("1920x1080@1,1280x800@1.5"))
        GTEST_SKIP() << "needs scripts/with-wayland-stack.sh with its two outputs";
    ASSERT_TRUE(UnturnOutputs());
    TKaptoSandbox box;
    ASSERT_TRUE(box.WriteConfig(box.ShotConfig()));
    QProcessEnvironment env = box.Environment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    // The resident first: without a tray its options window opens (floating, where
    // the focus is) before the terminal is started.
    box.Start(env);
    auto platform = CreateWaylandPlatform();
    auto waitFor = [](const std::function<bool()>& done) {
        QDeadlineTimer deadline(60000);
        while (!done() && !deadline.hasExpired())
            QThread::msleep(50);
        return done();
    };
    ASSERT_TRUE(waitFor([&] { return platform->ChildWindows(0).size() == 1; }));

    ASSERT_TRUE(
        SwayMsg({QStringLiteral("focus"), QStringLiteral("output"), QStringLiteral("HEADLESS-2")}));
    QProcess terminal;
    ASSERT_TRUE(StartTerminal(terminal, QStringLiteral("kapto-shot"))) << TerminalLog(terminal);
    // The terminal fills the second output. The focus is given to it by name: the
    // options window may still be on its way to the screen on a busy machine, and a
    // window that maps late takes the focus where it lands.
    const TRect second{2881, 0, 4161, 800};
    ASSERT_TRUE(waitFor([&] {
        for (TWindowId w : platform->ChildWindows(0)) {
            TRect b;
            if (platform->GetWindowBounds(w, b) && b == second) return true;
        }
        return false;
    })) << "the terminal did not fill the second output; "
        << TerminalLog(terminal);
    ASSERT_TRUE(SwayMsg({QStringLiteral("[app_id=kapto-shot]"), QStringLiteral("focus")}));
    ASSERT_TRUE(waitFor([&] { return FocusedWindow(*platform) == second; }));

    // The terminal and the output behind it have drawn their last frame: two of
    // grim's pictures in a row agree, and the shot is expected to match them.
    Bitmap32 before, now = Cut(GrimPicture(), second);
    for (int i = 0; i < 50 && (before.Empty() || Difference(before, now) != ""); ++i) {
        before = now;
        QThread::msleep(100);
        now = Cut(GrimPicture(), second);
    }

    const TKaptoSandbox::TRun run = box.Command({QStringLiteral("window")}, env, 30000);
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    QImage shot;
    ASSERT_TRUE(box.WaitForShot(1, &shot, 30000));
    Bitmap32 taken;
    taken.FromQImage(shot.convertToFormat(QImage::Format_ARGB32));
    // The second output in the picture at scale 1.5: its own 1280x800 pixels.
    EXPECT_EQ(Difference(now, taken), "");
    terminal.terminate();
    terminal.waitForFinished(3000);
}

} // namespace
