/*
 * Plants two hazards for file tests. TFullDisk claims the small tmpfs named in
 * KAPTO_TEST_FULL_DISK: it checks it, locks its root, empties it and makes a test folder; Fill
 * writes a filler file until no space is left, and the destructor removes both. TFifoGuard makes a
 * named pipe and a thread that releases a reader stuck on it.
 */
#include "support/HostileFiles.h"

#include <cerrno>
#include <chrono>
#include <vector>

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Larger file systems are not filled: the variable must name the small test tmpfs.
constexpr long long kMaxFullDiskBytes = 16LL << 20;

QByteArray Native(const QString& path) {
    return QFile::encodeName(path);
}

} // namespace

TFullDisk::TFullDisk() : FRoot(qEnvironmentVariable("KAPTO_TEST_FULL_DISK")) {
    if (FRoot.isEmpty()) {
        FSkipReason = QStringLiteral("KAPTO_TEST_FULL_DISK is not set: scripts/test mounts a "
                                     "small tmpfs for the full-disk tests when run as root");
        return;
    }
    struct statfs fs {};
    if (::statfs(Native(FRoot).constData(), &fs) != 0 || fs.f_type != TMPFS_MAGIC ||
        (long long)fs.f_blocks * fs.f_bsize > kMaxFullDiskBytes) {
        FSkipReason = QStringLiteral("KAPTO_TEST_FULL_DISK (%1) is not a small tmpfs").arg(FRoot);
        return;
    }
    const int lock = ::open(Native(FRoot).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Without LOCK_NB, flock waits until another test program holding the lock closes it.
    if (lock < 0 || ::flock(lock, LOCK_EX) != 0) {
        if (lock >= 0) ::close(lock);
        FSkipReason = QStringLiteral("cannot lock %1").arg(FRoot);
        return;
    }
    FLock = lock;
    // Whatever an earlier, interrupted test left behind goes first.
    for (const QString& name : QDir(FRoot).entryList(QDir::AllEntries | QDir::Hidden |
                                                     QDir::System | QDir::NoDotAndDotDot)) {
        const QString path = FRoot + u'/' + name;
        // Links are removed as links, even when they point to folders, so nothing outside the file
        // system is deleted.
        if (!QFileInfo(path).isDir() || QFileInfo(path).isSymLink())
            QFile::remove(path);
        else
            QDir(path).removeRecursively();
    }
    FFolder = FRoot + QStringLiteral("/test");
    QDir().mkdir(FFolder);
}

TFullDisk::~TFullDisk() {
    if (FLock < 0) return;
    QDir(FFolder).removeRecursively();
    QFile::remove(FRoot + QStringLiteral("/filler"));
    ::close(FLock);
}

bool TFullDisk::Fill() {
    if (FLock < 0) return false;
    const int fd = ::open(Native(FRoot + QStringLiteral("/filler")).constData(),
                          O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // Big blocks first, then ever smaller ones down to a single byte.
    const std::vector<char> zeros(64 * 1024, 0);
    // The chunk halves once a write falls short: 65536, 32768 and so on down to 1, so the last
    // free bytes are taken too. The final failed write leaves errno at ENOSPC on a full disk.
    for (std::size_t chunk = zeros.size(); chunk > 0; chunk /= 2)
        while (::write(fd, zeros.data(), chunk) == ssize_t(chunk)) {
        }
    const bool full = errno == ENOSPC;
    ::close(fd);
    return full;
}

bool IsFifo(const QString& path) {
    struct stat st {};
    return ::lstat(Native(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

TFifoGuard::TFifoGuard(const QString& path, int timeoutMs) : FPath(path) {
    FMade = ::mkfifo(Native(path).constData(), 0600) == 0;
    if (!FMade) return;
    FThread = std::thread([this, timeoutMs] {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!FDone) {
            // Opening the writing end without blocking fails while nobody reads. Once it succeeds,
            // closing it gives a blocked reader end of file. The thread retries every 20 ms until
            // stopped.
            if (std::chrono::steady_clock::now() >= deadline) {
                // Succeeds only while someone has the pipe open for reading.
                const int fd = ::open(Native(FPath).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    FReleased = true;
                    ::close(fd);
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
}

TFifoGuard::~TFifoGuard() {
    Released();
}

// The thread is stopped before the flag is read, so it cannot change afterwards. The destructor
// calls this too; the joinable check lets a second call just return the flag.
bool TFifoGuard::Released() {
    FDone = true;
    if (FThread.joinable()) FThread.join();
    return FReleased;
}
