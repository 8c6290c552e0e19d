// The resident program end to end, driven like a user would with xdotool on the test
// X stack (openbox without its Print bindings, trayer as the tray).

#include "e2e/KaptoSandbox.h"
#include "e2e/KeyboardProbe.h"
#include "e2e/PrivateKeyring.h"

#include "core/ConfigFile.h"
#include "platform/ForeignXClient.h"
#include "platform/ShortCut.h"
#include "support/HostileFiles.h"
#include "support/TestWindows.h"

#include <algorithm>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTcpServer>
#include <QTemporaryFile>
#include <QTest>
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
    // A fresh press after the release: any shot the repeats had started comes before
    // the one it takes.
    Xdo({QStringLiteral("key"), QStringLiteral("Print")});
    ASSERT_TRUE(Box.WaitForShot(2, nullptr));
    EXPECT_EQ(Box.Shots().size(), 2);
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

// A keyring that never answers (its prompt waits for nobody): the program starts, and
// Exit and the termination signal end it within a few seconds with the settings
// written, opening no window on the way out.
TEST_F(Resident, ASilentKeyringHoldsUpNeitherExitNorTheSignal) {
    TPrivateKeyring keyring;
    QString error;
    ASSERT_TRUE(keyring.Start(TPrivateKeyring::TKind::Silent, &error)) << error.toStdString();
    TConfiguration c = Box.ShotConfig();
    c.DstFTP.Server = QStringLiteral("ftp.example.org"); // its password is asked for
    c.DstFTP.Username = QStringLiteral("kapto");
    ASSERT_TRUE(Box.WriteConfig(c));
    for (const bool bySignal : {false, true}) {
        Kapto = Box.Start(keyring.Environment(Box.Environment()));
        ASSERT_NE(Kapto, nullptr);
        ASSERT_TRUE(Box.WaitUntilDocked(20000)) << bySignal;
        ASSERT_TRUE(QFile::remove(Box.ConfigFile()));
        QElapsedTimer ending;
        ending.start();
        if (bySignal) {
            ::kill(pid_t(Kapto->processId()), SIGTERM);
        } else {
            ClickAt(Box.TrayIconRect().center(), 3);
            ASSERT_TRUE(WaitFor([&] { return KeyboardGrabbed(); }));
            MenuKeys(QStringLiteral("Up Return")); // Exit, the last item
        }
        ASSERT_TRUE(WaitForExit(Kapto, 8000)) << bySignal;
        EXPECT_LT(ending.elapsed(), 5000) << bySignal;
        EXPECT_EQ(Kapto->exitCode(), 0) << bySignal;
        TConfiguration saved;
        EXPECT_TRUE(LoadConfigurationFile(Box.ConfigFile(), saved)) << bySignal;
        EXPECT_EQ(saved.DstFTP.Username, QStringLiteral("kapto")) << bySignal;
        ASSERT_TRUE(WaitFor([&] { return Box.TrayIconRect().isEmpty(); }));
    }
}

// An upload to a server that accepts and never answers runs beside the window: the
// termination signal ends the program at once, the settings written.
TEST_F(Resident, ASignalDuringAnUploadToASilentServerEndsAtOnce) {
    QTcpServer silent; // the system accepts connections; nobody ever answers
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    TPrivateKeyring keyring;
    QString error;
    ASSERT_TRUE(keyring.Start(TPrivateKeyring::TKind::Unlocked, &error)) << error.toStdString();
    ASSERT_TRUE(keyring.Store(QStringLiteral("127.0.0.1"), QStringLiteral("kapto"),
                              QStringLiteral("secret")));
    TConfiguration c = Box.ShotConfig();
    c.ShowMessage = true;
    c.Destinations = {TSendToDestination::destFTP};
    c.DstFTP.Server = QStringLiteral("127.0.0.1");
    c.DstFTP.Port = silent.serverPort();
    c.DstFTP.Username = QStringLiteral("kapto");
    c.DstFTPFileMethod = TFTPFileMethod::fileFTPFixed;
    ASSERT_TRUE(Box.WriteConfig(c));
    Kapto = Box.Start(keyring.Environment(Box.Environment()));
    ASSERT_NE(Kapto, nullptr);
    ASSERT_TRUE(Box.WaitUntilDocked(20000));
    Key(QStringLiteral("Print"));
    // The log-in has begun once the server holds the connection.
    ASSERT_TRUE(WaitFor([&] { return silent.waitForNewConnection(100); }, 15000))
        << "no upload was started";
    ASSERT_TRUE(QFile::remove(Box.ConfigFile()));
    QElapsedTimer ending;
    ending.start();
    ::kill(pid_t(Kapto->processId()), SIGTERM);
    ASSERT_TRUE(WaitForExit(Kapto, 10000));
    // The goal is two seconds (bench_ftp measures the abort); the bound here leaves
    // room for a loaded machine and still tells a frozen transfer (a minute) apart.
    EXPECT_LT(ending.elapsed(), 5000);
    EXPECT_EQ(Kapto->exitCode(), 0);
    TConfiguration saved;
    EXPECT_TRUE(LoadConfigurationFile(Box.ConfigFile(), saved));
    EXPECT_EQ(saved.DstFTP.Port, silent.serverPort());
}

