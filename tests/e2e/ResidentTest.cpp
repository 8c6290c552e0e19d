// The resident program end to end, driven like a user would with xdotool on the test
// X stack (openbox without its Print bindings, trayer as the tray).

#include "e2e/KaptoSandbox.h"
#include "e2e/KeyboardProbe.h"

#include "core/ConfigFile.h"
#include "platform/ForeignXClient.h"
#include "platform/ShortCut.h"
#include "support/HostileFiles.h"
#include "support/TestWindows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryFile>
#include <gtest/gtest.h>

#include <signal.h>

namespace {

constexpr TShortCut kCtrlF1 = scCtrl | 0x70;
constexpr TShortCut kCtrlF2 = scCtrl | 0x71;
constexpr TShortCut kPrint = VK_SNAPSHOT;
constexpr TShortCut kAltPrint = scAlt | VK_SNAPSHOT;
const QString kOverlay = QStringLiteral("^Kapto Screen Capture$");
const QString kOptions = QStringLiteral("^Kapto - Options$");
const QString kMessage = QStringLiteral("^Kapto$");

QByteArray ReadAll(const QString& APath) {
    QFile file(APath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString Num(int AValue) {
    return QString::number(AValue);
}

void Key(const QString& AKeys) {
    Xdo({QStringLiteral("key"), AKeys});
}

// Keys for an open menu, at a typing pace: the menu misses keys that follow each
// other within a few milliseconds.
void MenuKeys(const QString& AKeys) {
    Xdo(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("100")} +
        AKeys.split(u' '));
}

void ClickAt(QPoint APoint, int AButton) {
    Xdo({QStringLiteral("mousemove"), Num(APoint.x()), Num(APoint.y()), QStringLiteral("click"),
         Num(AButton)});
}

// Clicks a point of a window's client area.
void ClickInWindow(const QString& AWindow, QPoint APoint) {
    Xdo({QStringLiteral("mousemove"), QStringLiteral("--window"), AWindow, Num(APoint.x()),
         Num(APoint.y()), QStringLiteral("click"), QStringLiteral("1")});
}

void Drag(QPoint AFrom, QPoint ATo) {
    const QPoint mid = (AFrom + ATo) / 2;
    Xdo({QStringLiteral("mousemove"), Num(AFrom.x()), Num(AFrom.y()), QStringLiteral("mousedown"),
         QStringLiteral("1"), QStringLiteral("mousemove"), Num(mid.x()), Num(mid.y()),
         QStringLiteral("mousemove"), Num(ATo.x()), Num(ATo.y()), QStringLiteral("mouseup"),
         QStringLiteral("1")});
}

bool WaitForExit(QProcess* AProcess, int ATimeoutMs = 10000) {
    return AProcess->state() == QProcess::NotRunning || AProcess->waitForFinished(ATimeoutMs);
}

class Resident : public ::testing::Test {
protected:
    void SetUp() override {
        // Making defaults registers a start-up entry: keep it out of the user's home.
        ASSERT_TRUE(FHome.isValid());
        qputenv("XDG_CONFIG_HOME", FHome.path().toLocal8Bit());
        ASSERT_TRUE(Box.WriteConfig(Box.ShotConfig()));
    }

    // Starts kapto and waits until its icon is in the tray.
    void StartDocked() {
        Kapto = Box.Start();
        ASSERT_NE(Kapto, nullptr);
        ASSERT_TRUE(Box.WaitUntilDocked());
    }

    // A second start shows "Kapto is already running.", ends with exit code 0 once it
    // is answered, and leaves the settings file alone.
    void ExpectASecondStartRefused() {
        QFile file(Box.ConfigFile());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        const QDateTime modified = QFileInfo(file).lastModified();
        file.close();

        QProcess* second = Box.Start();
        ASSERT_NE(second, nullptr);
        QString box;
        ASSERT_TRUE(WaitForWindow(second->processId(), kMessage, &box));
        Xdo({QStringLiteral("windowactivate"), QStringLiteral("--sync"), box});
        Key(QStringLiteral("Return"));
        ASSERT_TRUE(WaitForExit(second));
        EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second->exitCode(), 0);
        EXPECT_EQ(Kapto->state(), QProcess::Running);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), before);
        EXPECT_EQ(QFileInfo(file).lastModified(), modified);
    }

    QTemporaryDir FHome;
    TKaptoSandbox Box;
    QProcess* Kapto = nullptr;
};

