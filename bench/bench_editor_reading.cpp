// The editor window while it reads the text of its shot, on the X server of $DISPLAY
// (run by bench/run-reading-bench.sh on a 1920x1080 screen). The shot is a 1920x1080
// desktop of dialogs, terminals, sheets and forms. Copy Text is started with
// Ctrl+Shift+C (xdotool, through the X server), then an arrow is drawn over the view:
// mouse moves are sent to the view like the X server's motion events, each timed from
// the event to its frame painted and handled by the X server, until the reading ends.
// Meanwhile a 1 ms timer measures how long the event loop is held at a time.
// Reported per phase (drawing without a reading, the first reading, which loads the
// language data, and a second one), in the default window size and maximised: the
// median, 95th percentile and maximum of the frames (to the X server having handled
// them, and to the end of the view's paint), of the processor time the UI thread spent
// on them, of its waits for a core (held by other threads or programs) and of the
// loop's gaps, and the reading's total time. Copy Text reads what the
// selection covers: the arrow being drawn when the key comes, so "No text found" may
// be the reading's outcome; it reads the whole shot all the same.
#include "BenchDesktopShot.h"
#include "controls/ToolBtn.h"
#include "core/UConfiguration.h"
#include "editor/tools/ToolDescriptor.h"
#include "editor/view/UShot.h"
#include "editor/window/UEditor.h"
#include "gfx/ImageView.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

#include <QProcess>
#include <QTimer>
#include <QUndoStack>
#include <QWindow>

#include "BenchEditorWindow.h" // last: Xlib's macros clash with Qt's names

namespace {

// The processor time the calling thread has used, in ms: a frame's own work, apart
// from the time it waited for a core.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The time the calling thread has waited for a core so far, in ms (0 where the kernel
// does not say): the rest of a frame beyond its processor time and this wait is time
// the thread was blocked.
double ThreadRunQueueMs() {
    std::FILE* file = std::fopen("/proc/thread-self/schedstat", "r");
    if (!file) return 0;
    unsigned long long running = 0, waiting = 0;
    const int read = std::fscanf(file, "%llu %llu", &running, &waiting);
    std::fclose(file);
    return read == 2 ? double(waiting) / 1e6 : 0;
}

// The event loop's gaps: a 1 ms timer notes how long after its previous turn each
// turn came.
struct TLoopWatch {
    QTimer Timer;
    TClock::time_point Last;
    std::vector<double> Gaps;

