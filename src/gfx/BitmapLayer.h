#pragma once
// A picture placed over an image view: drawn after the view's bitmap, stretched to
// its location, with its own draw mode (opaque or blended).

#include "gfx/Bitmap32.h"

#include <cmath>

// A rectangle with fractional edges (right and bottom exclusive).
struct TFloatRect {
    double Left = 0;
    double Top = 0;
    double Right = 0;
    double Bottom = 0;

    // Each edge rounded to the nearest integer, halves to even.
    TRect Rounded() const {
        return {int(std::nearbyint(Left)), int(std::nearbyint(Top)), int(std::nearbyint(Right)),
                int(std::nearbyint(Bottom))};
    }
    static TFloatRect From(const TRect& r) {
        return {double(r.Left), double(r.Top), double(r.Right), double(r.Bottom)};
    }
    friend bool operator==(const TFloatRect&, const TFloatRect&) = default;
};

class TBitmapLayer {
public:
    Bitmap32 Bitmap;
    // In bitmap coordinates of the view when Scaled, else in view coordinates.
    TFloatRect Location;
    bool Scaled = true;
    bool Visible = true;
};
