// The command socket: who may send, what reaches the handler, and that the server
// keeps answering after a hostile connection.
#include "platform/CommandSocket.h"
#include "platform/AbstractSocket.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>

#include <future>
#include <optional>

#include <unistd.h>

namespace {

constexpr int kMaxRequest = 64;

class CommandSocketTest : public testing::Test {
protected:
    void SetUp() override {
        FListener = StreamSocket();
        ASSERT_GE(FListener, 0);
        const TAbstractAddress a = AbstractAddress(FName);
        ASSERT_EQ(::bind(FListener, a.Raw(), a.Length), 0);
        ASSERT_EQ(::listen(FListener, 16), 0);
    }
    void TearDown() override {
        FServer.reset();
        ::close(FListener);
    }

    void Serve(TCommandServer::TPeerUid peerUid = TCommandServer::SocketPeerUid) {
        FServer = std::make_unique<TCommandServer>(
            FListener, kMaxRequest,
            [this](const QByteArray& line) {
                FRequests << line;
                return QByteArray("ok\n");
            },
            std::move(peerUid));
    }

    // Sends from another thread while this one runs the server's events.
    TSendResult Send(const QByteArray& request, QByteArray* reply = nullptr) {
        auto result = std::async(std::launch::async, [&] {
            QByteArray answer;
            QString error;
            const TSendResult r = SendCommandRequest(FName, request, 3000, answer, error);
            if (reply) *reply = r == TSendResult::Answered ? answer : error.toUtf8();
            return r;
        });
        EXPECT_TRUE(WaitFor(
            [&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
        return result.get();
    }

    // Writes raw bytes from another thread until the server closes the connection.
    void Stream(const QByteArray& bytes) {
        auto done = std::async(std::launch::async, [&] {
            const int s = StreamSocket();
            const TAbstractAddress a = AbstractAddress(FName);
            if (::connect(s, a.Raw(), a.Length) != 0) return;
            for (qsizetype sent = 0; sent < bytes.size();) {
                const ssize_t n =
                    ::send(s, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
                if (n > 0)
                    sent += n;
                else if (errno != EAGAIN && errno != EINTR)
                    break;
                else
                    ::usleep(1000);
            }
            ::close(s);
        });
        EXPECT_TRUE(WaitFor(
            [&] { return done.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    }

    QByteArray FName = QStringLiteral("KaptoCommandTest-%1").arg(::getpid()).toUtf8();
    int FListener = -1;
    std::unique_ptr<TCommandServer> FServer;
    QList<QByteArray> FRequests;
};

TEST_F(CommandSocketTest, ARequestOfThisUserReachesTheHandlerAndGetsItsAnswer) {
    Serve();
    QByteArray reply;
    ASSERT_EQ(Send("kapto1 desktop\n", &reply), TSendResult::Answered) << reply.toStdString();
    EXPECT_EQ(reply, "ok");
    EXPECT_EQ(FRequests, QList<QByteArray>{"kapto1 desktop\n"});
}

TEST_F(CommandSocketTest, NobodyListeningIsToldApart) {
    ::close(FListener);
    FListener = StreamSocket();
    EXPECT_EQ(Send("kapto1 desktop\n"), TSendResult::NoListener);
}

// The credential the kernel reports is replaced by another user's: the request is
// dropped unread.
TEST_F(CommandSocketTest, AnotherUserIsRefusedWithoutReachingTheHandler) {
    Serve([](int) { return std::optional<uid_t>(::geteuid() + 1); });
    QByteArray reply;
    EXPECT_EQ(Send("kapto1 desktop\n", &reply), TSendResult::Failed);
    Serve([](int) { return std::optional<uid_t>(); });
    EXPECT_EQ(Send("kapto1 desktop\n", &reply), TSendResult::Failed);
    EXPECT_TRUE(FRequests.isEmpty());
}

TEST_F(CommandSocketTest, HostileStreamsNeverReachTheHandlerAndTheServerGoesOn) {
    Serve();
    Stream(QByteArray(10 * 1024 * 1024, 'x'));       // oversized, no line end
    Stream(QByteArray(kMaxRequest + 1, 'x') + '\n'); // one line, too long
    Stream("kapto1 desktop\nkapto1 quit\n");         // more than one line
    Stream("kapto1 desk");                           // cut short
    Stream(QByteArray());                            // a start's probe
    EXPECT_TRUE(FRequests.isEmpty());
    QByteArray reply;
    ASSERT_EQ(Send("kapto1 region\n", &reply), TSendResult::Answered);
    EXPECT_EQ(FRequests, QList<QByteArray>{"kapto1 region\n"});
}

// A peer that connects and sends nothing is closed after a while, and does not keep
// the others waiting meanwhile.
TEST_F(CommandSocketTest, ASilentPeerDoesNotHoldUpOthers) {
    Serve();
    const int silent = StreamSocket();
    const TAbstractAddress a = AbstractAddress(FName);
    ASSERT_EQ(::connect(silent, a.Raw(), a.Length), 0);
    QByteArray reply;
    EXPECT_EQ(Send("kapto1 window\n", &reply), TSendResult::Answered);
    char byte;
    EXPECT_TRUE(WaitFor([&] { return ::recv(silent, &byte, 1, MSG_DONTWAIT) == 0; },
                        TCommandServer::kRequestTimeoutMs + 3000));
    ::close(silent);
}

} // namespace