    TLoopWatch() {
        Timer.setTimerType(Qt::PreciseTimer);
        Timer.setInterval(1);
        QObject::connect(&Timer, &QTimer::timeout, [this] {
            const TClock::time_point now = TClock::now();
            Gaps.push_back(Ms(now - Last));
            Last = now;
        });
    }
    void Start() {
        Gaps.clear();
        Last = TClock::now();
        Timer.start();
    }
    void Stop() { Timer.stop(); }
};

struct TPhase {
    std::vector<double> Frames, Painted, FrameCpu, FrameWait, Gaps;
    double ReadingMs = -1; // -1: no reading
    int Missed = 0;
    QString Outcome;
};

void Print(const char* name, const TPhase& p) {
    std::printf("  %s: %zu frames\n", name, p.Frames.size());
    const auto row = [](const char* what, const std::vector<double>& v) {
        std::printf("    %-34s median %5.1f  p95 %5.1f  max %5.1f ms\n", what, Percentile(v, 0.5),
                    Percentile(v, 0.95), Percentile(v, 1));
    };
    row("event to frame handled by X", p.Frames);
    row("event to frame painted", p.Painted);
    row("UI thread's processor time", p.FrameCpu);
    row("UI thread waiting for a core", p.FrameWait);
    row("event loop gaps (1 ms timer)", p.Gaps);
    if (p.Missed) std::printf("    %d frames missed\n", p.Missed);
    if (p.ReadingMs >= 0)
        std::printf("    reading: %.2f s from the key to \"%s\"\n", p.ReadingMs / 1000,
                    p.Outcome.toUtf8().constData());
}

bool IsReading(const TEditorForm& form) {
    return form.StatusText().startsWith(QStringLiteral("Reading"));
}

// Draws an arrow to and fro from start, one frame per move with a short pause between
// moves (a hand's pace), for moves moves or, with a reading started by Ctrl+Shift+C
// during the drag, until the reading ends.
TPhase DrawArrow(TEditorForm& form, QPoint start, bool read, int moves) {
    TShot& shot = *form.Shot();
    TImageView* view = shot.View();
    TPhase phase;
    shot.SetSelection(nullptr); // Copy Text reads the whole shot
    TToolBtn* arrow = nullptr;
    for (TToolBtn* b : form.ToolBtn)
        if (b->Tag == int(TToolKind::tkArrow)) arrow = b;
    const QPoint onButton = arrow->rect().center();
    SendMouse(arrow, QEvent::MouseButtonPress, onButton, Qt::LeftButton, Qt::LeftButton);
    SendMouse(arrow, QEvent::MouseButtonRelease, onButton, Qt::LeftButton, Qt::NoButton);

    if (read) {
        form.activateWindow();
        RunEventsUntil([&] { return form.isActiveWindow(); }, 2000);
    }
    bool painted = false;
    view->OnPainted = [&] { painted = true; };
    TLoopWatch loop;
    loop.Start();
    SendMouse(view, QEvent::MouseMove, start, Qt::NoButton, Qt::NoButton);
    SendMouse(view, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    // With a reading, Ctrl+Shift+C goes a few frames into the drag, as the hand holding
    // the mouse goes on drawing.
    const int keyAt = 20;
    QProcess xdotool;
    TClock::time_point readFrom;
    bool begun = false;
    const TClock::time_point limit = TClock::now() + std::chrono::minutes(2);
    for (int step = 1; read ? !(begun && !IsReading(form)) : step <= moves; ++step) {
        if (read && step == keyAt) {
            readFrom = TClock::now();
            xdotool.start(QStringLiteral("xdotool"),
                          {QStringLiteral("key"), QStringLiteral("ctrl+shift+c")});
        }
        if (read && TClock::now() > limit) break;
        const int d = 4 * (step % 100 < 50 ? step % 100 : 100 - step % 100);
        const TClock::time_point t0 = TClock::now();
        const double cpu0 = ThreadCpuMs(), wait0 = ThreadRunQueueMs();
        SendMouse(view, QEvent::MouseMove, start + QPoint(d, d / 3), Qt::NoButton, Qt::LeftButton);
        if (!RunEventsUntil([&] { return painted; }, 2000)) ++phase.Missed;
        phase.Painted.push_back(Ms(TClock::now() - t0));
        WaitForServer();
        painted = false;
        phase.Frames.push_back(Ms(TClock::now() - t0));
        phase.FrameCpu.push_back(ThreadCpuMs() - cpu0);
        phase.FrameWait.push_back(ThreadRunQueueMs() - wait0);
        RunEventsUntil([] { return false; }, 8);
        begun = begun || IsReading(form);
    }
    xdotool.waitForFinished();
    if (read) {
        phase.ReadingMs = Ms(TClock::now() - readFrom);
        phase.Outcome = form.StatusText();
    }
    SendMouse(view, QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);
    RunEventsUntil([&] { return painted; }, 500);
    loop.Stop();
    phase.Gaps = std::move(loop.Gaps);
    view->OnPainted = nullptr;
    return phase;
}

void RunWindow(bool maximised) {
    TConfiguration config;
    SetGeneralDefaults(config);
    SetEditorDefaults(config);
    config.EditorWindowState = maximised ? TWindowState::wsMaximized : TWindowState::wsNormal;
    Bitmap32 screen;
    screen.FromQImage(DesktopShot());
    TBenchEditorWindow window(config, std::move(screen), 500);
    TEditorForm* form = window.Form.get();
    TImageView* view = form->Shot()->View();
    const QPoint start(view->ViewWidth() / 4, view->ViewHeight() / 5);
    const QPoint below(0, view->ViewHeight() / 5);
    std::printf("%s window, view %dx%d, 1920x1080 shot\n", maximised ? "maximised" : "default",
                view->ViewWidth(), view->ViewHeight());
    Print("drawing, no reading", DrawArrow(*form, start, false, 300));
    Print("first reading", DrawArrow(*form, start + below, true, 0));
    Print("second reading", DrawArrow(*form, start + 2 * below, true, 0));
    form->UndoStack()->setClean();
    form->close();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    RunWindow(false);
    RunWindow(true);
    return 0;
}