// Held down for two seconds, the key repeats dozens of times: still one shot.
TEST_F(Resident, PrintTakesTheWholeScreenOncePerPress) {
    StartDocked();
    Xdo({QStringLiteral("keydown"), QStringLiteral("Print"), QStringLiteral("sleep"),
         QStringLiteral("2"), QStringLiteral("keyup"), QStringLiteral("Print")});
    QImage shot;
    ASSERT_TRUE(Box.WaitForShot(1, &shot));
    EXPECT_EQ(shot.size(), QGuiApplication::primaryScreen()->geometry().size());
    QTest::qWait(500);
    EXPECT_EQ(Box.Shots().size(), 1);
}

TEST_F(Resident, AltPrintTakesTheActiveWindowWithItsFrame) {
    StartDocked();
    TColorWindow window(QColor(0x20, 0xA0, 0x40), QRect(300, 200, 400, 300), false);
    window.setWindowTitle(QStringLiteral("Active window"));
    ASSERT_TRUE(window.ShowAndWait());
    Xdo({QStringLiteral("windowactivate"), QStringLiteral("--sync"),
         QString::number(window.winId())});
    ASSERT_TRUE(WaitFor([&] { return window.frameGeometry() != window.geometry(); }));

    Key(QStringLiteral("alt+Print"));
    QImage shot;
    ASSERT_TRUE(Box.WaitForShot(1, &shot));
    EXPECT_EQ(shot.size(), window.frameGeometry().size());
    const QPoint inside = window.geometry().center() - window.frameGeometry().topLeft();
    EXPECT_EQ(shot.pixelColor(inside), QColor(0x20, 0xA0, 0x40));
}

// The hotkey opens the overlay and a drag delivers its rectangle. A second press
// while the overlay is open is dropped; once the shot is done the next one works.
TEST_F(Resident, TheHotkeyOpensTheOverlayOnceAndADragDeliversTheRectangle) {
    StartDocked();
    Key(QStringLiteral("ctrl+F1"));
    ASSERT_TRUE(WaitForWindow(Kapto->processId(), kOverlay));
    Key(QStringLiteral("ctrl+F1"));
    Drag(QPoint(700, 600), QPoint(900, 760));
    QImage shot;
    ASSERT_TRUE(Box.WaitForShot(1, &shot));
    EXPECT_EQ(shot.size(), QSize(200, 160));
    ASSERT_TRUE(WaitForNoWindow(Kapto->processId(), kOverlay));

    // Nothing was queued: no second overlay and no second shot appear.
    EXPECT_FALSE(WaitForWindow(Kapto->processId(), kOverlay, nullptr, 1500));
    EXPECT_EQ(Box.Shots().size(), 1);

    Key(QStringLiteral("ctrl+F1"));
    ASSERT_TRUE(WaitForWindow(Kapto->processId(), kOverlay));
    Key(QStringLiteral("Escape"));
    EXPECT_TRUE(WaitForNoWindow(Kapto->processId(), kOverlay));
    EXPECT_EQ(Box.Shots().size(), 1);
}

TEST_F(Resident, ASecondStartShowsTheMessageAndEndsWithoutTouchingTheSettings) {
    StartDocked();
    ExpectASecondStartRefused();
}

// A lock file planted as a link to elsewhere cannot be used: still one copy runs.
TEST_F(Resident, APlantedLockFileStillLeavesOneCopyRunning) {
    const QString runtime = Box.Environment().value(QStringLiteral("XDG_RUNTIME_DIR"));
    ASSERT_TRUE(QFile::link(FHome.filePath(QStringLiteral("elsewhere")),
                            runtime + QStringLiteral("/Kapto.lock")));
    StartDocked();
    ExpectASecondStartRefused();
}

