// The `kapto` command line and the request lines of the command socket.
#include "core/CommandLine.h"

#include <gtest/gtest.h>

namespace {

using TAction = TCommandLine::TAction;

// Splits on spaces and drops empty parts, so repeated spaces never produce empty arguments. No
// argument in these tables can hold a space.
TCommandLine Parse(const QString& line) {
    return ParseCommandLine(line.split(u' ', Qt::SkipEmptyParts));
}

TEST(CommandLine, CommandsAndTheirOptions) {
    // Verb is compared only for Send, Output and Text; the Desktop given in the other rows is not
    // checked.
    struct TCase {
        const char* Args;
        TAction Action;
        TCommandVerb Verb;
        const char* Output;
        int DelayMs;
    };
    // Delays are given in seconds and kept in milliseconds: "--delay 2" gives 2000 and
    // "--delay=0.25" gives 250. Both the separate and the = form are accepted. A value after
    // --output is taken as the file name even when it starts with "-", so "--output --delay" names
    // a file "--delay" and sets no delay.
    const TCase cases[] = {
        {"", TAction::Resident, TCommandVerb::Desktop, "", 0},
        {"--help", TAction::Help, TCommandVerb::Desktop, "", 0},
        {"-h", TAction::Help, TCommandVerb::Desktop, "", 0},
        {"--version", TAction::Version, TCommandVerb::Desktop, "", 0},
        {"desktop", TAction::Send, TCommandVerb::Desktop, "", 0},
        {"window --delay 2", TAction::Send, TCommandVerb::Window, "", 2000},
        {"region --delay=0.25", TAction::Send, TCommandVerb::Region, "", 250},
        {"options", TAction::Send, TCommandVerb::Options, "", 0},
        {"quit", TAction::Send, TCommandVerb::Quit, "", 0},
        {"desktop --output f.png", TAction::Output, TCommandVerb::Desktop, "f.png", 0},
        {"desktop --output -", TAction::Output, TCommandVerb::Desktop, "-", 0},
        {"region --delay 1 --output=-x.jpg", TAction::Output, TCommandVerb::Region, "-x.jpg", 1000},
        {"desktop --output --delay", TAction::Output, TCommandVerb::Desktop, "--delay", 0},
        {"region --text", TAction::Text, TCommandVerb::Region, "", 0},
        {"region --delay 2 --text", TAction::Text, TCommandVerb::Region, "", 2000},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Args);
        const TCommandLine line = Parse(QString::fromLatin1(c.Args));
        // On a wrong action, the parser's error text is printed with the failure.
        EXPECT_EQ(line.Action, c.Action) << line.ErrorText.toStdString();
        if (line.Action == TAction::Send || line.Action == TAction::Output ||
            line.Action == TAction::Text) {
            EXPECT_EQ(line.Verb, c.Verb);
        }
        // Output and DelayMs are checked on every row, so Help, Version, Resident and Send must
        // leave them empty and zero.
        EXPECT_EQ(line.Output, QString::fromLatin1(c.Output));
        EXPECT_EQ(line.DelayMs, c.DelayMs);
    }
}

// Each mistake is one line that names what is wrong.
TEST(CommandLine, MistakesGiveOneLineNamingThem) {
    // Each pair is an argument line and a fragment that the error text must contain. An option
    // before the command counts as an unknown command. "-o" is not accepted for --output. Repeated
    // options are refused. Negative or non-numeric values, nan, and values above 3600 seconds all
    // give the same range message.
    const std::pair<const char*, const char*> cases[] = {
        {"snap", "unknown command \"snap\""},
        {"--output f.png", "unknown command \"--output\""},
        {"--help desktop", "unknown command \"--help\""},
        {"desktop --verbose", "unknown option \"--verbose\""},
        {"desktop -o f.png", "unknown option \"-o\""},
        {"desktop f.png", "unknown option \"f.png\""},
        {"quit --delay 1", "quit takes no options"},
        {"options --output f.png", "options takes no options"},
        {"window --output f.png", "--output works with desktop and region only"},
        {"desktop --output", "--output needs a value"},
        {"desktop --output=", "--output needs a file name"},
        {"desktop --output a.png --output b.png", "--output is given twice"},
        {"desktop --delay", "--delay needs a value"},
        {"desktop --text", "--text works with region only"},
        {"quit --text", "quit takes no options"},
        {"region --text=yes", "--text takes no value"},
        {"region --text --text", "--text is given twice"},
        {"region --text --output f.png", "--text and --output cannot be combined"},
        {"desktop --delay -1", "--delay needs seconds from 0 to 3600"},
        {"desktop --delay soon", "--delay needs seconds from 0 to 3600"},
        {"desktop --delay nan", "--delay needs seconds from 0 to 3600"},
        {"desktop --delay 3601", "--delay needs seconds from 0 to 3600"},
        {"desktop --delay 1 --delay 2", "--delay is given twice"},
    };
    for (const auto& [args, text] : cases) {
        SCOPED_TRACE(args);
        const TCommandLine line = Parse(QString::fromLatin1(args));
        EXPECT_EQ(line.Action, TAction::Error);
        EXPECT_TRUE(line.ErrorText.contains(QString::fromLatin1(text)))
            << line.ErrorText.toStdString();
        // Every error is a single line.
        EXPECT_FALSE(line.ErrorText.contains(u'\n'));
    }
}

// Each verb becomes a request that ends in a newline, fits kMaxRequestBytes and parses back to the
// same verb. Each reply kind round-trips the same way.
TEST(CommandRequest, EveryVerbTravelsAndComesBack) {
    for (TCommandVerb verb : {TCommandVerb::Desktop, TCommandVerb::Window, TCommandVerb::Region,
                              TCommandVerb::Options, TCommandVerb::Quit}) {
        const QByteArray request = FormatCommandRequest(verb);
        EXPECT_TRUE(request.endsWith('\n'));
        EXPECT_LE(request.size(), kMaxRequestBytes);
        EXPECT_EQ(ParseCommandRequest(request), verb) << request.toStdString();
    }
    for (TCommandReply reply : {TCommandReply::Ok, TCommandReply::Busy, TCommandReply::Refused})
        EXPECT_EQ(ParseCommandReply(FormatCommandReply(reply)), reply);
}

TEST(CommandRequest, AnythingElseIsRefused) {
    // A request must match exactly: lowercase "kapto1", one space, a lowercase verb, one newline
    // and nothing more. Case changes, missing or doubled spaces, a trailing space, a carriage
    // return, a second newline, extra words and an overlong line are refused. The NUL line is
    // built with an explicit length of 16, so the array keeps the zero byte and everything after
    // it.
    const QByteArray bad[] = {
        "",
        "\n",
        "desktop\n",
        "kapto1\n",
        "kapto1 \n",
        "kapto2 desktop\n",
        "KAPTO1 desktop\n",
        "kapto1 Desktop\n",
        "kapto1  desktop\n",
        "kapto1 desktop \n",
        "kapto1 desktop\n\n",
        "kapto1 desktop\r\n",
        "kapto1 region text\n", // held for a later kind of region shot
        "kapto1 desktop --output /tmp/x\n",
        QByteArray("kapto1 desktop\0\n", 16),
        "kapto1 " + QByteArray(kMaxRequestBytes, 'a') + "\n",
    };
    for (const QByteArray& line : bad)
        EXPECT_FALSE(ParseCommandRequest(line)) << line.toStdString();
    // A reply line with a second word after the first is refused as well.
    EXPECT_FALSE(ParseCommandReply("ok ok\n"));
}

} // namespace
