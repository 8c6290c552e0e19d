// The kapto commands on Wayland, inside scripts/with-wayland-stack.sh: one shot
// written by the command itself equals grim's picture of the same outputs, through
// the compositor's screen copy and through the desktop portal, and the running
// program answers `kapto desktop` with a file in its output folder.

#include "e2e/KaptoSandbox.h"
#include "platform/wayland/StackTools.h"

#include <QFile>
#include <gtest/gtest.h>

#include <signal.h>

namespace {

Bitmap32 ReadPicture(const QString& file) {
    Bitmap32 picture;
    const QImage image(file);
    if (!image.isNull()) picture.FromQImage(image);
    return picture;
}

class WaylandCommands : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
            qEnvironmentVariableIsEmpty("SWAYSOCK"))
            GTEST_SKIP() << "needs scripts/with-wayland-stack.sh";
        ASSERT_TRUE(Box.WriteConfig(Box.ShotConfig()));
    }

    // The program on Qt's Wayland platform, as in a Wayland session.
    QProcessEnvironment Environment(const QString& capture = QString()) const {
        QProcessEnvironment env = Box.Environment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("DISPLAY"));
        if (!capture.isEmpty()) env.insert(QStringLiteral("KAPTO_WAYLAND_CAPTURE"), capture);
        return env;
    }

    TKaptoSandbox::TRun Run(const QStringList& args, const QString& capture = QString()) const {
        return Box.Command(args, Environment(capture), 60000);
    }

    TKaptoSandbox Box;
};

TEST_F(WaylandCommands, DesktopOutputEqualsGrimThroughScreenCopyAndPortal) {
    const QString file = Box.ShotFolder() + QStringLiteral("/../desktop.png");
    TKaptoSandbox::TRun run = Run({QStringLiteral("desktop"), QStringLiteral("--output"), file});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    const Bitmap32 copied = ReadPicture(file);
    ASSERT_FALSE(copied.Empty());
    if (GrimIsTheReference()) {
        EXPECT_EQ(Difference(GrimPicture(), copied), "");
    }

    // The portal's picture equals the screen copy's (where the stack's portal, which
    // runs grim, keeps every pixel).
    if (!GrimIsTheReference()) return;
    const QString portalFile = Box.ShotFolder() + QStringLiteral("/../portal.png");
    run = Run({QStringLiteral("desktop"), QStringLiteral("--output"), portalFile},
              QStringLiteral("portal"));
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    // The stack's compositor leaves its buffers' alpha undefined, and the portal's
    // file stores colours divided by it: multiplied back, they are within a unit.
    EXPECT_EQ(Difference(copied, ReadPicture(portalFile), 1), "");
}

TEST_F(WaylandCommands, RunningProgramAnswersDesktopWithAFile) {
    TKaptoSandbox::TRun run = Run({QStringLiteral("desktop")});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    QImage shot;
    ASSERT_TRUE(Box.WaitForShot(1, &shot, 30000));
    // The whole desktop; its pixels are grim's (above), but the program's own window
    // (opened where no tray exists) may repaint between two pictures.
    const Bitmap32 grim = GrimPicture();
    EXPECT_EQ(shot.width(), grim.Width());
    EXPECT_EQ(shot.height(), grim.Height());
    run = Run({QStringLiteral("quit")});
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
}

} // namespace
