#include "enhance/BlurBitmap.h"

#include "enhance/BlurLines.h"
#include "gfx/FilterThreads.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#define KAPTO_BLUR_SSE2 1
#endif

// The window sum of each output pixel is kept as a running sum: the contribution
// entering the window is added and the one leaving it, remembered in a ring of the
// last 2 * radius + 1 contributions, is subtracted. In unsigned 32-bit arithmetic
// this is exactly the difference of two prefix sums, so the result is the same as
// with a full prefix-sum array, while everything a line needs stays in the L1 cache.

namespace {
// Rows blurred side by side in the horizontal stage (independent dependency chains).
constexpr int kRowGroup = 8;
// Columns blurred side by side in the vertical stage, so that each source row is
// read as one contiguous run instead of pixel by pixel down a column; fewer for
// very wide windows, whose rings would otherwise grow large.
constexpr int kStrip = 64;
constexpr std::int64_t kRingRecords = 1 << 15;
// Larger radii blur as this one; sums stay far from 32-bit overflow.
constexpr int kMaxRadius = 1 << 16;

// Runs `passes` sliding-window passes over the lines. K supplies the sum type V
// with Zero, Add, Sub, Get and Put on TSumRecord memory, and the pixel operations
// Contribution(p) and Average(sum) for one line.
//
// The passes run as a pipeline in one sweep: pass p outputs pixel i at step
// t = i + p * radius, after pass p - 1 has output pixel i + radius, the last one
// pass p reads for it, and before pass p + 1 needs pixel i. The result is that of
// running the passes one after the other, but each pixel is fetched from memory
// once per stage. Per pass, scratch holds count running sums followed by the ring
// of the last window * count contributions.
template <class K>
void SlideLines(const K& k, const TBlurLines& l, int radius, int passes, TSumRecord* scratch) {
    using V = typename K::V;
    // Locals, so that pixel stores cannot be taken to change them.
    TColor32* const base = l.base;
    const int count = l.count;
    const int length = l.length;
    const std::ptrdiff_t lineStep = l.lineStep;
    const std::ptrdiff_t pixelStep = l.pixelStep;
    const int window = 2 * radius + 1;
    const std::ptrdiff_t perPass = std::ptrdiff_t(window + 1) * count;
    auto sums = [&](int pass) { return scratch + pass * perPass; };
    auto slot = [&](int pass, int s) { return sums(pass) + count + std::ptrdiff_t(s) * count; };

    // The window of pixel 0 less its last entry; pixels before 0 repeat pixel 0.
    auto prime = [&](int pass) {
        TSumRecord* total = sums(pass);
        for (int j = 0; j < count; ++j)
            K::Put(total + j, K::Zero());
        for (int idx = -radius; idx < radius; ++idx) {
            const TColor32* src = base + std::clamp(idx, 0, length - 1) * pixelStep;
            TSumRecord* in = slot(pass, idx + radius);
            for (int j = 0; j < count; ++j, src += lineStep) {
                const V c = k.Contribution(*src);
                K::Put(in + j, c);
                K::Put(total + j, K::Add(K::Get(total + j), c));
            }
        }
    };
    // Pixel i + radius enters (pixels past the end repeat the last one; it is read
    // before pixel i is written), pixel i - radius leaves after pixel i is written.
    auto step = [&](int pass, int i, int ring) {
        TSumRecord* total = sums(pass);
        TSumRecord* in = slot(pass, ring == 0 ? window - 1 : ring - 1);
        const TSumRecord* out = slot(pass, ring);
        const TColor32* src = base + std::min(i + radius, length - 1) * pixelStep;
        TColor32* dst = base + i * pixelStep;
        for (int j = 0; j < count; ++j, src += lineStep, dst += lineStep) {
            const V c = k.Contribution(*src);
            const V s = K::Add(K::Get(total + j), c);
            *dst = k.Average(s);
            K::Put(total + j, K::Sub(s, K::Get(out + j)));
            K::Put(in + j, c);
        }
    };

    // ring: i % window, the slot of pixel i - radius, kept without divisions.
    const int last = length - 1 + (passes - 1) * radius;
    for (int t = -1, tRing = window - 1; t <= last;
         ++t, tRing = tRing + 1 == window ? 0 : tRing + 1)
        for (int pass = 0, lag = 0; pass < passes;
             ++pass, lag = lag + radius < window ? lag + radius : lag + radius - window) {
            const int i = t - pass * radius;
            if (i == -1)
                prime(pass);
            else if (i >= 0 && i < length)
                step(pass, i, tRing >= lag ? tRing - lag : tRing - lag + window);
        }
}

// Plain integer arithmetic, for large windows and where SSE2 is missing.
struct TExactKernel {
    using V = TSumRecord;
    std::uint32_t window;

