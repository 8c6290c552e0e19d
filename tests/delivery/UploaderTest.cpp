// TUploader against real FTP servers on 127.0.0.1.
#include "delivery/FtpTestServer.h"
#include "delivery/UUploader.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <ostream>
#include <thread>
#include <vector>

// Gives gtest a readable form for QString values in failed comparisons: the text converted to
// std::string and wrapped in quotes, instead of raw bytes.
void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Keeps what the uploader would show instead of opening modal boxes.
class RecordingUploader : public TUploader {
public:
    using TUploader::TUploader;
    QStringList errors;   // the program's message box
    QStringList messages; // the standard message box

protected:
    // Both overrides append instead of showing anything, so a run never blocks on a box and a test
    // can check exactly which texts a call produced and how many.
    void ShowError(const QString& text) override { errors << text; }
    void ShowMessage(const QString& text) override { messages << text; }
};

// One progress call, holding the info text and percent exactly as the uploader passed them.
struct Step {
    QString info;
    int percent;
};

// Records every progress call; onUpload may ask to cancel or act on the server.
struct Progress {
    // In call order, including the log-in and path steps that come before the upload.
    std::vector<Step> steps;
    std::function<bool(int percent)> onUpload; // returns true to cancel

    // The lambda captures this, so the Progress must outlive the upload call that uses it. Only
    // "Uploading..." steps reach onUpload; cancel is left untouched on every other step.
    TOnProgress Callback() {
        return [this](const QString& info, int percent, bool& cancel) {
            steps.push_back({info, percent});
            if (info == QLatin1String("Uploading...") && onUpload && onUpload(percent))
                cancel = true;
        };
    }
    // Keeps only the upload steps' percents, in call order, so tests can check ordering and end
    // values without the log-in steps at 0.
    std::vector<int> UploadPercents() const {
        std::vector<int> p;
        for (const Step& s : steps)
            if (s.info == QLatin1String("Uploading...")) p.push_back(s.percent);
        return p;
    }
};

// Deterministic bytes that differ by seed, so a replaced or mixed-up file is told apart by
// content. With seed 1, byte 0 is 1, byte 1 is 32, and byte 9 is (279 + 1) & 0xff = 24.
QByteArray Pattern(qsizetype size, int seed) {
    QByteArray data(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        data[i] = static_cast<char>((i * 31 + seed) & 0xff);
    return data;
}

// Polls a condition another thread makes true, with a deadline.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 30000) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        // The condition is checked before the deadline, so one already true succeeds at once; the
        // 10 ms sleep keeps the poll from spinning.
        QThread::msleep(10);
    }
    return true;
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as empty, which never equals the non-empty data the tests
    // expect.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Members are destroyed in reverse order, so the server stops before the temporary directory is
// removed.
class UploaderTest : public ::testing::Test {
protected:
    // Starts a server of this kind; the test fails when it cannot start.
    FtpTestServer& Serve(FtpTestServer::Kind kind, FtpTestServer::Options options = {}) {
        server = std::make_unique<FtpTestServer>(kind, options);
        QString error;
        // EXPECT rather than ASSERT, since gtest's ASSERT only works in functions returning void;
        // the failure is recorded and the server is still returned.
        EXPECT_TRUE(server->Start(&error)) << error.toStdString();
        return *server;
    }
    std::unique_ptr<RecordingUploader> Uploader(bool passive = true,
                                                const QString& path = FtpTestServer::Folder(),
                                                const QString& password = {}) {
        // Needs Serve first, because server is dereferenced. An empty password argument means the
        // server's own; any other value, such as "wrong", replaces it.
        auto u = std::make_unique<RecordingUploader>(
            QStringLiteral("127.0.0.1"), server->Port(), passive, path, server->User(),
            password.isEmpty() ? server->Password() : password);
        u->SetCaFile(server->CaFile());
        return u;
    }
    // The QFile closes when the function returns, so the data is on disk before the uploader opens
    // the returned path.
    QString LocalFile(const QString& name, const QByteArray& data) {
        const QString path = local.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
        return path;
    }

    QTemporaryDir local;
    std::unique_ptr<FtpTestServer> server;
};

// The name doubles as the test-name suffix and as the printed form of the parameter.
struct Transport {
    const char* name;
    FtpTestServer::Kind kind;
    bool passive;
};

void PrintTo(const Transport& t, std::ostream* os) {
    *os << t.name;
}

class UploaderTransportTest : public UploaderTest,
                              public ::testing::WithParamInterface<Transport> {};

