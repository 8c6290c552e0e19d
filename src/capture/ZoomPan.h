#pragma once
// The overlay's zoom (whole scales 1 to 8) and its two offsets, the conversion
// between view and bitmap points, wheel zooming and edge panning.

#include "gfx/TRect.h"

// Which edge or corner of the view the pointer is near (0 for none).
enum TEdgeCode : int {
    ecNone = 0,
    ecLeft = 1,
    ecTop = 2,
    ecRight = 3,
    ecBottom = 4,
    ecLeftTop = 12,
    ecTopRight = 23,
    ecRightBottom = 34,
    ecBottomLeft = 41,
};

class TZoomPan {
public:
    static constexpr int kMaxScale = 8;
    static constexpr int kEdgeZone = 10;

    void SetViewSize(int width, int height) {
        FWidth = width;
        FHeight = height;
    }
    double Scale() const { return FScale; }
    double OffsetHorz() const { return FOffsetHorz; }
    double OffsetVert() const { return FOffsetVert; }

    // View point to bitmap point, rounded to the nearest, halves to even; at scale 1
    // the two spaces coincide.
    TPoint ToBitmap(int x, int y) const;
    // Bitmap point to the view, rounded the same way.
    TPoint ToView(TPoint b) const;

    // One wheel notch at the pointer (mx, my): up zooms in, down out. Offsets are
    // clamped so the picture always fills the view.
    void Wheel(int delta, int mx, int my);
    void Clamp();

    static int EdgeCode(int x, int y, int width, int height);
    // One pan step (Trunc(scale) x 6 pixels) towards the edge; true when the
    // picture's border has reached that edge and panning should stop.
    bool Pan(int code);

private:
    double LowerHorz() const;
    double LowerVert() const;

    double FScale = 1;
    double FOffsetHorz = 0;
    double FOffsetVert = 0;
    int FWidth = 0;
    int FHeight = 0;
};
