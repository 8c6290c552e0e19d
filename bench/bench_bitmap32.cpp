// Blending a full 4K picture onto another; reported per megapixel. Pixelating a
// 1000 x 600 area of it.
#include "gfx/Bitmap32.h"
#include "gfx/Redact.h"

#include <benchmark/benchmark.h>

namespace {
constexpr int kW = 3840, kH = 2160;

void Fill(Bitmap32& b, TColor32 base) {
    for (int y = 0; y < b.Height(); ++y) {
        TColor32* row = b.ScanLine(y);
        for (int x = 0; x < b.Width(); ++x) row[x] = base ^ TColor32((x * 7 + y * 13) & 0xFF) << 24;
    }
}

void BM_Blend4K(benchmark::State& state) {
    Bitmap32 src(kW, kH), dst(kW, kH);
    Fill(src, 0x00FF8040);
    Fill(dst, 0xFF204080);
    src.SetDrawMode(TDrawMode::dmBlend);
    src.SetCombineMode(TCombineMode(state.range(0)));
    src.SetMasterAlpha(int(state.range(1)));
    for (auto _ : state) {
        src.DrawTo(dst, 0, 0);
        benchmark::DoNotOptimize(dst.Bits());
    }
    state.counters["MP_per_s"] =
        benchmark::Counter(double(state.iterations()) * kW * kH / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Blend4K)->ArgsProduct({{0, 1}, {255, 127}})->Unit(benchmark::kMillisecond);

// First touch of a fresh 4K buffer (huge pages advised) versus reusing one.
void BM_FreshClear4K(benchmark::State& state) {
    for (auto _ : state) {
        Bitmap32 b(kW, kH);
        b.Clear(0xFFFFFFFF);
        benchmark::DoNotOptimize(b.Bits());
    }
}
BENCHMARK(BM_FreshClear4K)->Unit(benchmark::kMillisecond);

void BM_ReusedClear4K(benchmark::State& state) {
    Bitmap32 b(kW, kH);
    for (auto _ : state) {
        b.SetSize(kW, kH);
        b.Clear(0xFFFFFFFF);
        benchmark::DoNotOptimize(b.Bits());
    }
}
BENCHMARK(BM_ReusedClear4K)->Unit(benchmark::kMillisecond);

// Argument: block size. The cost does not depend on the pixels, so the area is
// pixelated again and again in place.
void BM_Pixelate1000x600(benchmark::State& state) {
    Bitmap32 b(kW, kH);
    Fill(b, 0xFF204080);
    const TRect area{100, 100, 1100, 700};
    for (auto _ : state) {
        PixelateRect(b, area, int(state.range(0)));
        benchmark::DoNotOptimize(b.Bits());
    }
}
BENCHMARK(BM_Pixelate1000x600)
    ->Arg(kMinPixelBlock)
    ->Arg(kDefaultPixelBlock)
    ->Arg(kMaxPixelBlock)
    ->Unit(benchmark::kMillisecond);
} // namespace
