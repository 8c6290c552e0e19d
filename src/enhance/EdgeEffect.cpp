#include "enhance/EdgeEffect.h"

#include "enhance/Halo.h"
#include "gfx/PixelScan.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include <QPainter>
#include <QPen>
#include <QPolygonF>

namespace {
constexpr int kHaloMargin = 5;
constexpr int kHaloRadius = 2;
constexpr int kHaloPasses = 3;
// Border widths above this count as this, so that a damaged setting cannot make a
// picture much larger than the shot (the options window offers 10).
constexpr int kMaxBorder = 100;

int BorderWidth(const TConfiguration& c) {
    return std::min(c.EdgeEfffectBorderSize, kMaxBorder);
}

// Erased ranges include both ends and are clipped to the picture.
void EraseRow(Bitmap32& b, int y, int x1, int x2) {
    b.FillRect({x1, y, x2 + 1, y + 1}, 0);
}

// The column ranges a walk along the top or bottom erases (one per column),
// erased row by row at the end: the same pixels, written along the rows.
class TColumnErasures {
public:
    explicit TColumnErasures(int width)
        : FFrom(std::size_t(width), std::numeric_limits<int>::max()),
          FTo(std::size_t(width), std::numeric_limits<int>::min()) {}

    void Add(int x, int y1, int y2) {
        if (x < 0 || x >= int(FFrom.size())) return;
        FFrom[std::size_t(x)] = y1;
        FTo[std::size_t(x)] = y2;
        FTop = std::min(FTop, y1);
        FBottom = std::max(FBottom, y2);
    }

