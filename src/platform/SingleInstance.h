#pragma once
// One running program per user, held while the object lives, by two locks:
// - a listening Unix socket in the abstract namespace, named for the program and the
//   user ("<name>-<uid>"): it is no file, so nothing can be planted in its place, and
//   the kernel drops it with the process however the process ends. Any user may bind
//   any abstract name, so a name held by a process of another user does not count;
// - an exclusive flock on a lock file in the user's runtime folder
//   ($XDG_RUNTIME_DIR/<name>.lock, else /tmp/<name>-<uid>.lock), which also reaches
//   processes that do not share our network namespace (abstract names belong to one).
// Another process holding either lock means the program already runs; holding one of
// them is enough to run. The socket also carries the requests of `kapto` commands.

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class TCommandServer;

class SingleInstance {
public:
    enum class TState {
        Acquired,       // this object holds the lock
        AlreadyRunning, // another process of this user holds it
        Failed          // neither lock could be taken (no socket, no usable lock file)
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

    // Answers the requests of `kapto` commands on the socket (CommandSocket.h) from
    // now on; until then they wait in its queue. Nothing when the socket is not held.
    void Serve(int maxRequestBytes, std::function<QByteArray(const QByteArray&)> handler);

    static QString LockPath(const QString& name);
    // The abstract socket's name, without the leading NUL byte.
    static QByteArray SocketName(const QString& name);

private:
    TState TakeSocket(const QByteArray& name);
    TState TakeFile();

    int FSocket = -1;
    std::unique_ptr<TCommandServer> FServer;
    int FFile = -1;
    TState FState = TState::Failed;
    QString FPath;
    QString FErrorText;
};
