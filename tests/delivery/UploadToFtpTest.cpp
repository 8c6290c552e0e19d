// The FTP destination as the toast runs it, against real servers on 127.0.0.1.
#include "core/UCommon.h"
#include "delivery/DeliveryRecorder.h"
#include "delivery/FtpTestServer.h"
#include "delivery/HandlerSandbox.h"
#include "delivery/TestEnv.h"
#include "delivery/UFtpUpload.h"
#include "delivery/USendTo.h"
#include "delivery/UUploader.h"

#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace {

using Kind = FtpTestServer::Kind;

class UploadToFtpTest : public ::testing::Test {
protected:
    // The clipboard is set to a known text so ExpectFailedUpload can tell that a failed upload
    // copied no address.
    void SetUp() override {
        state.Picture = PatternBitmap(64, 48);
        Config.ShowMessage = false;
        Config.DstFTPStub = QStringLiteral("shot");
        Config.DstFTPFileMethod = TFTPFileMethod::fileFTPFixed;
        Config.DstFTPPrefix = QStringLiteral("http://example.test/up/");
        Config.DstFTPCopyClipboard = false;
        Config.DstFTPOpenBrowser = false;
        // Copying to the clipboard and opening a browser are off here, so each test turns on only
        // what it checks.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    }
    // Resetting the factory keeps a TLS test's CA file from reaching the uploads of later tests.
    void TearDown() override { SetUploaderFactory({}); }

    // Starts a server and points the settings at its upload folder.
    FtpTestServer& Serve(Kind kind, bool passive = true, FtpServerOptions options = {}) {
        // Assigning a new server destroys the previous one, so a loop over transports runs one
        // server at a time.
        server = std::make_unique<FtpTestServer>(kind, options);
        QString error;
        EXPECT_TRUE(server->Start(&error)) << error.toStdString();
        // Clearing the whole block first removes fields an earlier case changed, such as the
        // password.
        Config.DstFTP = {};
        Config.DstFTP.Server = QStringLiteral("127.0.0.1");
        Config.DstFTP.Port = server->Port();
        Config.DstFTP.Passive = passive;
        Config.DstFTP.Path = FtpTestServer::Folder();
        Config.DstFTP.Username = server->User();
        Config.DstFTP.Password = server->Password();
        // TLS servers get an uploader that is handed the server's own CA file; plain servers use
        // the default uploader.
        if (kind == Kind::PyftpdTls || kind == Kind::VsftpdTls) {
            const QString ca = server->CaFile();
            SetUploaderFactory([ca](const TFTP& f) {
                auto u = std::make_unique<TUploader>(f.Server, f.Port, f.Passive, f.Path,
                                                     f.Username, f.Password);
                u->SetCaFile(ca);
                return u;
            });
        }
        return *server;
    }
    // SendTo returns true even when the upload fails; the failure shows only in the toasts and
    // messages.
    void Send() { EXPECT_TRUE(SendTo(state.Picture, {TSendToDestination::destFTP})); }
    QStringList ServerFiles() const {
        // Hidden files are listed too, so a leftover dot file from an unfinished store would break
        // the exact file list checks.
        return QDir(server->LocalPath(QString())).entryList(QDir::Files | QDir::Hidden);
    }
    // The last toast says the upload failed, and why when that is known.
    void ExpectFailedUpload(const QString& why = QString()) {
        // An ASSERT in a void helper returns only from the helper; the calling test goes on.
        ASSERT_FALSE(ui.toasts.empty());
        EXPECT_EQ(ui.toasts.back().text, why.isEmpty() ? QStringLiteral("Upload failed")
                                                       : QStringLiteral("Upload failed: ") + why);
        EXPECT_TRUE(ui.toasts.back().error);
        // The clipboard still holding "before" shows that no address was copied after the failure.
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    }

    ScopedDeliveryState state;
    DeliveryRecorder ui;
    std::unique_ptr<FtpTestServer> server;
};

// A picture that does not compress: its store lasts seconds on a throttled server,
// so that something can happen while it runs.
Bitmap32 NoiseBitmap(int width, int height) {
    // The fixed seed makes the noise the same on every run.
    Bitmap32 b(width, height);
    std::uint32_t state = 12345;
    for (int y = 0; y < height; ++y) {
        TColor32* row = b.ScanLine(y);
        for (int x = 0; x < width; ++x) {
            // A linear congruential step; its top 24 bits become the colour with full alpha, so
            // neighbouring pixels are unrelated and the PNG barely compresses.
            state = state * 1664525u + 1013904223u;
            row[x] = 0xFF000000u | (state >> 8);
        }
    }
    return b;
}

struct Transport {
    const char* name;
    Kind kind;
    bool passive;
};

TEST_F(UploadToFtpTest, ShotArrivesWithProgressAndItsAddressOnTheClipboard) {
    const Transport transports[] = {
        {"pyftpdlib passive", Kind::Pyftpd, true}, {"pyftpdlib active", Kind::Pyftpd, false},
        {"pyftpdlib TLS", Kind::PyftpdTls, true},  {"vsftpd passive", Kind::Vsftpd, true},
        {"vsftpd active", Kind::Vsftpd, false},    {"vsftpd TLS", Kind::VsftpdTls, true},
    };
    // The same fixture serves all six transports, so toasts and messages are cleared for each one.
    for (const Transport& t : transports) {
        SCOPED_TRACE(t.name);
        ui.toasts.clear();
        ui.messages.clear();
        Serve(t.kind, t.passive);
        // A file already named shot.png on the server checks that the upload replaces it instead
        // of failing or choosing another name.
        QFile old(server->LocalPath(QStringLiteral("shot.png")));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older file of the same name");
        old.close();
        Config.DstFTPCopyClipboard = true;
        Send();

        EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join("|").toStdString();
        const QImage stored(server->LocalPath(QStringLiteral("shot.png")), "PNG");
        EXPECT_EQ(stored.size(), QSize(64, 48)) << "the older file is replaced";
        // Exactly one file shows that no temporary or partial file was left next to the shot.
        EXPECT_EQ(ServerFiles(), QStringList{"shot.png"});
        EXPECT_EQ(QGuiApplication::clipboard()->text(),
                  QStringLiteral("http://example.test/up/shot.png"));

        const QStringList texts = ui.ToastTexts();
        ASSERT_GE(texts.size(), 5) << texts.join(" | ").toStdString();
        EXPECT_EQ(texts.mid(0, 3),
                  (QStringList{"Sending to FTP...", "Logging in...", "Changing path..."}));
        EXPECT_EQ(texts.mid(texts.size() - 2), (QStringList{"Done", "URL copied to Clipboard"}));
        // Starting below zero lets the first "Uploading..." toast pass; each later one must not
        // move the bar backwards.
        int last = -1;
        for (const ToastState& s : ui.toasts) {
            EXPECT_FALSE(s.error) << s.text.toStdString();
            if (s.text == QLatin1String("Logging in...") ||
                s.text == QLatin1String("Changing path...")) {
                // The bar stays at zero until data is actually sent.
                EXPECT_EQ(s.bar, 0);
            }
            if (s.text == QLatin1String("Uploading...")) {
                EXPECT_GE(s.bar, last);
                last = s.bar;
            }
        }
        EXPECT_EQ(ui.toasts.back().bar, 197) << "100 percent";
    }
}

TEST_F(UploadToFtpTest, NameFollowsTheMethod) {
    Serve(Kind::Pyftpd);
    struct Case {
        const char* stub;
        TFTPFileMethod method;
        const char* typed; // answer to the prompt
        QRegularExpression expected;
    } cases[] = {
        {"  ", TFTPFileMethod::fileFTPFixed, nullptr, QRegularExpression("^shot\\.png$")},
        {" my shot ", TFTPFileMethod::fileFTPFixed, nullptr,
         QRegularExpression("^ my shot \\.png$")},
        {"pic", TFTPFileMethod::fileFTPRandomize, nullptr,
         QRegularExpression("^pic-\\d{6}\\.png$")},
        {"", TFTPFileMethod::fileFTPPrompt, "picked", QRegularExpression("^picked\\.png$")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stub);
        // Emptying the folder before each case lets the single file found belong to that case.
        for (const QString& f : ServerFiles())
            QFile::remove(server->LocalPath(f));
        Config.DstFTPStub = QString::fromLatin1(c.stub);
        Config.DstFTPFileMethod = c.method;
        Config.DstFTPOpenBrowser = false;
        Config.DstFTPCopyClipboard = true;
        QString offered;
        ui.onAskFilename = [&](TAskFilenameForm* f) {
            offered = f->edFilename->text();
            f->edFilename->setText(QString::fromLatin1(c.typed));
            f->btOk->click();
        };
        // For the non-prompt cases the filename hook is never called, so typed being null does no
        // harm.
        Send();
        const QStringList files = ServerFiles();
        ASSERT_EQ(files.size(), 1);
        EXPECT_TRUE(c.expected.match(files[0]).hasMatch()) << files[0].toStdString();
        // The clipboard address is always the prefix followed by the stored name.
        EXPECT_EQ(QGuiApplication::clipboard()->text(), Config.DstFTPPrefix + files[0]);
        if (c.typed) {
            // The prompt offers "shot" although the stub is empty, the same fallback as for a
            // blank stub.
            EXPECT_EQ(offered, QStringLiteral("shot"));
        }
    }
}

TEST_F(UploadToFtpTest, CancelledPromptUploadsNothing) {
    Serve(Kind::Pyftpd);
    Config.DstFTPFileMethod = TFTPFileMethod::fileFTPPrompt;
    // The prompt's cancel ends the upload before any connection, so only two toasts appear and the
    // last counts as a failure.
    Send(); // the recorder cancels the prompt
    EXPECT_TRUE(ServerFiles().isEmpty());
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_EQ(ui.ToastTexts(), (QStringList{"Sending to FTP...", "Cancelled"}));
    EXPECT_TRUE(ui.toasts.back().error);
}

// A pasted name with a folder in it would write the shot outside its private folder.
TEST_F(UploadToFtpTest, PromptedNameWithAFolderOrAControlCharacterIsRefused) {
    // A line break in the name would end the FTP command it is sent in.
    const QString names[] = {QStringLiteral("../escaped"), QStringLiteral("a\r\nDELE x"),
                             QStringLiteral("tab\there"), QStringLiteral("del\x7f")};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        ui.toasts.clear();
        // Each name gets a fresh server so files from one case cannot hide a failure in the next.
        Serve(Kind::Pyftpd);
        Config.DstFTPFileMethod = TFTPFileMethod::fileFTPPrompt;
        ui.onAskFilename = [name](TAskFilenameForm* f) {
            f->edFilename->setText(name);
            f->btOk->click();
        };
        Send();
        EXPECT_TRUE(ServerFiles().isEmpty());
        // The name must be refused before the shot is written locally too, not only before the
        // store.
        EXPECT_FALSE(QFile::exists(PrepareShotTempFolder() + name + QStringLiteral(".png")));
        EXPECT_TRUE(ui.messages.isEmpty());
        ExpectFailedUpload("The name cannot be used on the server");
    }
}

