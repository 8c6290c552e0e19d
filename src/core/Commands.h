#pragma once
// The commands a running Kapto takes from the `kapto` command line, and their wire form
// on the per-user command socket.
//
// A request is one line of at most kMaxRequestBytes bytes, ending in LF:
//     kapto1 <verb>[ <flag>...]
// "kapto1" names the protocol and its version. The verbs are desktop, window, region,
// options and quit. Flags are lower-case words a verb may take; none takes any yet
// ("region text" is the place for a later text-recognising region shot), so a request
// with a flag is refused like any other it does not understand. The answer is one line:
// "ok" (done or started), "busy" (a shot is running; nothing happens) or "refused" (the
// request was not understood).

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>

enum class TCommandVerb : std::uint8_t { Desktop, Window, Region, Options, Quit };

// The verb's name on the command line and on the wire.
QString CommandVerbName(TCommandVerb verb);
std::optional<TCommandVerb> CommandVerbFromName(QStringView name);

inline constexpr int kMaxRequestBytes = 256;

// The request line, LF included.
QByteArray FormatCommandRequest(TCommandVerb verb);
// The verb of a request line (with or without its LF); nothing for anything else:
// another protocol, an unknown verb or flag, stray spaces, control bytes, too long.
std::optional<TCommandVerb> ParseCommandRequest(QByteArrayView line);

enum class TCommandReply : std::uint8_t { Ok, Busy, Refused };
QByteArray FormatCommandReply(TCommandReply reply);
std::optional<TCommandReply> ParseCommandReply(QByteArrayView line);
