#include "core/ColorQuantizer.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <optional>

namespace {
// ---- Exact palette for pictures with few colours ------------------------------------

// Open-addressing set of RGB values; slot value 0 means empty, so keys carry a marker bit.
class SmallColorTable {
public:
    static constexpr std::uint32_t kSize = 1024; // power of 2, > 2 * 256
    // Index of rgb, adding it when new; -1 when that would exceed limit colours.
    int Find(std::uint32_t rgb, int limit) {
        const std::uint32_t key = rgb | 0x01000000;
        std::uint32_t slot = (rgb * 0x9E3779B1u) >> 22;
        while (FKeys[slot] != 0) {
            if (FKeys[slot] == key) return FIndex[slot];
            slot = (slot + 1) & (kSize - 1);
        }
        if (int(FColors.size()) >= limit) return -1;
        FKeys[slot] = key;
        FIndex[slot] = std::uint8_t(FColors.size());
        FColors.push_back(rgb | 0xFF000000);
        return FIndex[slot];
    }
    std::vector<TColor32>& Colors() { return FColors; }

private:
    std::array<std::uint32_t, kSize> FKeys{};
    std::array<std::uint8_t, kSize> FIndex{};
    std::vector<TColor32> FColors;
};

std::optional<TPalettedImage> ExactPalette(const Bitmap32& bitmap, int maxColors) {
    TPalettedImage result;
    result.Indices.resize(std::size_t(bitmap.Width()) * bitmap.Height());
    auto table = std::make_unique<SmallColorTable>();
    std::uint8_t* out = result.Indices.data();
    std::uint32_t last = 0xFFFFFFFF; // not an RGB value
    int lastIndex = 0;
    for (int y = 0; y < bitmap.Height(); ++y) {
        const TColor32* row = bitmap.ScanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x) {
            const std::uint32_t rgb = row[x] & 0x00FFFFFF;
            if (rgb != last) {
                lastIndex = table->Find(rgb, maxColors);
                if (lastIndex < 0) return std::nullopt;
                last = rgb;
            }
            *out++ = std::uint8_t(lastIndex);
        }
    }
    result.Palette = std::move(table->Colors());
    return result;
}

// ---- Wu's quantiser ------------------------------------------------------------------

constexpr int kBits = 5;
constexpr int kSide = (1 << kBits) + 1; // cell 0 of each axis is the empty prefix
constexpr int kCells = kSide * kSide * kSide;

constexpr int Cell(int r, int g, int b) {
    return (r * kSide + g) * kSide + b;
}
inline int CellOf(TColor32 c) {
    return Cell(int((c >> 16) & 0xFF) >> (8 - kBits), int((c >> 8) & 0xFF) >> (8 - kBits),
                int(c & 0xFF) >> (8 - kBits)) +
           Cell(1, 1, 1);
}

// Cumulative moments over the cube: pixel count, channel sums and the sum of squares.
struct Moments {
    std::vector<std::int64_t> w, r, g, b, sq;
    Moments() : w(kCells), r(kCells), g(kCells), b(kCells), sq(kCells) {}
};

// A box of cells (lo exclusive, hi inclusive on each axis).
struct Box {
    int lo[3], hi[3];
};

enum Axis { aRed, aGreen, aBlue };

std::int64_t Volume(const Box& x, const std::vector<std::int64_t>& m) {
    return m[Cell(x.hi[0], x.hi[1], x.hi[2])] - m[Cell(x.hi[0], x.hi[1], x.lo[2])] -
           m[Cell(x.hi[0], x.lo[1], x.hi[2])] + m[Cell(x.hi[0], x.lo[1], x.lo[2])] -
           m[Cell(x.lo[0], x.hi[1], x.hi[2])] + m[Cell(x.lo[0], x.hi[1], x.lo[2])] +
           m[Cell(x.lo[0], x.lo[1], x.hi[2])] - m[Cell(x.lo[0], x.lo[1], x.lo[2])];
}

// The moment of the part of x on the low side of position pos along axis.
std::int64_t Below(const Box& x, int axis, int pos, const std::vector<std::int64_t>& m) {
    Box part = x;
    part.hi[axis] = pos;
    return Volume(part, m);
}

struct Sums {
    double w = 0, r = 0, g = 0, b = 0;
};

Sums SumsOf(const Box& x, const Moments& m) {
    return {double(Volume(x, m.w)), double(Volume(x, m.r)), double(Volume(x, m.g)),
            double(Volume(x, m.b))};
}

