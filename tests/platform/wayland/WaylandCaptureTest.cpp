// The Wayland desktop picture inside the Wayland test stack: sway with two outputs,
// 1920x1080 at scale 1 and 1280x800 at scale 1.5 to its right. grim's picture of the
// same outputs is the reference, pixel for pixel.

#include "platform/wayland/StackTools.h"
#include "platform/wayland/WaylandPlatform.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

namespace {

class WaylandCapture : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
            qEnvironmentVariableIsEmpty("SWAYSOCK"))
            GTEST_SKIP() << "needs scripts/with-wayland-stack.sh";
    }

    static Bitmap32 Grab(TWaylandCapture how) {
        auto platform = CreateWaylandPlatform(nullptr, how);
        Bitmap32 picture;
        EXPECT_TRUE(platform->GrabDesktop(picture)) << platform->GrabError().toStdString();
        return picture;
    }
};

TEST_F(WaylandCapture, TwoOutputsAtMixedScaleEqualGrim) {
    if (qEnvironmentVariable("KAPTO_STACK_OUTPUTS") != QStringLiteral("1920x1080@1,1280x800@1.5"))
        GTEST_SKIP() << "needs the stack's two outputs";
    auto platform = CreateWaylandPlatform(nullptr, TWaylandCapture::Screencopy);
    Bitmap32 picture;
    ASSERT_TRUE(platform->GrabDesktop(picture)) << platform->GrabError().toStdString();
    // 1920 + 1280 / 1.5 layout units wide, at the larger scale.
    EXPECT_EQ(picture.Width(), 4161);
    EXPECT_EQ(picture.Height(), 1620);
    EXPECT_EQ(Difference(GrimPicture(), picture), "");
    // The monitors in picture pixels: the first scaled up, the second at its own size.
    const std::vector<TMonitor> monitors = platform->Monitors();
    ASSERT_EQ(monitors.size(), 2u);
    EXPECT_EQ(monitors[0].Bounds, (TRect{0, 0, 2882, 1620}));
    EXPECT_EQ(monitors[1].Bounds, (TRect{2881, 0, 4161, 800}));
}

// Run in a stack of one output (with-wayland-stack.sh --single).
TEST_F(WaylandCapture, OneOutputIsTakenAtItsOwnSize) {
    const QStringList outputs = qEnvironmentVariable("KAPTO_STACK_OUTPUTS").split(QLatin1Char(','));
    if (outputs.size() != 1) GTEST_SKIP() << "needs a stack of one output";
    const QStringList size = outputs[0].section(QLatin1Char('@'), 0, 0).split(QLatin1Char('x'));
    const Bitmap32 picture = Grab(TWaylandCapture::Screencopy);
    // Its device pixels as they are, whatever the output's scale.
    EXPECT_EQ(picture.Width(), size[0].toInt());
    EXPECT_EQ(picture.Height(), size[1].toInt());
    if (GrimIsTheReference()) {
        EXPECT_EQ(Difference(GrimPicture(), picture), "");
    }
}

TEST_F(WaylandCapture, PortalGivesTheScreencopyPictureAndRemovesItsFile) {
    const Bitmap32 copied = Grab(TWaylandCapture::Screencopy);
    auto portal = CreateWaylandPlatform(nullptr, TWaylandCapture::Portal);
    Bitmap32 picture;
    ASSERT_TRUE(portal->GrabDesktop(picture)) << portal->GrabError().toStdString();
    // The stack's compositor leaves its buffers' alpha undefined, and the portal's
    // file stores colours divided by it: multiplied back, they are within a unit.
    EXPECT_EQ(Difference(copied, picture, 1), "");
    // The file the stack's portal writes for the request is gone.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/out.png")));
    EXPECT_EQ(portal->CursorSupport(), TCursorSupport::None);
}

TEST_F(WaylandCapture, CursorIsOfferedOnlyInTheDesktopPicture) {
    auto platform = CreateWaylandPlatform(nullptr, TWaylandCapture::Screencopy);
    EXPECT_EQ(platform->CursorSupport(), TCursorSupport::InDesktop);
    // With the cursor asked for, the copy still works (a headless seat draws none).
    platform->SetCursorInDesktop(true);
    Bitmap32 picture;
    EXPECT_TRUE(platform->GrabDesktop(picture)) << platform->GrabError().toStdString();
    EXPECT_EQ(Difference(GrimPicture(), picture), "");
}

// Last: the stack is not turned back.
TEST_F(WaylandCapture, RotatedOutputIsTurned) {
    if (qEnvironmentVariable("KAPTO_STACK_OUTPUTS") != QStringLiteral("1920x1080@1,1280x800@1.5"))
        GTEST_SKIP() << "needs the stack's two outputs";
    ASSERT_TRUE(SwayMsg({QStringLiteral("output"), QStringLiteral("HEADLESS-2"),
                         QStringLiteral("transform"), QStringLiteral("90")}));
    // Turned a quarter, the output is 800 / 1.5 units wide and 1280 / 1.5 high: the
    // picture is 1920 + 533 units wide at 800 / 533 pixels per unit, as grim's.
    const int width = int(2453 * 800.0 / 533);
    // The background is drawn again for the turned output a little later: wait until
    // two of grim's pictures in a row agree.
    Bitmap32 grim, before;
    for (int i = 0; i < 50; ++i) {
        before = grim;
        grim = GrimPicture();
        if (grim.Width() == width && before.Width() == width && Difference(before, grim) == "")
            break;
    }
    ASSERT_EQ(grim.Width(), width) << "the output did not turn";
    const Bitmap32 picture = Grab(TWaylandCapture::Screencopy);
    EXPECT_EQ(picture.Width(), width);
    // The turned copy is filtered on its way to the larger scale: within a colour unit
    // of grim's, which turns it the same way.
    EXPECT_EQ(Difference(grim, picture, 1), "");
}

} // namespace
