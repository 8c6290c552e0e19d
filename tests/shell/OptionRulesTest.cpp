// The rules of the option pages that need no widget.
#include "shell/OptionRules.h"

#include <gtest/gtest.h>

namespace {

TEST(OptionRules, FileNameFieldsDropRefusedCharactersAndTheFtpOneTurnsBlanksIntoUnderscores) {
    const struct {
        QString Typed;
        QString File;
        QString Ftp;
    } cases[] = {
        {"shot", "shot", "shot"},
        {"a:b?c", "abc", "abc"},
        {"\"*/:<>?\\|", "", ""},
        {"my shot", "my shot", "my_shot"},
        {QString::fromUtf8("é 日本"), QString::fromUtf8("é 日本"), QString::fromUtf8("é_日本")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FilterFileNameInput(c.Typed, false), c.File) << c.Typed.toStdString();
        EXPECT_EQ(FilterFileNameInput(c.Typed, true), c.Ftp) << c.Typed.toStdString();
    }
}

// The delimiter is appended only when missing, and an empty text stays empty.
TEST(OptionRules, TrailingDelimiters) {
    const struct {
        QString Text;
        QChar Delimiter;
        QString Expected;
    } cases[] = {
        {"/home/me/Pictures", u'/', "/home/me/Pictures/"},
        {"/home/me/Pictures/", u'/', "/home/me/Pictures/"},
        {"", u'/', ""},
        {"pub", u'/', "pub/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithTrailingDelimiter(c.Text, c.Delimiter), c.Expected) << c.Text.toStdString();
}

// Typable text is empty or digits up to 65535, so "8o" and "65536" are refused. For empty or
// refused text, ParsePort returns its second argument: 21 for a server, 0 for a proxy.
TEST(OptionRules, PortFieldsTakeDigitsAndFallBackWhenNoPortIsGiven) {
    const struct {
        QString Text;
        bool Typable;
        int Server;
        int Proxy;
    } cases[] = {
        {"21", true, 21, 21},    {"2121", true, 2121, 2121}, {"", true, 21, 0},
        {"x", false, 21, 0},     {"8o", false, 21, 0},       {"65535", true, 65535, 65535},
        {"65536", false, 21, 0}, {"99999", false, 21, 0},    {"123456", false, 21, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsPortInput(c.Text), c.Typable) << c.Text.toStdString();
        EXPECT_EQ(ParsePort(c.Text, 21), c.Server) << c.Text.toStdString();
        EXPECT_EQ(ParsePort(c.Text, 0), c.Proxy) << c.Text.toStdString();
    }
    // With true, a zero port shows as an empty field; otherwise it is written as "0".
    EXPECT_EQ(PortText(0, true), "");
    EXPECT_EQ(PortText(0, false), "0");
    EXPECT_EQ(PortText(8080, true), "8080");
}

TEST(OptionRules, PrefixSuggestion) {
    const struct {
        QString Server;
        QString Path;
        QString Prefix;
    } cases[] = {
        {"example.org", "/httpdocs/images/", "http://example.org/images/"},
        {"example.org", "/PUBLIC_HTML/shots", "http://example.org/shots/"},
        {" example.org ", "/", "http://example.org/"},
        {"example.org", "", "http://example.org/"},
        {"example.org", "/httpdocs/", "http://example.org/"},
        {"", "/images/", ""},
        {"example.org", "a/b/c/", "http://example.org/a/b/c/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SuggestFTPPrefix(c.Server, c.Path), c.Prefix)
            << c.Server.toStdString() << " " << c.Path.toStdString();
}

TEST(OptionRules, HistoriesListTheirEntriesMostRecentFirst) {
    TConfiguration c;
    for (TFTP& f : c.DstFTPLast)
        SetFTPDefaults(f);
    // Twelve adds leave the ten newest, r11 down to r2. Adding R5 then moves the matching r5 to
    // the front instead of listing it twice.
    for (int i = 0; i < 12; ++i) {
        c.DstEmailRecipient = QStringLiteral("r%1@example.org").arg(i);
        AddRecipientToHistory(c);
    }
    c.DstEmailRecipient = QStringLiteral("R5@EXAMPLE.ORG");
    AddRecipientToHistory(c);
    const QStringList recipients = RecipientHistory(c);
    ASSERT_EQ(recipients.size(), 10);
    EXPECT_EQ(recipients[0], "R5@EXAMPLE.ORG");
    EXPECT_EQ(recipients[1], "r11@example.org");
    EXPECT_EQ(recipients.filter("r5@", Qt::CaseInsensitive).size(), 1);

    c.DstFTP.Server = QStringLiteral("ftp.one.org");
    c.DstFTP.Port = 2121;
    AddServerToHistory(c);
    c.DstFTP.Server = QStringLiteral("ftp.two.org");
    AddServerToHistory(c);
    EXPECT_EQ(ServerHistory(c), (QStringList{"ftp.two.org", "ftp.one.org"}));
    // Lookup ignores case and returns the stored entry with its port; an unknown or empty name
    // gives null.
    const TFTP* found = FindServerInHistory(c, QStringLiteral("FTP.ONE.ORG"));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Port, 2121);
    EXPECT_EQ(FindServerInHistory(c, QStringLiteral("ftp.three.org")), nullptr);
    EXPECT_EQ(FindServerInHistory(c, QString()), nullptr);
}

// 50 percent of 255 is 127.5, which comes out as 127.
TEST(OptionRules, OpacityFiftyGivesAlpha127) {
    EXPECT_EQ(OpacityAlpha(50), 127);
    EXPECT_EQ(OpacityAlpha(100), 255);
    EXPECT_EQ(OpacityAlpha(0), 0);
}

} // namespace
