/*
 * Implements both ends of the command socket. Accept takes every pending connection on the
 * listener, refuses foreign users and surplus ones, and gives each connection a read notifier and
 * a timeout. Read collects the single request line, calls the handler and sends back its reply.
 * Drop ends a connection on every path and defers its deletion. SendCommandRequest is the client:
 * it connects, checks the listener's user, sends the request and reads one reply line, all within
 * one deadline.
 */
#include "platform/CommandSocket.h"

#include "platform/AbstractSocket.h"

#include <QDeadlineTimer>
#include <QSocketNotifier>
#include <QTimer>
#include <QtDebug>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <poll.h>
#include <unistd.h>

namespace {

// The answer is a word: more than this is no answer of ours.
constexpr qsizetype kMaxReplyBytes = 64;

// Waits until fd is ready for events or the deadline passes.
bool WaitFor(int fd, short events, const QDeadlineTimer& deadline) {
    // poll is retried with the time still left when a signal interrupts it; once the deadline has
    // passed, the timeout is 0 and poll returns at once.
    for (;;) {
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, int(std::max<qint64>(0, deadline.remainingTime())));
        if (n > 0) return true;
        if (n == 0 || errno != EINTR) return false;
    }
}

QString ErrnoText() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

struct TCommandServer::TConnection {
    int Socket = -1;
    QByteArray Line;
    std::unique_ptr<QSocketNotifier> Notifier;
    std::unique_ptr<QTimer> Timeout;
    // The notifier goes before the socket is closed, so it never watches a closed descriptor.
    ~TConnection() {
        Notifier.reset();
        if (Socket >= 0) ::close(Socket);
    }
};

TCommandServer::TCommandServer(int listener, int maxRequestBytes, THandler handler,
                               TPeerUid peerUid)
    : FListener(listener), FMaxRequestBytes(maxRequestBytes), FHandler(std::move(handler)),
      FPeerUid(std::move(peerUid)) {
    auto* notifier = new QSocketNotifier(listener, QSocketNotifier::Read);
    FNotifier.reset(notifier);
    connect(notifier, &QSocketNotifier::activated, this, &TCommandServer::Accept);
}

TCommandServer::~TCommandServer() = default;

std::optional<uid_t> TCommandServer::SocketPeerUid(int socket) {
    ucred cred{};
    socklen_t size = sizeof cred;
    if (::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0 || size != sizeof cred)
        return std::nullopt;
    return cred.uid;
}

