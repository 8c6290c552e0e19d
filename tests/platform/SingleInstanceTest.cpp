// The per-user program lock, against other processes and planted files.
#include "platform/SingleInstance.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using TState = SingleInstance::TState;

// Runs the tests' lock in a private runtime folder, under a name of this process.
class SingleInstanceTest : public testing::Test {
protected:
    // Redirecting XDG_RUNTIME_DIR to the temporary folder keeps each test's lock file out of the
    // user's real runtime folder. The old value, and whether it was set at all, are saved so
    // TearDown can restore it exactly.
    void SetUp() override {
        ASSERT_TRUE(FRuntime.isValid());
        FHadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        FSavedRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", FRuntime.path().toLocal8Bit());
    }
    void TearDown() override {
        // Helpers are killed and reaped before the environment is restored, so none outlives the
        // test still holding its lock. Every QProcess created by StartHolder is deleted here, not
        // by the test.
        for (QProcess* p : FHolders) {
            p->kill();
            p->waitForFinished();
            delete p;
        }
        if (FHadRuntime)
            qputenv("XDG_RUNTIME_DIR", FSavedRuntime);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }

    // Starts the helper on the test's lock and returns what it reports.
    std::string StartHolder(QProcess*& holder) {
        holder = new QProcess;
        // The process is registered before it starts, so TearDown reaps it even when the helper
        // never answers.
        FHolders.push_back(holder);
        holder->start(QStringLiteral(KAPTO_LOCK_HOLDER), {FName});
        // Waits up to 5000 ms for the helper's first line. A silent helper gives NO ANSWER, which
        // fails the comparison instead of hanging the test.
        if (!holder->waitForReadyRead(5000)) return "NO ANSWER";
        return holder->readLine().trimmed().toStdString();
    }

    QTemporaryDir FRuntime;
    bool FHadRuntime = false;
    QByteArray FSavedRuntime;
    // The process id in the name keeps test binaries that run at the same time from contending for
    // one lock.
    QString FName = QStringLiteral("KaptoTest-%1").arg(::getpid());
    std::vector<QProcess*> FHolders;
};

TEST_F(SingleInstanceTest, LockFileLivesInTheRuntimeFolderElseInTmpPerUser) {
    // With a runtime folder the path is <folder>/<name>.lock. Without one it falls back to /tmp
    // with the effective uid in the name, e.g. /tmp/Kapto-1000.lock for uid 1000.
    EXPECT_EQ(SingleInstance::LockPath("Kapto"), FRuntime.path() + "/Kapto.lock");
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(SingleInstance::LockPath("Kapto"),
              QStringLiteral("/tmp/Kapto-%1.lock").arg(::geteuid()));
}

TEST_F(SingleInstanceTest, SecondHolderIsRefusedUntilTheFirstEnds) {
    {
        SingleInstance first(FName);
        ASSERT_EQ(first.State(), TState::Acquired) << first.ErrorText().toStdString();
        // A second object in the same process is refused too, so the lock is not only per process.
        EXPECT_EQ(SingleInstance(FName).State(), TState::AlreadyRunning);
        QProcess* other;
        EXPECT_EQ(StartHolder(other), "RUNNING");
    }
    QProcess* holder;
    // Once `first` has left its scope the lock is free again, so a fresh process acquires it.
    ASSERT_EQ(StartHolder(holder), "ACQUIRED");
    EXPECT_TRUE(SingleInstance(FName).AlreadyRunning());

    // However the holder ends, the lock goes with it.
    holder->kill();
    holder->waitForFinished();
    EXPECT_EQ(SingleInstance(FName).State(), TState::Acquired);
}

TEST_F(SingleInstanceTest, ProgramsWeStartDoNotInheritTheLock) {
    QProcess child;
    {
        SingleInstance lock(FName);
        ASSERT_EQ(lock.State(), TState::Acquired);
        // The child starts while the lock is held and keeps running after `lock` is destroyed. If
        // it had inherited the lock's descriptors, the helper below would report RUNNING.
        child.start(QStringLiteral("sleep"), {QStringLiteral("30")});
        ASSERT_TRUE(child.waitForStarted());
    }
    QProcess* holder;
    EXPECT_EQ(StartHolder(holder), "ACQUIRED");
    child.kill();
    child.waitForFinished();
}

// In the shared /tmp, a file someone else planted under our name is never used; the
// socket still keeps the program to one copy.
TEST_F(SingleInstanceTest, PlantedFilesAtTheTmpPathAreNeverUsed) {
    // Forces the /tmp path, where other users can create files.
    qunsetenv("XDG_RUNTIME_DIR");
    const QString path = SingleInstance::LockPath(FName);
    QFile::remove(path);
    const QString target = FRuntime.filePath("target");

    // A symlink is planted at the lock path, pointing into the private folder. Acquiring must
    // neither follow it nor create the target.
    ASSERT_TRUE(QFile::link(target, path));
    {
        SingleInstance viaLink(FName);
        EXPECT_EQ(viaLink.State(), TState::Acquired);
        EXPECT_FALSE(QFile::exists(target)) << "the link was followed";
    }
    // Once the planted link is removed, an ordinary acquire at the same path still succeeds.
    QFile::remove(path);

    SingleInstance own(FName);
    EXPECT_EQ(own.State(), TState::Acquired) << own.ErrorText().toStdString();
    QFile::remove(path);
}

