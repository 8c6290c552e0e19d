// The `kapto` commands end to end: one shot written by the command itself, and the
// commands the running program takes over its socket, on the test X stack.

#include "e2e/KaptoSandbox.h"

#include "core/Commands.h"
#include "platform/AbstractSocket.h"
#include "platform/SingleInstance.h"
#include "support/TestWindows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The root window as the X server shows it, read by another program.
QImage ScreenAsTheServerShowsIt(const QString& AFolder) {
    const QString file = AFolder + QStringLiteral("/root.png");
    QProcess import;
    import.start(QStringLiteral("import"),
                 {QStringLiteral("-window"), QStringLiteral("root"), file});
    import.waitForFinished(20000);
    return QImage(file);
}

// How many pixels differ in colour (alpha aside); -1 when the sizes differ. Pictures
// read from files may carry colour-space data that QImage's == would compare too.
qint64 DifferentPixels(const QImage& A, const QImage& B) {
    if (A.size() != B.size()) return -1;
    const QImage a = A.convertToFormat(QImage::Format_RGB32);
    const QImage b = B.convertToFormat(QImage::Format_RGB32);
    qint64 count = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            count += ((rowA[x] ^ rowB[x]) & 0xFFFFFF) != 0;
    }
    return count;
}

class Commands : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FHome.isValid());
        qputenv("XDG_CONFIG_HOME", FHome.path().toLocal8Bit());
        ASSERT_TRUE(Box.WriteConfig(Box.ShotConfig()));
        // Something on the screen besides the desktop's colour.
        ASSERT_TRUE(FWindow.ShowAndWait());
    }

    void StartDocked() {
        ASSERT_NE(Box.Start(), nullptr);
        ASSERT_TRUE(Box.WaitUntilDocked());
    }

    QTemporaryDir FHome;
    TKaptoSandbox Box;
    TColorWindow FWindow{QColor(0xC0, 0x30, 0x60), QRect(120, 90, 300, 200), false};
};

TEST_F(Commands, DesktopOutputWritesTheScreenToAFileOrStandardOutput) {
    const QImage screen = ScreenAsTheServerShowsIt(FHome.path());
    ASSERT_FALSE(screen.isNull());

    const QString png = FHome.filePath(QStringLiteral("shot.png"));
    TKaptoSandbox::TRun run =
        Box.Command({QStringLiteral("desktop"), QStringLiteral("--output"), png});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.isEmpty()) << run.Err.toStdString();
    EXPECT_EQ(DifferentPixels(QImage(png), screen), 0);

    run = Box.Command({QStringLiteral("desktop"), QStringLiteral("--output"), QStringLiteral("-")});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.startsWith("\x89PNG\r\n"));
    EXPECT_EQ(DifferentPixels(QImage::fromData(run.Out, "PNG"), screen), 0);

    // The format follows the extension; an unknown one gives PNG.
    const std::pair<const char*, QByteArray> formats[] = {{"shot.bmp", "BM"},
                                                          {"shot.JPG", "\xFF\xD8\xFF"},
                                                          {"shot.gif", "GIF8"},
                                                          {"shot.data", "\x89PNG"}};
    for (const auto& [name, magic] : formats) {
        const QString file = FHome.filePath(QString::fromLatin1(name));
        run = Box.Command({QStringLiteral("desktop"), QStringLiteral("--output=") + file});
        ASSERT_EQ(run.ExitCode, 0) << name << run.Err.toStdString();
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << name;
        EXPECT_TRUE(written.read(magic.size()) == magic) << name;
    }
}

