// The windows the Wayland platform lists on sway, from its IPC: two terminals, one on
// each output of the stack (scale 1 and 1.5), found at their places in the desktop
// picture; the focused one is the active window; a floating one lies on top.

#include "platform/wayland/StackTools.h"
#include "platform/wayland/WaylandPlatform.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>

#include <functional>
#include <memory>
#include <string>

namespace {

class WaylandWindows : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariable("KAPTO_STACK_OUTPUTS") !=
            QStringLiteral("1920x1080@1,1280x800@1.5"))
            GTEST_SKIP() << "needs scripts/with-wayland-stack.sh with its two outputs";
        ASSERT_TRUE(UnturnOutputs());
        FPlatform = CreateWaylandPlatform(nullptr, TWaylandCapture::Screencopy);
    }

    // A terminal with its own app id on the given output.
    void OpenTerminal(const QString& appId, const QString& output) {
        ASSERT_TRUE(SwayMsg({QStringLiteral("focus"), QStringLiteral("output"), output}));
        auto p = std::make_unique<QProcess>();
        ASSERT_TRUE(StartTerminal(*p, appId)) << TerminalLog(*p);
        FTerminals.push_back(std::move(p));
    }

    // A terminal maps within a second on an idle machine; a busy one (the rest of the
    // suite runs beside this) can hold it up for many.
    // nudge, when given, runs every two seconds until then.
    static bool WaitUntil(const std::function<bool()>& done,
                          const std::function<void()>& nudge = {}) {
        QDeadlineTimer deadline(60000);
        QDeadlineTimer nextNudge(2000);
        while (!done()) {
            if (deadline.hasExpired()) return false;
            if (nudge && nextNudge.hasExpired()) {
                nudge();
                nextNudge.setRemainingTime(2000);
            }
            QThread::msleep(20);
        }
        return true;
    }

    std::vector<TRect> Bounds() {
        std::vector<TRect> r;
        for (TWindowId w : FPlatform->ChildWindows(0)) {
            TWindowFlags flags;
            EXPECT_TRUE(FPlatform->WindowFlags(w, flags) && flags.Visible);
            TRect b;
            if (FPlatform->GetWindowBounds(w, b)) r.push_back(b);
        }
        return r;
    }

    // The windows listed, for a failure's message.
    std::string Listed() {
        std::string text;
        for (const TRect& r : Bounds())
            text += std::to_string(r.Left) + "," + std::to_string(r.Top) + "-" +
                    std::to_string(r.Right) + "," + std::to_string(r.Bottom) + " ";
        return text;
    }

    void TearDown() override {
        for (auto& p : FTerminals) {
            p->terminate();
            p->waitForFinished(3000);
        }
    }

    std::unique_ptr<TCapturePlatform> FPlatform;
    std::vector<std::unique_ptr<QProcess>> FTerminals;
};

TEST_F(WaylandWindows, TerminalsOnBothOutputsAreListedAtTheirPicturePlaces) {
    EXPECT_TRUE(FPlatform->WindowsUnavailableText().isEmpty());
    // sway places a window where the focus is when it maps: one after the other.
    OpenTerminal(QStringLiteral("kapto-left"), QStringLiteral("HEADLESS-1"));
    ASSERT_TRUE(WaitUntil([&] { return Bounds().size() == 1; })) << "listed: " << Listed() << "\n"
                                                                 << TerminalLog(*FTerminals[0]);
    OpenTerminal(QStringLiteral("kapto-right"), QStringLiteral("HEADLESS-2"));
    ASSERT_TRUE(WaitUntil([&] { return Bounds().size() == 2; })) << "listed: " << Listed() << "\n"
                                                                 << TerminalLog(*FTerminals[1]);
    // Each fills its output (no borders in the stack): the monitors' own rectangles
    // in picture pixels, the second output's at its device size.
    const std::vector<TMonitor> monitors = FPlatform->Monitors();
    ASSERT_EQ(monitors.size(), 2u);
    EXPECT_EQ(Bounds(), (std::vector<TRect>{monitors[0].Bounds, monitors[1].Bounds}));
    // The last one opened has the focus.
    TRect active;
    ASSERT_TRUE(FPlatform->GetWindowBounds(FPlatform->ForegroundWindow(), active));
    EXPECT_EQ(active, (TRect{2881, 0, 4161, 800}));

    // Floating, 400x300 layout units at (100, 100): at the picture's scale of 1.5,
    // and above the tiled window it covers. On a busy machine the terminal can still
    // hand sway a frame of its tiled size after the resize, and sway then takes that
    // size for the floating window: the size is asked for again until it holds.
    ASSERT_TRUE(SwayMsg({QStringLiteral("[app_id=kapto-left]"), QStringLiteral("floating"),
                         QStringLiteral("enable")}));
    const auto placeFloating = [] {
        SwayMsg({QStringLiteral("[app_id=kapto-left]"), QStringLiteral("resize"),
                 QStringLiteral("set"), QStringLiteral("400"), QStringLiteral("300,"),
                 QStringLiteral("move"), QStringLiteral("position"), QStringLiteral("100"),
                 QStringLiteral("100")});
    };
    placeFloating();
    const double s = 1280.0 / 853;
    const TRect floating{int(100 * s), int(100 * s), int(std::ceil(500 * s)),
                         int(std::ceil(400 * s))};
    EXPECT_TRUE(WaitUntil(
        [&] {
            const std::vector<TRect> b = Bounds();
            return !b.empty() && b.front() == floating;
        },
        placeFloating))
        << "the floating window is not listed first at its place; listed: " << Listed();

    // Behind a workspace of its own, a window is no longer offered.
    ASSERT_TRUE(SwayMsg({QStringLiteral("[app_id=kapto-right]"), QStringLiteral("move"),
                         QStringLiteral("to"), QStringLiteral("workspace"), QStringLiteral("9")}));
    EXPECT_TRUE(WaitUntil([&] { return Bounds() == std::vector<TRect>{floating}; }, placeFloating))
        << "listed: " << Listed();
}

} // namespace
