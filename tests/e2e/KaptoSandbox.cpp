/*
 * Gives each end-to-end test a private temporary tree of config, runtime, home and shot folders,
 * and runs the kapto binary with environment variables pointing into it. Windows are found and
 * driven with xdotool, and the tray icon is located with xwininfo, each polled by WaitFor until a
 * timeout. Processes from Start stay owned in FProcesses and are killed in the destructor,
 * together with any resident found through the single-instance socket, so a test needs no cleanup
 * of its own. Shots are read back from the shot folder, counting only files that decode as images.
 */
#include "e2e/KaptoSandbox.h"

#include "core/ConfigFile.h"
#include "platform/AbstractSocket.h"
#include "platform/SingleInstance.h"
#include "support/TestWindows.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QRegularExpression>

#include <signal.h>
#include <unistd.h>

// Waits at most ten seconds for xdotool; an empty result means it printed nothing, which callers
// read as no match.
QString Xdo(const QStringList& AArgs) {
    QProcess xdo;
    xdo.start(QStringLiteral("xdotool"), AArgs);
    xdo.waitForFinished(10000);
    return QString::fromLocal8Bit(xdo.readAllStandardOutput()).trimmed();
}

QStringList VisibleWindows(qint64 APid, const QString& ANamePattern) {
    // Qt names untitled windows after the program only in _NET_WM_NAME, which
    // xdotool does not match: those are found by their class.
    const QString out = Xdo({QStringLiteral("search"), QStringLiteral("--all"),
                             QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                             QString::number(APid),
                             ANamePattern.isEmpty() ? QStringLiteral("--class")
                                                    : QStringLiteral("--name"),
                             ANamePattern.isEmpty() ? QStringLiteral(".") : ANamePattern});
    // xdotool prints one window id per line; empty output is turned into an empty list rather than
    // a list holding one empty string.
    return out.isEmpty() ? QStringList() : out.split(u'\n');
}

bool WaitForWindow(qint64 APid, const QString& ANamePattern, QString* AWindow, int ATimeoutMs) {
    QStringList found;
    const bool ok = WaitFor([&] {
        found = VisibleWindows(APid, ANamePattern);
        return !found.isEmpty();
    }, ATimeoutMs);
    // With several matches the first id in xdotool's output is handed out.
    if (ok && AWindow) *AWindow = found.first();
    return ok;
}

bool WaitForNoWindow(qint64 APid, const QString& ANamePattern, int ATimeoutMs) {
    return WaitFor([&] { return VisibleWindows(APid, ANamePattern).isEmpty(); }, ATimeoutMs);
}

