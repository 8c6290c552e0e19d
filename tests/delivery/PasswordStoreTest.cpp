// TPasswordStore with a real gnome-keyring on a private session bus, with a keyring
// that never answers, and with no keyring at all. Each case runs in a child copy of this program,
// so that its bus, keyring folders and the store's once-per-process availability are its own.
#include "delivery/PasswordStore.h"
#include "core/UConfiguration.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

const char* const kChildVariable = "KAPTO_KEYRING_CHILD";

TFTP Login(const char* server, const char* user, const char* password) {
    TFTP f;
    f.Server = QString::fromUtf8(server);
    f.Username = QString::fromUtf8(user);
    f.Password = QString::fromUtf8(password);
    return f;
}

// Runs one child test in its own environment and expects it to pass.
void RunChild(const char* mode, const QString& test, bool withBus) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kChildVariable, mode);
    env.insert("HOME", home.path());
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_RUNTIME_DIR", home.path()); // mode 0700, as the daemon wants
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.remove("DISPLAY");
    if (!withBus) env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + home.filePath("no-bus"));

    QStringList args{QCoreApplication::applicationFilePath(),
                     "--gtest_filter=PasswordStoreChild." + test};
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    if (withBus)
        child.start("dbus-run-session", QStringList{"--"} + args);
    else
        child.start(args.takeFirst(), args);
    ASSERT_TRUE(child.waitForFinished(90000));
    const QString out = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
}

TEST(PasswordStore, WithGnomeKeyring) {
    RunChild("keyring", "WithGnomeKeyring", true);
}
TEST(PasswordStore, WithoutKeyring) {
    RunChild("none", "WithoutKeyring", false);
}
TEST(PasswordStore, WithASilentKeyring) {
    RunChild("silent", "WithASilentKeyring", true);
}

