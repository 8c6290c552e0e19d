// The e-mail destination through the real xdg-email and a recording mailto handler.
#include "delivery/DeliveryRecorder.h"
#include "delivery/HandlerSandbox.h"
#include "delivery/USendTo.h"

#include <QImage>
#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

// The fields of one mailto URI as the handler received it. Subjects and attachments are lists, so
// a duplicate would show.
struct MailCall {
    QString to;
    QStringList subjects;
    QStringList attachments;
};

// Returns an empty call unless the handler got exactly one argument starting with mailto:. The
// address is the percent-decoded text between the 7 characters of "mailto:" and the first '?'. Any
// to= field in the query is appended to it.
MailCall ParseMailto(const QStringList& args) {
    MailCall call;
    if (args.size() != 1 || !args[0].startsWith(QLatin1String("mailto:"))) return call;
    const QString uri = args[0];
    const qsizetype q = uri.indexOf(u'?');
    // For "mailto:a%40b?subject=x", q is 12, so mid(7, 5) yields "a%40b", which decodes to "a@b".
    call.to = QUrl::fromPercentEncoding(uri.mid(7, q < 0 ? -1 : q - 7).toUtf8());
    const QUrlQuery query(q < 0 ? QString() : uri.mid(q + 1));
    for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (key == QLatin1String("to")) call.to += value;
        if (key == QLatin1String("subject")) call.subjects << value;
        if (key == QLatin1String("attach")) call.attachments << value;
    }
    return call;
}

class SendToEmailTest : public ::testing::Test {
protected:
    // The 30x20 pattern lets the attached PNG be identified by its size. ShowMessage stays off
    // unless a test turns it on.
    void SetUp() override {
        state.Picture = PatternBitmap(30, 20);
        Config.ShowMessage = false;
    }
    ScopedDeliveryState state;
    DeliveryRecorder ui;
};

TEST_F(SendToEmailTest, MailProgramGetsRecipientSubjectAndTheShotAttached) {
    // The sandbox makes the recording script the mailto handler and redirects the XDG variables
    // for the scope of this test.
    HandlerSandbox mail({QStringLiteral("mailto")});
    Config.DstEmailRecipient = QStringLiteral("ann@example.org");
    Config.DstEmailSubject = QStringLiteral("Screen shot: ä & more");
    ASSERT_TRUE(SendToEmail(state.Picture));
    const MailCall call = ParseMailto(mail.WaitForCall());
    EXPECT_EQ(call.to, QStringLiteral("ann@example.org"));
    EXPECT_EQ(call.subjects, QStringList{"Screen shot: ä & more"});
    ASSERT_EQ(call.attachments.size(), 1);
    EXPECT_TRUE(call.attachments[0].endsWith(QLatin1String("/shot.png")));
    EXPECT_EQ(QImage(call.attachments[0], "PNG").size(), QSize(30, 20));
}

TEST_F(SendToEmailTest, WithoutRecipientOrSubjectTheMessageHasNone) {
    HandlerSandbox mail({QStringLiteral("mailto")});
    ASSERT_TRUE(SendToEmail(state.Picture));
    const MailCall call = ParseMailto(mail.WaitForCall());
    EXPECT_EQ(call.to, QString());
    EXPECT_TRUE(call.subjects.isEmpty());
    EXPECT_EQ(call.attachments.size(), 1);
}

// Values that look like options or carry mailto fields stay plain text.
TEST_F(SendToEmailTest, HostileRecipientAndSubjectStayValues) {
    HandlerSandbox mail({QStringLiteral("mailto")});
    // The recipient starts like an option and carries its own query fields. It is expected to
    // arrive unchanged as the address, with only the shot attached.
    Config.DstEmailRecipient = QStringLiteral("--attach=/etc/passwd@x?attach=/etc/shadow&cc=eve@x");
    Config.DstEmailSubject = QStringLiteral("--attach");
    ASSERT_TRUE(SendToEmail(state.Picture));
    const MailCall call = ParseMailto(mail.WaitForCall());
    EXPECT_EQ(call.to, Config.DstEmailRecipient);
    EXPECT_EQ(call.subjects, QStringList{"--attach"});
    ASSERT_EQ(call.attachments.size(), 1);
    EXPECT_TRUE(call.attachments[0].endsWith(QLatin1String("/shot.png")));
}

TEST_F(SendToEmailTest, MissingXdgEmailIsAFailure) {
    QTemporaryDir empty;
    // A PATH holding only an empty folder means xdg-email cannot be found.
    ScopedEnv path("PATH", QFile::encodeName(empty.path()));
    Config.ShowMessage = true;
    // Through SendTo with messages on, the failure shows as one error toast naming xdg-email,
    // while SendTo itself is expected to return true.
    EXPECT_TRUE(SendTo(state.Picture, TSendToDestinations{TSendToDestination::destEmail}));
    ASSERT_EQ(ui.ToastTexts(), QStringList{"No mail program could be started (xdg-email)"});
    EXPECT_TRUE(ui.toasts.front().error);
}

} // namespace
