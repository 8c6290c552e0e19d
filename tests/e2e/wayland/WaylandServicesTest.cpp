// The running program with the desktop's services on sway (with-wayland-stack.sh
// --with mako,waybar): a shot's notices go to the notification service with the
// toast's texts; a shot sent to the clipboard lands there though no window of the
// program has the focus (the tray holds the program: no options window opens).

#include "e2e/KaptoSandbox.h"
#include "platform/wayland/StackTools.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>

namespace {

bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 20000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(30);
    }
    return true;
}

QByteArray Output(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(10000);
    return p.readAllStandardOutput();
}

class WaylandServices : public ::testing::Test {
protected:
    void SetUp() override {
        if (!qEnvironmentVariable("KAPTO_STACK_SERVICES").split(u',').contains(u"mako"))
            GTEST_SKIP() << "needs scripts/with-wayland-stack.sh --with mako,waybar";
        Env = Box.Environment();
        Env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        Env.remove(QStringLiteral("DISPLAY"));
    }

    TKaptoSandbox Box;
    QProcessEnvironment Env;
};

TEST_F(WaylandServices, ShotNoticesGoToTheNotificationService) {
    TConfiguration config = Box.ShotConfig();
    config.ShowMessage = true;
    ASSERT_TRUE(Box.WriteConfig(config));
    const TKaptoSandbox::TRun run = Box.Command({QStringLiteral("desktop")}, Env, 30000);
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    ASSERT_TRUE(Box.WaitForShot(1, nullptr, 30000));
    // The toast's own text, from the program.
    QByteArray list;
    EXPECT_TRUE(WaitUntil([&] {
        list = Output(QStringLiteral("makoctl"), {QStringLiteral("list")});
        return list.contains("\"Sent to File\"") && list.contains("\"Kapto\"");
    })) << list.toStdString();
}

TEST_F(WaylandServices, ShotSentToTheClipboardWithoutAWindowLandsThere) {
    TConfiguration config = Box.ShotConfig();
    config.Destinations = {TSendToDestination::destFile, TSendToDestination::destClipboard};
    ASSERT_TRUE(Box.WriteConfig(config));
    const TKaptoSandbox::TRun run = Box.Command({QStringLiteral("desktop")}, Env, 30000);
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    QImage shot;
    ASSERT_TRUE(Box.WaitForShot(1, &shot, 30000));

    QByteArray types;
    ASSERT_TRUE(WaitUntil([&] {
        types = Output(QStringLiteral("wl-paste"), {QStringLiteral("--list-types")});
        return types.contains("image/png");
    })) << types.toStdString();
    EXPECT_TRUE(types.contains("image/bmp")) << types.toStdString();
    const QImage pasted = QImage::fromData(
        Output(QStringLiteral("wl-paste"), {QStringLiteral("-t"), QStringLiteral("image/png")}),
        "PNG");
    ASSERT_FALSE(pasted.isNull());
    EXPECT_EQ(pasted.convertToFormat(QImage::Format_RGB32),
              shot.convertToFormat(QImage::Format_RGB32));

    // Another program's copy replaces it; the next shot takes the clipboard back.
    QProcess::execute(QStringLiteral("wl-copy"), {QStringLiteral("some text")});
    EXPECT_TRUE(WaitUntil(
        [&] { return Output(QStringLiteral("wl-paste"), {QStringLiteral("-n")}) == "some text"; }));
    ASSERT_EQ(Box.Command({QStringLiteral("desktop")}, Env, 30000).ExitCode, 0);
    ASSERT_TRUE(Box.WaitForShot(2, nullptr, 30000));
    EXPECT_TRUE(WaitUntil([&] {
        return Output(QStringLiteral("wl-paste"), {QStringLiteral("--list-types")})
            .contains("image/png");
    }));
}

} // namespace
