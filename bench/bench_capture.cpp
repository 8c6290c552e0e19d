// Capture speed on the X server of $DISPLAY (run by bench/run-capture-bench.sh at
// 1920x1080 and 3840x2160):
//  - GrabDesktop against the raw MIT-SHM copy it is built on (XShmGetImage of the
//    root plus one memcpy into a picture), measured in the same run;
//  - GreyAndDarken on a 4K picture;
//  - the overlay: from TCaptureForm::Execute being called to its first frame painted.
#include "capture/GreyAndDarken.h"
#include "capture/UCapture.h"
#include "platform/CapturePlatform.h"

#include <chrono>
#include <cstring>
#include <functional>

#include <QApplication>
#include <QTimer>
#include <benchmark/benchmark.h>

// The baseline talks to the server directly, through the platform layer's own
// wrappers (after Qt: Xlib's macros clash with Qt's names).
#include "platform/x11/XConnection.h"
#include "platform/x11/XShmImage.h"

namespace {
QApplication& App() {
    static int argc = 1;
    static char name[] = "bench_capture";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

void SetScreenLabel(benchmark::State& state) {
    const TRect r = CapturePlatform().VirtualScreen();
    state.SetLabel(std::to_string(r.Width()) + "x" + std::to_string(r.Height()));
}

void BM_GrabDesktop(benchmark::State& state) {
    App();
    Bitmap32 shot;
    for (auto _ : state) {
        if (!CapturePlatform().GrabDesktop(shot)) state.SkipWithError("no grab");
        benchmark::DoNotOptimize(shot.Bits());
    }
    SetScreenLabel(state);
}
BENCHMARK(BM_GrabDesktop)->Unit(benchmark::kMillisecond);

void BM_RawShmGetImagePlusMemcpy(benchmark::State& state) {
    App();
    TXConnection conn;
    const TRect r = CapturePlatform().VirtualScreen();
    TXShmImage shm;
    if (!conn || !shm.Create(conn.Dpy(), conn.Screen(), r.Width(), r.Height())) {
        state.SkipWithError("no MIT-SHM");
        return;
    }
    Bitmap32 shot(r.Width(), r.Height());
    const std::size_t bytes = std::size_t(r.Width()) * r.Height() * 4;
    for (auto _ : state) {
        XShmGetImage(conn.Dpy(), conn.Root(), shm.Image(), 0, 0, AllPlanes);
        std::memcpy(shot.Bits(), shm.Image()->data, bytes);
        benchmark::DoNotOptimize(shot.Bits());
    }
    SetScreenLabel(state);
}
BENCHMARK(BM_RawShmGetImagePlusMemcpy)->Unit(benchmark::kMillisecond);

void BM_GreyAndDarken4K(benchmark::State& state) {
    Bitmap32 work(3840, 2160);
    for (int y = 0; y < work.Height(); ++y) {
        TColor32* row = work.ScanLine(y);
        for (int x = 0; x < work.Width(); ++x)
            row[x] = 0xFF000000u | TColor32(x * 2654435761u + y);
    }
    // The work per pixel does not depend on its value: repeated passes cost the same.
    for (auto _ : state) {
        GreyAndDarken(work, -70);
        benchmark::DoNotOptimize(work.Bits());
    }
}
BENCHMARK(BM_GreyAndDarken4K)->Unit(benchmark::kMillisecond);

// The form's variant: the darkened copy made from the untouched grab in one pass.
void BM_GreyAndDarkenCopy4K(benchmark::State& state) {
    Bitmap32 source(3840, 2160), work(3840, 2160);
    source.Clear(0xFF336699);
    for (auto _ : state) {
        GreyAndDarken(source, work, -70);
        benchmark::DoNotOptimize(work.Bits());
    }
}
BENCHMARK(BM_GreyAndDarkenCopy4K)->Unit(benchmark::kMillisecond);

// Execute up to the overlay's first frame; the overlay is then cancelled, outside
// the measured time.
void BM_OverlayFirstPaint(benchmark::State& state) {
    App();
    using TClock = std::chrono::steady_clock;
    for (auto _ : state) {
        TClock::time_point start, painted;
        bool seen = false;
        // The first paint event of the overlay's image arms its painted hook.
        struct TWatch : QObject {
            std::function<void(TImageView*)> OnFirst;
            bool eventFilter(QObject* o, QEvent* e) override {
                if (e->type() == QEvent::Paint && OnFirst)
                    if (auto* view = qobject_cast<TImageView*>(o);
                        view && qobject_cast<TCaptureForm*>(view->window()))
                        std::exchange(OnFirst, nullptr)(view);
                return false;
            }
        } watch;
        watch.OnFirst = [&](TImageView* view) {
            view->OnPainted = [&, view] {
                if (seen) return;
                seen = true;
                painted = TClock::now();
                // Nothing was pressed, so closing picks nothing.
                QTimer::singleShot(0, view, [view] { view->window()->close(); });
            };
        };
        App().installEventFilter(&watch);
        start = TClock::now();
        TCaptureForm::Execute(TCaptureOptions{});
        App().removeEventFilter(&watch);
        if (!seen) {
            state.SkipWithError("the overlay never painted");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(painted - start).count());
    }
    SetScreenLabel(state);
}
BENCHMARK(BM_OverlayFirstPaint)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
} // namespace
