/*
 * Turns the arguments after the program's name into one TCommandLine. `--help` and `--version`
 * count only when they stand alone. Otherwise the first argument must name a verb, and each later
 * option is checked against that verb and against repeats. Any mismatch ends parsing at once with
 * an Error line carrying a one-line message. CommandLineUsage supplies the help text that the
 * parsed line points to.
 */
#include "core/CommandLine.h"

#include <cmath>
#include <optional>

namespace {

using TAction = TCommandLine::TAction;

// Every field other than Action and ErrorText keeps its default, so callers look only at
// ErrorText.
TCommandLine Fail(const QString& text) {
    TCommandLine line;
    line.Action = TAction::Error;
    line.ErrorText = text;
    return line;
}

// Only these three verbs accept any option; options and quit reject every option.
bool IsShot(TCommandVerb verb) {
    return verb == TCommandVerb::Desktop || verb == TCommandVerb::Window ||
           verb == TCommandVerb::Region;
}

// Seconds as written ("2", "0.5") to milliseconds; nothing when out of range.
std::optional<int> DelayFromText(const QString& text) {
    // "0.5" gives 500 and "3600" gives 3600000. "nan", "inf", "-1", "1e9" and "2s" give nothing.
    // lround rounds half away from zero, so "0.0005" becomes 1 ms.
    bool ok = false;
    const double seconds = text.toDouble(&ok);
    if (!ok || !std::isfinite(seconds) || seconds < 0 || seconds > kMaxDelaySeconds)
        return std::nullopt;
    return int(std::lround(seconds * 1000));
}

} // namespace

TCommandLine ParseCommandLine(const QStringList& args) {
    TCommandLine line;
    // No arguments leaves the default Resident action.
    if (args.isEmpty()) return line;
    const QString& first = args.first();
    // The help flag is honoured only as the sole argument; "kapto --help desktop" goes on to the
    // verb lookup and fails as unknown command "--help".
    if (args.size() == 1 && (first == u"--help" || first == u"-h")) {
        line.Action = TAction::Help;
        return line;
    }
    if (args.size() == 1 && first == u"--version") {
        line.Action = TAction::Version;
        return line;
    }
    // Verb names must match exactly, so "Desktop" is an unknown command.
    const std::optional<TCommandVerb> verb = CommandVerbFromName(first);
    if (!verb) return Fail(QStringLiteral("unknown command \"%1\" (see kapto --help)").arg(first));
    line.Verb = *verb;
    // Send holds unless --output or --text later change the action.
    line.Action = TAction::Send;
    bool haveDelay = false, haveOutput = false, haveText = false;
    for (qsizetype i = 1; i < args.size(); ++i) {
        QString option = args[i], value;
        // Only a "--" option with '=' after its first character is split. "--delay=2" gives option
        // "--delay" and value "2", and "--output=" gives an empty value. "-d=2" stays whole and
        // fails as unknown.
        const qsizetype equals = option.indexOf(u'=');
        const bool joined = option.startsWith(u"--") && equals > 0;
        if (joined) {
            value = option.mid(equals + 1);
            option.truncate(equals);
        }
        // The name is checked before the verb, so "kapto options --foo" reports the unknown
        // option, while "kapto options --delay 2" reports that options takes none.
        const bool known = option == u"--delay" || option == u"--output" || option == u"--text";
        if (!known) return Fail(QStringLiteral("unknown option \"%1\" for %2").arg(option, first));
        if (!IsShot(line.Verb)) return Fail(QStringLiteral("%1 takes no options").arg(first));
        if (option == u"--text") {
            // "--text=yes" is refused, since --text is a flag with no value.
            if (joined) return Fail(QStringLiteral("--text takes no value"));
            if (line.Verb != TCommandVerb::Region)
                return Fail(QStringLiteral("--text works with region only"));
            if (haveText) return Fail(QStringLiteral("--text is given twice"));
            haveText = true;
            continue;
        }
        if (!joined) {
            // The next argument is taken as the value even when it starts with "--". So "--output
            // --delay" names a file called "--delay", and a trailing "--delay" fails here.
            if (i + 1 >= args.size()) return Fail(QStringLiteral("%1 needs a value").arg(option));
            value = args[++i];
        }
        if (option == u"--delay") {
            const std::optional<int> ms = DelayFromText(value);
            // The repeat is reported before a bad value, so "--delay 2 --delay x" says the option
            // is given twice.
            if (haveDelay) return Fail(QStringLiteral("--delay is given twice"));
            if (!ms)
                return Fail(QStringLiteral("--delay needs seconds from 0 to %1, not \"%2\"")
                                .arg(kMaxDelaySeconds)
                                .arg(value));
            line.DelayMs = *ms;
            haveDelay = true;
        } else {
            if (haveOutput) return Fail(QStringLiteral("--output is given twice"));
            // Window is refused here because only desktop and region can write their own shot.
            if (line.Verb == TCommandVerb::Window)
                return Fail(QStringLiteral("--output works with desktop and region only"));
            // "--output=" reaches this check with an empty value. "-" passes through unchanged and
            // means standard output.
            if (value.isEmpty()) return Fail(QStringLiteral("--output needs a file name"));
            line.Output = value;
            line.Action = TAction::Output;
            haveOutput = true;
        }
    }
    // Checked after the loop, so the order of --text and --output does not matter.
    if (haveText && haveOutput)
        return Fail(QStringLiteral("--text and --output cannot be combined"));
    // Text replaces Send; Output was already set inside the loop.
    if (haveText) line.Action = TAction::Text;
    return line;
}

QString CommandLineUsage() {
    return QStringLiteral(
        "Usage: kapto [COMMAND [OPTIONS]]\n"
        "Without a command Kapto starts and waits in the tray for its hotkeys.\n"
        "\n"
        "Commands for the running Kapto (started first when none runs):\n"
        "  desktop        take the whole desktop, as Print does\n"
        "  window         take the active window, as Alt+Print does\n"
        "  region         open the capture overlay, as the capture hotkey does\n"
        "  options        open the options window\n"
        "  quit           end Kapto, saving its settings\n"
        "\n"
        "Options:\n"
        "  --delay SECONDS   wait this long before the shot (desktop, window, region)\n"
        "  --output FILE     desktop and region only: take one shot in this process and\n"
        "                    write it to FILE (BMP, JPEG, GIF or PNG by its extension,\n"
        "                    else PNG; \"-\" writes PNG to standard output)\n"
        "  --text            region only: pick a region in this process and write the\n"
        "                    text read in it to standard output\n"
        "  --help            show this text\n"
        "  --version         show the version\n"
        "\n"
        "Exit status: 0 on success, 1 with a one-line message otherwise.\n");
}
