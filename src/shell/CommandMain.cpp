/*
 * Carries out command-line actions in this process: help and version text, one shot written to a
 * file, the text read from a picked region, and commands sent to the resident program over its
 * socket, starting that program when nothing listens. RunCommandLine dispatches on the parsed
 * action and returns the exit status. Only the shot and text paths create a QApplication.
 */
#include "shell/CommandMain.h"

#include "capture/UCapture.h"
#include "core/CommandLine.h"
#include "core/ConfigFile.h"
#include "core/KeyedSettings.h"
#include "core/UConfiguration.h"
#include "core/Version.h"
#include "gfx/Bitmap32.h"
#include "ocr/OcrEngine.h"
#include "ocr/TextSettings.h"
#include "platform/CommandSocket.h"
#include "platform/SingleInstance.h"
#include "take/ShotToFile.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include <QApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <csignal>

namespace {

// Writes one line, prefixed "kapto: ", to standard error and returns exit status 1, so callers can
// return Fail(...) directly.
int Fail(const QString& text) {
    std::fprintf(stderr, "kapto: %s\n", text.toLocal8Bit().constData());
    return 1;
}

int Print(const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stdout);
    // Returns status 1 when the flush fails, for example on a closed pipe, so a lost write is not
    // reported as success.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

// The overlay follows the user's settings; the file is only read.
TCaptureOptions OverlayOptions() {
    TConfiguration config;
    // Defaults are applied first, so keys missing from the file keep their default values.
    SetGeneralDefaults(config);
    SetEditorDefaults(config);
    LoadConfiguration(config);
    // The order of this braced list must match the order of TCaptureOptions' members.
    return {config.LargeCrosshair, config.ShowSize, config.IncludeCursor, config.CameraSound};
}

int ShotToFile(const TCommandLine& line, int& argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kapto"));
    TShotToFileRequest request;
    request.Verb = line.Verb;
    request.Output = line.Output;
    request.DelayMs = line.DelayMs;
    // Only a region pick shows the overlay, so only a region pick reads the user's settings.
    if (line.Verb == TCommandVerb::Region) request.Overlay = OverlayOptions();
    QString error;
    return TakeShotToFile(request, error) ? 0 : Fail(error);
}

// The text of a picked region, read in this process, to standard output. The text
// stays in this process and its output: nothing is logged or kept.
int RegionText(const TCommandLine& line, int& argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kapto"));
    TShotToFileRequest request;
    request.Verb = TCommandVerb::Region;
    request.DelayMs = line.DelayMs;
    request.Overlay = OverlayOptions();
    Bitmap32 picture;
    QString error;
    if (!TakeShotPicture(request, picture, error)) return Fail(error);
    TKeyedSettings keyed;
    LoadKeyedSettings(keyed);
    // Uses at least one recognition thread, even when the ideal thread count is unknown.
    TOcrEngine engine(std::max(1, QThread::idealThreadCount()));
    const TOcrResult result =
        engine.Recognize(picture.ToQImage(), ReadTextSettings(keyed).FLanguages);
    // An empty result is a failure only when the engine reports an error. A region with no text
    // prints nothing and exits 0.
    if (result.FWords.empty() && !engine.LastError().isEmpty()) return Fail(engine.LastError());
    const QString text = result.Text();
    // A newline is added only to non-empty text, so no text gives empty output.
    return Print(text.isEmpty() ? text : text + QLatin1Char('\n'));
}

// How long a running program has to answer, and one we started to come up and answer.
constexpr int kAnswerMs = 5000;
constexpr int kStartMs = 20000;
// The wait between attempts to reach a program this command has just started.
constexpr auto kStartPause = std::chrono::milliseconds(50);

// Starts the resident program on its own: it outlives this command.
bool StartResident(qint64& pid) {
    QProcess process;
    // /proc/self/exe resolves to this program's own binary. Standard input and output go to the
    // null device so the detached process does not keep this command's terminal or pipe.
    process.setProgram(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    return process.startDetached(&pid);
}

int Send(const TCommandLine& line) {
    // Any requested delay passes here, before the running program is contacted.
    if (line.DelayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(line.DelayMs));
    const QByteArray name = SingleInstance::SocketName(QStringLiteral("Kapto"));
    const QByteArray request = FormatCommandRequest(line.Verb);
    QByteArray reply;
    QString error;
    TSendResult result = SendCommandRequest(name, request, kAnswerMs, reply, error);
    // Only NoListener leads to starting the program. A Failed send goes straight to the error
    // below.
    if (result == TSendResult::NoListener) {
        // Quitting a program that does not run is done already.
        if (line.Verb == TCommandVerb::Quit) return 0;
        qint64 pid = 0;
        if (!StartResident(pid)) return Fail(QStringLiteral("cannot start Kapto"));
        const QDeadlineTimer deadline(kStartMs);
        do {
            std::this_thread::sleep_for(kStartPause);
            // Signal 0 only tests whether the process still exists. Once it has ended, there is no
            // point retrying.
            if (::kill(pid_t(pid), 0) != 0)
                return Fail(QStringLiteral("Kapto ended before it took the command"));
            // Each retry is given the remaining deadline as its answer timeout, so the whole
            // start-up wait stays within kStartMs (20000 ms).
            result = SendCommandRequest(name, request, int(deadline.remainingTime()), reply, error);
        } while (result == TSendResult::NoListener && !deadline.hasExpired());
        if (result == TSendResult::NoListener)
            return Fail(QStringLiteral("Kapto did not start in time"));
    }
    if (result == TSendResult::Failed) return Fail(error);
    // A reply that cannot be parsed counts as Refused.
    switch (ParseCommandReply(reply).value_or(TCommandReply::Refused)) {
    case TCommandReply::Ok:
        return 0;
    case TCommandReply::Busy:
        return Fail(QStringLiteral("Kapto is busy with a shot; try again when it is done"));
    case TCommandReply::Refused:
        break;
    }
    return Fail(QStringLiteral("the running Kapto did not understand the command"));
}

} // namespace

int RunCommandLine(const TCommandLine& line, int& argc, char** argv) {
    using TAction = TCommandLine::TAction;
    switch (line.Action) {
    case TAction::Help:
        return Print(CommandLineUsage());
    case TAction::Version:
        return Print(QStringLiteral("kapto %1\n").arg(QStringLiteral(KAPTO_VERSION_TEXT)));
    case TAction::Output:
        return ShotToFile(line, argc, argv);
    case TAction::Text:
        return RegionText(line, argc, argv);
    case TAction::Send:
        return Send(line);
    case TAction::Error:
        return Fail(line.ErrorText);
    case TAction::Resident:
        break;
    }
    // Resident, which this function does not handle, ends with status 1.
    return 1;
}