TEST_F(UploadToFtpTest, BrowserOpensTheAddress) {
    // The sandbox stands in for the handler of http and https links and records the address it is
    // given.
    HandlerSandbox browser({QStringLiteral("http"), QStringLiteral("https")});
    Serve(Kind::Pyftpd);
    Config.DstFTPOpenBrowser = true;
    Send();
    EXPECT_EQ(browser.WaitForCall(), QStringList{"http://example.test/up/shot.png"});
    // The browser step follows "Done" as the last toast.
    EXPECT_EQ(ui.ToastTexts().mid(ui.ToastTexts().size() - 2),
              (QStringList{"Done", "Opening browser..."}));
    // Opening the browser does not also copy the address, because copying stays off.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
}

TEST_F(UploadToFtpTest, FailuresAreShownAndEndInUploadFailed) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QRegularExpression message;
        QString why; // in the toast
    } cases[] = {
        {"wrong password", [&] { Config.DstFTP.Password = QStringLiteral("wrong"); },
         QRegularExpression(".+"), "The server refused the password"},
        {"missing folder", [&] { Config.DstFTP.Path = QStringLiteral("no/such/folder"); },
         QRegularExpression("^Path does not exist$"),
         "The folder no/such/folder does not exist on the server"},
        {"refused connection", [&] { server->Kill(); }, QRegularExpression(".+"),
         "The server refused the connection"},
        {"settings",
         [&] {
             // A port of 0 counts as empty, just like the cleared password, and each gives its own
             // line.
             Config.DstFTP.Port = 0;
             Config.DstFTP.Password.clear();
         },
         QRegularExpression("^FTP Port is empty\nFTP Password is empty$"),
         "The FTP settings are incomplete"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Serve(Kind::Pyftpd);
        ui.toasts.clear();
        ui.messages.clear();
        Config.DstFTPCopyClipboard = true;
        c.arrange();
        Send();
        // Each failure gives exactly one message box even though ShowMessage is off.
        ASSERT_EQ(ui.messages.size(), 1) << ui.messages.join("|").toStdString();
        EXPECT_TRUE(c.message.match(ui.messages[0]).hasMatch()) << ui.messages[0].toStdString();
        ExpectFailedUpload(c.why);
    }
}