void TCommandServer::Accept() {
    int socket;
    // Takes connections until accept4 reports none or fails, so one notifier activation serves
    // every pending peer.
    while ((socket = ::accept4(FListener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0) {
        const std::optional<uid_t> uid = FPeerUid(socket);
        // A peer whose user cannot be told counts as foreign and is logged as user -1.
        if (!uid || *uid != ::geteuid()) {
            qWarning("Kapto: refused a command connection from user %ld", uid ? long(*uid) : -1L);
            ::close(socket);
            continue;
        }
        // With kMaxConnections (8) connections open, a ninth is closed without reading from it.
        if (int(FConnections.size()) >= kMaxConnections) {
            qWarning("Kapto: refused a command connection: too many at once");
            ::close(socket);
            continue;
        }
        auto connection = std::make_unique<TConnection>();
        TConnection* c = connection.get();
        c->Socket = socket;
        c->Notifier = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Read);
        // The lambdas capture the raw pointer. Drop disables the notifier and stops the timer
        // before the connection leaves FConnections, so neither fires for it afterwards.
        connect(c->Notifier.get(), &QSocketNotifier::activated, this, [this, c] { Read(c); });
        c->Timeout = std::make_unique<QTimer>();
        c->Timeout->setSingleShot(true);
        connect(c->Timeout.get(), &QTimer::timeout, this,
                [this, c] { Drop(c, "no complete request in time"); });
        c->Timeout->start(kRequestTimeoutMs);
        FConnections.push_back(std::move(connection));
    }
}

void TCommandServer::Read(TConnection* c) {
    char buffer[512];
    for (;;) {
        const ssize_t n = ::recv(c->Socket, buffer, sizeof buffer, 0);
        if (n > 0) {
            c->Line.append(buffer, n);
            const qsizetype end = c->Line.indexOf('\n');
            // The whole buffer is checked after each chunk. An LF before the last byte means bytes
            // follow the line, so "a\nb" is refused; an LF as the last byte completes the request.
            if (end >= 0 && end + 1 != c->Line.size()) return Drop(c, "more than one line");
            // A request of FMaxRequestBytes bytes, its LF included, passes; one more byte is
            // refused, even when it ends in an LF.
            if (c->Line.size() > FMaxRequestBytes) return Drop(c, "request too long");
            if (end < 0) continue;
            // The handler may run nested event loops (message boxes): the reply goes out
            // before anything else happens on this connection.
            c->Notifier->setEnabled(false);
            c->Timeout->stop();
            // The handler gets the line with its LF.
            const QByteArray reply = FHandler(c->Line);
            ::send(c->Socket, reply.constData(), size_t(reply.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
            return Drop(c, nullptr);
        }
        // End of stream with nothing read is a later start probing who listens, and is dropped
        // without a log line; a partial line is logged.
        if (n == 0) return Drop(c, c->Line.isEmpty() ? nullptr : "request without its line end");
        if (errno == EINTR) continue;
        // No more data for now: the notifier calls Read again when more arrives.
        if (errno == EAGAIN || errno == EWOULDBLOCK) return;
        return Drop(c, "read error");
    }
}

void TCommandServer::Drop(TConnection* c, const char* why) {
    if (why) qWarning("Kapto: refused a command request: %s", why);
    c->Notifier->setEnabled(false);
    c->Timeout->stop();
    // Deleted once the notifier's signal has returned.
    const auto it = std::find_if(FConnections.begin(), FConnections.end(),
                                 [c](const auto& p) { return p.get() == c; });
    // A connection already dropped is not in the list; it is still alive until the deferred
    // deletion, so a repeated Drop ends here.
    if (it == FConnections.end()) return;
    std::unique_ptr<TConnection> owned = std::move(*it);
    FConnections.erase(it);
    ::shutdown(owned->Socket, SHUT_RDWR);
    // The lambda holds the last owner, so the connection is destroyed only when the event loop
    // runs it, after the notifier or timer signal that led here has returned.
    QTimer::singleShot(0, this, [dead = std::shared_ptr<TConnection>(std::move(owned))] {});
}

TSendResult SendCommandRequest(const QByteArray& socketName, const QByteArray& request,
                               int timeoutMs, QByteArray& reply, QString& errorText) {
    // One deadline covers connecting, sending and receiving, so timeoutMs bounds the whole
    // exchange.
    const QDeadlineTimer deadline(timeoutMs);
    const TAbstractAddress address = AbstractAddress(socketName);
    const int socket = StreamSocket();
    if (socket < 0) {
        errorText = ErrnoText();
        return TSendResult::Failed;
    }
    const auto fail = [&](const QString& text) {
        errorText = text;
        ::close(socket);
        return TSendResult::Failed;
    };
    if (::connect(socket, address.Raw(), address.Length) != 0) {
        const int error = errno;
        ::close(socket);
        // ECONNREFUSED or ENOENT means nobody listens under the name, which is told apart from
        // real errors.
        if (error == ECONNREFUSED || error == ENOENT) return TSendResult::NoListener;
        errno = error;
        errorText = ErrnoText();
        return TSendResult::Failed;
    }
    const std::optional<uid_t> uid = TCommandServer::SocketPeerUid(socket);
    // The listener's user is checked before anything is sent, so no request reaches another user's
    // program.
    if (!uid || *uid != ::geteuid())
        return fail(QStringLiteral("the command socket is held by another user's program"));
    for (qsizetype sent = 0; sent < request.size();) {
        if (!WaitFor(socket, POLLOUT, deadline))
            return fail(QStringLiteral("Kapto did not take the command in time"));
        const ssize_t n =
            ::send(socket, request.constData() + sent, size_t(request.size() - sent), MSG_NOSIGNAL);
        // EINTR and EAGAIN go back to waiting for the socket to be writable.
        if (n < 0 && errno != EINTR && errno != EAGAIN) return fail(ErrnoText());
        if (n > 0) sent += n;
    }
    reply.clear();
    while (!reply.contains('\n')) {
        // Checked before each read: a reply that has grown past kMaxReplyBytes (64) without an LF
        // is not taken as an answer.
        if (reply.size() > kMaxReplyBytes) return fail(QStringLiteral("Kapto gave no answer"));
        if (!WaitFor(socket, POLLIN, deadline))
            return fail(QStringLiteral("Kapto did not answer in time"));
        char buffer[kMaxReplyBytes];
        const ssize_t n = ::recv(socket, buffer, sizeof buffer, 0);
        if (n == 0) return fail(QStringLiteral("Kapto closed the connection without an answer"));
        if (n < 0 && errno != EINTR && errno != EAGAIN) return fail(ErrnoText());
        if (n > 0) reply.append(buffer, n);
    }
    ::close(socket);
    // Everything from the first LF on is cut, so reply holds only the first line, without its LF.
    reply.truncate(reply.indexOf('\n'));
    return TSendResult::Answered;
}
