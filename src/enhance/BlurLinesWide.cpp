// AVX2 form of the blur's sliding-window loop: two lines side by side, each
// running sum a B, G, R, A quadruple of 32-bit words. The arithmetic is the same as
// the SSE2 kernel's, lane for lane. Only intrinsics and plain C++ are used here
// (see BlurLines.h).
#include "enhance/BlurLines.h"

#include <atomic>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define KAPTO_WIDE_BLUR 1
#endif

#if KAPTO_WIDE_BLUR
#define KAPTO_AVX2 __attribute__((target("avx2")))
#define KAPTO_AVX2_INLINE __attribute__((target("avx2"), always_inline)) inline

namespace {
std::atomic<bool> gAllowed{true};
// How many pixels ahead of the entering one a column sweep prefetches.
constexpr int kPrefetchAhead = 8;

// Two pixels (in the low 64 bits) to their contributions: a * c div 255 for the
// colours and a for the alpha, in 16-bit lanes with the exact
// x div 255 == (x + 1 + (x >> 8)) >> 8 for x <= 255 * 255.
KAPTO_AVX2_INLINE __m256i Contribution2(__m128i pixels) {
    const __m128i v = _mm_unpacklo_epi8(pixels, _mm_setzero_si128());
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xFF), 0xFF);
    const __m128i weight = _mm_max_epi16(alpha, _mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255));
    __m128i x = _mm_mullo_epi16(v, weight);
    x = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
    return _mm256_cvtepu16_epi32(x);
}

struct TAverage2 {
    __m256 scale;        // 255 in every lane
    __m256 rounding;     // 0.5 for the colours, 127.5 for the alpha
    __m256 alphaDivisor; // 255 * window in lanes 3 and 7
};

// Colours (S * 255 + 0.5) / SA and alpha (SA * 255 + 127.5) / (255 * window),
// truncated; SA = 0 gives infinite quotients that saturate to 0 in the packs.
// Returns the two pixels in the low 64 bits.
KAPTO_AVX2_INLINE __m128i Average2(__m256i sums, const TAverage2& k) {
    const __m256 f = _mm256_cvtepi32_ps(sums);
    const __m256 numerator = _mm256_add_ps(_mm256_mul_ps(f, k.scale), k.rounding);
    const __m256 divisor = _mm256_blend_ps(_mm256_permute_ps(f, 0xFF), k.alphaDivisor, 0x88);
    __m256i q = _mm256_cvttps_epi32(_mm256_div_ps(numerator, divisor));
    q = _mm256_packs_epi32(q, q);
    q = _mm256_packus_epi16(q, q);
    return _mm_unpacklo_epi32(_mm256_castsi256_si128(q), _mm256_extracti128_si256(q, 1));
}

// Four adjacent pixels to their contributions, two per vector.
KAPTO_AVX2_INLINE void Contribution4(const std::uint32_t* p, __m256i& low, __m256i& high) {
    const __m256i v = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    const __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(v, 0xFF), 0xFF);
    const __m256i weight = _mm256_max_epi16(
        alpha, _mm256_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255));
    __m256i x = _mm256_mullo_epi16(v, weight);
    x = _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_add_epi16(x, _mm256_set1_epi16(1)), _mm256_srli_epi16(x, 8)), 8);
    low = _mm256_cvtepu16_epi32(_mm256_castsi256_si128(x));
    high = _mm256_cvtepu16_epi32(_mm256_extracti128_si256(x, 1));
}

KAPTO_AVX2_INLINE __m128i Contribution1(std::uint32_t p) {
    return _mm256_castsi256_si128(Contribution2(_mm_cvtsi32_si128(int(p))));
}

KAPTO_AVX2_INLINE TAverage2 AverageConstants(int window) {
    const float alphaDivisor = float(255 * window);
    return {_mm256_set1_ps(255.0f),
            _mm256_setr_ps(0.5f, 0.5f, 0.5f, 127.5f, 0.5f, 0.5f, 0.5f, 127.5f),
            _mm256_setr_ps(0, 0, 0, alphaDivisor, 0, 0, 0, alphaDivisor)};
}

KAPTO_AVX2_INLINE __m128i LoadPair(const std::uint32_t* p, std::ptrdiff_t step) {
    if (step == 1) return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    return _mm_unpacklo_epi32(_mm_cvtsi32_si128(int(p[0])), _mm_cvtsi32_si128(int(p[step])));
}

KAPTO_AVX2_INLINE void StorePair(std::uint32_t* p, std::ptrdiff_t step, __m128i v) {
    if (step == 1) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v);
        return;
    }
    p[0] = std::uint32_t(_mm_cvtsi128_si32(v));
    p[step] = std::uint32_t(_mm_cvtsi128_si32(_mm_srli_si128(v, 4)));
}

KAPTO_AVX2_INLINE __m256i Get(const std::uint32_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
KAPTO_AVX2_INLINE void Put(std::uint32_t* p, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}
} // namespace

bool WideBlurAvailable() {
    static const bool supported = __builtin_cpu_supports("avx2");
    return supported && gAllowed.load(std::memory_order_relaxed);
}

void AllowWideBlur(bool allow) {
    gAllowed.store(allow, std::memory_order_relaxed);
}

