// The resident program's cost on the X server of $DISPLAY (run by
// bench/run-resident-bench.sh at 3840x2160): the real kapto binary is started with
// settings that send every shot to a numbered PNG file, and is driven with xdotool.
//   BM_ResidentMemory: RSS of the idle program, and after one desktop shot.
//   BM_KaptoPrintToPng: from `xdotool key Print` starting to the PNG being complete
//     (the file appears under its name only when whole), in a program that has taken
//     shots before.
//   BM_KaptoFirstPrintToPng: the same for the first shot of a freshly started program.
//   BM_KaptoOverlay, BM_KaptoFirstOverlay: from `xdotool key ctrl+F1` starting to the
//     capture overlay's window being mapped, in a program that has shown it before and
//     for the first time after start-up; the overlay is cancelled with Escape.
//   BM_ScrotToPng, BM_FlameshotToPng: the same screen written by `scrot -z` and by
//     `flameshot full`, from their start to their exit.
// The screen shows a desktop-like picture (gradient, windows of text, a noisy photo)
// drawn by this program, so that the PNG encoders see realistic content.
#include "core/ConfigFile.h"
#include "core/UConfiguration.h"

#include <chrono>
#include <memory>
#include <optional>
#include <random>
#include <string_view>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <X11/Xlib.h>

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

QApplication& App() {
    static int argc = 1;
    static char name[] = "bench_resident";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

void Pump(int AMs) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < AMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
}

// A full-screen window with desktop-like content, shown for the whole run.
class TDesktop : public QWidget {
public:
    TDesktop() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
        setGeometry(QGuiApplication::primaryScreen()->geometry());
        FPicture = QImage(size(), QImage::Format_RGB32);
        QPainter p(&FPicture);
        QLinearGradient sky(0, 0, 0, height());
        sky.setColorAt(0, QColor(0x4a, 0x7e, 0xbb));
        sky.setColorAt(1, QColor(0x0b, 0x2a, 0x4a));
        p.fillRect(rect(), sky);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(16);
        p.setFont(font);
        for (int i = 0; i < 4; ++i) {
            const QRect w(200 + i * 880, 160 + (i % 2) * 700, 820, 1100);
            p.fillRect(w, Qt::white);
            p.fillRect(w.x(), w.y(), w.width(), 40, QColor(0xdd, 0xe3, 0xea));
            p.setPen(QColor(0x22, 0x22, 0x22));
            for (int l = 0; l < 39; ++l)
                p.drawText(w.x() + 20, w.y() + 80 + l * 26,
                           QStringLiteral("Line %1 of window %2: the quick brown fox jumps over "
                                          "the lazy dog 0123456789")
                               .arg(l)
                               .arg(i));
        }
        QImage photo(700, 500, QImage::Format_RGB32);
        std::mt19937 random(7);
        for (int y = 0; y < photo.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(photo.scanLine(y));
            for (int x = 0; x < photo.width(); ++x)
                row[x] = qRgb(int(x * 255 / 700 + random() % 40) & 255,
                              int(y * 255 / 500 + random() % 40) & 255, int(random() % 256));
        }
        p.drawImage(3000, 1500, photo);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, FPicture); }

private:
    QImage FPicture;
};

void ShowDesktop() {
    static TDesktop* desktop = nullptr;
    if (desktop) return;
    desktop = new TDesktop;
    desktop->show();
    Pump(1000);
}

