// The per-user program lock, against other processes and planted files.
#include "platform/SingleInstance.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include <unistd.h>

namespace {

using TState = SingleInstance::TState;

// Runs the tests' lock in a private runtime folder, under a name of this process.
class SingleInstanceTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FRuntime.isValid());
        FHadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        FSavedRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", FRuntime.path().toLocal8Bit());
    }
    void TearDown() override {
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
        FHolders.push_back(holder);
        holder->start(QStringLiteral(KAPTO_LOCK_HOLDER), {FName});
        if (!holder->waitForReadyRead(5000)) return "NO ANSWER";
        return holder->readLine().trimmed().toStdString();
    }

    QTemporaryDir FRuntime;
    bool FHadRuntime = false;
    QByteArray FSavedRuntime;
    QString FName = QStringLiteral("KaptoTest-%1").arg(::getpid());
    std::vector<QProcess*> FHolders;
};

TEST_F(SingleInstanceTest, LockFileLivesInTheRuntimeFolderElseInTmpPerUser) {
    EXPECT_EQ(SingleInstance::LockPath("Kapto"), FRuntime.path() + "/Kapto.lock");
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(SingleInstance::LockPath("Kapto"),
              QStringLiteral("/tmp/Kapto-%1.lock").arg(::geteuid()));
}

TEST_F(SingleInstanceTest, SecondHolderIsRefusedUntilTheFirstEnds) {
    {
        SingleInstance first(FName);
        ASSERT_EQ(first.State(), TState::Acquired) << first.ErrorText().toStdString();
        EXPECT_EQ(SingleInstance(FName).State(), TState::AlreadyRunning);
        QProcess* other;
        EXPECT_EQ(StartHolder(other), "RUNNING");
    }
    QProcess* holder;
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
        child.start(QStringLiteral("sleep"), {QStringLiteral("30")});
        ASSERT_TRUE(child.waitForStarted());
    }
    QProcess* holder;
    EXPECT_EQ(StartHolder(holder), "ACQUIRED");
    child.kill();
    child.waitForFinished();
}

// In the shared /tmp, a file someone else planted under our name is never used.
TEST_F(SingleInstanceTest, PlantedFilesAtTheTmpPathAreRefused) {
    qunsetenv("XDG_RUNTIME_DIR");
    const QString path = SingleInstance::LockPath(FName);
    QFile::remove(path);
    const QString target = FRuntime.filePath("target");

    ASSERT_TRUE(QFile::link(target, path));
    SingleInstance viaLink(FName);
    EXPECT_EQ(viaLink.State(), TState::Failed);
    EXPECT_FALSE(QFile::exists(target)) << "the link was followed";
    QFile::remove(path);

    if (::geteuid() == 0) { // only root can give a file away
        QFile foreign(path);
        ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
        foreign.close();
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        EXPECT_EQ(SingleInstance(FName).State(), TState::Failed);
        QFile::remove(path);
    }

    SingleInstance own(FName);
    EXPECT_EQ(own.State(), TState::Acquired) << own.ErrorText().toStdString();
    QFile::remove(path);
}

} // namespace
