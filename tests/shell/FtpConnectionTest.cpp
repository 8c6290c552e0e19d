// "Test Connection" on the FTP page against a real pyftpdlib server, a closed port
// and a server that accepts the connection and never answers.
#include "shell/ShellTestSupport.h"

#include "delivery/FtpTestServer.h"
#include "shell/FtpPage.h"
#include "shell/UMain.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

namespace {

const QString kCaption = QStringLiteral("Test Connection");
const QString kFailure = QStringLiteral("Could not connect to your server.");

class FtpConnection : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        Form = std::make_unique<TMainForm>(std::make_unique<TFakeHotkeys>());
        Page = Form->FtpPage;
        Page->ShowReport = [this](const QStringList& AErrors, const QStringList& AMessages) {
            Reported << AErrors << AMessages;
        };
    }

    void Use(int APort, const QString& AUser, const QString& APassword) {
        Config.DstFTP.Server = QStringLiteral("127.0.0.1");
        Config.DstFTP.Port = APort;
        Config.DstFTP.Path = QStringLiteral("/") + FtpTestServer::Folder() + u'/';
        Config.DstFTP.Username = AUser;
        Config.DstFTP.Password = APassword;
    }

    // Starts the test and waits for its answer.
    void RunTest() {
        Page->lbTestFTPClick();
        EXPECT_EQ(Page->lbTestFTP->text(), QStringLiteral("Connecting..."));
        EXPECT_TRUE(Form->FBusy);
        QTRY_VERIFY_WITH_TIMEOUT(!Form->FBusy, 20000);
    }

    QColor TextColor() const { return Page->lbTestFTP->palette().color(QPalette::ButtonText); }

    std::unique_ptr<TMainForm> Form;
    TFtpPage* Page = nullptr;
    QStringList Reported;
};

TEST_F(FtpConnection, AGoodServerReadsOkAndTheLabelComesBackAfterTwoSeconds) {
    FtpTestServer server(FtpTestServer::Kind::Pyftpd);
    QString error;
    ASSERT_TRUE(server.Start(&error)) << error.toStdString();
    Use(server.Port(), server.User(), server.Password());
    RunTest();
    EXPECT_EQ(Page->lbTestFTP->text(), QStringLiteral("Ok !"));
    EXPECT_EQ(TextColor(), QColor(0x00, 0x80, 0x00));
    EXPECT_FALSE(Page->lbTestFTP->font().underline());
    EXPECT_TRUE(Reported.isEmpty());
    ASSERT_TRUE(Page->Timer->isActive());
    EXPECT_EQ(Page->Timer->interval(), 2000);
    QTRY_COMPARE_WITH_TIMEOUT(Page->lbTestFTP->text(), kCaption, 4000);
    EXPECT_EQ(TextColor(), QColor(Qt::black));
    EXPECT_TRUE(Page->lbTestFTP->font().underline());
}

TEST_F(FtpConnection, AWrongPasswordAndAClosedPortFail) {
    FtpTestServer server(FtpTestServer::Kind::Pyftpd);
    QString error;
    ASSERT_TRUE(server.Start(&error)) << error.toStdString();
    // A port nothing listens on: taken, then let go.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const int closedPort = probe.serverPort();
    probe.close();

    const struct {
        const char* Name;
        int Port;
        QString Password;
    } cases[] = {{"wrong password", server.Port(), "wrong"}, {"closed port", closedPort, "pw"}};
    for (const auto& c : cases) {
        Reported.clear();
        Use(c.Port, server.User(), c.Password);
        RunTest();
        EXPECT_EQ(Page->lbTestFTP->text(), kFailure) << c.Name;
        EXPECT_EQ(TextColor(), QColor(0xFF, 0x00, 0x00)) << c.Name;
        EXPECT_FALSE(Reported.isEmpty()) << c.Name; // the reason is shown as well
    }
    // A test during a shot does not start.
    Form->FBusy = true;
    Page->lbTestFTPClick();
    EXPECT_EQ(Page->lbTestFTP->text(), kFailure);
    Form->FBusy = false;
}

TEST_F(FtpConnection, TheWindowStaysResponsiveWhileAServerSaysNothingAndClosingIsSafe) {
    QTcpServer silent; // the system accepts connections; nobody ever answers
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    Use(silent.serverPort(), QStringLiteral("user"), QStringLiteral("pw"));
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));

    Page->lbTestFTPClick();
    // While the test waits for the server, an event posted to the window comes back
    // within the deadline (bench_ftp measures how many ticks a second get through).
    bool back = false;
    QTimer::singleShot(0, Form.get(), [&back] { back = true; });
    QTRY_VERIFY_WITH_TIMEOUT(back, 2000);
    EXPECT_TRUE(Form->FBusy);
    EXPECT_EQ(Page->lbTestFTP->text(), QStringLiteral("Connecting..."));

    QElapsedTimer closing;
    closing.start();
    Form.reset(); // the program ends during the test
    EXPECT_LT(closing.elapsed(), 5000);
}

} // namespace
