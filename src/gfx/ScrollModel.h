#pragma once
// The scroll arithmetic of a scrolling image view, free of any window: a picture
// scaled to ContentWidth x ContentHeight in a viewport, scrollable up to OverSize
// pixels beyond each edge; a picture smaller than the viewport (with its margins)
// is centred.

#include "gfx/FloatRect.h"

struct TScrollModel {
    double ContentWidth = 0; // the bitmap's size times the scale
    double ContentHeight = 0;
    int ViewWidth = 0;
    int ViewHeight = 0;
    int OverSize = 0;
    int ScrollX = 0; // scroll bar positions, 0..RangeX()/RangeY()
    int ScrollY = 0;

    int RangeX() const;
    int RangeY() const;
    void Clamp();
    // Viewport position of the bitmap's top-left corner (the layers' shift).
    double OffsetX() const;
    double OffsetY() const;
    // Scrolls so that bitmap point (x, y) at scale sits in the middle of the
    // viewport, as far as the range allows.
    void ScrollToCenter(double x, double y, double scale);
    void Scroll(int dx, int dy);
};
