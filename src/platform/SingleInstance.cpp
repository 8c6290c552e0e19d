/*
 * Keeps one running instance per user with two locks, both taken in the constructor. The abstract
 * listening socket is tried first, then an flock on a lock file. The constructor records the
 * outcome in FState. The bound socket stays in FSocket until Serve hands it to a TCommandServer,
 * and the locked file stays open in FFile; the destructor releases both.
 */
#include "platform/SingleInstance.h"

#include "platform/AbstractSocket.h"
#include "platform/CommandSocket.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
// A holder between its bind and its listen refuses connections for a moment.
constexpr int kConnectTries = 50;
// Fifty tries two milliseconds apart wait about 100 ms at most for a holder to reach its listen.
constexpr auto kConnectPause = std::chrono::milliseconds(2);

QString ErrnoText() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// The user of the process listening at address; -1 (error set) when none answers.
long ListenerUid(const TAbstractAddress& a, int& error) {
    const int probe = StreamSocket();
    if (probe < 0) {
        error = errno;
        return -1;
    }
    long uid = -1;
    std::optional<uid_t> peer;
    // The listener's user is read from the connected socket. A failed connect or lookup leaves uid
    // at -1 and errno in error.
    if (::connect(probe, a.Raw(), a.Length) == 0 && (peer = TCommandServer::SocketPeerUid(probe)))
        uid = long(*peer);
    else
        error = errno;
    ::close(probe);
    return uid;
}
} // namespace

SingleInstance::SingleInstance(const QString& name) : FPath(LockPath(name)) {
    const TState bySocket = TakeSocket(SocketName(name));
    if (bySocket == TState::AlreadyRunning) {
        FState = bySocket;
        return;
    }
    const TState byFile = TakeFile();
    // Another process holds the file lock, so the socket just bound is given up.
    if (byFile == TState::AlreadyRunning) {
        FState = byFile;
        ::close(FSocket);
        FSocket = -1;
        return;
    }
    FState = bySocket == TState::Acquired || byFile == TState::Acquired ? TState::Acquired
                                                                        : TState::Failed;
}

SingleInstance::~SingleInstance() {
    // The command server is released before the descriptor it was given is closed.
    FServer.reset();
    if (FSocket >= 0) ::close(FSocket);
    if (FFile >= 0) ::close(FFile);
}

SingleInstance::TState SingleInstance::TakeSocket(const QByteArray& name) {
    const TAbstractAddress a = AbstractAddress(name);
    for (int attempt = 0; attempt < kConnectTries; ++attempt) {
        const int server = StreamSocket();
        if (server < 0) break;
        if (::bind(server, a.Raw(), a.Length) == 0 && ::listen(server, SOMAXCONN) == 0) {
            FSocket = server;
            return TState::Acquired;
        }
        const int bindError = errno;
        ::close(server);
        // Only a name in use is worth probing; any other bind or listen error ends the attempts.
        if (bindError != EADDRINUSE) break;
        int error = 0;
        const long uid = ListenerUid(a, error);
        // A listener of our own user is a running instance. One of another user fails the socket
        // lock, and the file lock decides.
        if (uid >= 0) return uid == long(::geteuid()) ? TState::AlreadyRunning : TState::Failed;
        // ECONNREFUSED means the name is bound but not yet listening, or already gone, so the loop
        // waits and binds again.
        if (error != ECONNREFUSED) break;
        std::this_thread::sleep_for(kConnectPause);
    }
    return TState::Failed;
}

SingleInstance::TState SingleInstance::TakeFile() {
    // O_NOFOLLOW and the checks below: in the shared /tmp another user could plant a
    // symlink or a file of their own under our name. O_CLOEXEC: a program we start
    // must not inherit the lock and keep it after we end.
    const int file =
        ::open(QFile::encodeName(FPath).constData(),
               O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK, 0600);
    if (file < 0) {
        FErrorText = ErrnoText();
        return TState::Failed;
    }
    struct stat st {};
    if (::fstat(file, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
        st.st_nlink != 1) {
        FErrorText = QStringLiteral("not a private regular file");
        ::close(file);
        return TState::Failed;
    }
    if (::flock(file, LOCK_EX | LOCK_NB) != 0) {
        // LOCK_NB returns at once; EWOULDBLOCK means another process holds the lock.
        const bool held = errno == EWOULDBLOCK;
        if (!held) FErrorText = ErrnoText();
        ::close(file);
        return held ? TState::AlreadyRunning : TState::Failed;
    }
    FFile = file;
    return TState::Acquired;
}

QString SingleInstance::LockPath(const QString& name) {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // Only an absolute runtime folder is used. Without one, name Kapto and uid 1000 give
    // /tmp/Kapto-1000.lock.
    if (runtime.startsWith(u'/')) return runtime + u'/' + name + QStringLiteral(".lock");
    return QStringLiteral("/tmp/%1-%2.lock").arg(name).arg(::geteuid());
}

QByteArray SingleInstance::SocketName(const QString& name) {
    return QStringLiteral("%1-%2").arg(name).arg(::geteuid()).toUtf8();
}

void SingleInstance::Serve(int maxRequestBytes,
                           std::function<QByteArray(const QByteArray&)> handler) {
    // Does nothing when the socket is not held or a server already runs.
    if (FSocket < 0 || FServer) return;
    FServer = std::make_unique<TCommandServer>(FSocket, maxRequestBytes, std::move(handler));
}