// A file with one unusable field and a blur strength no control offers: the rest is
// kept, the file as it was stays beside as config.dat.bad, the repaired settings are
// written at once, and the user is told in one message.
TEST_F(Resident, AnUnusableFieldIsResetAloneAndTheFileIsKept) {
    TConfiguration written = Box.ShotConfig();
    written.DstFileStub = QStringLiteral("mine");
    written.BlurToolRadius = 2147483647;
    QByteArray data = SaveConfigurationData(written);
    data[4 + 41] = char(200); // AnnotationCorner
    {
        QFile file(Box.ConfigFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(data), data.size());
    }
    Kapto = Box.Start();
    ASSERT_NE(Kapto, nullptr);
    QString box;
    ASSERT_TRUE(WaitForWindow(Kapto->processId(), kMessage, &box));
    EXPECT_EQ(ReadAll(DamagedConfigurationPath(Box.ConfigFile())), data);
    TConfiguration saved;
    ASSERT_EQ(LoadConfigurationFile(Box.ConfigFile(), saved).State, TConfigLoadState::Loaded);
    EXPECT_EQ(saved.DstFileStub, QStringLiteral("mine"));
    EXPECT_EQ(saved.BlurToolRadius, 15);
    EXPECT_EQ(saved.AnnotationCorner, TCorner::cornerLeftTop);
    Xdo({QStringLiteral("windowactivate"), QStringLiteral("--sync"), box});
    Key(QStringLiteral("Return"));
    ASSERT_TRUE(WaitForNoWindow(Kapto->processId(), kMessage));
    ::kill(pid_t(Kapto->processId()), SIGTERM);
    ASSERT_TRUE(WaitForExit(Kapto));
    EXPECT_EQ(ReadAll(DamagedConfigurationPath(Box.ConfigFile())), data);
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

// The client area's top-left corner of a window on the screen.
QPoint ClientOrigin(const QString& AWindow) {
    const QString shell =
        Xdo({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), AWindow});
    QPoint origin;
    for (const QString& line : shell.split(u'\n')) {
        if (line.startsWith(QStringLiteral("X="))) origin.setX(line.mid(2).toInt());
        if (line.startsWith(QStringLiteral("Y="))) origin.setY(line.mid(2).toInt());
    }
    return origin;
}

// The options window's title strip, which names the page shown.
QImage TitleStrip(const QString& AWindow) {
    const QPoint at = ClientOrigin(AWindow) + QPoint(198, 6);
    return QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), 432, 24).toImage();
}

// True when the picture holds more than one colour (the strip's text is drawn).
bool HasTwoColours(const QImage& AImage) {
    const QImage image = AImage.convertToFormat(QImage::Format_RGB32);
    if (image.isNull()) return false;
    const QRgb first = reinterpret_cast<const QRgb*>(image.constScanLine(0))[0];
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        if (std::any_of(row, row + image.width(), [&](QRgb c) { return c != first; })) return true;
    }
    return false;
}

// The title strip once it is painted: two grabs in a row alike, with its text.
QImage SettledTitleStrip(const QString& AWindow) {
    QImage last;
    WaitFor([&] {
        const QImage now = TitleStrip(AWindow);
        const bool settled = now == last && HasTwoColours(now);
        last = now;
        return settled;
    });
    return last;
}

// Settings changed on three pages with the mouse and keyboard are in config.dat
// after Exit, and the next start shows the page that was left open.
TEST_F(Resident, SettingsChangedOnThePagesAreKeptAndTheLastPageComesBack) {
    StartDocked();
    const QPoint icon = Box.TrayIconRect().center();
    const auto openOptions = [&](QString* AWindow) {
        ClickAt(icon, 1);
        if (!WaitForWindow(Kapto->processId(), kOptions, AWindow)) return false;
        Xdo({QStringLiteral("windowactivate"), QStringLiteral("--sync"), *AWindow});
        return true;
    };
    // Tree rows (client coordinates): the tree's top at 7, 20-pixel rows, 4 more
    // before each group.
    const auto treeRow = [](int ATop) { return QPoint(7 + 60, 7 + ATop + 10); };
    const QPoint page(198, 31);
    const auto exitFromTray = [&] {
        ClickAt(icon, 3);
        EXPECT_TRUE(WaitFor(KeyboardGrabbed));
        MenuKeys(QStringLiteral("Up Return"));
        return WaitForExit(Kapto);
    };

    QString options;
    ASSERT_TRUE(openOptions(&options));
    const QImage activateTitle = SettledTitleStrip(options);

    ClickInWindow(options, treeRow(26));                       // Capture
    ClickInWindow(options, page + QPoint(16 + 8 + 6, 78 + 8)); // "Show size"
    ClickInWindow(options, treeRow(70));                       // Edge Effect
    ClickInWindow(options, page + QPoint(16 + 150, 100 + 11)); // the torn-edge track bar
    Key(QStringLiteral("End"));
    ClickInWindow(options, treeRow(194));                     // File
    ClickInWindow(options, page + QPoint(16 + 100, 84 + 11)); // the file name
    Key(QStringLiteral("ctrl+a"));
    Xdo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"),
         QStringLiteral("daily")});
    EXPECT_TRUE(WaitFor([&] { return TitleStrip(options) != activateTitle; }));
    const QImage fileTitle = SettledTitleStrip(options);
    EXPECT_NE(fileTitle, activateTitle);

    ASSERT_TRUE(exitFromTray());
    TConfiguration saved;
    ASSERT_TRUE(LoadConfigurationFile(Box.ConfigFile(), saved));
    EXPECT_FALSE(saved.ShowSize);
    EXPECT_EQ(saved.EdgeEfffectTornEdge, 50);
    EXPECT_EQ(saved.DstFileStub, QStringLiteral("daily"));
    EXPECT_EQ(saved.AbsoluteIndex, 9);

    ASSERT_TRUE(WaitFor([&] { return Box.TrayIconRect().isEmpty(); }));
    StartDocked();
    ASSERT_TRUE(openOptions(&options));
    EXPECT_TRUE(WaitFor([&] { return TitleStrip(options) == fileTitle; }));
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
