#pragma once
// One running program per user: an exclusive flock on a lock file in the user's
// runtime folder ($XDG_RUNTIME_DIR/<name>.lock, else /tmp/<name>-<uid>.lock), held
// while the object lives. The kernel drops the lock when the process ends, however it
// ends; the file itself stays and is reused.

#include <QString>

class SingleInstance {
public:
    enum class TState {
        Acquired,       // this object holds the lock
        AlreadyRunning, // another process holds it
        Failed          // no usable lock file (a symlink or someone else's file, no access)
    };

    explicit SingleInstance(const QString& name = QStringLiteral("Kapto"));
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    TState State() const { return FState; }
    bool AlreadyRunning() const { return FState == TState::AlreadyRunning; }
    QString Path() const { return FPath; }
    // Why the lock could not be taken, for State() == Failed.
    QString ErrorText() const { return FErrorText; }

    static QString LockPath(const QString& name);

private:
    int FFile = -1;
    TState FState = TState::Failed;
    QString FPath;
    QString FErrorText;
};