// The file arrives whole, progress runs 0 to 100 after the log-in steps at 0, and
// an existing file of that name is replaced.
TEST_P(UploaderTransportTest, UploadsAndReplaces) {
    Serve(GetParam().kind);
    // The server already holds a 3 MiB file of a different pattern, so an upload that did not
    // truncate would leave a longer file and fail the comparison.
    QFile old(server->LocalPath(QStringLiteral("shot.png")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(Pattern(3 << 20, 7));
    old.close();

    // 1 << 20 is 1048576 bytes, a third of the file it replaces.
    const QByteArray data = Pattern(1 << 20, 1);
    auto uploader = Uploader(GetParam().passive);
    Progress progress;
    ASSERT_TRUE(uploader->UploadFiles({LocalFile(QStringLiteral("shot.png"), data)}, 0, 100,
                                      progress.Callback()))
        << uploader->errors.join('|').toStdString() << server->Log().right(2000).toStdString();
    EXPECT_TRUE(uploader->errors.isEmpty());
    EXPECT_EQ(ReadAll(server->LocalPath(QStringLiteral("shot.png"))), data);
    // Two log-in steps plus at least one upload step.
    ASSERT_GE(progress.steps.size(), 3u);
    EXPECT_EQ(progress.steps[0].info, "Logging in...");
    EXPECT_EQ(progress.steps[0].percent, 0);
    EXPECT_EQ(progress.steps[1].info, "Changing path...");
    EXPECT_EQ(progress.steps[1].percent, 0);
    const std::vector<int> percents = progress.UploadPercents();
    ASSERT_FALSE(percents.empty());
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_GE(percents.front(), 0);
    EXPECT_EQ(percents.back(), 100);

    // The same object must still connect after a completed upload.
    EXPECT_TRUE(uploader->TestConnection());
}

// The lambda names each case from Transport::name, giving test names such as
// Servers/UploaderTransportTest.VsftpdTlsActive.
INSTANTIATE_TEST_SUITE_P(
    Servers, UploaderTransportTest,
    ::testing::Values(Transport{"PyftpdPassive", FtpTestServer::Kind::Pyftpd, true},
                      Transport{"PyftpdActive", FtpTestServer::Kind::Pyftpd, false},
                      // pyftpdlib 1.5.7 fails TLS on active data connections
                      Transport{"PyftpdTlsPassive", FtpTestServer::Kind::PyftpdTls, true},
                      Transport{"VsftpdPassive", FtpTestServer::Kind::Vsftpd, true},
                      Transport{"VsftpdActive", FtpTestServer::Kind::Vsftpd, false},
                      Transport{"VsftpdTlsPassive", FtpTestServer::Kind::VsftpdTls, true},
                      Transport{"VsftpdTlsActive", FtpTestServer::Kind::VsftpdTls, false}),
    [](const auto& info) { return std::string(info.param.name); });

// TLS is only used with a certificate that verifies; the server's own is not trusted here.
TEST_F(UploaderTest, UnverifiedCertificateIsRefused) {
    Serve(FtpTestServer::Kind::PyftpdTls);
    auto uploader = Uploader();
    // With the CA file cleared, the test server's certificate has nothing here to verify against;
    // exactly one error naming the certificate must follow.
    uploader->SetCaFile({});
    EXPECT_FALSE(uploader->TestConnection());
    ASSERT_EQ(uploader->errors.size(), 1);
    EXPECT_TRUE(uploader->errors[0].contains(QLatin1String("certificate")))
        << uploader->errors[0].toStdString();
}

// Two files share the range A..B in proportion to their sizes, over one log-in.
TEST_F(UploaderTest, SeveralFilesShareTheProgressRange) {
    Serve(FtpTestServer::Kind::Pyftpd);
    const QString a = LocalFile(QStringLiteral("a.png"), Pattern(300000, 1));
    const QString b = LocalFile(QStringLiteral("b.png"), Pattern(100000, 2));
    auto uploader = Uploader();
    Progress progress;
    // Upload percents are mapped into 10..90 rather than 0..100.
    ASSERT_TRUE(uploader->UploadFiles({a, b}, 10, 90, progress.Callback()));
    const std::vector<int> percents = progress.UploadPercents();
    ASSERT_FALSE(percents.empty());
    EXPECT_EQ(percents.front(), 10);
    EXPECT_EQ(percents.back(), 90);
    EXPECT_NE(std::find(percents.begin(), percents.end(), 70),
              percents.end()); // end of a.png: 10 + 3/4 * 80
    EXPECT_EQ(ReadAll(server->LocalPath(QStringLiteral("b.png"))), Pattern(100000, 2));
    // A single USER in the log shows both files went over one log-in.
    EXPECT_EQ(server->Log().count(QLatin1String("<- USER")), 1);
}

// Names are sent as they are, not as URL syntax; a line break never reaches the server.
TEST_F(UploaderTest, RemoteNamesAreLiteral) {
    Serve(FtpTestServer::Kind::Pyftpd);
    auto uploader = Uploader();
    // The space, '#', '?' and "%41" must all survive; "%41" is not decoded, since the stored file
    // keeps the same name.
    ASSERT_TRUE(
        uploader->UploadFiles({LocalFile(QStringLiteral("shot 1#?%41.png"), "x")}, 0, 100, {}));
    EXPECT_TRUE(QFileInfo::exists(server->LocalPath(QStringLiteral("shot 1#?%41.png"))));

    EXPECT_FALSE(
        uploader->UploadFiles({LocalFile(QStringLiteral("a\r\nDELE b.png"), "x")}, 0, 100, {}));
    EXPECT_EQ(uploader->errors.size(), 1);
    EXPECT_FALSE(server->Log().contains(QLatin1String("DELE b.png")));
}

// A .html file goes in ASCII mode, everything else in binary.
TEST_F(UploaderTest, TransferTypeFollowsTheExtension) {
    Serve(FtpTestServer::Kind::Pyftpd);
    auto uploader = Uploader();
    ASSERT_TRUE(
        uploader->UploadFiles({LocalFile(QStringLiteral("page.html"), "<p>\n")}, 0, 100, {}));
    const QString log = server->Log();
    const qsizetype stor = log.indexOf(QLatin1String("STOR page.html"));
    ASSERT_GE(stor, 0);
    EXPECT_GT(log.lastIndexOf(QLatin1String("TYPE A"), stor),
              log.lastIndexOf(QLatin1String("TYPE I"), stor));
    // The stored bytes must equal the four sent, line break included.
    EXPECT_EQ(ReadAll(server->LocalPath(QStringLiteral("page.html"))), "<p>\n");
}

struct SettingsCase {
    const char* server;
    int port;
    const char* user;
    const char* password;
    // Several empty settings give one string joined by '\n'.
    const char* shown; // lines of the one dialog
};

// Every missing setting is named in one dialog, in a fixed order; nothing connects.
TEST(UploaderSettings, MissingSettingsAreListedTogether) {
    const SettingsCase cases[] = {
        {"", 0, "", "",
         "FTP Server is empty\nFTP Port is empty\nFTP Username is empty\nFTP Password is empty"},
        {"  ftp://ftp.  ", 21, "u", "p", "FTP Server is empty"},
        {"ftp.", 21, "u", "p", "FTP Server is empty"},
        {"FTP.", 0, "u", "p", "FTP Port is empty"}, // the removal itself is case-sensitive
        {"FTP://FTP.", 0, "u", "p", "FTP Port is empty"},
        {"ftp://x", 0, "u", "", "FTP Port is empty\nFTP Password is empty"},
        {"host", 21, "", "p", "FTP Username is empty"},
    };
    for (const SettingsCase& c : cases) {
        // No server runs here; the checks must fail before anything connects.
        RecordingUploader u(QString::fromUtf8(c.server), c.port, true, "/", c.user, c.password);
        int calls = 0;
        // The counter must stay 0, so validation happens before any progress step.
        EXPECT_FALSE(u.UploadFiles({}, 0, 100, [&](const QString&, int, bool&) { ++calls; }))
            << c.server;
        EXPECT_EQ(u.errors, QStringList{QString::fromUtf8(c.shown)}) << c.server;
        EXPECT_EQ(calls, 0);
        // Cleared so the TestConnection check sees only its own dialog, which must match the same
        // single text.
        u.errors.clear();
        EXPECT_FALSE(u.TestConnection());
        EXPECT_EQ(u.errors, QStringList{QString::fromUtf8(c.shown)}) << c.server;
    }
}

TEST_F(UploaderTest, WrongPasswordShowsTheServersReason) {
    Serve(FtpTestServer::Kind::Pyftpd);
    auto uploader = Uploader(true, FtpTestServer::Folder(), QStringLiteral("wrong"));
    EXPECT_FALSE(uploader->UploadFiles({LocalFile(QStringLiteral("s.png"), "x")}, 0, 100, {}));
    // The server's reply text goes to the program's error box, and the standard message box stays
    // unused.
    EXPECT_EQ(uploader->errors, QStringList{"Authentication failed."});
    EXPECT_TRUE(uploader->messages.isEmpty());
    EXPECT_FALSE(uploader->TestConnection());
}

TEST_F(UploaderTest, MissingFolderShowsPathDoesNotExist) {
    Serve(FtpTestServer::Kind::Vsftpd);
    auto uploader = Uploader(true, QStringLiteral("missing/deeper"));
    EXPECT_FALSE(uploader->UploadFiles({LocalFile(QStringLiteral("s.png"), "x")}, 0, 100, {}));
    // A missing folder goes to the standard message box, not the error box.
    EXPECT_EQ(uploader->messages, QStringList{"Path does not exist"});
    EXPECT_TRUE(uploader->errors.isEmpty());
    EXPECT_FALSE(uploader->TestConnection());
    // The failed TestConnection adds a second copy of the same message.
    EXPECT_EQ(uploader->messages.size(), 2);
}

TEST_F(UploaderTest, AbsoluteFolderStartsAtTheServerRoot) {
    Serve(FtpTestServer::Kind::Vsftpd);
    // The leading slash makes the path start at the server root; the file must appear where
    // LocalPath places abs.png.
    auto uploader = Uploader(true, QStringLiteral("/up/"));
    EXPECT_TRUE(uploader->UploadFiles({LocalFile(QStringLiteral("abs.png"), "x")}, 0, 100, {}));
    EXPECT_TRUE(QFileInfo::exists(server->LocalPath(QStringLiteral("abs.png"))));
    EXPECT_TRUE(Uploader(true, QStringLiteral("/"))->TestConnection());
}

TEST_F(UploaderTest, RefusedConnectionShowsTheReason) {
    Serve(FtpTestServer::Kind::Pyftpd);
    // Killed before any connection, so the port refuses it.
    server->Kill();
    auto uploader = Uploader();
    EXPECT_FALSE(uploader->UploadFiles({LocalFile(QStringLiteral("s.png"), "x")}, 0, 100, {}));
    ASSERT_EQ(uploader->errors.size(), 1);
    // "onnect" matches both "Connect" and "connect" in the reported reason.
    EXPECT_TRUE(uploader->errors[0].contains(QLatin1String("onnect")))
        << uploader->errors[0].toStdString();
}

// A remote size that differs from the local one fails and takes the file away.
TEST_F(UploaderTest, SizeMismatchFailsAndRemovesTheFile) {
    // badSize makes the remote size differ from the local one.
    Serve(FtpTestServer::Kind::Pyftpd, {.badSize = true});
    auto uploader = Uploader();
    EXPECT_FALSE(uploader->UploadFiles({LocalFile(QStringLiteral("s.png"), "xyz")}, 0, 100, {}));
    EXPECT_EQ(uploader->errors, QStringList{"s.png could not be uploaded."});
    EXPECT_FALSE(QFileInfo::exists(server->LocalPath(QStringLiteral("s.png"))));
}

// Throttled uploads of a few seconds, so that something can happen mid-store.
constexpr int kThrottle = 512 * 1024;
// 4 << 20 is 4194304 bytes, eight times kThrottle.
constexpr qsizetype kSlowSize = 4 << 20;

// The click on the toast aborts once: no dialog, no partial file, false.
TEST_F(UploaderTest, CancelDuringStoreLeavesNothing) {
    Serve(FtpTestServer::Kind::Pyftpd, {.throttle = kThrottle});
    auto uploader = Uploader();
    Progress progress;
    int cancelled = 0;
    // Below 10 the counter is untouched; at or above 10 every call counts and cancels. A final
    // count of 1 therefore means the callback was not called again after the first cancel.
    progress.onUpload = [&](int percent) { return percent >= 10 && ++cancelled > 0; };
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(
        uploader->UploadFiles({LocalFile(QStringLiteral("big.png"), Pattern(kSlowSize, 3))}, 0, 100,
                              progress.Callback()));
    // Under five seconds shows the throttled store was cut short rather than run to its end.
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_EQ(cancelled, 1);
    EXPECT_TRUE(uploader->errors.isEmpty()) << uploader->errors.join('|').toStdString();
    EXPECT_TRUE(uploader->messages.isEmpty());
    EXPECT_TRUE(server->Log().contains(QLatin1String("STOR big.png"))); // the store had begun
    EXPECT_FALSE(QFileInfo::exists(server->LocalPath(QStringLiteral("big.png"))));

    // The same uploader works again afterwards.
    EXPECT_TRUE(uploader->UploadFiles({LocalFile(QStringLiteral("small.png"), "x")}, 0, 100, {}));
}

// Abort, as an ending program calls it from its own thread while the upload runs on
// another: the store ends at once, nothing is reported, and the remote side is left
// as after a cancel, without the partly stored file.
TEST_F(UploaderTest, AbortFromAnotherThreadDuringTheStoreLeavesNothing) {
    Serve(FtpTestServer::Kind::Pyftpd, {.throttle = kThrottle});
    auto uploader = Uploader();
    // Atomic because the worker writes it while this thread polls it.
    std::atomic<int> percent{0};
    const QString file = LocalFile(QStringLiteral("big.png"), Pattern(kSlowSize, 3));
    // A plain bool is enough, since it is only read after join.
    bool ok = true;
    std::thread worker([&] {
        ok = uploader->UploadFiles({file}, 0, 100, [&](const QString& info, int p, bool&) {
            if (info == QLatin1String("Uploading...")) percent = p;
        });
    });
    EXPECT_TRUE(WaitUntil([&] { return percent >= 10; }));
    uploader->Abort();
    worker.join();
    EXPECT_FALSE(ok);
    EXPECT_TRUE(uploader->errors.isEmpty()) << uploader->errors.join('|').toStdString();
    EXPECT_TRUE(uploader->messages.isEmpty());
    // An abort leaves no failure text, unlike a server error.
    EXPECT_TRUE(uploader->FailureReason().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(server->LocalPath(QStringLiteral("big.png"))));
    // Later operations are refused.
    EXPECT_FALSE(uploader->UploadFiles({LocalFile(QStringLiteral("s.png"), "x")}, 0, 100, {}));
}

// A server that accepts and never answers: Abort ends the log-in wait quietly.
TEST_F(UploaderTest, AbortEndsTheWaitForASilentServerQuietly) {
    // The listening socket lets the connect succeed, but this thread runs no event loop and the
    // server never sends a greeting, so the log-in waits.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    RecordingUploader uploader(QStringLiteral("127.0.0.1"), silent.serverPort(), true, QString(),
                               QStringLiteral("user"), QStringLiteral("pw"));
    // Set by the worker and read by WaitUntil here, hence atomic.
    std::atomic<bool> loggingIn{false};
    bool ok = true;
    std::thread worker([&] {
        ok = uploader.UploadFiles({LocalFile(QStringLiteral("a.png"), "x")}, 0, 100,
                                  [&](const QString& info, int, bool&) {
                                      if (info == QLatin1String("Logging in...")) loggingIn = true;
                                  });
    });
    EXPECT_TRUE(WaitUntil([&] { return loggingIn.load(); }));
    uploader.Abort();
    worker.join();
    EXPECT_FALSE(ok);
    EXPECT_TRUE(uploader.errors.isEmpty()) << uploader.errors.join('|').toStdString();
    EXPECT_TRUE(uploader.messages.isEmpty());
    EXPECT_TRUE(uploader.FailureReason().isEmpty());
}

TEST_F(UploaderTest, ServerKilledDuringStoreIsAnError) {
    Serve(FtpTestServer::Kind::Pyftpd, {.throttle = kThrottle});
    auto uploader = Uploader();
    Progress progress;
    progress.onUpload = [&](int percent) {
        // Killed from inside the callback on the uploading thread. Returning false means the
        // failure comes from the lost connection, not from a cancel.
        if (percent >= 10) server->Kill();
        return false;
    };
    EXPECT_FALSE(
        uploader->UploadFiles({LocalFile(QStringLiteral("big.png"), Pattern(kSlowSize, 3))}, 0, 100,
                              progress.Callback()));
    ASSERT_EQ(uploader->errors.size(), 1);
    EXPECT_FALSE(uploader->errors[0].isEmpty());
    // The last reported percent stays below 100, so no completion was claimed.
    EXPECT_LT(progress.UploadPercents().back(), 100);
}

// The callback may run the event loop; a second operation started from there is refused.
TEST_F(UploaderTest, ReentryFromTheProgressCallbackIsRefused) {
    Serve(FtpTestServer::Kind::Pyftpd);
    auto uploader = Uploader();
    Progress progress;
    bool nested = true;
    // The && chain keeps nested true only while every inner call returns false, and stops calling
    // once one of them succeeds.
    progress.onUpload = [&](int) {
        nested = nested && !uploader->TestConnection() &&
                 !uploader->UploadFiles({LocalFile(QStringLiteral("n.png"), "x")}, 0, 100, {});
        return false;
    };
    EXPECT_TRUE(uploader->UploadFiles({LocalFile(QStringLiteral("s.png"), Pattern(200000, 1))}, 0,
                                      100, progress.Callback()));
    EXPECT_TRUE(nested);
    // The nested upload must not have stored anything, even though the outer one succeeds.
    EXPECT_FALSE(QFileInfo::exists(server->LocalPath(QStringLiteral("n.png"))));
}

} // namespace
