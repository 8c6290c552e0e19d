#include "enhance/G32_WConvolution.h"

#include "gfx/FilterThreads.h"

#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#define KAPTO_CONV_SSE2 1
#endif

namespace {
#if KAPTO_CONV_SSE2
// While every weighted sum stays below 2^23 in magnitude, float arithmetic on the
// channel values is exact, and the correctly rounded float quotient truncates to the
// integer quotient (the distance to the next integer, 1 / divisor, exceeds half an ulp).
bool SumsFitFloat(const TConvolutionKernel& kernel) {
    std::int64_t total = 0;
    for (std::int32_t k : kernel)
        total += std::llabs(k);
    return total * 255 < (std::int64_t(1) << 23);
}
#endif

// Copies of the original rows on both sides of every split between threads: the
// neighbouring part may overwrite them before this part reads them.
class TOriginalRows {
public:
    TOriginalRows(const Bitmap32& bitmap, int rows, int parts) : FBitmap(bitmap) {
        for (int p = 1; p < parts; ++p) {
            const int first = 1 + RangeBound(rows, parts, p);
            for (int y : {first - 1, first}) {
                FRows.emplace_back(y, std::vector<TColor32>(bitmap.ScanLine(y),
                                                            bitmap.ScanLine(y) + bitmap.Width()));
            }
        }
    }
    // Row y as it was before the filter, for a part that has not written it.
    const TColor32* Row(int y) const {
        for (const auto& [row, pixels] : FRows)
            if (row == y) return pixels.data();
        return FBitmap.ScanLine(y);
    }

private:
    const Bitmap32& FBitmap;
    std::vector<std::pair<int, std::vector<TColor32>>> FRows;
};

// Walks the rows first..end-1, keeping the original rows y-1, y and y+1 in a ring
// of three, each converted once by unpack(source, destination), and calls
// filter(y, rows) with rows[0..2] the rows above, at and below y.
template <typename TPixel, typename FUnpack, typename FFilter>
void WalkRows(const TOriginalRows& original, int width, int first, int end, FUnpack unpack,
              FFilter filter) {
    std::vector<TPixel> ring[3];
    for (auto& r : ring)
        r.resize(std::size_t(width));
    auto load = [&](int y) { unpack(original.Row(y), ring[y % 3].data()); };
    load(first - 1);
    load(first);
    for (int y = first; y < end; ++y) {
        load(y + 1);
        const TPixel* rows[3] = {ring[(y - 1) % 3].data(), ring[y % 3].data(),
                                 ring[(y + 1) % 3].data()};
        filter(y, rows);
    }
}

// Plain integer path for kernels with large weights: signed 32-bit sums that wrap
// as the declared arithmetic does, division truncating toward zero.
void ConvolveRowsExact(const TConvolutionKernel& k, std::uint16_t divisor, Bitmap32& bitmap,
                       const TOriginalRows& original, int first, int end) {
    const int w = bitmap.Width();
    auto copy = [w](const TColor32* src, TColor32* dst) {
        std::memcpy(dst, src, std::size_t(w) * sizeof(TColor32));
    };
    WalkRows<TColor32>(original, w, first, end, copy, [&](int y, const TColor32* const* rows) {
        TColor32* dst = bitmap.ScanLine(y);
        for (int x = 1; x < w - 1; ++x) {
            auto channel = [&](int shift) {
                std::uint32_t s = 0;
                for (int r = 0; r < 3; ++r)
                    for (int c = 0; c < 3; ++c)
                        s += std::uint32_t(k[std::size_t(r * 3 + c)]) *
                             ((rows[r][x - 1 + c] >> shift) & 0xFF);
                return std::uint32_t(ClampByte(std::int32_t(s) / std::int32_t(divisor)));
            };
            dst[x] = color32::Make(channel(16), channel(8), channel(0));
        }
    });
}

#if KAPTO_CONV_SSE2
// One pixel's B, G, R, A as floats.
struct alignas(16) TLanes {
    float V[4];
};

// Float path: each original row is unpacked once into B, G, R, A float vectors.
void ConvolveRowsFloat(const TConvolutionKernel& k, std::uint16_t divisor, Bitmap32& bitmap,
                       const TOriginalRows& original, int first, int end) {
    const int w = bitmap.Width();
    auto unpack = [w](const TColor32* src, TLanes* dst) {
        const __m128i zero = _mm_setzero_si128();
        for (int x = 0; x < w; ++x) {
            const __m128i v = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(src[x])), zero);
            _mm_store_ps(dst[x].V, _mm_cvtepi32_ps(_mm_unpacklo_epi16(v, zero)));
        }
    };
    __m128 kw[9];
    for (std::size_t i = 0; i < 9; ++i)
        kw[i] = _mm_set1_ps(float(k[i]));
    const __m128 d = _mm_set1_ps(float(divisor));
    const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));

    WalkRows<TLanes>(original, w, first, end, unpack, [&](int y, const TLanes* const* rows) {
        TColor32* dst = bitmap.ScanLine(y);
        for (int x = 1; x < w - 1; ++x) {
            __m128 s = _mm_setzero_ps();
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c)
                    s = _mm_add_ps(s, _mm_mul_ps(kw[r * 3 + c], _mm_load_ps(rows[r][x - 1 + c].V)));
            // Truncate, then clamp to 0..255 by saturating packs.
            __m128i q = _mm_cvttps_epi32(_mm_div_ps(s, d));
            q = _mm_packs_epi32(q, q);
            q = _mm_packus_epi16(q, q);
            dst[x] = std::uint32_t(_mm_cvtsi128_si32(_mm_or_si128(q, opaque)));
        }
    });
}
#endif

} // namespace

void Convolve3x3(const TConvolutionKernel& kernel, std::uint16_t divisor, Bitmap32& bitmap) {
    if (bitmap.Width() < 3 || bitmap.Height() < 3 || divisor == 0) return;
    const int rows = bitmap.Height() - 2; // inner rows 1 .. H-2
    const int parts = PartsFor(rows, bitmap.Width());
    const TOriginalRows original(bitmap, rows, parts);
#if KAPTO_CONV_SSE2
    const bool useFloat = SumsFitFloat(kernel);
#endif
    ParallelRanges(rows, parts, [&](int, int begin, int end) {
#if KAPTO_CONV_SSE2
        if (useFloat)
            return ConvolveRowsFloat(kernel, divisor, bitmap, original, 1 + begin, 1 + end);
#endif
        ConvolveRowsExact(kernel, divisor, bitmap, original, 1 + begin, 1 + end);
    });
}
