#include "capture/GreyAndDarken.h"

#include "gfx/FilterThreads.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {
std::uint32_t GreyPixel(std::uint32_t c, int amount) {
    const int g = int((61 * ((c >> 16) & 0xFF) + 174 * ((c >> 8) & 0xFF) + 21 * (c & 0xFF)) >> 8);
    const std::uint32_t v = std::uint32_t(std::clamp(g + amount, 0, 255));
    return 0xFF000000u | (v * 0x010101u);
}

// Source and destination may be the same buffer.
void GreyRun(const std::uint32_t* src, std::uint32_t* dst, std::size_t n, int amount) {
    std::size_t i = 0;
#ifdef __SSE2__
    // Four pixels at a time: the weighted sum with 16-bit multiply-adds, the clamp
    // through saturating packs, the grey byte spread to R, G and B.
    const __m128i zero = _mm_setzero_si128();
    const __m128i weights = _mm_set_epi16(0, 61, 174, 21, 0, 61, 174, 21); // A R G B
    const __m128i add = _mm_set1_epi32(amount);
    const __m128i alpha = _mm_set1_epi32(int(0xFF000000u));
    auto grey4 = [&](__m128i px) {
        const __m128i lo = _mm_madd_epi16(_mm_unpacklo_epi8(px, zero), weights);
        const __m128i hi = _mm_madd_epi16(_mm_unpackhi_epi8(px, zero), weights);
        const __m128 l = _mm_castsi128_ps(lo), h = _mm_castsi128_ps(hi);
        const __m128i even = _mm_castps_si128(_mm_shuffle_ps(l, h, _MM_SHUFFLE(2, 0, 2, 0)));
        const __m128i odd = _mm_castps_si128(_mm_shuffle_ps(l, h, _MM_SHUFFLE(3, 1, 3, 1)));
        const __m128i v = _mm_add_epi32(_mm_srli_epi32(_mm_add_epi32(even, odd), 8), add);
        const __m128i v16 = _mm_packs_epi32(v, v);
        const __m128i v8 = _mm_packus_epi16(v16, v16);
        const __m128i b2 = _mm_unpacklo_epi8(v8, v8);
        return _mm_or_si128(_mm_unpacklo_epi16(b2, b2), alpha);
    };
    // Sixteen pixels per step, all loaded before any is stored: in place, a store
    // right before the next load of the same line stalls the loop.
    for (; i + 16 <= n; i += 16) {
        const auto* s = reinterpret_cast<const __m128i*>(src + i);
        const __m128i p0 = _mm_loadu_si128(s), p1 = _mm_loadu_si128(s + 1);
        const __m128i p2 = _mm_loadu_si128(s + 2), p3 = _mm_loadu_si128(s + 3);
        auto* d = reinterpret_cast<__m128i*>(dst + i);
        _mm_storeu_si128(d, grey4(p0));
        _mm_storeu_si128(d + 1, grey4(p1));
        _mm_storeu_si128(d + 2, grey4(p2));
        _mm_storeu_si128(d + 3, grey4(p3));
    }
    for (; i + 4 <= n; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                         grey4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i))));
#endif
    for (; i < n; ++i)
        dst[i] = GreyPixel(src[i], amount);
}
} // namespace

void GreyAndDarken(Bitmap32& bitmap, int amount) {
    // Converting straight in place measured several times slower than converting
    // from other memory: each block is first copied to a buffer that stays in the
    // first-level cache and converted from there.
    constexpr std::size_t kBlock = 1024;
    alignas(64) std::uint32_t block[kBlock];
    const std::size_t n = std::size_t(bitmap.Width()) * std::size_t(bitmap.Height());
    std::uint32_t* p = bitmap.Bits();
    for (std::size_t i = 0; i < n; i += kBlock) {
        const std::size_t count = std::min(kBlock, n - i);
        std::memcpy(block, p + i, count * sizeof(std::uint32_t));
        GreyRun(block, p + i, count, amount);
    }
}

void GreyAndDarken(const Bitmap32& source, Bitmap32& dst, int amount) {
    dst.SetSize(source.Width(), source.Height());
    // Rows split over the cores: the first overlay writes fresh memory here, whose
    // page faults then are shared out too.
    const int w = source.Width(), h = source.Height();
    ParallelRanges(h, PartsFor(h, w), [&](int, int begin, int end) {
        GreyRun(source.ScanLine(begin), dst.ScanLine(begin),
                std::size_t(w) * std::size_t(end - begin), amount);
    });
}