    void Apply(Bitmap32& b) const {
        const int w = int(FFrom.size());
        for (int y = std::max(FTop, 0); y <= std::min(FBottom, b.Height() - 1); ++y)
            for (int x = 0; x < w;) {
                auto erased = [&](int i) {
                    return FFrom[std::size_t(i)] <= y && y <= FTo[std::size_t(i)];
                };
                if (!erased(x)) {
                    ++x;
                    continue;
                }
                const int start = x;
                while (x < w && erased(x))
                    ++x;
                EraseRow(b, y, start, x - 1);
            }
    }

private:
    std::vector<int> FFrom, FTo;
    int FTop = std::numeric_limits<int>::max();
    int FBottom = std::numeric_limits<int>::min();
};

// The picture moved to (left, top) of a larger one whose margins are the
// background colour, fully transparent, as drawing it there in its own draw mode
// gives. In place when the buffer is large enough, as it is from the second shot
// of a size on; the picture keeps its own settings.
void Enlarge(Bitmap32& bitmap, int left, int top, int right, int bottom, TColor background) {
    const int w = bitmap.Width(), h = bitmap.Height();
    const int width = w + left + right, height = h + top + bottom;
    const TColor32 margin = color32::FromColor(background, 0);
    if (bitmap.Capacity() < std::size_t(width) * std::size_t(height)) {
        Bitmap32 big(width, height);
        big.Clear(margin);
        bitmap.DrawTo(big, left, top);
        big.SetDrawMode(bitmap.DrawMode());
        big.SetCombineMode(bitmap.CombineMode());
        big.SetMasterAlpha(bitmap.MasterAlpha());
        big.SetOuterColor(bitmap.OuterColor());
        bitmap = std::move(big);
        return;
    }
    // The rows of the old size lie packed at the start of the kept buffer. From
    // the last one up, each moves to an address at or after its own and after
    // every row not yet moved.
    bitmap.SetSize(width, height);
    const bool blend = bitmap.DrawMode() == TDrawMode::dmBlend;
    const TCombineMode mode = bitmap.CombineMode();
    const std::uint32_t master = bitmap.MasterAlpha();
    TColor32* bits = bitmap.Bits();
    for (int y = h - 1; y >= 0; --y) {
        TColor32* dst = bits + std::size_t(y + top) * std::size_t(width) + std::size_t(left);
        std::memmove(dst, bits + std::size_t(y) * std::size_t(w),
                     std::size_t(w) * sizeof(TColor32));
        if (!blend) continue;
        auto onMargin = [=](TColor32& p) { p = color32::Combine(mode, p, margin, master); };
        if (master == 255)
            ForEachNotOpaque(dst, std::size_t(w), onMargin);
        else
            std::for_each(dst, dst + w, onMargin);
    }
    bitmap.FillRect({0, 0, width, top}, margin);
    bitmap.FillRect({0, top + h, width, height}, margin);
    bitmap.FillRect({0, top, left, top + h}, margin);
    bitmap.FillRect({left + w, top, width, top + h}, margin);
}

// The image rectangle inside the enlarged picture.
struct TImageArea {
    int L, T, W, H;
};

// Torn edges: a random walk of +-1 pixel per step along every chosen side, kept
// within a band `depth` pixels deep inside the image edge; everything outside the
// walk is erased. The walk's vertices form a closed polygon whose outline is drawn
// when a border is configured.
void TearEdges(Bitmap32& bmp, const TConfiguration& c, const TImageArea& a, TRandomGenerator& rnd) {
    const int L = a.L, T = a.T, W = a.W, H = a.H;
    const int D = TornEdgeDepth(c.EdgeEfffectTornEdge, W, H);
    const bool left = c.EdgeEffectSides.Contains(TEdgeEffectSide::edgLeft);
    const bool top = c.EdgeEffectSides.Contains(TEdgeEffectSide::edgTop);
    const bool right = c.EdgeEffectSides.Contains(TEdgeEffectSide::edgRight);
    const bool bottom = c.EdgeEffectSides.Contains(TEdgeEffectSide::edgBottom);
    rnd.Reseed();
    auto random = [&rnd](int n) { return int(rnd.Random(std::uint32_t(n))); };
    auto step = [&random] { return random(3) - 1; };

    TPoint c1{L, T};
    if (left) c1.X = L + random(D);
    if (top) c1.Y = T + random(D);
    TPoint c2{L, T + H};
    if (left) c2.X = L + random(D);
    if (bottom) c2.Y = T + H - random(D);
    TPoint c3{L + W, T + H};
    if (right) c3.X = L + W - random(D);
    if (bottom) c3.Y = T + H - random(D);
    TPoint c4{L + W, T};
    if (right) c4.X = L + W - random(D);
    if (top) c4.Y = T + random(D);

    TColumnErasures bottomErasures(bmp.Width()), topErasures(bmp.Width());
    QPolygonF polygon;
    polygon.reserve(2 * (W + H) + 4);
    auto vertex = [&polygon](int x, int y) { polygon << QPointF(x, y); };
    vertex(c1.X, c1.Y);

    if (left) {
        int x = c1.X;
        for (int y = T; y <= c1.Y; ++y)
            EraseRow(bmp, y, L, x);
        for (int y = c1.Y + 1; y <= c2.Y - 1; ++y) {
            x = std::min(std::max(x + step(), L), L + D);
            EraseRow(bmp, y, L, x);
            vertex(x, y);
        }
        for (int y = c2.Y; y <= T + H; ++y)
            EraseRow(bmp, y, L, x);
        c2.X = x;
    }
    vertex(c2.X, c2.Y);

    if (bottom) {
        int y = c2.Y;
        for (int x = L; x <= c2.X; ++x)
            bottomErasures.Add(x, y, T + H);
        for (int x = c2.X + 1; x <= c3.X - 1; ++x) {
            y = std::max(std::min(y + step(), T + H), T + H - D);
            bottomErasures.Add(x, y, T + H);
            vertex(x, y);
        }
        for (int x = c3.X; x <= L + W; ++x)
            bottomErasures.Add(x, y, T + H);
        c3.Y = y;
    }
    vertex(c3.X, c3.Y);

    if (right) {
        int x = c3.X;
        for (int y = T + H; y >= c3.Y; --y)
            EraseRow(bmp, y, x, L + W);
        for (int y = c3.Y - 1; y >= c4.Y + 1; --y) {
            x = std::max(std::min(x + step(), L + W), L + W - D);
            EraseRow(bmp, y, x, L + W);
            vertex(x, y);
        }
        for (int y = c4.Y; y >= T; --y)
            EraseRow(bmp, y, x, L + W);
        c4.X = x;
    }
    vertex(c4.X, c4.Y);

    if (top) {
        int y = c4.Y;
        for (int x = L + W; x >= c4.X; --x)
            topErasures.Add(x, T, y);
        for (int x = c4.X - 1; x >= c1.X + 1; --x) {
            y = std::min(std::max(y + step(), T), T + D);
            topErasures.Add(x, T, y);
            vertex(x, y);
        }
        for (int x = c1.X; x >= L; --x)
            topErasures.Add(x, T, y);
    }

    bottomErasures.Apply(bmp);
    topErasures.Apply(bmp);

    if (c.EdgeEfffectBorderSize > 0) {
        // One-pixel anti-aliased outline; integral vertices are pixel centres.
        QImage view = bmp.View();
        QPainter p(&view);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor::fromRgba(color32::FromColor(c.EdgeEfffectBorderColor)), 1.0));
        p.setBrush(Qt::NoBrush);
        p.translate(0.5, 0.5);
        p.drawPolygon(polygon);
    }
}

} // namespace