// Sum of squared distances of the box's pixels from their mean.
double Variance(const Box& x, const Moments& m) {
    const Sums s = SumsOf(x, m);
    if (s.w <= 0) return 0;
    return double(Volume(x, m.sq)) - (s.r * s.r + s.g * s.g + s.b * s.b) / s.w;
}

// Best cut of x along axis: the position maximising the between-part term, or -1.
std::pair<int, double> BestCut(const Box& x, int axis, const Moments& m, const Sums& whole) {
    int bestPos = -1;
    double best = 0;
    for (int pos = x.lo[axis] + 1; pos < x.hi[axis]; ++pos) {
        const Sums half{double(Below(x, axis, pos, m.w)), double(Below(x, axis, pos, m.r)),
                        double(Below(x, axis, pos, m.g)), double(Below(x, axis, pos, m.b))};
        const double restW = whole.w - half.w;
        if (half.w <= 0 || restW <= 0) continue;
        const double rr = whole.r - half.r, rg = whole.g - half.g, rb = whole.b - half.b;
        const double score = (half.r * half.r + half.g * half.g + half.b * half.b) / half.w +
                             (rr * rr + rg * rg + rb * rb) / restW;
        if (score > best) {
            best = score;
            bestPos = pos;
        }
    }
    return {bestPos, best};
}

// Splits a along its best axis into a (low part) and b; false when it cannot be split.
bool Split(Box& a, Box& b, const Moments& m) {
    const Sums whole = SumsOf(a, m);
    int axis = -1, pos = -1;
    double best = 0;
    for (int ax = aRed; ax <= aBlue; ++ax) {
        const auto [p, score] = BestCut(a, ax, m, whole);
        if (p >= 0 && score > best) {
            best = score;
            axis = ax;
            pos = p;
        }
    }
    if (axis < 0) return false;
    b = a;
    a.hi[axis] = pos;
    b.lo[axis] = pos;
    return true;
}

// Pixel count and channel sums of one histogram cell.
struct CellStats {
    std::int64_t w = 0, r = 0, g = 0, b = 0;
};

struct Histogram {
    std::vector<CellStats> cells = std::vector<CellStats>(kCells);
    std::vector<std::int64_t> squares = std::vector<std::int64_t>(kCells);
};

std::unique_ptr<Histogram> BuildHistogram(const Bitmap32& bitmap) {
    auto h = std::make_unique<Histogram>();
    for (int y = 0; y < bitmap.Height(); ++y) {
        const TColor32* row = bitmap.ScanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x) {
            const TColor32 c = row[x];
            const int r = int((c >> 16) & 0xFF), g = int((c >> 8) & 0xFF), b = int(c & 0xFF);
            const int cell = CellOf(c);
            CellStats& s = h->cells[cell];
            s.w += 1;
            s.r += r;
            s.g += g;
            s.b += b;
            h->squares[cell] += r * r + g * g + b * b;
        }
    }
    return h;
}

// Prefix sums along the three axes turn the histogram into cumulative moments.
std::unique_ptr<Moments> BuildMoments(const Histogram& h) {
    auto m = std::make_unique<Moments>();
    for (int i = 0; i < kCells; ++i) {
        m->w[i] = h.cells[i].w;
        m->r[i] = h.cells[i].r;
        m->g[i] = h.cells[i].g;
        m->b[i] = h.cells[i].b;
        m->sq[i] = h.squares[i];
    }
    for (std::vector<std::int64_t>* v : {&m->w, &m->r, &m->g, &m->b, &m->sq}) {
        std::int64_t* a = v->data();
        for (int r = 1; r < kSide; ++r)
            for (int g = 1; g < kSide; ++g)
                for (int b = 1; b < kSide; ++b)
                    a[Cell(r, g, b)] += a[Cell(r, g, b - 1)];
        for (int r = 1; r < kSide; ++r)
            for (int g = 1; g < kSide; ++g)
                for (int b = 1; b < kSide; ++b)
                    a[Cell(r, g, b)] += a[Cell(r, g - 1, b)];
        for (int r = 1; r < kSide; ++r)
            for (int g = 1; g < kSide; ++g)
                for (int b = 1; b < kSide; ++b)
                    a[Cell(r, g, b)] += a[Cell(r - 1, g, b)];
    }
    return m;
}