TEST_F(UploadToFtpTest, ServerKilledDuringTheStoreFailsTheUpload) {
    // The throttled server stretches the store out, so the kill lands while data is still flowing.
    Serve(Kind::Pyftpd, true, {.throttle = 20000});
    state.Picture = NoiseBitmap(300, 300);
    bool killed = false;
    ui.onToast = [&](TNotifyForm*, const ToastState& s) {
        // Only the first "Uploading..." toast kills the server; later progress toasts do nothing.
        if (s.text == QLatin1String("Uploading...") && !killed) {
            killed = true;
            server->Kill();
        }
    };
    Send();
    EXPECT_TRUE(killed);
    // A broken connection is reported in a message box, unlike a cancel by the user.
    EXPECT_EQ(ui.messages.size(), 1);
    ExpectFailedUpload("The connection broke off during the upload");
}

TEST_F(UploadToFtpTest, ClickOnTheToastDuringTheStoreCancelsQuietly) {
    Serve(Kind::Pyftpd, true, {.throttle = 20000});
    state.Picture = NoiseBitmap(300, 300); // many seconds at this speed
    bool clicked = false;
    ui.onToast = [&](TNotifyForm* form, const ToastState& s) {
        if (s.text != QLatin1String("Uploading...") || clicked) return;
        clicked = true;
        // The zero-delay timer delivers the click from the event loop after this callback returns,
        // as a real click would arrive; using the form as context drops the click if the form is
        // gone.
        QTimer::singleShot(0, form, [form] { QTest::mouseClick(form->lbInfo, Qt::LeftButton); });
    };
    Send();
    EXPECT_TRUE(clicked);
    // A cancel by the user shows no message box and only the plain failure toast.
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join("|").toStdString();
    ExpectFailedUpload();
    // Nothing may stay on the server, not even the part already stored.
    EXPECT_TRUE(ServerFiles().isEmpty());
}

