#pragma once
// Points and rectangles with fractional coordinates (right and bottom exclusive),
// as layers are placed over a view.

#include "gfx/TRect.h"

#include <algorithm>
#include <cmath>

struct TFloatPoint {
    double X = 0;
    double Y = 0;
    friend bool operator==(const TFloatPoint&, const TFloatPoint&) = default;
};

// Rounds to the nearest integer, halves to even.
inline int RoundHalfEven(double v) {
    return int(std::nearbyint(v));
}

struct TFloatRect {
    double Left = 0;
    double Top = 0;
    double Right = 0;
    double Bottom = 0;

    double Width() const { return Right - Left; }
    double Height() const { return Bottom - Top; }
    // Each edge rounded to the nearest integer, halves to even.
    TRect Rounded() const {
        return {RoundHalfEven(Left), RoundHalfEven(Top), RoundHalfEven(Right),
                RoundHalfEven(Bottom)};
    }
    TFloatRect Translated(double dx, double dy) const {
        return {Left + dx, Top + dy, Right + dx, Bottom + dy};
    }
    TFloatRect Inflated(double d) const { return {Left - d, Top - d, Right + d, Bottom + d}; }
    static TFloatRect From(const TRect& r) {
        return {double(r.Left), double(r.Top), double(r.Right), double(r.Bottom)};
    }
    friend bool operator==(const TFloatRect&, const TFloatRect&) = default;
};

// The smallest rectangle holding both; an empty one does not count.
inline TRect UnionRect(const TRect& a, const TRect& b) {
    if (a.IsEmpty()) return b;
    if (b.IsEmpty()) return a;
    return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
            std::max(a.Bottom, b.Bottom)};
}