// Wu's partition: repeatedly split the box of largest variance.
std::vector<Box> PartitionBoxes(const Moments& m, int maxColors) {
    std::vector<Box> boxes(static_cast<std::size_t>(maxColors));
    std::vector<double> variance(static_cast<std::size_t>(maxColors), 0.0);
    boxes[0] = {{0, 0, 0}, {kSide - 1, kSide - 1, kSide - 1}};
    int count = 1, next = 0;
    while (count < maxColors) {
        if (Split(boxes[next], boxes[count], m)) {
            variance[next] = Variance(boxes[next], m);
            variance[count] = Variance(boxes[count], m);
            ++count;
        } else {
            variance[next] = 0; // one cell, or all its pixels in one plane: final
        }
        next = int(std::max_element(variance.begin(), variance.begin() + count) - variance.begin());
        if (variance[next] <= 0) break;
    }
    boxes.resize(std::size_t(count));
    return boxes;
}

struct Color3 {
    double r, g, b;
};

int Nearest(const Color3& c, const std::vector<Color3>& palette) {
    int best = 0;
    double bestDist = 1e30;
    for (int i = 0; i < int(palette.size()); ++i) {
        const double dr = c.r - palette[i].r, dg = c.g - palette[i].g, db = c.b - palette[i].b;
        const double dist = dr * dr + dg * dg + db * db;
        if (dist < bestDist) {
            bestDist = dist;
            best = i;
        }
    }
    return best;
}

// Lloyd iterations over the occupied cells: each cell moves to its nearest entry and
// each entry to the mean of its pixels. This repairs boxes whose far corners lie
// closer to another box's mean. Returns the final cell-to-entry map.
std::vector<std::uint8_t> RefinePalette(const Histogram& h, std::vector<Color3>& palette) {
    constexpr int kIterations = 3;
    std::vector<int> occupied;
    std::vector<Color3> means;
    for (int i = 0; i < kCells; ++i) {
        const CellStats& s = h.cells[i];
        if (s.w == 0) continue;
        occupied.push_back(i);
        means.push_back({double(s.r) / s.w, double(s.g) / s.w, double(s.b) / s.w});
    }
    std::vector<std::uint8_t> map(kCells, 0);
    for (int iteration = 0; iteration <= kIterations; ++iteration) {
        std::vector<CellStats> sums(palette.size());
        for (std::size_t k = 0; k < occupied.size(); ++k) {
            const int entry = Nearest(means[k], palette);
            map[occupied[k]] = std::uint8_t(entry);
            const CellStats& s = h.cells[occupied[k]];
            sums[entry].w += s.w;
            sums[entry].r += s.r;
            sums[entry].g += s.g;
            sums[entry].b += s.b;
        }
        if (iteration == kIterations) break; // the map matches the final palette
        for (std::size_t e = 0; e < palette.size(); ++e)
            if (sums[e].w > 0)
                palette[e] = {double(sums[e].r) / sums[e].w, double(sums[e].g) / sums[e].w,
                              double(sums[e].b) / sums[e].w};
    }
    return map;
}

TPalettedImage WuQuantize(const Bitmap32& bitmap, int maxColors) {
    const std::unique_ptr<Histogram> histogram = BuildHistogram(bitmap);
    std::vector<Color3> palette;
    {
        const std::unique_ptr<Moments> m = BuildMoments(*histogram);
        for (const Box& box : PartitionBoxes(*m, maxColors)) {
            const Sums s = SumsOf(box, *m);
            palette.push_back({s.r / s.w, s.g / s.w, s.b / s.w});
        }
    }
    const std::vector<std::uint8_t> map = RefinePalette(*histogram, palette);

    TPalettedImage result;
    for (const Color3& c : palette) {
        auto channel = [](double v) { return std::uint32_t(std::clamp(v + 0.5, 0.0, 255.0)); };
        result.Palette.push_back(color32::Make(channel(c.r), channel(c.g), channel(c.b)));
    }
    result.Indices.resize(std::size_t(bitmap.Width()) * bitmap.Height());
    std::uint8_t* out = result.Indices.data();
    for (int y = 0; y < bitmap.Height(); ++y) {
        const TColor32* row = bitmap.ScanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x)
            *out++ = map[CellOf(row[x])];
    }
    return result;
}
} // namespace

TPalettedImage QuantizeColors(const Bitmap32& bitmap, int maxColors) {
    maxColors = std::clamp(maxColors, 2, 256);
    if (std::optional<TPalettedImage> exact = ExactPalette(bitmap, maxColors))
        return std::move(*exact);
    return WuQuantize(bitmap, maxColors);
}