// However the lock file is spoiled, a second start finds the first.
TEST_F(SingleInstanceTest, OneHolderWhenTheLockFileCannotBeUsed) {
    const QString path = SingleInstance::LockPath(FName);
    const QString other = FRuntime.filePath("other");
    // Root is handled apart: it can give files away, yet it ignores directory permissions.
    const bool root = ::geteuid() == 0;
    const struct {
        const char* Name;
        std::function<void()> Spoil;
    } cases[] = {
        {"symlink", [&] { ASSERT_TRUE(QFile::link(other, path)); }},
        {"hard link",
         [&] {
             ASSERT_TRUE(QFile(other).open(QIODevice::WriteOnly));
             ASSERT_EQ(::link(QFile::encodeName(other), QFile::encodeName(path)), 0);
         }},
        {"another user's file",
         [&] {
             if (!root) return; // only root can give a file away
             ASSERT_TRUE(QFile(path).open(QIODevice::WriteOnly));
             // Hands the fresh lock file to uid and gid 65534, an owner other than the test's.
             ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
         }},
        {"no runtime folder",
         [&] { qputenv("XDG_RUNTIME_DIR", FRuntime.filePath("gone").toLocal8Bit()); }},
        {"read-only runtime folder",
         [&] {
             if (root) return; // root writes anyway
             ASSERT_EQ(::chmod(QFile::encodeName(FRuntime.path()).constData(), 0500), 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case spoils the lock in a different way. In every case the first holder must still
        // acquire, and both a second object and a second process must see it running.
        c.Spoil();
        {
            SingleInstance first(FName);
            EXPECT_EQ(first.State(), TState::Acquired);
            EXPECT_TRUE(SingleInstance(FName).AlreadyRunning());
            QProcess* second;
            EXPECT_EQ(StartHolder(second), "RUNNING");
        }
        ::chmod(QFile::encodeName(FRuntime.path()).constData(), 0700);
        // With the folder's mode restored, this resets the runtime path and removes the lock and
        // the link target, so the next case starts clean.
        qputenv("XDG_RUNTIME_DIR", FRuntime.path().toLocal8Bit());
        QFile::remove(path);
        QFile::remove(other);
    }
}

// Any user may bind any abstract name: one held by another user's process is not
// taken for a running copy, and the lock file decides.
TEST_F(SingleInstanceTest, ASocketOfAnotherUserUnderOurNameDoesNotCount) {
    // Acting as another uid needs root, so otherwise the test is skipped.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    int ready[2];
    // The pipe lets the parent wait until the child's socket is listening.
    ASSERT_EQ(::pipe(ready), 0);
    const QByteArray name = SingleInstance::SocketName(FName);
    const pid_t squatter = ::fork();
    ASSERT_GE(squatter, 0);
    if (squatter == 0) {
        // The group is dropped before the user, because setgid would fail once the uid is no
        // longer root.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(1);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        // The zero byte left by a{} at sun_path[0] makes this an abstract name. The bound name is
        // exactly that byte followed by SocketName's bytes.
        std::memcpy(a.sun_path + 1, name.constData(), std::size_t(name.size()));
        const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // The length counts only the used bytes, with no padding. For example, sun_path's offset
        // of 2, plus 1, plus a 20-byte name gives 23.
        const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
        if (::bind(s, reinterpret_cast<sockaddr*>(&a), length) != 0 || ::listen(s, 8) != 0)
            ::_exit(1);
        // One byte on the pipe tells the parent that the socket is bound and listening. Any
        // failure exits with status 1 without writing.
        if (::write(ready[1], "!", 1) != 1) ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char byte = 0;
    // Because the parent closed its write end, read returns 0 when the child exits without
    // writing. A failed child therefore cannot hang the parent.
    const bool listening = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    if (listening) {
        SingleInstance first(FName);
        // A foreign socket sits under the same name, yet the lock file decides: the first object
        // acquires and a second sees it running.
        EXPECT_EQ(first.State(), TState::Acquired);
        EXPECT_TRUE(SingleInstance(FName).AlreadyRunning());
    }
    ::kill(squatter, SIGKILL);
    ::waitpid(squatter, nullptr, 0);
    // Checked only after the child is reaped, so a failed setup still cleans up before the failure
    // is reported.
    EXPECT_TRUE(listening);
}

} // namespace
