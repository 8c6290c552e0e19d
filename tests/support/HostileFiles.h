#pragma once
// Planted files for the hostile-input tests: a full disk and a named pipe that would
// hang whoever opens it.

#include <atomic>
#include <thread>

#include <QString>

// The small tmpfs that scripts/with-full-disk.sh mounts and names in
// KAPTO_TEST_FULL_DISK (scripts/test does it when run as root, as in CI). While the
// object lives it owns the file system (test programs take turns through a lock on
// it) and offers an empty folder there; Fill() then takes every free block.
class TFullDisk {
public:
    TFullDisk();
    ~TFullDisk();
    TFullDisk(const TFullDisk&) = delete;
    TFullDisk& operator=(const TFullDisk&) = delete;

    // False, with the reason in SkipReason(), when no such file system is there.
    bool Available() const { return FLock >= 0; }
    QString SkipReason() const { return FSkipReason; }
    // An empty folder on the file system, removed with the object.
    QString Folder() const { return FFolder; }
    // Fills the file system to its last byte; false when it could not.
    bool Fill();

private:
    QString FRoot;
    QString FFolder;
    QString FSkipReason;
    int FLock = -1;
};

// True when path itself (not a link's target) is a named pipe.
bool IsFifo(const QString& path);

// A named pipe at path, and a guard that releases anyone stuck opening or reading it:
// after timeoutMs it opens the other end and closes it again, so a blocked reader
// sees the end of the file. Released() tells whether that was needed.
class TFifoGuard {
public:
    TFifoGuard(const QString& path, int timeoutMs = 3000);
    ~TFifoGuard();
    TFifoGuard(const TFifoGuard&) = delete;
    TFifoGuard& operator=(const TFifoGuard&) = delete;

    bool Made() const { return FMade; }
    // Stops the guard; true when it had to release a blocked reader.
    bool Released();

private:
    QString FPath;
    bool FMade = false;
    std::atomic<bool> FDone{false};
    std::atomic<bool> FReleased{false};
    std::thread FThread;
};