// Waits for a file named in a folder to appear (created whole or renamed into place).
class TFileWatch {
public:
    explicit TFileWatch(const QString& AFolder) : FFd(inotify_init1(IN_CLOEXEC)) {
        inotify_add_watch(FFd, QFile::encodeName(AFolder).constData(),
                          IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~TFileWatch() { close(FFd); }
    // The time the first event arrived, or nothing after the time-out.
    std::optional<Clock::time_point> Wait(int ATimeoutMs) {
        pollfd pfd{FFd, POLLIN, 0};
        if (poll(&pfd, 1, ATimeoutMs) != 1) return std::nullopt;
        const Clock::time_point when = Clock::now();
        char buffer[4096];
        [[maybe_unused]] const ssize_t n = read(FFd, buffer, sizeof buffer);
        return when;
    }

private:
    int FFd;
};

long RssKiB(qint64 APid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(APid));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

QString Binary() {
    const QByteArray env = qgetenv("KAPTO_BINARY");
    return env.isEmpty() ? QCoreApplication::applicationDirPath() + "/../src/shell/kapto"
                         : QString::fromLocal8Bit(env);
}

// One kapto in a sandbox of its own, its shots going to Shots().
class TKapto {
public:
    TKapto() {
        QDir root(FDir.path());
        for (const char* sub : {"config/Kapto", "runtime", "home", "shots"})
            root.mkpath(QString::fromLatin1(sub));
        QFile::setPermissions(root.filePath(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        TConfiguration c;
        SetGeneralDefaults(c); // registers a start-up entry under the sandbox's config
        SetEditorDefaults(c);
        c.ShowHowTo = c.ShowEditor = c.ShowMessage = c.CameraSound = c.IncludeCursor = false;
        c.Enhance = {};
        c.Destinations = {TSendToDestination::destFile};
        c.DstFilePath = Shots() + u'/';
        c.DstFileStub = QStringLiteral("shot");
        c.DstFileMethod = TFileMethod::fileAutomatic;
        c.DstFileExtension = TFileExtension::extPNG;
        SaveConfigurationFile(root.filePath(QStringLiteral("config/Kapto/config.dat")), c);

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath(QStringLiteral("runtime")));
        env.insert(QStringLiteral("HOME"), root.filePath(QStringLiteral("home")));
        FProcess.setProcessEnvironment(env);
        FProcess.start(Binary(), {});
        FProcess.waitForStarted(5000);
        Pump(2500); // start-up and tray docking; the idle figure is read after it
    }
    ~TKapto() {
        ::kill(pid_t(FProcess.processId()), SIGTERM);
        FProcess.waitForFinished(10000);
    }
    bool Running() const { return FProcess.state() == QProcess::Running; }
    qint64 Pid() const { return FProcess.processId(); }
    QString Shots() const { return FDir.filePath(QStringLiteral("shots")); }
    void ClearShots() const {
        QDir dir(Shots());
        for (const QString& name : dir.entryList(QDir::Files))
            dir.remove(name);
    }

private:
    QTemporaryDir FDir;
    QProcess FProcess;
};

// The kapto of the run: only one can hold the Print key. A fresh one replaces it.
TKapto& Resident(bool AFresh = false) {
    static std::unique_ptr<TKapto> kapto;
    if (AFresh) kapto.reset();
    if (!kapto) kapto = std::make_unique<TKapto>();
    return *kapto;
}

void PressKey(const QString& AKey) {
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), AKey});
}

void PressPrint() {
    PressKey(QStringLiteral("Print"));
}