// A server that accepts the connection and never says a word: the transfer waits on
// its own thread, so the window keeps handling events while "Logging in..." shows, and
// a click on the toast ends the log-in at once and quietly.
TEST_F(UploadToFtpTest, ASilentServerLeavesTheWindowResponsiveAndAClickCancelsTheLogIn) {
    // The system accepts the connection on its own, so the client waits for a greeting that never
    // comes.
    QTcpServer silent; // the system accepts connections; nobody ever answers
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    Config.DstFTP = {};
    Config.DstFTP.Server = QStringLiteral("127.0.0.1");
    Config.DstFTP.Port = silent.serverPort();
    Config.DstFTP.Username = QStringLiteral("user");
    Config.DstFTP.Password = QStringLiteral("pw");
    constexpr qint64 kRoundTripDeadlineMs = 3000;
    qint64 roundTripMs = -1;
    QElapsedTimer sinceClick;
    ui.onToast = [&](TNotifyForm* form, const ToastState& s) {
        if (s.text != QLatin1String("Logging in...") || roundTripMs >= 0) return;
        // Once the log-in has begun, an event posted to the window must come back
        // within the deadline, and a click on the toast must get through.
        auto posted = std::make_shared<QElapsedTimer>();
        posted->start();
        // The callback is scheduled 200 ms ahead, so subtracting 200 leaves only the extra delay;
        // firing at 230 ms gives a round trip of 30 ms.
        QTimer::singleShot(200, form, [&roundTripMs, &sinceClick, posted, form] {
            roundTripMs = posted->elapsed() - 200;
            sinceClick.start();
            QTest::mouseClick(form->lbInfo, Qt::LeftButton);
        });
    };
    Send();
    // A value of zero or more proves the delayed callback ran at all while the log-in was waiting.
    ASSERT_GE(roundTripMs, 0);
    EXPECT_LT(roundTripMs, kRoundTripDeadlineMs);
    // sinceClick is read after Send returns, so it measures how long the cancel took to end the
    // upload.
    EXPECT_LT(sinceClick.elapsed(), kRoundTripDeadlineMs) << "the cancel took effect at once";
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join("|").toStdString();
    ExpectFailedUpload();
}

TEST_F(UploadToFtpTest, ProgressReachesTheToastAndAClickAsksToCancel) {
    std::vector<bool> cancels;
    // Execute runs the lambda while the toast is shown, which gives ShowUploadProgress a toast to
    // update.
    TNotifyForm::Execute(QStringLiteral("Sending to FTP..."), 1, [&] {
        bool cancel = false;
        ShowUploadProgress(QStringLiteral("Uploading..."), 50, cancel);
        cancels.push_back(cancel);
        EXPECT_EQ(NotifyForm->lbInfo->text(), QStringLiteral("Uploading..."));
        // At 50 percent the progress shape is 98 pixels wide.
        EXPECT_EQ(NotifyForm->shProgress->width(), 98);
        // The click does not change cancel at once; it is reported by the next progress call.
        QTest::mouseClick(NotifyForm->lbInfo, Qt::LeftButton);
        ShowUploadProgress(QStringLiteral("Uploading..."), 60, cancel);
        cancels.push_back(cancel);
    });
    EXPECT_EQ(cancels, (std::vector<bool>{false, true}));
    bool cancel = false;
    // Without a toast the call changes nothing and leaves cancel false.
    ShowUploadProgress(QStringLiteral("no toast"), 10, cancel); // harmless without a toast
    EXPECT_FALSE(cancel);
}

} // namespace