// The same pipeline of passes as the generic sliding-window loop in BlurBitmap.cpp:
// pass p outputs pixel i at step i + p * radius; per pass the running sums, then
// the ring of the last `window` contributions.
KAPTO_AVX2 void BlurLinesWide(const TBlurLines& l, int radius, int passes, std::uint32_t* scratch) {
    std::uint32_t* const base = l.base;
    const int count = l.count;
    const int length = l.length;
    const std::ptrdiff_t lineStep = l.lineStep;
    const std::ptrdiff_t pixelStep = l.pixelStep;
    const int window = 2 * radius + 1;
    const std::ptrdiff_t record = 4; // words per running sum
    const std::ptrdiff_t perPass = std::ptrdiff_t(window + 1) * count * record;
    const TAverage2 k = AverageConstants(window);

    // slotOut: i % window, kept without divisions.
    const int last = length - 1 + (passes - 1) * radius;
    for (int t = -1, tRing = window - 1; t <= last;
         ++t, tRing = tRing + 1 == window ? 0 : tRing + 1)
        for (int pass = 0, lag = 0; pass < passes;
             ++pass, lag = lag + radius < window ? lag + radius : lag + radius - window) {
            const int i = t - pass * radius;
            if (i < -1 || i >= length) continue;
            std::uint32_t* const sums = scratch + pass * perPass;
            std::uint32_t* const ring = sums + count * record;
            if (i == -1) {
                for (int j = 0; j < count; j += 2)
                    Put(sums + j * record, _mm256_setzero_si256());
                for (int idx = -radius; idx < radius; ++idx) {
                    const int clamped = idx < 0 ? 0 : idx > length - 1 ? length - 1 : idx;
                    const std::uint32_t* src = base + clamped * pixelStep;
                    std::uint32_t* in = ring + (idx + radius) * count * record;
                    for (int j = 0; j < count; j += 2, src += 2 * lineStep) {
                        const __m256i c = Contribution2(LoadPair(src, lineStep));
                        Put(in + j * record, c);
                        Put(sums + j * record, _mm256_add_epi32(Get(sums + j * record), c));
                    }
                }
                continue;
            }
            const int slotOut = tRing >= lag ? tRing - lag : tRing - lag + window;
            const int slotIn = slotOut == 0 ? window - 1 : slotOut - 1;
            std::uint32_t* in = ring + slotIn * count * record;
            const std::uint32_t* out = ring + slotOut * count * record;
            const std::uint32_t* src =
                base + (i + radius < length ? i + radius : length - 1) * pixelStep;
            std::uint32_t* dst = base + i * pixelStep;
            if (pass == 0 && lineStep == 1 && i + radius + kPrefetchAhead < length) {
                // Adjacent lines are columns: fetch the rows the sweep reaches next.
                const char* ahead =
                    reinterpret_cast<const char*>(base + (i + radius + kPrefetchAhead) * pixelStep);
                for (int b = 0; b < count * 4; b += 64)
                    _mm_prefetch(ahead + b, _MM_HINT_T0);
            }
            for (int j = 0; j < count; j += 2, src += 2 * lineStep, dst += 2 * lineStep) {
                const __m256i c = Contribution2(LoadPair(src, lineStep));
                const __m256i s = _mm256_add_epi32(Get(sums + j * record), c);
                StorePair(dst, lineStep, Average2(s, k));
                Put(sums + j * record, _mm256_sub_epi32(s, Get(out + j * record)));
                Put(in + j * record, c);
            }
        }
}

// One row, pass after pass: the contributions of the whole row (edge pixels
// repeated `radius` times on each side) first, four pixels at a time, then the
// running sum along them, two output pixels at a time.
KAPTO_AVX2 void BlurRowWide(std::uint32_t* row, int width, int radius, int passes,
                            std::uint32_t* scratch) {
    const int window = 2 * radius + 1;
    const TAverage2 k = AverageConstants(window);
    auto entry = [scratch](int i) { return reinterpret_cast<__m128i*>(scratch + 4 * i); };
    for (int pass = 0; pass < passes; ++pass) {
        const __m128i first = Contribution1(row[0]), last = Contribution1(row[width - 1]);
        for (int i = 0; i < radius; ++i) {
            _mm_storeu_si128(entry(i), first);
            _mm_storeu_si128(entry(radius + width + i), last);
        }
        int x = 0;
        for (; x + 4 <= width; x += 4) {
            __m256i low, high;
            Contribution4(row + x, low, high);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(entry(radius + x)), low);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(entry(radius + x + 2)), high);
        }
        for (; x < width; ++x)
            _mm_storeu_si128(entry(radius + x), Contribution1(row[x]));

        // sum: the window of pixel i, entries i .. i + 2 * radius.
        __m128i sum = _mm_setzero_si128();
        for (int i = 0; i < window; ++i)
            sum = _mm_add_epi32(sum, _mm_loadu_si128(entry(i)));
        auto advance = [&](__m128i s, int i) {
            return _mm_sub_epi32(_mm_add_epi32(s, _mm_loadu_si128(entry(i + window))),
                                 _mm_loadu_si128(entry(i)));
        };
        for (int i = 0; i < width; i += 2) {
            if (i + 1 == width) {
                row[i] = std::uint32_t(_mm_cvtsi128_si32(Average2(_mm256_castsi128_si256(sum), k)));
                break;
            }
            const __m128i next = advance(sum, i);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(row + i),
                             Average2(_mm256_set_m128i(next, sum), k));
            if (i + 2 < width) sum = advance(next, i + 1);
        }
    }
}

#else
bool WideBlurAvailable() {
    return false;
}
void AllowWideBlur(bool) {}
void BlurLinesWide(const TBlurLines&, int, int, std::uint32_t*) {}
void BlurRowWide(std::uint32_t*, int, int, int, std::uint32_t*) {}
#endif