TEST_F(Commands, MistakesEndWithStatusOneAndOneLine) {
    const QString kept = FHome.filePath(QStringLiteral("kept.png"));
    QFile file(kept);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("keep me");
    file.close();
    ASSERT_TRUE(QFile::link(kept, FHome.filePath(QStringLiteral("link.png"))));
    const QStringList cases[] = {
        {QStringLiteral("snap")},
        {QStringLiteral("desktop"), QStringLiteral("--delay"), QStringLiteral("soon")},
        {QStringLiteral("window"), QStringLiteral("--output"), QStringLiteral("w.png")},
        {QStringLiteral("quit"), QStringLiteral("now")},
        {QStringLiteral("desktop"), QStringLiteral("--output")},
        {QStringLiteral("desktop"), QStringLiteral("--output"),
         FHome.filePath(QStringLiteral("missing/shot.png"))},
        {QStringLiteral("desktop"), QStringLiteral("--output"), FHome.path()},
        {QStringLiteral("desktop"), QStringLiteral("--output"),
         FHome.filePath(QStringLiteral("link.png"))},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const TKaptoSandbox::TRun run = Box.Command(args);
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_TRUE(run.Err.startsWith("kapto: ")) << run.Err.toStdString();
        EXPECT_EQ(run.Err.count('\n'), 1) << run.Err.toStdString();
        EXPECT_TRUE(run.Out.isEmpty());
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "keep me");
    EXPECT_EQ(QDir(FHome.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).size(), 2);
    EXPECT_EQ(Box.ResidentPid(), 0); // no mistake started the program

    const TKaptoSandbox::TRun help = Box.Command({QStringLiteral("--help")});
    EXPECT_EQ(help.ExitCode, 0);
    EXPECT_TRUE(help.Out.startsWith("Usage: kapto"));
    const TKaptoSandbox::TRun version = Box.Command({QStringLiteral("--version")});
    EXPECT_EQ(version.ExitCode, 0);
    EXPECT_TRUE(version.Out.startsWith("kapto ")) << version.Out.toStdString();
}

// The overlay opens in the command's own process; a drag writes its rectangle, Escape
// writes nothing and fails.
TEST_F(Commands, RegionOutputWritesThePickedRectangle) {
    const QString file = FHome.filePath(QStringLiteral("region.png"));
    for (const bool pick : {true, false}) {
        SCOPED_TRACE(pick ? "drag" : "escape");
        QProcess region;
        region.setProcessEnvironment(Box.Environment());
        region.start(QStringLiteral(KAPTO_BINARY),
                     {QStringLiteral("region"), QStringLiteral("--output"), file});
        ASSERT_TRUE(WaitForWindow(region.processId(), QStringLiteral("^Kapto Screen Capture$")));
        if (pick)
            Xdo({QStringLiteral("mousemove"), QStringLiteral("700"), QStringLiteral("600"),
                 QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("mousemove"),
                 QStringLiteral("800"), QStringLiteral("680"), QStringLiteral("mousemove"),
                 QStringLiteral("900"), QStringLiteral("760"), QStringLiteral("mouseup"),
                 QStringLiteral("1")});
        else
            Xdo({QStringLiteral("key"), QStringLiteral("Escape")});
        ASSERT_TRUE(region.waitForFinished(20000));
        EXPECT_EQ(region.exitCode(), pick ? 0 : 1) << region.readAllStandardError().toStdString();
        EXPECT_EQ(QImage(file).size(), QSize(200, 160));
    }
}

// `kapto region --text` prints the text inside the dragged rectangle, lines kept.
TEST_F(Commands, RegionTextPrintsTheTextOfThePickedRectangle) {
    QLabel sign(QStringLiteral("Build finished\nSee report.txt"));
    sign.setWindowFlags(Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    sign.setStyleSheet(
        QStringLiteral("background: white; color: black; font: 18px 'DejaVu Sans';"));
    sign.setGeometry(620, 560, 300, 90);
    sign.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sign));
    QProcess region;
    region.setProcessEnvironment(Box.Environment());
    region.start(QStringLiteral(KAPTO_BINARY),
                 {QStringLiteral("region"), QStringLiteral("--text")});
    ASSERT_TRUE(WaitForWindow(region.processId(), QStringLiteral("^Kapto Screen Capture$")));
    Xdo({QStringLiteral("mousemove"), QStringLiteral("610"), QStringLiteral("550"),
         QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("mousemove"),
         QStringLiteral("800"), QStringLiteral("600"), QStringLiteral("mousemove"),
         QStringLiteral("930"), QStringLiteral("660"), QStringLiteral("mouseup"),
         QStringLiteral("1")});
    ASSERT_TRUE(region.waitForFinished(60000));
    EXPECT_EQ(region.exitCode(), 0) << region.readAllStandardError().toStdString();
    EXPECT_EQ(region.readAllStandardOutput(), "Build finished\nSee report.txt\n");
}

