// The editor's tool objects on a 3840 x 2160 shot: a blurred area's re-render (it runs
// on every mouse move of a drag), a text box full of wrapped text with its shadow, and
// a full repaint of the view with 20 objects of every kind.
#include "BenchPictures.h"
#include "core/UConfiguration.h"
#include "editor/view/UShot.h"
#include "editor/tools/arrow/UToolArrow.h"
#include "editor/tools/blur/UToolBlur.h"
#include "editor/tools/marker/UToolSequence.h"
#include "editor/tools/shape/UToolShape.h"
#include "editor/tools/text/UToolText.h"

#include <cstdlib>
#include <memory>

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

// The blurred areas measured as they always were: the blur style with the passes of
// config.
TBlurStyle BlurStyle(const TConfiguration& config) {
    return {.Radius = config.BlurToolRadius, .Style = TRedactStyle::rsBlur};
}

void EnsureApp() {
    static int argc = 1;
    static char name[] = "bench_tools";
    static char* argv[] = {name, nullptr};
    if (!std::getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
}

// A view showing the 4K shot, with the editor's default settings.
struct TApp {
    TApp() { EnsureApp(); }
};

struct TBenchShot : TApp {
    TBenchShot() {
        SetEditorDefaults(Config);
        Shot = std::make_unique<TShot>(nullptr, &Panel, Config);
        const Bitmap32 shot = Shot4K();
        Shot->ShowShot(shot, shot.BoundsRect());
        Shot->SetCursorVisible(false);
    }
    template <class T, class... A> T* Add(const TFloatRect& r, A&&... args) {
        T* t = Shot->AddObject<T>(std::forward<A>(args)...);
        t->SetLocation(r);
        t->PrepareBitmap();
        return t;
    }
    TConfiguration Config;
    QWidget Panel;
    std::unique_ptr<TShot> Shot;
};

QString LongText() {
    QString text;
    for (int i = 0; i < 60; ++i)
        text += QStringLiteral("The quick brown fox jumps over the lazy dog %1. ").arg(i);
    return text;
}

void BM_BlurPrepareBitmap(benchmark::State& state) {
    TBenchShot s;
    s.Config.BlurToolRadius = int(state.range(0));
    auto* blur = s.Add<TToolBlur>({1200, 700, 2200, 1300}, BlurStyle(s.Config));
    for (auto _ : state) {
        blur->PrepareBitmap();
        benchmark::DoNotOptimize(blur->Bitmap().Bits());
    }
}
BENCHMARK(BM_BlurPrepareBitmap)->Arg(4)->Arg(15)->Unit(benchmark::kMillisecond);

void BM_TextPrepareBitmapAndShadow(benchmark::State& state) {
    TBenchShot s;
    auto* text = s.Add<TToolText>({1200, 700, 2200, 1300});
    text->SetText(LongText());
    for (auto _ : state) {
        text->PrepareBitmap(); // ends with PrepareShadow
        benchmark::DoNotOptimize(text->FShadow.Bits());
    }
}
BENCHMARK(BM_TextPrepareBitmapAndShadow)->Unit(benchmark::kMillisecond);

// Every stage into the paint buffer of a 1600 x 1000 viewport at 100 %: the
// checkerboard and canvas, the shot and 20 objects of every kind with shadows.
void BM_ShotRepaintEveryKind(benchmark::State& state) {
    TBenchShot s;
    for (int i = 0; i < 20; ++i) {
        const double x = 40 + (i % 5) * 300, y = 40 + (i / 5) * 230;
        s.Add<TToolBlur>({x, y, x + 200, y + 80}, BlurStyle(s.Config));
        s.Add<TToolShape>({x + 20, y + 20, x + 260, y + 160});
        auto* text = s.Add<TToolText>({x + 40, y + 100, x + 280, y + 200});
        text->SetText("Step " + QString::number(i + 1) + ": press the button");
        auto* marker = s.Add<TToolSequence>({x + 10, y + 10, x + 10, y + 10});
        marker->SetSequenceNumber(i + 1);
        auto* arrow = s.Shot->AddObject<TToolArrow>();
        arrow->FPoints = {{x + 250, y + 200}, {x + 120, y + 60}};
        arrow->CalculateLocation();
        arrow->PrepareBitmap();
    }
    TImageView* view = s.Shot->View();
    view->resize(1600, 1000);
    s.Shot->SetScale(1);
    s.Shot->ScrollToCenter(0, 0);
    for (auto _ : state) {
        view->Changed();
        view->UpdateBuffer();
        benchmark::DoNotOptimize(view->Buffer().Bits());
    }
    state.counters["objects"] = s.Shot->Layers().Count();
}
BENCHMARK(BM_ShotRepaintEveryKind)->Unit(benchmark::kMillisecond);

} // namespace
