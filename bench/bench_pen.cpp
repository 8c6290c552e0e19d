// The pen in the editor's view over a 3840x2160 shot in a 1600x1000 viewport:
//  - a full repaint of the view with 50 objects: 40 arrows and 10 pen strokes of 500
//    points each;
//  - one pointer move while a stroke of 500 or 2,000 points is drawn: the stroke grows
//    by a point, its picture follows, and the view repaints what changed.
// Run inside an X server (scripts/with-xstack.sh): the view is a real window.
#include "BenchEditor.h"
#include "editor/tools/arrow/UToolArrow.h"
#include "editor/tools/pen/UToolPen.h"

#include <cmath>
#include <memory>

#include <QApplication>
#include <QWidget>
#include <benchmark/benchmark.h>

namespace {
QApplication& App() {
    static int argc = 1;
    static char name[] = "bench_pen";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

// A wavy stroke of count points from (x, y), 1.5 pixels apart.
std::vector<TFloatPoint> Wave(double x, double y, int count, double phase) {
    std::vector<TFloatPoint> p;
    for (int i = 0; i < count; ++i)
        p.push_back({x + i * 1.5, y + 60 * std::sin(phase + i / 25.0)});
    return p;
}

struct TPenFixture {
    QApplication& Application = App(); // before any widget
    TConfiguration Config;
    QWidget Panel;
    std::unique_ptr<TShot> Shot;

    TPenFixture() {
        Shot = MakeBenchShot(Config, Panel);
        for (int i = 0; i < 40; ++i) {
            auto* arrow = Shot->AddObject<TToolArrow>();
            const double x = 150 + (i % 10) * 370, y = 150 + (i / 10) * 500;
            const double a = i * 0.7;
            arrow->FPoints = {{x, y}, {x + 260 * std::cos(a), y + 260 * std::sin(a)}};
            arrow->CalculateLocation();
            arrow->PrepareBitmap();
        }
        for (int i = 0; i < 10; ++i) {
            auto* pen = Shot->Layers().Add<TToolPen>(TPenStyle{});
            pen->SetPoints(Wave(200 + (i % 2) * 1800, 300 + (i / 2) * 380, 500, i));
            pen->PrepareBitmap();
        }
    }
    void ShowAt(double scale) { ShowBenchShotAt(*Shot, scale); }
};

TPenFixture& Fixture() {
    static TPenFixture f;
    return f;
}

void BM_FullRepaintWithPens(benchmark::State& state) {
    TPenFixture& f = Fixture();
    f.ShowAt(state.range(0) / 100.0);
    RepaintWholeView(state, *f.Shot->View());
}
BENCHMARK(BM_FullRepaintWithPens)->Arg(100)->Arg(50)->Unit(benchmark::kMillisecond);

// What the view does for one pointer move of the pen's gesture.
void BM_PenMove(benchmark::State& state) {
    TPenFixture& f = Fixture();
    f.ShowAt(1);
    const int count = int(state.range(0));
    // Within the shot: a stroke past its edge grows the canvas, a whole repaint each move.
    const std::vector<TFloatPoint> start = Wave(400, 1000, count, 0);
    auto* pen = f.Shot->Layers().Add<TToolPen>(TPenStyle{});
    f.Shot->FAddToolMode = true;
    f.Shot->FAddToolDragging = true; // no shadow while drawing
    f.Shot->FAddToolObject = pen;
    TFloatPoint at;
    int step = 0;
    // The stroke as drawn so far, the pointer at its end.
    const auto restart = [&] {
        pen->EndDrawOut();
        pen->SetPoints(start);
        pen->PrepareBitmap();
        at = start.back();
        pen->DrawOutMove({}, at);
        f.Shot->View()->UpdateBuffer();
    };
    restart();
    for (auto _ : state) {
        if (++step % 100 == 0) { // keep the stroke near its length
            state.PauseTiming();
            restart();
            state.ResumeTiming();
        }
        at = {at.X + 1.5, at.Y + (step % 7) - 3};
        pen->DrawOutMove({}, at); // as the view does for the move
        f.Shot->UpdateCanvasDimensions();
        f.Shot->View()->UpdateBuffer();
        benchmark::DoNotOptimize(f.Shot->View()->Buffer().Bits());
    }
    pen->EndDrawOut();
    f.Shot->FAddToolMode = false;
    f.Shot->FAddToolDragging = false;
    f.Shot->FAddToolObject = nullptr;
    f.Shot->Layers().Delete(pen->Index());
}
BENCHMARK(BM_PenMove)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
} // namespace
