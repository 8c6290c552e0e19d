#pragma once
// The `kapto` command line. Without arguments the program starts resident; otherwise
// the first argument names a command:
//     kapto desktop|window|region [--delay SECONDS]    the running program takes the shot
//     kapto desktop|region --output FILE [--delay S]   one shot to FILE ("-": standard output)
//     kapto region --text [--delay S]                  the text of a picked region to standard output
//     kapto options | kapto quit
//     kapto --help | kapto --version

#include "core/Commands.h"

#include <QString>
#include <QStringList>

struct TCommandLine {
    enum class TAction : std::uint8_t {
        Resident, // no arguments: the resident program
        Help,
        Version,
        Send,   // Verb goes to the running program
        Output, // one shot of Verb written to Output by this process
        Text,   // one region shot read by this process, its text to standard output
        Error,  // ErrorText says what is wrong
    };
    TAction Action = TAction::Resident;
    TCommandVerb Verb = TCommandVerb::Desktop;
    QString Output;  // a file name, or "-" for standard output
    int DelayMs = 0; // waited before the shot
    QString ErrorText;
};

inline constexpr int kMaxDelaySeconds = 3600;

// args without the program's name.
TCommandLine ParseCommandLine(const QStringList& args);

// The --help text, several lines ending in LF.
QString CommandLineUsage();