TEST_F(Resident, TheTrayMenuOpensTheOptionsAndExitWritesTheSettings) {
    StartDocked();
    ASSERT_TRUE(QFile::remove(Box.ConfigFile()));
    const QPoint icon = Box.TrayIconRect().center();

    // The menu is one more window of the program, and takes the keyboard.
    const auto openMenu = [&] {
        const int before = VisibleWindows(Kapto->processId()).size();
        ClickAt(icon, 3);
        return WaitFor([&] {
            return VisibleWindows(Kapto->processId()).size() > before && KeyboardGrabbed();
        });
    };
    ASSERT_TRUE(openMenu());
    MenuKeys(QStringLiteral("Down Down Return")); // the item under "Take Screen Shot"
    ASSERT_TRUE(WaitForWindow(Kapto->processId(), kOptions));

    ASSERT_TRUE(openMenu());
    MenuKeys(QStringLiteral("Up Return")); // the last item
    ASSERT_TRUE(WaitForExit(Kapto));
    EXPECT_EQ(Kapto->exitCode(), 0);
    TConfiguration saved;
    ASSERT_TRUE(LoadConfigurationFile(Box.ConfigFile(), saved));
    EXPECT_EQ(saved.DstFileStub, QStringLiteral("shot"));
}

TEST_F(Resident, ATerminationSignalEndsTheProgramWithItsSettingsWritten) {
    for (int signal : {SIGTERM, SIGINT}) {
        StartDocked();
        ASSERT_TRUE(QFile::remove(Box.ConfigFile()));
        ::kill(pid_t(Kapto->processId()), signal);
        ASSERT_TRUE(WaitForExit(Kapto)) << signal;
        EXPECT_EQ(Kapto->exitStatus(), QProcess::NormalExit) << signal;
        EXPECT_EQ(Kapto->exitCode(), 0) << signal;
        TConfiguration saved;
        EXPECT_TRUE(LoadConfigurationFile(Box.ConfigFile(), saved)) << signal;
        EXPECT_EQ(saved.DstFileStub, QStringLiteral("shot")) << signal;
        ASSERT_TRUE(WaitFor([&] { return Box.TrayIconRect().isEmpty(); }));
    }
}

// config.dat as a named pipe: the program starts on its defaults without waiting
// for a writer, ends on the signal, and leaves the pipe as it was.
TEST_F(Resident, APipeAsTheSettingsFileNeitherHangsNorIsReplaced) {
    ASSERT_TRUE(QFile::remove(Box.ConfigFile()));
    TFifoGuard fifo(Box.ConfigFile(), 20000);
    ASSERT_TRUE(fifo.Made());
    StartDocked();
    ::kill(pid_t(Kapto->processId()), SIGTERM);
    ASSERT_TRUE(WaitForExit(Kapto));
    EXPECT_EQ(Kapto->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(Kapto->exitCode(), 0);
    EXPECT_TRUE(IsFifo(Box.ConfigFile()));
    EXPECT_FALSE(fifo.Released()) << "kapto blocked on the pipe";
}

// The settings folder on a full disk: the settings written at the end do not fit,
// and the file from before stays whole.
TEST_F(Resident, ASettingsFolderOnAFullDiskKeepsThePreviousFile) {
    TFullDisk disk;
    if (!disk.Available()) GTEST_SKIP() << disk.SkipReason().toStdString();
    const QString config = disk.Folder() + QStringLiteral("/Kapto/config.dat");
    ASSERT_TRUE(QDir().mkpath(disk.Folder() + QStringLiteral("/Kapto")));
    ASSERT_TRUE(SaveConfigurationFile(config, Box.ShotConfig()));
    const QByteArray before = ReadAll(config);
    ASSERT_TRUE(disk.Fill());
    QProcessEnvironment environment = Box.Environment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), disk.Folder());
    Kapto = Box.Start(environment);
    ASSERT_NE(Kapto, nullptr);
    ASSERT_TRUE(Box.WaitUntilDocked());
    ::kill(pid_t(Kapto->processId()), SIGTERM);
    ASSERT_TRUE(WaitForExit(Kapto));
    EXPECT_EQ(Kapto->exitCode(), 0);
    EXPECT_EQ(ReadAll(config), before);
    EXPECT_EQ(QDir(disk.Folder() + QStringLiteral("/Kapto")).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("config.dat")});
}

// Another client holds the configurable hotkey: after the message none of the
// three hotkeys is held by kapto.
TEST_F(Resident, ATakenHotkeyIsReportedAndAllThreeStayUnregistered) {
    TForeignXClient other;
    ASSERT_TRUE(other.Grab(kCtrlF1));
    Kapto = Box.Start();
    ASSERT_NE(Kapto, nullptr);
    QString box;
    ASSERT_TRUE(WaitForWindow(Kapto->processId(), kMessage, &box));
    EXPECT_FALSE(other.IsFree(kPrint)); // still kapto's while the message is open
    Xdo({QStringLiteral("windowactivate"), QStringLiteral("--sync"), box});
    Key(QStringLiteral("Return"));
    ASSERT_TRUE(Box.WaitUntilDocked());
    EXPECT_TRUE(other.IsFree(kPrint));
    EXPECT_TRUE(other.IsFree(kAltPrint));
    other.Release(kCtrlF1);
    EXPECT_TRUE(other.IsFree(kCtrlF1));
    EXPECT_EQ(Kapto->state(), QProcess::Running);
}

