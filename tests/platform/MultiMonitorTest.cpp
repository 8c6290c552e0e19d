// Two monitors side by side on one root window: a private Xvfb with RandR monitors
// of different sizes, queried through a platform opened on that display.
#include "platform/Monitors.h"
#include "platform/x11/X11Platform.h"

#include <memory>

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace {
// The rectangles are given as left, top, right, bottom. The right monitor spans x 1920 to 3000, so
// it is 1080 wide and 1200 tall, matching the second --setmonitor geometry below.
const TRect kLeft{0, 0, 1920, 1080};
const TRect kRight{1920, 0, 3000, 1200};

// All tests share one Xvfb server and one platform for the whole suite. Tests therefore see each
// other's changes to the root window, which is why the work-area test removes its property again.
class MultiMonitor : public ::testing::Test {
protected:
    // If Xvfb reports no display within 10 s, this returns early and leaves Platform null. SetUp
    // then fails every test with its assertion instead of crashing.
    static void SetUpTestSuite() {
        Server = new QProcess;
        Server->start("Xvfb", {"-displayfd", "1", "-screen", "0", "3000x1200x24", "-nolisten",
                               "tcp", "-noreset", "+extension", "RANDR"});
        if (!Server->waitForReadyRead(10000)) return;
        // With -displayfd 1, Xvfb writes its display number to stdout. Reading that line gives,
        // for example, ":5". It has to be set before Run, which passes it on as DISPLAY.
        Display = ":" + QString::fromLatin1(Server->readLine()).trimmed();
        // The xrandr geometry is width/millimetres x height/millimetres + x + y. The two monitors
        // cover 0..1920 and 1920..3000 of the 3000-pixel-wide screen, and they are defined before
        // the platform connects.
        Run("xrandr", {"--setmonitor", "LEFT", "1920/508x1080/286+0+0", "screen"});
        Run("xrandr", {"--setmonitor", "RIGHT", "1080/286x1200/317+1920+0", "none"});
        // release() hands ownership to the static raw pointer. It is freed in TearDownTestSuite.
        Platform = CreateX11Platform(Display.toLatin1().constData()).release();
    }
    // The platform is deleted while the server is still running, and only then is Xvfb stopped. If
    // Xvfb never printed a display, Server is still non-null, so these calls run as well.
    static void TearDownTestSuite() {
        delete Platform;
        Server->terminate();
        Server->waitForFinished(5000);
        delete Server;
    }
    // Runs an X tool against the private server by putting DISPLAY into a copy of this process's
    // environment. It waits up to 10 s and returns the tool's exit code.
    static int Run(const QString& program, const QStringList& args) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", Display);
        p.setProcessEnvironment(env);
        p.start(program, args);
        p.waitForFinished(10000);
        return p.exitCode();
    }
    void SetUp() override { ASSERT_NE(Platform, nullptr) << "no private Xvfb"; }

    // These are static inline members, so the suite-wide state needs no definition outside the
    // class.
    static inline QProcess* Server = nullptr;
    static inline QString Display;
    static inline TCapturePlatform* Platform = nullptr;
};
} // namespace

TEST_F(MultiMonitor, DesktopGrabIsAsWideAsBothMonitors) {
    // The virtual screen is the union of both monitors: its right edge comes from the right
    // monitor, and its height of 1200 comes from the taller right one.
    EXPECT_EQ(Platform->VirtualScreen(), (TRect{0, 0, 3000, 1200}));
    Bitmap32 shot;
    ASSERT_TRUE(Platform->GrabDesktop(shot));
    EXPECT_EQ(shot.Width(), 3000);
    EXPECT_EQ(shot.Height(), 1200);
}

TEST_F(MultiMonitor, MonitorsAndTheNearestOneToAPointOrRectangle) {
    const auto monitors = Platform->Monitors();
    ASSERT_EQ(monitors.size(), 2u);
    EXPECT_EQ(monitors[0], (TMonitor{kLeft, kLeft})); // no work area set: the whole monitor
    EXPECT_EQ(monitors[1], (TMonitor{kRight, kRight}));

    const struct {
        TPoint P;
        TRect Expected;
    } points[] = {
        {{10, 10}, kLeft},      {{1919, 1079}, kLeft}, {{1920, 0}, kRight},
        {{2999, 1199}, kRight}, {{100, 1150}, kLeft}, // below the shorter monitor
        {{1900, 1190}, kRight}, {{-40, 500}, kLeft},   {{3500, -20}, kRight},
    };
    // Points off every monitor go to the closest one. (100, 1150) is 71 rows below the left
    // monitor's last row but 1820 columns from the right monitor, so it goes left. (1900, 1190) is
    // 20 columns from the right monitor but 111 rows below the left one, so it goes right.
    for (const auto& c : points)
        EXPECT_EQ(MonitorNearestPoint(monitors, c.P).Bounds, c.Expected) << c.P.X << "," << c.P.Y;

    // The rectangle 1800..2100 overlaps the left monitor by 120 columns and the right by 180, so
    // the larger overlap wins.
    EXPECT_EQ(MonitorNearestRect(monitors, {1800, 100, 2100, 200}).Bounds,
              kRight); // more on the right
    // Here the overlap is 220 columns on the left against 80 on the right.
    EXPECT_EQ(MonitorNearestRect(monitors, {1700, 100, 2000, 200}).Bounds, kLeft);
    // A rectangle entirely off-screen, above and left of the origin, still gets the nearest
    // monitor.
    EXPECT_EQ(MonitorNearestRect(monitors, {-60, -60, -10, -10}).Bounds, kLeft);
    // An empty monitor list yields a default-constructed TMonitor.
    EXPECT_EQ(MonitorNearestRect({}, {0, 0, 1, 1}), TMonitor{});
}

TEST_F(MultiMonitor, WorkAreaIsCutToEachMonitor) {
    // _NET_WORKAREA is set as 32-bit cardinals x, y, width, height for the whole desktop: 3000 by
    // 1150. Cut to each monitor, the left one (1080 tall) keeps its full bounds, and only the
    // right one loses rows 1150..1200.
    ASSERT_EQ(Run("xprop", {"-root", "-f", "_NET_WORKAREA", "32c", "-set", "_NET_WORKAREA",
                            "0, 0, 3000, 1150"}),
              0);
    const auto monitors = Platform->Monitors();
    ASSERT_EQ(monitors.size(), 2u);
    EXPECT_EQ(monitors[0].WorkArea, kLeft);
    EXPECT_EQ(monitors[1].WorkArea, (TRect{1920, 0, 3000, 1150}));
    // Removing the property restores the state the other tests of this shared server expect, where
    // the work area equals the bounds.
    Run("xprop", {"-root", "-remove", "_NET_WORKAREA"});
}
