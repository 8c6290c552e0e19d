/*
 * Starts a private session bus and a Secret Service on it, with their own home, data and runtime
 * folders, for tests that store passwords. Start launches dbus-daemon, reads its address from the
 * first line of output, then starts either the silent helper or gnome-keyring-daemon on that bus.
 * Environment hands the address to other processes, and Store writes an entry through secret-tool.
 * The destructor kills the keyring before the bus.
 */
#include "e2e/PrivateKeyring.h"

#include "support/TestWindows.h"

#include <QDir>
#include <QFile>

#include <signal.h>

namespace {

// An already stopped or never started process is left alone, so both members can be stopped
// whatever Start reached.
void Stop(QProcess& AProcess) {
    if (AProcess.state() == QProcess::NotRunning) return;
    ::kill(pid_t(AProcess.processId()), SIGKILL);
    AProcess.waitForFinished(5000);
}

} // namespace

TPrivateKeyring::~TPrivateKeyring() {
    Stop(FKeyring);
    Stop(FBus);
}

// Only the bus address is replaced and the rest passes through, so Start must have set FAddress
// first.
QProcessEnvironment TPrivateKeyring::Environment(QProcessEnvironment AEnvironment) const {
    AEnvironment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), FAddress);
    return AEnvironment;
}

bool TPrivateKeyring::Start(TKind AKind, QString* AError) {
    for (const char* sub : {"home", "data", "runtime"})
        QDir(FDir.path()).mkpath(QString::fromLatin1(sub));
    QFile::setPermissions(FDir.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), FDir.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), FDir.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), FDir.filePath(QStringLiteral("runtime")));
    FBus.setProcessEnvironment(env);
    FBus.start(QStringLiteral("dbus-daemon"),
               {QStringLiteral("--session"), QStringLiteral("--nofork"),
                QStringLiteral("--print-address=1")});
    // --print-address=1 writes the bus address as a line on standard output, so a readable line
    // means the bus is up.
    if (!FBus.waitForStarted(5000) || !WaitFor([&] { return FBus.canReadLine(); }, 10000)) {
        *AError = QStringLiteral("dbus-daemon did not start");
        return false;
    }
    FAddress = QString::fromLocal8Bit(FBus.readLine()).trimmed();

    FKeyring.setProcessEnvironment(Environment(env));
    // The silent service reports readiness itself by printing READY as its first line.
    if (AKind == TKind::Silent) {
        FKeyring.start(QStringLiteral(KAPTO_SILENT_SECRETS), {});
        if (!FKeyring.waitForStarted(5000) ||
            !WaitFor([&] { return FKeyring.canReadLine(); }, 10000) ||
            FKeyring.readLine().trimmed() != "READY") {
            *AError = QStringLiteral("the silent Secret Service did not start");
            return false;
        }
        return true;
    }
    FKeyring.start(QStringLiteral("gnome-keyring-daemon"),
                   {QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                    QStringLiteral("--components=secrets")});
    if (!FKeyring.waitForStarted(5000)) {
        *AError = QStringLiteral("gnome-keyring-daemon did not start");
        return false;
    }
    // With --unlock the daemon reads the password from standard input; closing the channel ends
    // that input so it can unlock.
    FKeyring.write("test-password");
    FKeyring.closeWriteChannel();
    // The daemon gives no ready signal of its own, so it counts as ready once
    // org.freedesktop.secrets has an owner on the bus.
    if (!WaitForKeyring()) {
        *AError = QStringLiteral("gnome-keyring took no name on the bus");
        return false;
    }
    return true;
}

bool TPrivateKeyring::WaitForKeyring() {
    return WaitFor(
        [&] {
            QProcess ask;
            ask.setProcessEnvironment(Environment(QProcessEnvironment::systemEnvironment()));
            ask.start(QStringLiteral("dbus-send"),
                      {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                       QStringLiteral("--dest=org.freedesktop.DBus"),
                       QStringLiteral("/org/freedesktop/DBus"),
                       QStringLiteral("org.freedesktop.DBus.NameHasOwner"),
                       QStringLiteral("string:org.freedesktop.secrets")});
            ask.waitForFinished(5000);
            // dbus-send prints the reply as boolean true or false; a failed call prints neither
            // and polling goes on.
            return ask.readAllStandardOutput().contains("boolean true");
        },
        10000);
}

bool TPrivateKeyring::Store(const QString& AServer, const QString& AUser,
                            const QString& APassword) {
    // The entry as QtKeychain's Secret Service backend writes it for the service
    // "Kapto" and the key user@server.
    QProcess tool;
    // The keyring's environment already carries the private folders and the bus address.
    tool.setProcessEnvironment(Environment(FKeyring.processEnvironment()));
    tool.start(QStringLiteral("secret-tool"),
               {QStringLiteral("store"), QStringLiteral("--label=Kapto"), QStringLiteral("user"),
                AUser + u'@' + AServer, QStringLiteral("server"), QStringLiteral("Kapto"),
                QStringLiteral("type"), QStringLiteral("plaintext")});
    if (!tool.waitForStarted(5000)) return false;
    // secret-tool store reads the secret from standard input until the channel closes.
    tool.write(APassword.toUtf8());
    tool.closeWriteChannel();
    return tool.waitForFinished(10000) && tool.exitCode() == 0;
}
