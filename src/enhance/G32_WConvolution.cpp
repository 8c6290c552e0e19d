#include "enhance/G32_WConvolution.h"

#include "gfx/FilterThreads.h"

#include <algorithm>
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

// A kernel that is a column of weights times a row of weights, all non-negative, with
// a power-of-two divisor (the binomial blur 1 2 1 / 2 4 2 / 1 2 1 over 16 is one).
// Its sum is taken exactly as a row pass and a column pass in 16-bit lanes and
// divided by a shift, which is what a blurred area re-rendered on every mouse move
// needs.
struct TSeparable {
    std::int16_t Row[3];
    std::int16_t Col[3];
    int Shift;
};

bool SeparableKernel(const TConvolutionKernel& k, std::uint16_t divisor, TSeparable& s) {
    if (divisor == 0 || (divisor & (divisor - 1)) != 0) return false;
    for (std::int32_t w : k)
        if (w < 0 || w > 255) return false;
    int r0 = 0;
    while (r0 < 3 && k[std::size_t(r0 * 3)] == 0 && k[std::size_t(r0 * 3 + 1)] == 0 &&
           k[std::size_t(r0 * 3 + 2)] == 0)
        ++r0;
    if (r0 == 3) return false;
    int c0 = 0;
    while (k[std::size_t(r0 * 3 + c0)] == 0)
        ++c0;
    // The row is row r0 itself; each column weight is its row's entry in column c0
    // over the row's, and the product must give back every weight.
    const std::int32_t pivot = k[std::size_t(r0 * 3 + c0)];
    std::int32_t rowSum = 0, colSum = 0;
    for (int c = 0; c < 3; ++c) {
        s.Row[c] = std::int16_t(k[std::size_t(r0 * 3 + c)]);
        rowSum += s.Row[c];
    }
    for (int r = 0; r < 3; ++r) {
        const std::int32_t w = k[std::size_t(r * 3 + c0)];
        if (w % pivot != 0) return false;
        s.Col[r] = std::int16_t(w / pivot);
        colSum += s.Col[r];
        for (int c = 0; c < 3; ++c)
            if (std::int32_t(s.Col[r]) * s.Row[c] != k[std::size_t(r * 3 + c)]) return false;
    }
    // Every sum stays a positive signed 16-bit value.
    if (rowSum * colSum * 255 > 32767) return false;
    s.Shift = 0;
    while ((1 << s.Shift) < divisor)
        ++s.Shift;
    return true;
}

// A pixel's B, G, R, A as 16-bit lanes.
struct alignas(8) TWide {
    std::uint16_t V[4];
};

void ConvolveRowsSeparable(const TSeparable& k, Bitmap32& bitmap, const TOriginalRows& original,
                           int first, int end) {
    const int w = bitmap.Width();
    const __m128i zero = _mm_setzero_si128();
    const __m128i r0 = _mm_set1_epi16(k.Row[0]), r1 = _mm_set1_epi16(k.Row[1]),
                  r2 = _mm_set1_epi16(k.Row[2]);
    const __m128i c0 = _mm_set1_epi16(k.Col[0]), c1 = _mm_set1_epi16(k.Col[1]),
                  c2 = _mm_set1_epi16(k.Col[2]);
    const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
    const __m128i shift = _mm_cvtsi32_si128(k.Shift);
    // The row pass: each inner pixel's weighted sum of itself and its two neighbours.
    auto rowPass = [&](const TColor32* src, TWide* dst) {
        int x = 1;
        for (; x + 2 < w; x += 2) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x - 1));
            const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + x));
            const __m128i left = _mm_unpacklo_epi8(a, zero);  // x - 1, x
            const __m128i right = _mm_unpackhi_epi8(a, zero); // x + 1, x + 2
            const __m128i mid = _mm_unpacklo_epi8(b, zero);   // x, x + 1
            const __m128i sum =
                _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(left, r0), _mm_mullo_epi16(mid, r1)),
                              _mm_mullo_epi16(right, r2));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), sum);
        }
        for (; x < w - 1; ++x)
            for (int ch = 0; ch < 4; ++ch) {
                auto v = [&](int i) { return std::uint16_t((src[i] >> (8 * ch)) & 0xFF); };
                dst[x].V[ch] =
                    std::uint16_t(k.Row[0] * v(x - 1) + k.Row[1] * v(x) + k.Row[2] * v(x + 1));
            }
    };
    WalkRows<TWide>(original, w, first, end, rowPass, [&](int y, const TWide* const* rows) {
        TColor32* dst = bitmap.ScanLine(y);
        int x = 1;
        for (; x + 1 < w - 1; x += 2) {
            auto load = [&](int r) {
                return _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[r] + x));
            };
            __m128i sum = _mm_add_epi16(
                _mm_add_epi16(_mm_mullo_epi16(load(0), c0), _mm_mullo_epi16(load(1), c1)),
                _mm_mullo_epi16(load(2), c2));
            sum = _mm_srl_epi16(sum, shift);
            const __m128i packed = _mm_or_si128(_mm_packus_epi16(sum, sum), opaque);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + x), packed);
        }
        for (; x < w - 1; ++x) {
            std::uint32_t c[3];
            for (int ch = 0; ch < 3; ++ch)
                c[ch] = std::uint32_t(k.Col[0] * rows[0][x].V[ch] + k.Col[1] * rows[1][x].V[ch] +
                                      k.Col[2] * rows[2][x].V[ch]) >>
                        k.Shift;
            dst[x] =
                color32::Make(std::min(c[2], 255u), std::min(c[1], 255u), std::min(c[0], 255u));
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
    TSeparable separable{};
    const bool useSeparable = SeparableKernel(kernel, divisor, separable);
    const bool useFloat = SumsFitFloat(kernel);
#endif
    ParallelRanges(rows, parts, [&](int, int begin, int end) {
#if KAPTO_CONV_SSE2
        if (useSeparable)
            return ConvolveRowsSeparable(separable, bitmap, original, 1 + begin, 1 + end);
        if (useFloat)
            return ConvolveRowsFloat(kernel, divisor, bitmap, original, 1 + begin, 1 + end);
#endif
        ConvolveRowsExact(kernel, divisor, bitmap, original, 1 + begin, 1 + end);
    });
}
