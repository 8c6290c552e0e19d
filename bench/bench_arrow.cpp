// The arrow object's rendering: one arrow 1000 pixels long with a 20-pixel line,
// lying flat and at 45 degrees (the largest bitmap for its length).
#include "core/UConfiguration.h"
#include "editor/drawing/ArrowGeometry.h"
#include "editor/tools/arrow/UToolArrow.h"
#include "gfx/LayerCollection.h"

#include <cmath>

#include <benchmark/benchmark.h>

namespace {

struct TArrowCase {
    TFloatPoint Start;
    TFloatPoint End;
};

TArrowCase Case(int angle) {
    const double r = 1000;
    const double a = angle * M_PI / 180;
    return {{100, 100}, {100 + r * std::cos(a), 100 + r * std::sin(a)}};
}

TArrowStyle BenchStyle() {
    TArrowStyle s;
    s.LineSize = 20;
    s.ArrowSize = 6;
    return s;
}

// Clear and draw, as the object's own bitmap is re-rendered on every change.
void BM_ArrowRender(benchmark::State& state) {
    const TArrowCase c = Case(int(state.range(0)));
    const TFloatRect loc = ArrowLocation(c.Start, c.End, ArrowMargin(BenchStyle()));
    const QSize size = LocationBitmapSize(loc);
    Bitmap32 b;
    for (auto _ : state) {
        b.SetSize(size.width(), size.height());
        b.Clear(0);
        RenderArrow(b, BenchStyle(), ArrowLocalPoint(c.Start, loc), ArrowLocalPoint(c.End, loc));
        benchmark::DoNotOptimize(b.Bits());
    }
}
BENCHMARK(BM_ArrowRender)->Arg(0)->Arg(45)->Unit(benchmark::kMicrosecond);

// The object's whole re-render: picture and shadow (silhouette and blur).
void BM_ArrowPrepareBitmapAndShadow(benchmark::State& state) {
    const TArrowCase c = Case(int(state.range(0)));
    TConfiguration config;
    SetEditorDefaults(config);
    config.ArrowToolLineSize = 20;
    TLayerCollection layers;
    auto* arrow = layers.Add<TToolArrow>(
        std::any_cast<TArrowStyle>(ArrowTool().DefaultStyle(config, nullptr)));
    arrow->FPoints = {c.Start, c.End};
    arrow->CalculateLocation();
    for (auto _ : state) {
        arrow->PrepareBitmap(); // ends with PrepareShadow
        benchmark::DoNotOptimize(arrow->FShadow.Bits());
    }
    state.counters["pixels"] = double(arrow->Bitmap().Width()) * arrow->Bitmap().Height();
}
BENCHMARK(BM_ArrowPrepareBitmapAndShadow)->Arg(0)->Arg(45)->Unit(benchmark::kMicrosecond);

} // namespace