// Starts gnome-keyring on this bus, its login keyring unlocked; killed by PID at the end.
class GnomeKeyring {
public:
    bool Start() {
        FDaemon.start("gnome-keyring-daemon", {"--foreground", "--unlock", "--components=secrets"});
        if (!FDaemon.waitForStarted(5000)) return false;
        FDaemon.write("test-password");
        FDaemon.closeWriteChannel();
        FDaemon.waitForBytesWritten(5000); // no event loop runs here to send it
        const QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired()) {
            QProcess ask;
            ask.start("dbus-send", {"--session", "--print-reply", "--dest=org.freedesktop.DBus",
                                    "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                                    "string:org.freedesktop.secrets"});
            ask.waitForFinished(5000);
            if (ask.readAllStandardOutput().contains("boolean true")) return true;
            QThread::msleep(50);
        }
        return false;
    }
    ~GnomeKeyring() {
        FDaemon.kill();
        FDaemon.waitForFinished(5000);
    }

private:
    QProcess FDaemon;
};

bool IsChild(const char* mode) {
    return qgetenv(kChildVariable) == mode;
}

TEST(PasswordStoreChild, WithGnomeKeyring) {
    if (!IsChild("keyring")) GTEST_SKIP() << "runs as a child of PasswordStore.WithGnomeKeyring";
    GnomeKeyring keyring;
    ASSERT_TRUE(keyring.Start());
    ASSERT_TRUE(TPasswordStore::Available());

    // Saved passwords come back into records loaded without them; the entry
    // belongs to the server and user name together.
    TConfiguration saved;
    saved.DstFTP = Login("ftp.example.org", "kapto", "p\xc3\xa4ss:w@rd \"1\"");
    saved.DstFTPLast[0] = Login("ftp.example.org", "kapto", "older");
    saved.DstFTPLast[1] = Login("ftp.example.org", "other", "second");
    TPasswordStore::SavePasswords(saved);

    TConfiguration loaded = saved;
    for (TFTP* f : {&loaded.DstFTP, &loaded.DstFTPLast[0], &loaded.DstFTPLast[1]})
        f->Password.clear();
    EXPECT_FALSE(TPasswordStore::LoadPasswords(loaded));
    EXPECT_EQ(loaded.DstFTP.Password, saved.DstFTP.Password);
    EXPECT_EQ(loaded.DstFTPLast[0].Password, saved.DstFTP.Password); // DstFTP won
    EXPECT_EQ(loaded.DstFTPLast[1].Password, "second");
    EXPECT_TRUE(loaded.DstFTPLast[2].Password.isEmpty());

    // A password found in the clear (an older file) moves into the keyring.
    TConfiguration old;
    old.DstFTP = Login("legacy.example.org", "al", "clear-text");
    EXPECT_TRUE(TPasswordStore::LoadPasswords(old));
    EXPECT_EQ(old.DstFTP.Password, "clear-text");
    QString stored;
    EXPECT_TRUE(TPasswordStore::Read("legacy.example.org", "al", stored));
    EXPECT_EQ(stored, "clear-text");

    // A cleared password removes the entry.
    TConfiguration cleared;
    cleared.DstFTP = Login("legacy.example.org", "al", "");
    TPasswordStore::SavePasswords(cleared);
    EXPECT_FALSE(TPasswordStore::Read("legacy.example.org", "al", stored));
    EXPECT_FALSE(TPasswordStore::LoadPasswords(cleared));
    EXPECT_TRUE(cleared.DstFTP.Password.isEmpty());
}

// A keyring that takes every request and never answers (a prompt nobody sees): storing
// returns at once, reading and the final flush give up after their short limits, and
// no wait runs an event loop, so work queued meanwhile (a message box, say) stays queued.
TEST(PasswordStoreChild, WithASilentKeyring) {
    if (!IsChild("silent")) GTEST_SKIP() << "runs as a child of PasswordStore.WithASilentKeyring";
    QProcess service;
    service.start(QStringLiteral(KAPTO_SILENT_SECRETS), {});
    ASSERT_TRUE(service.waitForReadyRead(10000));
    ASSERT_EQ(service.readLine().trimmed(), "READY");

    bool queuedWorkRan = false;
    QTimer::singleShot(0, [&queuedWorkRan] { queuedWorkRan = true; });
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(TPasswordStore::Available()); // not answered yet: it may still come
    QElapsedTimer storing;
    storing.start();
    EXPECT_TRUE(TPasswordStore::Write("ftp.example.org", "kapto", "typed"));
    EXPECT_TRUE(TPasswordStore::Remove("ftp.example.org", "old"));
    EXPECT_LT(storing.elapsed(), 1000) << "storing waits for nothing";
    QString stored;
    EXPECT_FALSE(TPasswordStore::Read("ftp.example.org", "kapto", stored));
    TConfiguration c;
    c.DstFTP = Login("ftp.example.org", "other", "");
    EXPECT_FALSE(TPasswordStore::LoadPasswords(c));
    EXPECT_TRUE(c.DstFTP.Password.isEmpty());
    TPasswordStore::SavePasswords(c);
    EXPECT_FALSE(TPasswordStore::Flush(500));
    // Each wait has its limit; the keyring's own time-out (25 s a request) plays no part.
    EXPECT_LT(timer.elapsed(), 15000);
    EXPECT_FALSE(queuedWorkRan) << "a wait ran the event loop";
    QCoreApplication::processEvents();
    EXPECT_TRUE(queuedWorkRan);
    service.kill();
    service.waitForFinished(5000);
}

// Without a keyring nothing is stored, nothing waits, and the session keeps its passwords.
TEST(PasswordStoreChild, WithoutKeyring) {
    if (!IsChild("none")) GTEST_SKIP() << "runs as a child of PasswordStore.WithoutKeyring";
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(TPasswordStore::Available());
    TConfiguration c;
    c.DstFTP = Login("ftp.example.org", "kapto", "session-only");
    EXPECT_FALSE(TPasswordStore::LoadPasswords(c));
    EXPECT_EQ(c.DstFTP.Password, "session-only");
    TPasswordStore::SavePasswords(c);
    EXPECT_FALSE(TPasswordStore::Write("ftp.example.org", "kapto", "x"));
    QString stored;
    EXPECT_FALSE(TPasswordStore::Read("ftp.example.org", "kapto", stored));
    EXPECT_LT(timer.elapsed(), 5000);
}

} // namespace
