// sway's windows without sway: a recorded `get_tree` reply (two outputs, a tiled and
// a floating window on the first, a window on the second with another one on a
// hidden workspace behind it), the IPC framing against a small socket server, and
// the mapping of layout units to picture pixels.

#include "platform/wayland/SwayIpc.h"
#include "platform/wayland/WlOutputLayout.h"
#include "support/TestUtil.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

TEST(SwayIpc, RecordedTreeGivesTheVisibleWindowsTopmostFirst) {
    QFile file(TestDataPath(QStringLiteral("sway-tree.json")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    TIpcTree tree;
    ASSERT_TRUE(ParseSwayTree(file.readAll(), tree));
    // The floating window lies over the tiled one; the window on the hidden
    // workspace (id 11) is left out; the scratchpad output too.
    const std::vector<TIpcWindow> expected{{8, {100, 100, 500, 400}, false},
                                           {7, {0, 0, 1920, 1080}, false},
                                           {9, {1920, 0, 2773, 533}, true}};
    EXPECT_EQ(tree.Windows, expected);
    EXPECT_EQ(tree.Outputs, (std::vector<TRect>{{0, 0, 1920, 1080}, {1920, 0, 2773, 533}}));
}

TEST(SwayIpc, ReplyThatIsNoObjectIsRefused) {
    TIpcTree tree;
    for (const char* bad : {"", "[1, 2]", "{\"nodes\": ", "garbage"}) {
        tree.Windows.push_back({1, {0, 0, 5, 5}, true});
        EXPECT_FALSE(ParseSwayTree(bad, tree)) << bad;
        EXPECT_TRUE(tree.Windows.empty()) << bad;
    }
}

TEST(SwayIpc, LayoutUnitsBecomePicturePixels) {
    // Two outputs, the second at scale 1.5: the picture is at 1.5 throughout.
    const std::vector<TWlOutputInfo> two{{{0, 0, 1920, 1080}, 1920, 1080, 0},
                                         {{1920, 0, 2773, 533}, 1280, 800, 0}};
    const std::vector<TRect> twoLayout{{0, 0, 1920, 1080}, {1920, 0, 2773, 533}};
    const double s = 1280.0 / 853;
    EXPECT_EQ(
        LayoutToPicture({100, 100, 500, 400}, two, twoLayout),
        (TRect{int(100 * s), int(100 * s), int(std::ceil(500 * s)), int(std::ceil(400 * s))}));
    // A lone output at 1.5 placed away from the origin: the picture is its own pixels.
    std::vector<TWlOutputInfo> lone{{{500, 200, 1353, 733}, 1280, 800, 0}};
    KeepLoneOutputNative(lone);
    EXPECT_EQ(LayoutToPicture({500, 200, 1353, 733}, lone, {{500, 200, 1353, 733}}),
              (TRect{0, 0, 1280, 800}));
    EXPECT_EQ(LayoutToPicture({600, 300, 700, 400}, lone, {{500, 200, 1353, 733}}),
              (TRect{150, 150, 301, 301}));
}

// A one-shot IPC server on a socket file: reads a request and sends `answer`.
class TFakeServer {
public:
    explicit TFakeServer(QByteArray answer) {
        Path = (Dir.path() + QStringLiteral("/ipc.sock")).toLocal8Bit();
        FListen = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::strncpy(a.sun_path, Path.constData(), sizeof a.sun_path - 1);
        if (bind(FListen, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            listen(FListen, 1) != 0)
            ADD_FAILURE() << "cannot listen";
        FThread = std::thread([this, answer] {
            const int c = accept(FListen, nullptr, nullptr);
            if (c < 0) return;
            char header[14];
            if (read(c, header, sizeof header) == sizeof header) {
                Request = QByteArray(header, sizeof header);
                quint32 length;
                std::memcpy(&length, header + 6, 4);
                QByteArray payload(qsizetype(length), '\0');
                if (length == 0 || read(c, payload.data(), length) == ssize_t(length))
                    Request += payload;
            }
            (void)!write(c, answer.constData(), std::size_t(answer.size()));
            close(c);
        });
    }
    ~TFakeServer() {
        shutdown(FListen, SHUT_RDWR);
        FThread.join();
        close(FListen);
    }

    QTemporaryDir Dir;
    QByteArray Path;
    QByteArray Request;

private:
    int FListen = -1;
    std::thread FThread;
};

QByteArray Framed(quint32 type, const QByteArray& payload) {
    QByteArray m("i3-ipc");
    const quint32 header[2] = {quint32(payload.size()), type};
    m.append(reinterpret_cast<const char*>(header), sizeof header);
    return m + payload;
}

TEST(SwayIpc, RequestIsFramedAndTheReplyRead) {
    QByteArray reply;
    QString error;
    {
        TFakeServer server(Framed(kSwayGetTree, "{\"nodes\": []}"));
        ASSERT_TRUE(SwayRequest(server.Path, kSwayGetTree, {}, reply, error))
            << error.toStdString();
        EXPECT_EQ(reply, QByteArray("{\"nodes\": []}"));
        // The request was on the wire before the answer came.
        EXPECT_EQ(server.Request, Framed(kSwayGetTree, {}));
        reply.clear();
    }
    // A reply of another type, a foreign greeting, a cut reply: refused with a reason.
    for (const QByteArray& bad : {Framed(3, "{}"), QByteArray("HTTP/1.1 400 Bad\r\n\r\n"),
                                  Framed(kSwayGetTree, "{\"nodes\"").left(16)}) {
        TFakeServer server(bad);
        EXPECT_FALSE(SwayRequest(server.Path, kSwayGetTree, {}, reply, error, 500));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(reply.isEmpty());
    }
    EXPECT_FALSE(SwayRequest("/nonexistent/sway.sock", kSwayGetTree, {}, reply, error));
    EXPECT_TRUE(error.contains(QStringLiteral("/nonexistent/sway.sock")));
}

} // namespace
