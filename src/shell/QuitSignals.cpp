/*
 * Installs one handler for SIGTERM, SIGINT and SIGHUP that writes the signal number into a
 * non-blocking pipe. A socket notifier watches the pipe's read end on the event loop, and ReadPipe
 * drains it and emits Received once per byte. Only the first instance installs anything, and its
 * destructor puts the saved handlers back before closing the pipe.
 */
#include "shell/QuitSignals.h"

#include <array>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>

namespace {

constexpr std::array kSignals = {SIGTERM, SIGINT, SIGHUP};

// One watcher per process: the write end its handler uses, and the handlers it replaced.
int WriteEnd = -1;
std::array<struct sigaction, kSignals.size()> Previous{};

extern "C" void OnQuitSignal(int ASignal) {
    // The interrupted code may read errno, so the write must not change it.
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(ASignal);
    [[maybe_unused]] const ssize_t written = write(WriteEnd, &number, 1);
    errno = savedErrno;
}

} // namespace

TQuitSignals::TQuitSignals(QObject* AParent) : QObject(AParent) {
    // A second instance, or a failed pipe2, leaves FPipe at -1, so its destructor does nothing.
    if (WriteEnd != -1 || pipe2(FPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    WriteEnd = FPipe[1];
    FNotifier = new QSocketNotifier(FPipe[0], QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, &TQuitSignals::ReadPipe);
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        sigaction(kSignals[i], &action, &Previous[i]);
}

TQuitSignals::~TQuitSignals() {
    if (FPipe[0] == -1) return;
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        sigaction(kSignals[i], &Previous[i], nullptr);
    WriteEnd = -1;
    close(FPipe[0]);
    close(FPipe[1]);
}

void TQuitSignals::ReadPipe() {
    unsigned char number;
    while (read(FPipe[0], &number, 1) == 1)
        emit Received(number);
}
