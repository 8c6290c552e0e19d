/*
 * Maps the five verbs and three replies to their wire names through two fixed tables, and builds
 * and parses request and reply lines from them. Parsing compares bytes exactly, so a change of
 * case, an extra space or any trailing byte makes a line unknown.
 */
#include "core/Commands.h"

#include <array>
#include <utility>

namespace {

// The first word of every request line; a line starting with any other word is refused.
constexpr QByteArrayView kProtocol = "kapto1";

constexpr std::array<std::pair<TCommandVerb, QByteArrayView>, 5> kVerbs{{
    {TCommandVerb::Desktop, "desktop"},
    {TCommandVerb::Window, "window"},
    {TCommandVerb::Region, "region"},
    {TCommandVerb::Options, "options"},
    {TCommandVerb::Quit, "quit"},
}};

constexpr std::array<std::pair<TCommandReply, QByteArrayView>, 3> kReplies{{
    {TCommandReply::Ok, "ok"},
    {TCommandReply::Busy, "busy"},
    {TCommandReply::Refused, "refused"},
}};

// The line without its one trailing LF.
QByteArrayView Chomp(QByteArrayView line) {
    // Only one LF is removed, so "ok\n\n" or a CR before the LF leaves a body that matches
    // nothing.
    return line.endsWith('\n') ? line.chopped(1) : line;
}

} // namespace

QString CommandVerbName(TCommandVerb verb) {
    for (const auto& [v, name] : kVerbs)
        if (v == verb) return QString::fromLatin1(name);
    // A verb missing from kVerbs gives an empty name.
    return {};
}

std::optional<TCommandVerb> CommandVerbFromName(QStringView name) {
    for (const auto& [verb, text] : kVerbs)
        if (name == QLatin1StringView(text)) return verb;
    return std::nullopt;
}

QByteArray FormatCommandRequest(TCommandVerb verb) {
    // Region gives "kapto1 region\n".
    return kProtocol.toByteArray() + ' ' + CommandVerbName(verb).toLatin1() + '\n';
}

std::optional<TCommandVerb> ParseCommandRequest(QByteArrayView line) {
    // The limit counts the LF, so a line of 257 bytes is refused even if it is otherwise valid.
    if (line.size() > kMaxRequestBytes) return std::nullopt;
    const QByteArrayView body = Chomp(line);
    // Exactly "<protocol> <verb>": split() would let doubled or trailing spaces pass.
    const qsizetype space = body.indexOf(' ');
    // "kapto2 desktop" fails here. "kapto1  desktop" passes this check but leaves " desktop" as
    // the verb, which matches nothing.
    if (space < 0 || body.first(space) != kProtocol) return std::nullopt;
    const QByteArrayView verb = body.sliced(space + 1);
    for (const auto& [v, name] : kVerbs)
        if (verb == name) return v;
    return std::nullopt;
}

QByteArray FormatCommandReply(TCommandReply reply) {
    for (const auto& [r, name] : kReplies)
        if (r == reply) return name.toByteArray() + '\n';
    return {};
}

std::optional<TCommandReply> ParseCommandReply(QByteArrayView line) {
    const QByteArrayView body = Chomp(line);
    for (const auto& [reply, name] : kReplies)
        if (body == name) return reply;
    return std::nullopt;
}