TKaptoSandbox::TKaptoSandbox() {
    for (const char* sub : {"config/Kapto", "runtime", "home", "shots"})
        QDir(FDir.path()).mkpath(QString::fromLatin1(sub));
    // The runtime folder is made owner-only, as XDG_RUNTIME_DIR is required to be.
    QFile::setPermissions(FDir.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TKaptoSandbox::~TKaptoSandbox() {
    // A resident started through Command is not in FProcesses, so it is found through the socket
    // peer and killed first; children that already ended are skipped.
    if (const qint64 resident = ResidentPid()) ::kill(pid_t(resident), SIGKILL);
    for (auto& process : FProcesses) {
        if (process->state() == QProcess::NotRunning) continue;
        ::kill(pid_t(process->processId()), SIGKILL);
        process->waitForFinished(5000);
    }
}

TConfiguration TKaptoSandbox::ShotConfig() const {
    TConfiguration c;
    SetGeneralDefaults(c);
    SetEditorDefaults(c);
    c.ShowHowTo = false;
    c.ShowEditor = false;
    c.ShowMessage = false;
    c.CameraSound = false;
    c.IncludeCursor = false;
    c.Enhance = {};
    c.Destinations = {TSendToDestination::destFile};
    c.DstFilePath = ShotFolder() + u'/';
    c.DstFileStub = QStringLiteral("shot");
    c.DstFileMethod = TFileMethod::fileAutomatic;
    c.DstFileExtension = TFileExtension::extPNG;
    return c;
}

bool TKaptoSandbox::WriteConfig(const TConfiguration& AConfig) const {
    return SaveConfigurationFile(ConfigFile(), AConfig);
}

QString TKaptoSandbox::ConfigFile() const {
    return FDir.filePath(QStringLiteral("config/Kapto/config.dat"));
}

QString TKaptoSandbox::ShotFolder() const {
    return FDir.filePath(QStringLiteral("shots"));
}

QProcessEnvironment TKaptoSandbox::Environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The program then reads config/Kapto/config.dat under this folder, the file WriteConfig
    // writes.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), FDir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), FDir.filePath(QStringLiteral("runtime")));
    env.insert(QStringLiteral("HOME"), FDir.filePath(QStringLiteral("home")));
    // The X11 platform is forced because windows are found and driven with X tools.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return env;
}

QProcess* TKaptoSandbox::Start(const QProcessEnvironment& AEnvironment) {
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(AEnvironment);
    // The program's standard error goes straight to the test's log, while its standard output
    // stays captured.
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(QStringLiteral(KAPTO_BINARY), {});
    // A process that does not start within five seconds is dropped here, so it never reaches the
    // destructor's kill loop.
    if (!process->waitForStarted(5000)) return nullptr;
    FProcesses.push_back(std::move(process));
    return FProcesses.back().get();
}

QRect TKaptoSandbox::TrayIconRect() const {
    if (FProcesses.empty()) return {};
    const QString panel = Xdo({QStringLiteral("search"), QStringLiteral("--name"),
                               QStringLiteral("^panel$")});
    if (panel.isEmpty()) return {};
    QProcess info;
    info.start(QStringLiteral("xwininfo"), {QStringLiteral("-tree"), QStringLiteral("-id"),
                                             panel.section(u'\n', 0, 0)});
    info.waitForFinished(5000);
    // A child line: 0x600006 "Kapto": ("kapto" "Kapto")  22x22+0+0  +1897+1057
    static const QRegularExpression child(
        QStringLiteral(R"(\("kapto" "Kapto"\)\s+(\d+)x(\d+)\+-?\d+\+-?\d+\s+\+(-?\d+)\+(-?\d+))"));
    const QRegularExpressionMatch m = child.match(QString::fromLocal8Bit(info.readAll()));
    if (!m.hasMatch()) return {};
    return QRect(m.captured(3).toInt(), m.captured(4).toInt(), m.captured(1).toInt(),
                 m.captured(2).toInt());
}

bool TKaptoSandbox::WaitUntilDocked(int ATimeoutMs) {
    return WaitFor([this] { return !TrayIconRect().isEmpty(); }, ATimeoutMs);
}

QStringList TKaptoSandbox::Shots() const {
    QStringList complete;
    const QDir dir(ShotFolder());
    // Listed in name order, which is the order WaitForShot counts in.
    for (const QString& name : dir.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name)) {
        QImageReader reader(dir.filePath(name));
        // A file still being written does not decode and is left out, so a partial PNG is never
        // counted.
        if (!reader.read().isNull()) complete << name;
    }
    return complete;
}

bool TKaptoSandbox::WaitForShot(int ACount, QImage* AImage, int ATimeoutMs) const {
    QStringList shots;
    // shots is refreshed on each poll, so on success it holds the list that reached the count;
    // ACount 1 reads shots[0], so ACount must be at least 1.
    if (!WaitFor([&] { return (shots = Shots()).size() >= ACount; }, ATimeoutMs)) return false;
    if (AImage) *AImage = QImage(QDir(ShotFolder()).filePath(shots[ACount - 1]));
    return true;
}

TKaptoSandbox::TRun TKaptoSandbox::Command(const QStringList& AArgs, int ATimeoutMs) const {
    return Command(AArgs, Environment(), ATimeoutMs);
}

TKaptoSandbox::TRun TKaptoSandbox::Command(const QStringList& AArgs,
                                           const QProcessEnvironment& AEnvironment,
                                           int ATimeoutMs) const {
    QProcess process;
    process.setProcessEnvironment(AEnvironment);
    process.start(QStringLiteral(KAPTO_BINARY), AArgs);
    TRun run;
    // On timeout the process is killed and the result keeps ExitCode -1 with empty output.
    if (!process.waitForFinished(ATimeoutMs)) {
        process.kill();
        process.waitForFinished(5000);
        return run;
    }
    // A crash leaves ExitCode at -1, but its output is still kept.
    if (process.exitStatus() == QProcess::NormalExit) run.ExitCode = process.exitCode();
    run.Out = process.readAllStandardOutput();
    run.Err = process.readAllStandardError();
    return run;
}

qint64 TKaptoSandbox::ResidentPid() const {
    const TAbstractAddress a = AbstractAddress(SingleInstance::SocketName(QStringLiteral("Kapto")));
    const int probe = StreamSocket();
    ucred cred{};
    socklen_t size = sizeof cred;
    // Connecting to the single-instance socket and asking SO_PEERCRED gives the pid of whichever
    // process listens there; any failure, including no listener, yields 0.
    const bool ok = probe >= 0 && ::connect(probe, a.Raw(), a.Length) == 0 &&
                    ::getsockopt(probe, SOL_SOCKET, SO_PEERCRED, &cred, &size) == 0;
    if (probe >= 0) ::close(probe);
    return ok ? qint64(cred.pid) : 0;
}
