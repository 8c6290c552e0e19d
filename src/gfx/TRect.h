#pragma once
// Integer rectangle with exclusive right and bottom edges, as the capture and
// drawing code use them (a 0 x 0 rectangle has Left == Right).

#include <algorithm>

struct TPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    constexpr int Width() const { return Right - Left; }
    constexpr int Height() const { return Bottom - Top; }
    constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    constexpr bool Contains(int x, int y) const {
        return x >= Left && x < Right && y >= Top && y < Bottom;
    }
    constexpr TRect Translated(int dx, int dy) const {
        return {Left + dx, Top + dy, Right + dx, Bottom + dy};
    }
    constexpr TRect Intersected(const TRect& o) const {
        TRect r{std::max(Left, o.Left), std::max(Top, o.Top), std::min(Right, o.Right),
                std::min(Bottom, o.Bottom)};
        if (r.IsEmpty()) return {};
        return r;
    }
    friend bool operator==(const TRect&, const TRect&) = default;
};

// Calls f with up to four rectangles that together cover area less hole.
template <class F> void ForEachPartOutside(const TRect& area, const TRect& hole, F&& f) {
    const TRect h = hole.Intersected(area);
    if (h.IsEmpty()) {
        if (!area.IsEmpty()) f(area);
        return;
    }
    const TRect parts[4] = {{area.Left, area.Top, area.Right, h.Top},
                            {area.Left, h.Bottom, area.Right, area.Bottom},
                            {area.Left, h.Top, h.Left, h.Bottom},
                            {h.Right, h.Top, area.Right, h.Bottom}};
    for (const TRect& r : parts)
        if (!r.IsEmpty()) f(r);
}