void GetEdgeMargins(const TConfiguration& config, int& left, int& right, int& top, int& bottom) {
    int m = 0;
    if (config.Enhance.Contains(TEnhanceStyle::ehEdgeEffect)) {
        if (config.EdgeEfffectShadow) m += kHaloMargin;
        if (config.EdgeEfffectBorderSize > 0)
            m += config.EdgeEfffectTornEdge > 0 ? 1 : BorderWidth(config);
    }
    left = right = top = bottom = m;
}

void GetEdgeMargins(int& left, int& right, int& top, int& bottom) {
    GetEdgeMargins(Config, left, right, top, bottom);
}

int TornEdgeDepth(int tornPercent, int width, int height) {
    // Integer rounding so that exact halves (1 % of 50 pixels) go to even.
    const std::int64_t product = std::int64_t(tornPercent) * width;
    std::int64_t depth = product / 100;
    const std::int64_t rest = product % 100;
    if (rest > 50 || (rest == 50 && (depth & 1)))
        ++depth;
    else if (rest < -50 || (rest == -50 && (depth & 1)))
        --depth;
    return int(std::min<std::int64_t>(depth, std::min(width / 2, height / 2)));
}

void ApplyEdgeEffect(Bitmap32& bitmap, const TConfiguration& config, TRandomGenerator& random) {
    if (bitmap.Empty()) return;
    const TImageArea area{0, 0, bitmap.Width(), bitmap.Height()};
    int left, right, top, bottom;
    GetEdgeMargins(config, left, right, top, bottom);
    if (left > 0 || right > 0 || top > 0 || bottom > 0)
        Enlarge(bitmap, left, top, right, bottom, config.EdgeEfffectBackground);
    const TImageArea image{left, top, area.W, area.H};

    if (config.EdgeEfffectTornEdge > 0) {
        TearEdges(bitmap, config, image, random);
    } else if (config.EdgeEfffectBorderSize > 0) {
        const TColor32 color = color32::FromColor(config.EdgeEfffectBorderColor);
        for (int k = 1; k <= BorderWidth(config); ++k)
            bitmap.FrameRect({left - k, top - k, left + area.W + k, top + area.H + k}, color);
    }
    if (config.EdgeEfffectShadow) ApplyHalo(bitmap, kHaloRadius, kHaloPasses);
    bitmap.SetDrawMode(TDrawMode::dmBlend);
}

void ApplyEdgeEffect(Bitmap32& bitmap, const TConfiguration& config) {
    ApplyEdgeEffect(bitmap, config, ProcessRandom());
}

void ApplyEdgeEffect(Bitmap32& bitmap) {
    ApplyEdgeEffect(bitmap, Config);
}
