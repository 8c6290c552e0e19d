// The enhancement filters on a 4K shot: blur, edge effect, the whole enhancement
// step without the editor, and the editor's soften kernel on a 1000 x 1000 area.
#include "enhance/BlurBitmap.h"
#include "enhance/EdgeEffect.h"
#include "gfx/FilterThreads.h"
#include "enhance/G32_WConvolution.h"
#include "enhance/UEnhance.h"

#include <cstdlib>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {
// Every 4K benchmark here uses these dimensions, 8,294,400 pixels per pass.
constexpr int kW = 3840, kH = 2160;

// A desktop-like picture: flat panels, gradients and fine detail.
Bitmap32 ScreenLike(int w, int h) {
    // The picture is cut into tiles 480 wide and 270 high, and a tile is a flat panel when its
    // column plus its row is a multiple of 3: the pixel at 500,300 is in tile 1+1=2 and gets the
    // gradient, while 0,0 and 1000,0 (tile 2+0... no, 0 and 2) differ, so panels and gradients
    // alternate along each row and column.
    Bitmap32 b(w, h);
    for (int y = 0; y < h; ++y) {
        TColor32* row = b.ScanLine(y);
        for (int x = 0; x < w; ++x) {
            const bool panel = (x / 480 + y / 270) % 3 == 0;
            // Red and green run from 0 up to 254 across and down the picture, and the third
            // channel wraps every few pixels, which gives the fine detail.
            row[x] = panel ? 0xFFF0F0F0u
                           : color32::Make(std::uint32_t(x * 255 / w), std::uint32_t(y * 255 / h),
                                           std::uint32_t((x * 7 + y * 13) & 0xFF));
        }
    }
    return b;
}

// Fonts need a GUI application; the benchmarks run without a display. It is
// never destroyed: tearing it down among the static destructors after main fails.
void EnsureGuiApplication() {
    // A second benchmark finds the application made by the first and reuses it.
    if (QGuiApplication::instance()) return;
    // The last argument 1 makes setenv overwrite any QT_QPA_PLATFORM already set, but only when
    // there is no DISPLAY.
    if (!std::getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // argc and argv are static because the application keeps referring to them for as long as it
    // lives.
    static int argc = 1;
    static char name[] = "bench_enhance";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}

// The edge effect alone on all four sides; BM_EnhanceShot4K starts from this and widens the
// Enhance list.
TConfiguration AllEdges() {
    TConfiguration c;
    c.Enhance = {TEnhanceStyle::ehEdgeEffect};
    c.EdgeEffectSides = {TEdgeEffectSide::edgTop, TEdgeEffectSide::edgRight,
                         TEdgeEffectSide::edgBottom, TEdgeEffectSide::edgLeft};
    c.EdgeEfffectBackground = 0x00FFFFFF;
    c.EdgeEfffectTornEdge = 10;
    c.EdgeEfffectBorderSize = 1;
    c.EdgeEfffectBorderColor = 0x00404040;
    c.EdgeEfffectShadow = true;
    return c;
}

// Argument: filter threads (1 or 2).
void BM_BlurBitmap4K(benchmark::State& state) {
    // The thread count is a global setting, so each benchmark sets its own before any filter runs.
    SetFilterThreadCount(int(state.range(0)));
    const Bitmap32 source = ScreenLike(kW, kH);
    // b is never restored, so every iteration blurs the result of the one before.
    Bitmap32 b(source);
    for (auto _ : state) {
        BlurBitmap(b, 2, 3);
        benchmark::DoNotOptimize(b.Bits());
    }
}
// Wall time decides the iteration count; the CPU time reported is the whole process's, so with 2
// threads it can exceed the real time.
BENCHMARK(BM_BlurBitmap4K)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

void BM_ApplyEdgeEffect4K(benchmark::State& state) {
    SetFilterThreadCount(int(state.range(0)));
    const Bitmap32 source = ScreenLike(kW, kH);
    const TConfiguration c = AllEdges();
    Bitmap32 b;
    for (auto _ : state) {
        // The 4K copy and the draw mode reset are kept out of the timing, and they give every pass
        // the same untouched input.
        state.PauseTiming();
        b = source;
        b.SetDrawMode(TDrawMode::dmBlend);
        state.ResumeTiming();
        ApplyEdgeEffect(b, c);
        benchmark::DoNotOptimize(b.Bits());
    }
}
BENCHMARK(BM_ApplyEdgeEffect4K)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

void BM_EnhanceShot4K(benchmark::State& state) {
    EnsureGuiApplication();
    SetFilterThreadCount(int(state.range(0)));
    Bitmap32 screen = ScreenLike(kW, kH);
    TConfiguration c = AllEdges();
    // With annotation and watermark added to the edge effect, the loop times the whole enhancement
    // step.
    c.Enhance = {TEnhanceStyle::ehEdgeEffect, TEnhanceStyle::ehAnnotation,
                 TEnhanceStyle::ehWatermark};
    c.ShowEditor = false;
    c.AnnotationCaption = "<DATE> <TIME> <COMPUTER NAME>";
    c.AnnotationFontName = "Verdana";
    c.AnnotationFontSize = 8;
    c.AnnotationBackground = 0x000000FF;
    c.AnnotationFontColor = 0x00FFFFFF;
    c.AnnotationBorderSize = 2;
    c.AnnotationMargins = 2;
    c.AnnotationOpacity = 80;
    c.AnnotationShadow = true;
    c.AnnotationOffset = 8;
    c.WatermarkOpacity = 80;
    c.WatermarkOffset = 8;
    c.WatermarkCorner = TCorner::cornerRightBottom;
    // A 200 x 80 watermark written once to a temporary PNG.
    const QString mark = QDir::tempPath() + "/kapto-bench-watermark.png";
    // The watermark file is written once before the loop, so its encoding and writing are not
    // timed; it is removed after the loop.
    ScreenLike(200, 80).ToQImage().save(mark);
    c.WatermarkFilename = mark;
    Bitmap32 shot;
    for (auto _ : state) {
        // The same screen is the input of every iteration, and the result goes to shot.
        EnhanceShot(screen, screen.BoundsRect(), c, shot);
        benchmark::DoNotOptimize(shot.Bits());
    }
    QFile::remove(mark);
}
BENCHMARK(BM_EnhanceShot4K)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

void BM_Convolve3x3Soften1000(benchmark::State& state) {
    SetFilterThreadCount(int(state.range(0)));
    Bitmap32 area = ScreenLike(1000, 1000);
    // The area is blurred once before timing, outside the loop.
    BlurBitmap(area, 2, 2);
    // The weights sum to 1+2+1+2+4+2+1+2+1 = 16, the divisor passed below, so a flat area keeps
    // its colour.
    const TConvolutionKernel soften{1, 2, 1, 2, 4, 2, 1, 2, 1};
    for (auto _ : state) {
        // No separate output is passed and area is never reset, so each pass works on the previous
        // pass's result.
        Convolve3x3(soften, 16, area);
        benchmark::DoNotOptimize(area.Bits());
    }
}
BENCHMARK(BM_Convolve3x3Soften1000)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
} // namespace
