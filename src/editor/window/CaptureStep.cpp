/*
 * Turns one press of the shot frame's capture buttons into a one-pixel change of the capture
 * rectangle, and reports whether it moved, how far objects shift and where to scroll.
 */
#include "editor/window/CaptureStep.h"

TCaptureStep StepCaptureArea(int tag, TRect& r, int w, int h) {
    TCaptureStep s;
    switch (tag) {
    case 6: // top edge out
        if (r.Top <= 0) return s;
        --r.Top;
        s.TranslateY = -1;
        s.ScrollX = w / 2;
        break;
    case 5: // top edge in
        // Bottom is exclusive, so Top 10 and Bottom 11 is a single row: the edge stops there and
        // the rectangle keeps at least one pixel.
        if (r.Top >= r.Bottom - 1) return s;
        ++r.Top;
        // Only top and left steps move the rectangle's origin, so only they set a translation;
        // bottom and right steps leave it zero.
        s.TranslateY = 1;
        s.ScrollX = w / 2;
        break;
    case 1: // bottom edge in
        if (r.Bottom <= r.Top + 1) return s;
        --r.Bottom;
        s.ScrollX = w / 2;
        // The scroll target is the middle of the moved edge: with w 800 and h 600 this step
        // scrolls to (400, 600).
        s.ScrollY = h;
        break;
    case 2: // bottom edge out
        if (r.Bottom >= h) return s;
        ++r.Bottom;
        s.ScrollX = w / 2;
        s.ScrollY = h;
        break;
    case 8: // left edge out
        if (r.Left <= 0) return s;
        --r.Left;
        s.TranslateX = -1;
        s.ScrollY = h / 2;
        break;
    case 7: // left edge in
        if (r.Left >= r.Right - 1) return s;
        ++r.Left;
        s.TranslateX = 1;
        s.ScrollY = h / 2;
        break;
    case 3: // right edge in
        if (r.Right <= r.Left + 1) return s;
        --r.Right;
        s.ScrollX = w;
        s.ScrollY = h / 2;
        break;
    case 4: // right edge out
        if (r.Right >= w) return s;
        ++r.Right;
        s.ScrollX = w;
        s.ScrollY = h / 2;
        break;
    default:
        return s;
    }
    s.Moved = true;
    return s;
}