    static V Zero() { return {}; }
    static V Add(const V& a, const V& b) { return {a.B + b.B, a.G + b.G, a.R + b.R, a.A + b.A}; }
    static V Sub(const V& a, const V& b) { return {a.B - b.B, a.G - b.G, a.R - b.R, a.A - b.A}; }
    static V Get(const TSumRecord* p) { return *p; }
    static void Put(TSumRecord* p, const V& v) { *p = v; }

    static V Contribution(TColor32 p) {
        const std::uint32_t a = color32::AlphaOf(p);
        return {a * color32::BlueOf(p) / 255, a * color32::GreenOf(p) / 255,
                a * color32::RedOf(p) / 255, a};
    }
    TColor32 Average(const V& s) const {
        if (s.A == 0) return 0;
        auto channel = [&s](std::uint32_t c) {
            return std::uint32_t(std::uint64_t(c) * 255 / s.A);
        };
        return color32::Make(channel(s.R), channel(s.G), channel(s.B), s.A / window);
    }
};

#if KAPTO_BLUR_SSE2
static_assert(sizeof(TSumRecord) == sizeof(__m128i), "a sum record is one B, G, R, A vector");

// The four lanes B, G, R, A of one pixel as one vector.
struct TVectorKernel {
    using V = __m128i;
    __m128 alphaDivisor; // lane 3: 255 * window
    __m128 rounding;     // 0.5 for the colours, 127.5 for the alpha

    explicit TVectorKernel(int window)
        : alphaDivisor(_mm_setr_ps(0.0f, 0.0f, 0.0f, float(255 * window))),
          rounding(_mm_setr_ps(0.5f, 0.5f, 0.5f, 127.5f)) {}

    static V Zero() { return _mm_setzero_si128(); }
    static V Add(V a, V b) { return _mm_add_epi32(a, b); }
    static V Sub(V a, V b) { return _mm_sub_epi32(a, b); }
    static V Get(const TSumRecord* p) { return _mm_loadu_si128(reinterpret_cast<const V*>(p)); }
    static void Put(TSumRecord* p, V v) { _mm_storeu_si128(reinterpret_cast<V*>(p), v); }

    // a * c div 255 for the colours and a for the alpha, in 16-bit lanes with the
    // exact x div 255 == (x + 1 + (x >> 8)) >> 8 for x <= 255 * 255.
    static V Contribution(TColor32 p) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i v = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(p)), zero);
        const __m128i weight =
            _mm_max_epi16(_mm_shufflelo_epi16(v, 0xFF), _mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 0));
        __m128i x = _mm_mullo_epi16(v, weight);
        x = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)),
                           8);
        return _mm_unpacklo_epi16(x, zero);
    }

    // Colours (S * 255 + 0.5) / SA and alpha (SA * 255 + 127.5) / (255 * window),
    // truncated: the exact integer quotients. SA = 0 divides by zero; the infinite
    // quotients convert to the integer minimum and saturate to 0 in the packs.
    TColor32 Average(V s) const {
        const __m128 f = _mm_cvtepi32_ps(s);
        const __m128 numerator = _mm_add_ps(_mm_mul_ps(f, _mm_set1_ps(255.0f)), rounding);
        const __m128 colours = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
        const __m128 divisor =
            _mm_or_ps(_mm_and_ps(_mm_shuffle_ps(f, f, 0xFF), colours), alphaDivisor);
        __m128i q = _mm_cvttps_epi32(_mm_div_ps(numerator, divisor));
        q = _mm_packs_epi32(q, q);
        q = _mm_packus_epi16(q, q);
        return TColor32(_mm_cvtsi128_si32(q));
    }
};
#endif

// Index of the first pixel that is not 0, or count when there is none; blocks of
// 16 pixels are tested at once.
int FirstNonZero(const TColor32* p, int count) {
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        TColor32 any = 0;
        for (int k = 0; k < 16; ++k)
            any |= p[i + k];
        if (any) break;
    }
    while (i < count && p[i] == 0)
        ++i;
    return i;
}

// Index of the last pixel that is not 0, or -1 when there is none.
int LastNonZero(const TColor32* p, int count) {
    int i = count;
    for (; i - 16 >= 0; i -= 16) {
        TColor32 any = 0;
        for (int k = 1; k <= 16; ++k)
            any |= p[i - k];
        if (any) break;
    }
    while (i > 0 && p[i - 1] == 0)
        --i;
    return i - 1;
}

} // namespace

