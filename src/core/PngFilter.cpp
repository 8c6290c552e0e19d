#include "core/PngFilter.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
constexpr int kBpp = 3; // bytes per pixel

using U8x16 = std::uint8_t __attribute__((vector_size(16)));
using U8x8 = std::uint8_t __attribute__((vector_size(8)));
using I16x8 = std::int16_t __attribute__((vector_size(16)));
using U16x8 = std::uint16_t __attribute__((vector_size(16)));

enum Filter : std::uint8_t { fNone, fSub, fUp, fAverage, fPaeth, kFilterCount };

template <typename V> V Load(const std::uint8_t* p) {
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <typename V> void Store(std::uint8_t* p, V v) {
    std::memcpy(p, &v, sizeof v);
}

// |v| of each byte read as a signed value (0..128).
inline U8x16 Magnitude(U8x16 v) {
    const U8x16 n = -v;
    return v < n ? v : n;
}

inline U8x16 Average(U8x16 a, U8x16 b) {
    return (a & b) + ((a ^ b) >> 1);
}

inline U8x8 Paeth8(U8x8 a8, U8x8 b8, U8x8 c8) {
    const I16x8 a = __builtin_convertvector(a8, I16x8), b = __builtin_convertvector(b8, I16x8),
                c = __builtin_convertvector(c8, I16x8);
    auto abs = [](I16x8 v) { return v < 0 ? -v : v; };
    const I16x8 pa = abs(b - c), pb = abs(a - c), pc = abs(a + b - 2 * c);
    const I16x8 p = ((pa <= pb) & (pa <= pc)) ? a : (pb <= pc ? b : c);
    return __builtin_convertvector(p, U8x8);
}

inline U8x16 Paeth16(const std::uint8_t* cur, const std::uint8_t* prev) {
    const U8x8 lo = Paeth8(Load<U8x8>(cur - kBpp), Load<U8x8>(prev), Load<U8x8>(prev - kBpp));
    const U8x8 hi =
        Paeth8(Load<U8x8>(cur + 8 - kBpp), Load<U8x8>(prev + 8), Load<U8x8>(prev + 8 - kBpp));
    U8x16 r;
    std::memcpy(&r, &lo, 8);
    std::memcpy(reinterpret_cast<std::uint8_t*>(&r) + 8, &hi, 8);
    return r;
}

inline std::uint8_t PaethScalar(int a, int b, int c) {
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    return std::uint8_t(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Byte i of the row filtered with f; cur and prev have kBpp readable bytes before them.
inline std::uint8_t FilterByte(Filter f, const std::uint8_t* cur, const std::uint8_t* prev, int i) {
    const int x = cur[i], a = cur[i - kBpp], b = prev[i], c = prev[i - kBpp];
    switch (f) {
    case fSub:
        return std::uint8_t(x - a);
    case fUp:
        return std::uint8_t(x - b);
    case fAverage:
        return std::uint8_t(x - ((a + b) >> 1));
    case fPaeth:
        return std::uint8_t(x - PaethScalar(a, b, c));
    default:
        return std::uint8_t(x);
    }
}

// Adds the bytes of v pairwise into 16-bit lanes.
inline void Accumulate(U16x8& sum, U8x16 v) {
    const U16x8 w = (U16x8)v;
    sum += (w & 0xFF) + (w >> 8);
}

inline std::uint32_t LaneSum(U16x8 v) {
    std::uint32_t s = 0;
    for (int i = 0; i < 8; ++i)
        s += v[i];
    return s;
}

Filter ChooseFilter(const std::uint8_t* cur, const std::uint8_t* prev, int n) {
    // 16-bit lanes take 255 steps of two bytes of at most 128 each before they could overflow.
    constexpr int kFlushEvery = 255;
    std::uint32_t total[kFilterCount] = {};
    int i = 0;
    while (i + 16 <= n) {
        U16x8 sum[kFilterCount] = {};
        for (int steps = 0; steps < kFlushEvery && i + 16 <= n; ++steps, i += 16) {
            const U8x16 x = Load<U8x16>(cur + i), a = Load<U8x16>(cur + i - kBpp),
                        b = Load<U8x16>(prev + i);
            Accumulate(sum[fNone], Magnitude(x));
            Accumulate(sum[fSub], Magnitude(x - a));
            Accumulate(sum[fUp], Magnitude(x - b));
            Accumulate(sum[fAverage], Magnitude(x - Average(a, b)));
            Accumulate(sum[fPaeth], Magnitude(x - Paeth16(cur + i, prev + i)));
        }
        for (int f = 0; f < kFilterCount; ++f)
            total[f] += LaneSum(sum[f]);
    }
    for (; i < n; ++i)
        for (int f = 0; f < kFilterCount; ++f) {
            const std::uint8_t v = FilterByte(Filter(f), cur, prev, i);
            total[f] += std::min<std::uint8_t>(v, std::uint8_t(-v));
        }
    return Filter(std::min_element(total, total + kFilterCount) - total);
}

void ApplyFilter(Filter f, const std::uint8_t* cur, const std::uint8_t* prev, int n,
                 std::uint8_t* out) {
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        const U8x16 x = Load<U8x16>(cur + i), a = Load<U8x16>(cur + i - kBpp),
                    b = Load<U8x16>(prev + i);
        switch (f) {
        case fNone:
            Store(out + i, x);
            break;
        case fSub:
            Store(out + i, U8x16(x - a));
            break;
        case fUp:
            Store(out + i, U8x16(x - b));
            break;
        case fAverage:
            Store(out + i, U8x16(x - Average(a, b)));
            break;
        default:
            Store(out + i, U8x16(x - Paeth16(cur + i, prev + i)));
            break;
        }
    }
    for (; i < n; ++i)
        out[i] = FilterByte(f, cur, prev, i);
}

// A row as RGB with kBpp zero bytes before it, so the left neighbour of the first
// pixel reads as 0 without a branch, and one spare byte after it.
class RgbRow {
public:
    explicit RgbRow(int width) : FData(kBpp + std::size_t(width) * kBpp + 1, 0) {}
    const std::uint8_t* Data() const { return FData.data() + kBpp; }
    void Load(const TColor32* src, int width) {
        std::uint8_t* d = FData.data() + kBpp;
        if constexpr (std::endian::native == std::endian::little) {
            // One 4-byte store per pixel (0x00BBGGRR: R, G, B in memory order); its
            // fourth byte is overwritten by the next pixel, the last one by the spare.
            for (int x = 0; x < width; ++x, d += kBpp) {
                const std::uint32_t rgb = __builtin_bswap32(src[x]) >> 8;
                std::memcpy(d, &rgb, 4);
            }
        } else {
            for (int x = 0; x < width; ++x, d += kBpp) {
                d[0] = std::uint8_t(src[x] >> 16);
                d[1] = std::uint8_t(src[x] >> 8);
                d[2] = std::uint8_t(src[x]);
            }
        }
    }

private:
    std::vector<std::uint8_t> FData;
};
} // namespace

void FilterPngRows(const Bitmap32& bitmap, int y0, int y1, std::uint8_t* out) {
    const int w = bitmap.Width(), n = w * kBpp;
    RgbRow rows[2] = {RgbRow(w), RgbRow(w)};
    int above = 0; // rows[above] holds the row above y, zeros above the first
    const TColor32* aboveSource = nullptr;
    if (y0 > 0) {
        aboveSource = bitmap.ScanLine(y0 - 1);
        rows[above].Load(aboveSource, w);
    }
    for (int y = y0; y < y1; ++y, out += 1 + n) {
        const TColor32* source = bitmap.ScanLine(y);
        if (aboveSource && std::memcmp(source, aboveSource, std::size_t(w) * 4) == 0) {
            // A repeated row, common on screens: "up" leaves only zeros and no other
            // filter scores lower, except on a black row, where "none" ties and comes
            // first. Both give zeros; the row above stays as it is.
            const std::uint8_t* a = rows[above].Data();
            out[0] = a[0] == 0 && std::memcmp(a, a + 1, std::size_t(n) - 1) == 0 ? fNone : fUp;
            std::memset(out + 1, 0, std::size_t(n));
            aboveSource = source;
            continue;
        }
        RgbRow& cur = rows[above ^ 1];
        cur.Load(source, w);
        const std::uint8_t* prev = rows[above].Data();
        const Filter f = ChooseFilter(cur.Data(), prev, n);
        out[0] = f;
        ApplyFilter(f, cur.Data(), prev, n, out + 1);
        above ^= 1;
        aboveSource = source;
    }
}
