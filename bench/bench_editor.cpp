// The editor's view with 50 arrows over a 3840x2160 shot in a 1600x1000 viewport:
//  - a full repaint of the view (every stage into the paint buffer) at 100, 50 and
//    200 %;
//  - one mouse move of a plain object move: the selection layer's drag and the
//    partial repaint the view makes for it;
//  - GetCanvasImage of the whole canvas.
// Run inside an X server (scripts/with-xstack.sh): the view is a real window.
#include "BenchEditor.h"
#include "editor/tools/arrow/UToolArrow.h"

#include <cmath>
#include <memory>

#include <QApplication>
#include <QWidget>
#include <benchmark/benchmark.h>

namespace {
QApplication& App() {
    static int argc = 1;
    static char name[] = "bench_editor";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

struct TEditorFixture {
    QApplication& Application = App(); // before any widget
    TConfiguration Config;
    QWidget Panel;
    std::unique_ptr<TShot> Shot;
    TToolArrow* Moved = nullptr;

    TEditorFixture() {
        // A busy picture: stripes of colour, so nothing is uniform.
        Bitmap32 picture(3840, 2160);
        for (int y = 0; y < picture.Height(); ++y) {
            TColor32* p = picture.ScanLine(y);
            for (int x = 0; x < picture.Width(); ++x)
                p[x] = 0xFF000000u | TColor32((x * 7) & 0xFF) << 16 |
                       TColor32((y * 3) & 0xFF) << 8 | TColor32((x + y) & 0xFF);
        }
        Shot = MakeBenchShot(Config, Panel, picture);
        // 50 arrows on a 10 x 5 grid over the whole shot, in several directions.
        for (int i = 0; i < 50; ++i) {
            auto* arrow = Shot->AddObject<TToolArrow>();
            const double x = 150 + (i % 10) * 370, y = 150 + (i / 10) * 400;
            const double a = i * 0.7;
            arrow->FPoints = {{x, y}, {x + 260 * std::cos(a), y + 260 * std::sin(a)}};
            arrow->CalculateLocation();
            arrow->PrepareBitmap();
            if (i == 25) Moved = arrow; // in the middle of the shot
        }
    }
    void ShowAt(double scale) { ShowBenchShotAt(*Shot, scale); }
};

TEditorFixture& Fixture() {
    static TEditorFixture f;
    return f;
}

void BM_ViewFullRepaint(benchmark::State& state) {
    TEditorFixture& f = Fixture();
    f.Shot->SetSelection(nullptr);
    f.ShowAt(state.range(0) / 100.0);
    RepaintWholeView(state, *f.Shot->View());
}
BENCHMARK(BM_ViewFullRepaint)->Arg(100)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_PlainMoveMouseMove(benchmark::State& state) {
    TEditorFixture& f = Fixture();
    f.ShowAt(state.range(0) / 100.0);
    f.Shot->SetSelection(f.Moved);
    TLayerCollection& layers = f.Shot->Layers();
    // Press on the middle of the arrow's line: a move of the whole arrow.
    const TFloatPoint a = f.Moved->FPoints[0], b = f.Moved->FPoints[1];
    const TFloatPoint mid = f.Shot->BitmapToControl(TFloatPoint{(a.X + b.X) / 2, (a.Y + b.Y) / 2});
    const int x0 = int(mid.X), y0 = int(mid.Y);
    layers.MouseDown({Qt::LeftButton, Qt::LeftButton, {}, false, x0, y0});
    if (f.Shot->SelLayer()->DragState() != TDragState::dsMove) state.SkipWithError("no move");
    f.Shot->View()->UpdateBuffer();
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 40; // back and forth over 20 pixels
        const int d = step < 20 ? step : 40 - step;
        layers.MouseMove({Qt::NoButton, Qt::LeftButton, {}, false, x0 + d, y0 + d / 2});
        f.Shot->View()->UpdateBuffer();
        benchmark::DoNotOptimize(f.Shot->View()->Buffer().Bits());
    }
    layers.MouseUp({Qt::LeftButton, {}, {}, false, x0, y0});
    f.Shot->SetSelection(nullptr);
}
BENCHMARK(BM_PlainMoveMouseMove)->Arg(100)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_GetCanvasImage(benchmark::State& state) {
    TEditorFixture& f = Fixture();
    Bitmap32 out;
    for (auto _ : state) {
        f.Shot->GetCanvasImage(out);
        benchmark::DoNotOptimize(out.Bits());
    }
    state.SetLabel(std::to_string(out.Width()) + "x" + std::to_string(out.Height()));
}
BENCHMARK(BM_GetCanvasImage)->Unit(benchmark::kMillisecond);
} // namespace
