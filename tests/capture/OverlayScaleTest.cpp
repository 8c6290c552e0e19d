// The overlay on a high-density screen: this test program runs itself again at
// QT_SCALE_FACTOR=2, where the crosshair and the size read-out must be twice as large
// in device pixels as at scale 1.
#include "OverlayDriver.h"
#include "capture/OverlayPaint.h"
#include "support/TestUtil.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {
bool IsBoxColour(TColor32 c) {
    return color32::RedOf(c) >= 0xA8 && color32::GreenOf(c) <= 0x60 && color32::BlueOf(c) <= 0x60;
}
} // namespace

TEST(OverlayScale, CrosshairAndSizeReadoutFollowTheDevicePixelRatio) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs X";
    if (qApp->devicePixelRatio() < 2) {
        const TChildRun run = RunAtScaleTwo(QStringLiteral("OverlayScale.*"), 120000);
        EXPECT_EQ(run.ExitCode, 0) << run.Output.toStdString();
        return;
    }
    ASSERT_EQ(qApp->devicePixelRatio(), 2);
    int arm = 0;
    bool nearBox = true, farBox = false;
    int boxRows = 0;
    RunOverlay({true, true, false, false}, [&](TCaptureForm& f) {
        const QPoint from(600, 300), to(1000, 600); // device pixels
        MoveTo(f, from);
        Press(f, from);
        MoveTo(f, to, Qt::LeftButton);
        for (int y = to.y() - 10; y <= to.y() + 10; ++y)
            arm += Shown(f, 100, y) == clOverlayRed;
        // The box sits 20 device pixels below-left of the pointer, not 10.
        nearBox = IsBoxColour(Shown(f, to.x() - 15, to.y() + 15));
        farBox = IsBoxColour(Shown(f, to.x() - 25, to.y() + 25));
        for (int y = to.y(); y < to.y() + 100; ++y)
            boxRows += IsBoxColour(Shown(f, to.x() - 25, y));
        Release(f, to);
    });
    EXPECT_EQ(arm, 6);
    EXPECT_FALSE(nearBox);
    EXPECT_TRUE(farBox);
    EXPECT_GE(boxRows, 30); // 19 at scale 1
}
