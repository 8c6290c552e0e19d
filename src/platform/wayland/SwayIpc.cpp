/*
 * Talks to the compositor over its IPC socket and reads its window tree. SwayRequest makes one
 * request on a fresh non-blocking Unix socket: a header of magic, payload length and type,
 * followed by the payload, with every read and write bounded by poll. ParseSwayTree turns the JSON
 * tree into output rectangles and a list of visible windows, topmost first within each output. The
 * tree is walked recursively by CollectViews.
 */
#include "platform/wayland/SwayIpc.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
const QByteArray kMagic("i3-ipc");
// Magic, a 32-bit length, then a 32-bit type.
constexpr int kHeaderSize = 6 + 4 + 4;
// Far beyond any tree a desktop holds; a peer announcing more is not sway.
constexpr quint32 kMaxReply = 64u << 20;

// From x, y, width and height to left, top, right and bottom: x 10, y 20, width 100, height 50
// give (10, 20, 110, 70). Missing fields count as 0.
TRect RectOf(const QJsonObject& node) {
    const QJsonObject r = node.value(QLatin1String("rect")).toObject();
    const int x = r.value(QLatin1String("x")).toInt(), y = r.value(QLatin1String("y")).toInt();
    return {x, y, x + r.value(QLatin1String("width")).toInt(),
            y + r.value(QLatin1String("height")).toInt()};
}

// A view (a client's window) rather than a container of others.
bool IsView(const QJsonObject& node) {
    // A node with a pid and no child nodes.
    return node.contains(QLatin1String("pid")) &&
           node.value(QLatin1String("nodes")).toArray().isEmpty();
}

// The visible views below node, in the order given; floating ones go to `floating`.
void CollectViews(const QJsonObject& node, std::vector<TIpcWindow>& tiled,
                  std::vector<TIpcWindow>& floating, bool isFloating) {
    if (IsView(node)) {
        // Hidden views and views with an empty rectangle are skipped.
        if (!node.value(QLatin1String("visible")).toBool()) return;
        const TRect r = RectOf(node);
        if (r.IsEmpty()) return;
        TIpcWindow w{TWindowId(node.value(QLatin1String("id")).toInteger()), r,
                     node.value(QLatin1String("focused")).toBool()};
        (isFloating ? floating : tiled).push_back(w);
        return;
    }
    for (const QJsonValue& child : node.value(QLatin1String("nodes")).toArray())
        CollectViews(child.toObject(), tiled, floating, isFloating);
    // Everything below floating_nodes counts as floating, at any depth.
    for (const QJsonValue& child : node.value(QLatin1String("floating_nodes")).toArray())
        CollectViews(child.toObject(), tiled, floating, true);
}

// Waits until fd is ready for events; false on timeout or error.
bool WaitFor(int fd, short events, int timeoutMs) {
    // After EINTR, poll restarts with the full timeout, so each wait can last up to timeoutMs. The
    // limit applies per wait, not to a whole transfer.
    pollfd p{fd, events, 0};
    int n;
    do
        n = poll(&p, 1, timeoutMs);
    while (n < 0 && errno == EINTR);
    // Only the asked event counts: a socket reporting just a hang-up or an error gives false.
    return n > 0 && (p.revents & events);
}

bool ReadAll(int fd, char* data, std::size_t size, int timeoutMs) {
    while (size > 0) {
        if (!WaitFor(fd, POLLIN, timeoutMs)) return false;
        const ssize_t n = read(fd, data, size);
        // EAGAIN is retried after the next wait.
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return false;
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

bool WriteAll(int fd, const char* data, std::size_t size, int timeoutMs) {
    while (size > 0) {
        if (!WaitFor(fd, POLLOUT, timeoutMs)) return false;
        // MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE that would end the
        // process.
        const ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return false;
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

// Owns one descriptor and closes it when it leaves scope, so every early return in SwayRequest
// closes the socket.
class TFd {
public:
    explicit TFd(int fd) : F(fd) {}
    ~TFd() {
        if (F >= 0) close(F);
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Get() const { return F; }

private:
    int F;
};
} // namespace

bool ParseSwayTree(const QByteArray& json, TIpcTree& tree) {
    // Reset first, so false leaves an empty tree.
    tree = {};
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    if (!doc.isObject()) return false;
    for (const QJsonValue& v : doc.object().value(QLatin1String("nodes")).toArray()) {
        const QJsonObject output = v.toObject();
        // Only output nodes are kept, apart from the one named "__i3".
        if (output.value(QLatin1String("type")).toString() != QLatin1String("output") ||
            output.value(QLatin1String("name")).toString() == QLatin1String("__i3"))
            continue;
        tree.Outputs.push_back(RectOf(output));
        std::vector<TIpcWindow> tiled, floating;
        CollectViews(output, tiled, floating, false);
        // Floating windows lie above the tiled ones, the last listed on top.
        tree.Windows.insert(tree.Windows.end(), floating.rbegin(), floating.rend());
        tree.Windows.insert(tree.Windows.end(), tiled.begin(), tiled.end());
    }
    return true;
}

bool SwayRequest(const QByteArray& socketPath, quint32 type, const QByteArray& payload,
                 QByteArray& reply, QString& error, int timeoutMs) {
    reply.clear();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must leave room for the terminating NUL, which the zeroed address supplies.
    if (socketPath.isEmpty() || std::size_t(socketPath.size()) >= sizeof address.sun_path) {
        error = QStringLiteral("No usable compositor socket.");
        return false;
    }
    std::memcpy(address.sun_path, socketPath.constData(), std::size_t(socketPath.size()));
    // Non-blocking, so connect may answer EINPROGRESS; the socket then becoming writable counts as
    // connected.
    const TFd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (fd.Get() < 0 ||
        (connect(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 &&
         !(errno == EINPROGRESS && WaitFor(fd.Get(), POLLOUT, timeoutMs)))) {
        error =
            QStringLiteral("Cannot reach the compositor at %1: %2")
                .arg(QString::fromLocal8Bit(socketPath), QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    QByteArray message = kMagic;
    // Length and type go in the machine's own byte order, and the reply is read the same way.
    const quint32 header[2] = {quint32(payload.size()), type};
    message.append(reinterpret_cast<const char*>(header), sizeof header);
    message.append(payload);
    char answer[kHeaderSize];
    if (!WriteAll(fd.Get(), message.constData(), std::size_t(message.size()), timeoutMs) ||
        !ReadAll(fd.Get(), answer, sizeof answer, timeoutMs)) {
        error = QStringLiteral("The compositor did not answer.");
        return false;
    }
    quint32 length = 0, answerType = 0;
    std::memcpy(&length, answer + 6, 4);
    std::memcpy(&answerType, answer + 10, 4);
    // The reply must carry the same type as the request and stay under kMaxReply before its body
    // is allocated.
    if (QByteArray(answer, 6) != kMagic || answerType != type || length > kMaxReply) {
        error = QStringLiteral("The compositor answered in an unknown way.");
        return false;
    }
    // A length of 0 gives an empty reply; ReadAll then has nothing to read and succeeds.
    reply.resize(qsizetype(length));
    if (!ReadAll(fd.Get(), reply.data(), length, timeoutMs)) {
        reply.clear();
        error = QStringLiteral("The compositor's answer was cut short.");
        return false;
    }
    return true;
}