// A new hotkey typed on the Activate page works as soon as the refresh button is
// pressed, and the old one is let go.
TEST_F(Resident, ANewHotkeyAppliedWithTheRefreshButtonWorksAtOnce) {
    StartDocked();
    TForeignXClient other;
    ClickAt(Box.TrayIconRect().center(), 1);
    QString options;
    ASSERT_TRUE(WaitForWindow(Kapto->processId(), kOptions, &options));
    Xdo({QStringLiteral("windowactivate"), QStringLiteral("--sync"), options});
    // The hot-key field and its refresh button on the page at (198, 31).
    ClickInWindow(options, QPoint(198 + 16 + 60, 31 + 54 + 12));
    Key(QStringLiteral("ctrl+F2"));
    ClickInWindow(options, QPoint(198 + 16 + 220 + 6 + 12, 31 + 54 + 12));
    ASSERT_TRUE(WaitFor([&] { return other.IsFree(kCtrlF1); }));

    Key(QStringLiteral("ctrl+F2"));
    ASSERT_TRUE(WaitForWindow(Kapto->processId(), kOverlay));
    Drag(QPoint(100, 100), QPoint(180, 150));
    QImage shot;
    ASSERT_TRUE(Box.WaitForShot(1, &shot));
    EXPECT_EQ(shot.size(), QSize(80, 50));
}

// With no tray at start the options window opens once, so the program is never
// invisible; and when the display goes away the settings are still written.
TEST_F(Resident, WithoutATrayTheOptionsOpenAndALostDisplayStillSavesTheSettings) {
    // A private server with no tray. It must not reset when a probing client leaves,
    // and the test waits until it takes connections before kapto is started on it.
    QTemporaryFile xvfbLog;
    ASSERT_TRUE(xvfbLog.open());
    QProcess xvfb;
    xvfb.setStandardErrorFile(xvfbLog.fileName());
    xvfb.start(QStringLiteral("Xvfb"),
               {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                QStringLiteral("tcp"), QStringLiteral("-noreset"), QStringLiteral("-screen"),
                QStringLiteral("0"), QStringLiteral("800x600x24")});
    ASSERT_TRUE(xvfb.waitForStarted(5000));
    ASSERT_TRUE(WaitFor([&] { return xvfb.canReadLine(); })) << xvfbLog.readAll().constData();
    const QString display = u':' + QString::fromLatin1(xvfb.readLine()).trimmed();
    const auto reachable = [&] {
        QProcess probe;
        probe.start(QStringLiteral("xdpyinfo"), {QStringLiteral("-display"), display});
        return probe.waitForFinished(5000) && probe.exitStatus() == QProcess::NormalExit &&
               probe.exitCode() == 0;
    };
    // A machine that cannot run a second X server cannot run this test: that is the
    // test environment's limit, not the program's, so it is reported and skipped.
    if (!WaitFor(reachable, 10000))
        GTEST_SKIP() << "a second X server on " << display.toStdString()
                     << " takes no connections: " << xvfbLog.readAll().constData();

    QProcessEnvironment env = Box.Environment();
    env.insert(QStringLiteral("DISPLAY"), display);
    Kapto = Box.Start(env);
    ASSERT_NE(Kapto, nullptr);
    const QByteArray ownDisplay = qgetenv("DISPLAY");
    qputenv("DISPLAY", display.toLocal8Bit()); // for xdotool
    const bool optionsShown = WaitForWindow(Kapto->processId(), kOptions);
    qputenv("DISPLAY", ownDisplay);
    EXPECT_TRUE(optionsShown);

    ASSERT_TRUE(QFile::remove(Box.ConfigFile()));
    xvfb.terminate();
    xvfb.waitForFinished(5000);
    ASSERT_TRUE(WaitForExit(Kapto));
    TConfiguration saved;
    EXPECT_TRUE(LoadConfigurationFile(Box.ConfigFile(), saved));
}

} // namespace
