#pragma once
// Requests between `kapto` commands and the running program over its per-user socket
// (SingleInstance.h), one short line each way per connection.
//
// The server accepts only peers of its own user (SO_PEERCRED), one request line of a
// bounded length per connection, within a short time; anything else is closed and
// logged without reaching the handler. A connection closed without a byte is a later
// start learning who listens, and is closed in silence.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <sys/types.h>

class TCommandServer : public QObject {
    Q_OBJECT
public:
    // Answers one request line (its LF included) with the reply line.
    using THandler = std::function<QByteArray(const QByteArray& line)>;
    // The user of the peer of a connected socket; nothing when it cannot be told.
    using TPeerUid = std::function<std::optional<uid_t>(int socket)>;

    // Serves the listening socket (not owned) until destroyed.
    TCommandServer(int listener, int maxRequestBytes, THandler handler,
                   TPeerUid peerUid = SocketPeerUid);
    ~TCommandServer() override;

    static std::optional<uid_t> SocketPeerUid(int socket);

    // At most this many connections are read at once; more are closed at once.
    static constexpr int kMaxConnections = 8;
    // A connection that has not sent its whole line by then is closed.
    static constexpr int kRequestTimeoutMs = 2000;

private:
    struct TConnection;
    void Accept();
    void Read(TConnection* connection);
    void Drop(TConnection* connection, const char* why);

    int FListener;
    int FMaxRequestBytes;
    THandler FHandler;
    TPeerUid FPeerUid;
    std::unique_ptr<QObject> FNotifier;
    std::vector<std::unique_ptr<TConnection>> FConnections;
};

enum class TSendResult {
    Answered,   // reply holds the answer line, LF removed
    NoListener, // nothing listens under the name
    Failed,     // errorText says why
};

// Connects to the abstract socket name, makes sure a process of this user listens,
// sends request and waits up to timeoutMs for the answer line.
TSendResult SendCommandRequest(const QByteArray& socketName, const QByteArray& request,
                               int timeoutMs, QByteArray& reply, QString& errorText);