// Watches the root window for the capture overlay (an override-redirect window, so a
// direct child of the root) being mapped and unmapped.
class TOverlayWatch {
public:
    TOverlayWatch() : FDisplay(XOpenDisplay(nullptr)) {
        if (!FDisplay) return;
        XSelectInput(FDisplay, DefaultRootWindow(FDisplay), SubstructureNotifyMask);
        XSync(FDisplay, False); // watching before the key is pressed
    }
    ~TOverlayWatch() {
        if (FDisplay) XCloseDisplay(FDisplay);
    }
    // The time the overlay was mapped, or nothing after the time-out.
    std::optional<Clock::time_point> WaitMapped(int ATimeoutMs) {
        return WaitFor(ATimeoutMs, [this](const XEvent& e) {
            if (e.type != MapNotify || !IsOverlay(e.xmap.window)) return false;
            FOverlay = e.xmap.window;
            return true;
        });
    }
    bool WaitUnmapped(int ATimeoutMs) {
        return WaitFor(ATimeoutMs,
                       [this](const XEvent& e) {
                           return (e.type == UnmapNotify && e.xunmap.window == FOverlay) ||
                                  (e.type == DestroyNotify && e.xdestroywindow.window == FOverlay);
                       })
            .has_value();
    }

private:
    template <typename TMatch>
    std::optional<Clock::time_point> WaitFor(int ATimeoutMs, TMatch AMatch) {
        if (!FDisplay) return std::nullopt;
        const Clock::time_point end = Clock::now() + std::chrono::milliseconds(ATimeoutMs);
        for (;;) {
            while (XPending(FDisplay)) {
                XEvent e;
                XNextEvent(FDisplay, &e);
                if (AMatch(e)) return Clock::now();
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            if (left <= 0) return std::nullopt;
            pollfd pfd{ConnectionNumber(FDisplay), POLLIN, 0};
            poll(&pfd, 1, int(left));
        }
    }
    bool IsOverlay(Window AWindow) const {
        char* name = nullptr;
        if (!XFetchName(FDisplay, AWindow, &name) || !name) return false;
        const bool overlay = std::string_view(name) == "Kapto Screen Capture";
        XFree(name);
        return overlay;
    }

    Display* FDisplay;
    Window FOverlay = 0;
};

// Opens the overlay with the hotkey and cancels it: the time from the key press to
// the window being mapped, or nothing when it did not open or close.
std::optional<double> OpenOverlay() {
    TOverlayWatch watch;
    const Clock::time_point start = Clock::now();
    PressKey(QStringLiteral("ctrl+F1"));
    const auto mapped = watch.WaitMapped(20000);
    if (!mapped) return std::nullopt;
    // The overlay takes the keyboard once it is mapped; Escape is repeated until then.
    for (int i = 0; i < 20; ++i) {
        PressKey(QStringLiteral("Escape"));
        if (watch.WaitUnmapped(500)) return std::chrono::duration<double>(*mapped - start).count();
    }
    return std::nullopt;
}

// Takes a desktop shot with Print: the time from the key press to the complete PNG,
// or nothing when no file came.
std::optional<double> ShotToPng(const TKapto& AKapto) {
    TFileWatch watch(AKapto.Shots());
    const Clock::time_point start = Clock::now();
    PressPrint();
    const auto done = watch.Wait(20000);
    if (!done) return std::nullopt;
    return std::chrono::duration<double>(*done - start).count();
}

// The first desktop shot and the first overlay of a freshly started program.
void FirstUse(benchmark::State& state, bool AOverlay) {
    App();
    ShowDesktop();
    for (auto _ : state) {
        TKapto& kapto = Resident(true);
        if (!kapto.Running()) return state.SkipWithError("kapto did not start");
        const auto seconds = AOverlay ? OpenOverlay() : ShotToPng(kapto);
        if (!seconds)
            return state.SkipWithError(AOverlay ? "the overlay did not open and close"
                                                : "no shot written");
        state.SetIterationTime(*seconds);
        Pump(300);
    }
}

void BM_ResidentMemory(benchmark::State& state) {
    App();
    ShowDesktop();
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    const double frameMB = screen.width() * screen.height() * 4 / 1e6;
    for (auto _ : state) {
        TKapto& kapto = Resident(true);
        if (!kapto.Running()) return state.SkipWithError("kapto did not start");
        const long idle = RssKiB(kapto.Pid());
        if (!ShotToPng(kapto)) return state.SkipWithError("no shot written");
        Pump(1500); // let the program settle after delivering
        const long after = RssKiB(kapto.Pid());
        state.counters["idle_MiB"] = idle / 1024.0;
        state.counters["after_shot_MiB"] = after / 1024.0;
        state.counters["growth_frames"] = (after - idle) * 1024.0 / (frameMB * 1e6);
    }
    state.counters["frame_MB"] = frameMB;
    state.SetLabel(std::to_string(screen.width()) + "x" + std::to_string(screen.height()));
}
BENCHMARK(BM_ResidentMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_KaptoPrintToPng(benchmark::State& state) {
    App();
    ShowDesktop();
    TKapto& kapto = Resident();
    if (!kapto.Running()) return state.SkipWithError("kapto did not start");
    // The program may be fresh (the runs are interleaved): its first shot is not timed.
    if (!ShotToPng(kapto)) return state.SkipWithError("no shot written");
    Pump(300);
    for (auto _ : state) {
        kapto.ClearShots();
        const auto seconds = ShotToPng(kapto);
        if (!seconds) return state.SkipWithError("no shot written");
        state.SetIterationTime(*seconds);
        Pump(300); // the program returns to idle between shots
    }
}
BENCHMARK(BM_KaptoPrintToPng)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_KaptoFirstPrintToPng(benchmark::State& state) {
    FirstUse(state, false);
}
BENCHMARK(BM_KaptoFirstPrintToPng)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_KaptoOverlay(benchmark::State& state) {
    App();
    ShowDesktop();
    TKapto& kapto = Resident();
    if (!kapto.Running()) return state.SkipWithError("kapto did not start");
    if (!OpenOverlay()) return state.SkipWithError("the overlay did not open and close");
    Pump(300);
    for (auto _ : state) {
        const auto seconds = OpenOverlay();
        if (!seconds) return state.SkipWithError("the overlay did not open and close");
        state.SetIterationTime(*seconds);
        Pump(300);
    }
}
BENCHMARK(BM_KaptoOverlay)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_KaptoFirstOverlay(benchmark::State& state) {
    FirstUse(state, true);
}
BENCHMARK(BM_KaptoFirstOverlay)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// From starting a command that writes one PNG into an empty folder to its exit.
void RunToPng(benchmark::State& state, const QString& AProgram, const QStringList& AArgs) {
    App();
    ShowDesktop();
    QTemporaryDir out;
    for (auto _ : state) {
        QDir(out.path()).removeRecursively();
        QDir().mkpath(out.path());
        QStringList args = AArgs;
        args.replaceInStrings(QStringLiteral("{out}"), out.path());
        const Clock::time_point start = Clock::now();
        if (QProcess::execute(AProgram, args) != 0)
            return state.SkipWithError("the program failed or is missing");
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (QDir(out.path()).entryList({QStringLiteral("*.png")}).isEmpty())
            return state.SkipWithError("no file written");
    }
}

void BM_ScrotToPng(benchmark::State& state) {
    RunToPng(state, QStringLiteral("scrot"), {QStringLiteral("-z"), QStringLiteral("{out}/s.png")});
}
BENCHMARK(BM_ScrotToPng)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_FlameshotToPng(benchmark::State& state) {
    RunToPng(state, QStringLiteral("flameshot"),
             {QStringLiteral("full"), QStringLiteral("-p"), QStringLiteral("{out}")});
}
BENCHMARK(BM_FlameshotToPng)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
