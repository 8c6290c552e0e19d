#include "enhance/Halo.h"

#include "enhance/BlurBitmap.h"
#include "gfx/FilterThreads.h"
#include "gfx/PixelScan.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
// Rows whose needed columns are gathered into common tiles.
constexpr int kBand = 128;

constexpr TColor32 Silhouette(TColor32 p) {
    return p >> 24 ? 0xFF000000u : 0u;
}

// A piece of the silhouette around the needed columns [needLeft, needRight) of a
// band, `apron` pixels wider on every side where the picture goes on, so that
// after the blur those columns of the band rows are exact.
struct TTile {
    int needLeft = 0, needRight = 0;
    TRect area;
    Bitmap32 pixels;
};

// need[x] |= 1 where row[x] is not fully opaque.
void MarkNotOpaque(const TColor32* row, int w, std::uint8_t* need) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    const __m128i ones = _mm_set1_epi32(-1);
    const __m128i one = _mm_set1_epi8(1);
    for (; x + 16 <= w; x += 16) {
        __m128i opaque[4];
        for (int k = 0; k < 4; ++k) {
            const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x + 4 * k));
            opaque[k] = _mm_cmpeq_epi32(_mm_or_si128(p, colour), ones);
        }
        const __m128i mask = _mm_packs_epi16(_mm_packs_epi32(opaque[0], opaque[1]),
                                             _mm_packs_epi32(opaque[2], opaque[3]));
        auto* n = reinterpret_cast<__m128i*>(need + x);
        _mm_storeu_si128(n, _mm_or_si128(_mm_loadu_si128(n), _mm_andnot_si128(mask, one)));
    }
#endif
    for (; x < w; ++x)
        need[x] |= std::uint8_t(row[x] < 0xFF000000u);
}

// The columns of rows [y0, y1) that hold a pixel that is not fully opaque, as runs;
// runs whose aprons meet are joined.
void NeededRuns(const Bitmap32& b, int y0, int y1, int apron, std::vector<std::uint8_t>& need,
                std::vector<std::pair<int, int>>& runs) {
    const int w = b.Width();
    need.assign(std::size_t(w), 0);
    for (int y = y0; y < y1; ++y)
        MarkNotOpaque(b.ScanLine(y), w, need.data());
    runs.clear();
    for (int x = 0; x < w;) {
        if (!need[std::size_t(x)]) {
            ++x;
            continue;
        }
        const int start = x;
        while (x < w && need[std::size_t(x)])
            ++x;
        if (!runs.empty() && start - runs.back().second <= 2 * apron)
            runs.back().second = x;
        else
            runs.emplace_back(start, x);
    }
}

// The picture over its blurred silhouette where it is not fully opaque.
void Compose(Bitmap32& b, const TTile& t, int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
        TColor32* row = b.ScanLine(y);
        const TColor32* shadow = t.pixels.ScanLine(y - t.area.Top);
        ForEachNotOpaque(row + t.needLeft, std::size_t(t.needRight - t.needLeft), [&](TColor32& p) {
            p = color32::Blend(p, shadow[&p - row - t.area.Left]);
        });
    }
}
} // namespace

// Bands run from the top down. A band's tiles read the rows above it through
// `carry`, the silhouette of the last `apron` rows above the band as they were
// before any band was composed; the rows from the band on are still untouched.
void ApplyHalo(Bitmap32& bitmap, int radius, int passes) {
    if (bitmap.Empty()) return;
    const int w = bitmap.Width(), h = bitmap.Height();
    if (radius <= 0 || passes <= 0) {
        // No blur: the silhouette itself lies under the visible pixels.
        TColor32* p = bitmap.Bits();
        for (std::size_t i = 0, n = std::size_t(w) * std::size_t(h); i < n; ++i)
            if (p[i] >> 24) p[i] = color32::Blend(p[i], 0xFF000000u);
        return;
    }
    const int apron = int(std::min<std::int64_t>(std::int64_t(radius) * passes, std::max(w, h)));
    std::vector<std::uint8_t> need;
    std::vector<std::pair<int, int>> runs;
    std::vector<TTile> tiles;
    Bitmap32 carry(w, apron), nextCarry(w, apron);
    int carryTop = 0; // picture row of carry row 0

    for (int y0 = 0; y0 < h; y0 += kBand) {
        const int y1 = std::min(h, y0 + kBand);
        NeededRuns(bitmap, y0, y1, apron, need, runs);
        if (tiles.size() < runs.size()) tiles.resize(runs.size());
        const int top = std::max(0, y0 - apron), bottom = std::min(h, y1 + apron);
        const int count = int(runs.size());
        int pixels = 0;
        for (int i = 0; i < count; ++i) {
            TTile& t = tiles[std::size_t(i)];
            t.needLeft = runs[std::size_t(i)].first;
            t.needRight = runs[std::size_t(i)].second;
            t.area = {std::max(0, t.needLeft - apron), top, std::min(w, t.needRight + apron),
                      bottom};
            pixels += t.area.Width();
        }
        // Side tiles are blurred side by side; one wide tile splits inside the blur.
        ParallelRanges(
            count, count > 1 ? PartsFor(bottom - top, pixels) : 1, [&](int, int begin, int end) {
                for (int i = begin; i < end; ++i) {
                    TTile& t = tiles[std::size_t(i)];
                    t.pixels.SetSize(t.area.Width(), t.area.Height());
                    for (int y = top; y < bottom; ++y) {
                        const TColor32* src =
                            (y < y0 ? carry.ScanLine(y - carryTop) : bitmap.ScanLine(y)) +
                            t.area.Left;
                        TColor32* dst = t.pixels.ScanLine(y - top);
                        for (int x = 0; x < t.area.Width(); ++x)
                            dst[x] = Silhouette(src[x]);
                    }
                    BlurBitmap(t.pixels, radius, passes);
                }
            });
        // The next carry: rows above this band from the old carry (an apron may
        // reach past one band), the band's own rows from the picture.
        const int nextTop = std::max(0, y1 - apron);
        for (int y = nextTop; y < y1; ++y) {
            TColor32* dst = nextCarry.ScanLine(y - nextTop);
            if (y < y0) {
                std::memcpy(dst, carry.ScanLine(y - carryTop), std::size_t(w) * sizeof(TColor32));
                continue;
            }
            const TColor32* src = bitmap.ScanLine(y);
            for (int x = 0; x < w; ++x)
                dst[x] = Silhouette(src[x]);
        }
        std::swap(carry, nextCarry);
        carryTop = nextTop;
        for (int i = 0; i < count; ++i)
            Compose(bitmap, tiles[std::size_t(i)], y0, y1);
    }
}