// `kapto desktop` to the running program delivers what Print delivers.
TEST_F(Commands, DesktopToTheRunningProgramActsLikePrint) {
    StartDocked();
    const TKaptoSandbox::TRun run = Box.Command({QStringLiteral("desktop")});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    QImage byCommand;
    ASSERT_TRUE(Box.WaitForShot(1, &byCommand));
    Xdo({QStringLiteral("key"), QStringLiteral("Print")});
    QImage byKey;
    ASSERT_TRUE(Box.WaitForShot(2, &byKey));
    EXPECT_EQ(byCommand.size(), QGuiApplication::primaryScreen()->geometry().size());
    EXPECT_EQ(DifferentPixels(byCommand, byKey), 0);
}

// With no program running, a command starts it first; quit ends it with the
// settings written: config.dat, and kapto.conf still with the keys it held that this
// version does not know.
TEST_F(Commands, ACommandStartsTheProgramAndQuitEndsItWithTheSettingsSaved) {
    ASSERT_EQ(Box.ResidentPid(), 0);
    const QString keyedFile = QFileInfo(Box.ConfigFile()).absolutePath() + "/kapto.conf";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(keyedFile).absolutePath()));
    {
        QFile planted(keyedFile);
        ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
        planted.write("[Future]\nThing=42\n");
    }
    TKaptoSandbox::TRun run = Box.Command({QStringLiteral("desktop")});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    ASSERT_TRUE(Box.WaitForShot(1, nullptr));
    const qint64 resident = Box.ResidentPid();
    ASSERT_NE(resident, 0);

    ASSERT_TRUE(QFile::remove(Box.ConfigFile()));
    run = Box.Command({QStringLiteral("quit")});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_TRUE(WaitFor([&] { return ::kill(pid_t(resident), 0) != 0; }, 10000));
    EXPECT_TRUE(QFile::exists(Box.ConfigFile()));
    QFile keyed(keyedFile);
    ASSERT_TRUE(keyed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(keyed.readAll().contains("Thing=42"));
    // Quitting a program that does not run has nothing left to do.
    EXPECT_EQ(Box.Command({QStringLiteral("quit")}).ExitCode, 0);
}

// Sends bytes to the program's socket from a child process running as uid; the
// child's exit status: 0 when it got an answer line, 1 when the connection closed
// without one, 2 when it could not connect.
int SendAsUser(uid_t AUid, const QByteArray& ABytes) {
    const TAbstractAddress address =
        AbstractAddress(SingleInstance::SocketName(QStringLiteral("Kapto")));
    const pid_t child = ::fork();
    if (child == 0) {
        if (AUid != ::geteuid() &&
            (::setgroups(0, nullptr) != 0 || ::setresgid(AUid, AUid, AUid) != 0 ||
             ::setresuid(AUid, AUid, AUid) != 0))
            ::_exit(3);
        const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (::connect(s, address.Raw(), address.Length) != 0) ::_exit(2);
        for (qsizetype sent = 0; sent < ABytes.size();) {
            const ssize_t n =
                ::send(s, ABytes.constData() + sent, size_t(ABytes.size() - sent), MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += n;
        }
        char answer[64];
        ::_exit(::recv(s, answer, sizeof answer, 0) > 0 ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Garbage, ten megabytes, a request of another user: none of them has any effect,
// and the program goes on taking commands.
TEST_F(Commands, HostileStreamsOnTheSocketChangeNothing) {
    StartDocked();
    const qint64 resident = Box.ResidentPid();
    ASSERT_NE(resident, 0);
    EXPECT_EQ(SendAsUser(::geteuid(), "kapto1 snap\n"), 0); // answered "refused"
    EXPECT_EQ(SendAsUser(::geteuid(), QByteArray(10 * 1024 * 1024, 'k')), 1);
    EXPECT_EQ(SendAsUser(::geteuid(), QByteArray("\x00\xFF\n", 3)), 0);
    if (::geteuid() == 0) {
        EXPECT_EQ(SendAsUser(4242, FormatCommandRequest(TCommandVerb::Desktop)), 1);
    }
    EXPECT_FALSE(Box.WaitForShot(1, nullptr, 1500));
    EXPECT_EQ(Box.ResidentPid(), resident);

    const TKaptoSandbox::TRun run = Box.Command({QStringLiteral("desktop")});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_TRUE(Box.WaitForShot(1, nullptr));
    EXPECT_EQ(Box.Shots().size(), 1);
}

} // namespace