void BlurBitmap(Bitmap32& bitmap, int radius, int passes) {
    if (radius <= 0 || passes <= 0 || bitmap.Empty()) return;
    radius = std::min(radius, kMaxRadius);
    const int w = bitmap.Width();
    const int h = bitmap.Height();
    const int window = 2 * radius + 1;
    const int strip = int(
        std::clamp<std::int64_t>(kRingRecords / (std::int64_t(window + 1) * passes), 2, kStrip));
    const int rowGroup = std::min(kRowGroup, strip);

    const TExactKernel exact{std::uint32_t(window)};
#if KAPTO_BLUR_SSE2
    const bool vector = window <= kMaxFloatWindow;
    const TVectorKernel fast(vector ? window : 1);
#endif
    auto blurLines = [&](const TBlurLines& lines, TSumRecord* scratch) {
#if KAPTO_BLUR_SSE2
        if (vector) {
            const int pairs = lines.count & ~1;
            if (pairs > 0 && WideBlurAvailable()) {
                BlurLinesWide({lines.base, pairs, lines.lineStep, lines.length, lines.pixelStep},
                              radius, passes, reinterpret_cast<std::uint32_t*>(scratch));
                if (pairs == lines.count) return;
                const TBlurLines last{lines.base + pairs * lines.lineStep, 1, lines.lineStep,
                                      lines.length, lines.pixelStep};
                return SlideLines(fast, last, radius, passes, scratch);
            }
            return SlideLines(fast, lines, radius, passes, scratch);
        }
#endif
        SlideLines(exact, lines, radius, passes, scratch);
    };

    // One scratch array for the call, one slice per thread, reused by every group
    // of rows and then by every strip of columns; in a slice, the running sums and
    // the ring of recent contributions of every pass.
    const int groups = (h + rowGroup - 1) / rowGroup;
    const int strips = (w + strip - 1) / strip;
    const int rowParts = PartsFor(groups, w * rowGroup);
    const int stripParts = PartsFor(strips, h * strip);
    const std::size_t slice = std::max(std::size_t(window + 1) * strip * std::size_t(passes),
                                       std::size_t(w) + 2 * std::size_t(radius));
    std::vector<TSumRecord> scratch(slice * std::size_t(std::max(rowParts, stripParts)));

    // Only the part of each line that can change is blurred: pixels farther than
    // reach from every pixel that is not 0 stay 0 (their windows hold no alpha in
    // any pass), and a line cut that far from its content sees only zeros beyond
    // the cut, which is what repeating its end pixel gives too. So the mostly
    // transparent pictures of shadows cost in proportion to what they show.
    const int reach = int(std::min<std::int64_t>(std::int64_t(radius) * passes, std::max(w, h)));
    std::vector<int> rowFrom(std::size_t(h), w);
    std::vector<int> rowTo(std::size_t(h), 0); // rows' blurred spans, empty when all 0
    ParallelRanges(groups, rowParts, [&](int part, int begin, int end) {
        for (int g = begin; g < end; ++g) {
            const int y = g * rowGroup;
            const int rows = std::min(rowGroup, h - y);
            int from = w;
            int to = 0;
            for (int r = y; r < y + rows; ++r) {
                const TColor32* line = bitmap.ScanLine(r);
                const int first = FirstNonZero(line, w);
                if (first == w) continue;
                const int last = LastNonZero(line, w);
                from = std::min(from, std::max(0, first - reach));
                to = std::max(to, std::min(w, last + 1 + reach));
            }
            if (from >= to) continue;
            std::fill(rowFrom.begin() + y, rowFrom.begin() + y + rows, from);
            std::fill(rowTo.begin() + y, rowTo.begin() + y + rows, to);
#if KAPTO_BLUR_SSE2
            if (vector && WideBlurAvailable()) {
                for (int r = y; r < y + rows; ++r)
                    BlurRowWide(bitmap.ScanLine(r) + from, to - from, radius, passes,
                                reinterpret_cast<std::uint32_t*>(scratch.data() +
                                                                 slice * std::size_t(part)));
                continue;
            }
#endif
            blurLines({bitmap.ScanLine(y) + from, rows, w, to - from, 1},
                      scratch.data() + slice * std::size_t(part));
        }
    });
    // A strip of columns is blurred from reach above the first row whose span
    // meets it to reach below the last.
    const auto meets = [&](int row, int x, int columns) {
        return rowTo[std::size_t(row)] > x && rowFrom[std::size_t(row)] < x + columns;
    };
    ParallelRanges(strips, stripParts, [&](int part, int begin, int end) {
        for (int s = begin; s < end; ++s) {
            const int x = s * strip;
            const int columns = std::min(strip, w - x);
            int top = 0;
            while (top < h && !meets(top, x, columns))
                ++top;
            if (top == h) continue;
            int bottom = h - 1;
            while (!meets(bottom, x, columns))
                --bottom;
            const int from = std::max(0, top - reach);
            const int to = std::min(h, bottom + 1 + reach);
            blurLines({bitmap.ScanLine(from) + x, columns, 1, to - from, w},
                      scratch.data() + slice * std::size_t(part));
        }
    });
}
