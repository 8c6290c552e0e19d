#pragma once
// One overlay window's share of the desktop picture: the part of the picture it
// shows, stretched over the window's own device pixels. Where one window covers the
// whole root the two coincide; where each output has its own window, the window
// shows its output's part at that output's density.

#include "gfx/Bitmap32.h"
#include "gfx/TRect.h"

struct TSurfaceMap {
    TRect Part;    // picture pixels shown
    int Width = 0; // the window in device pixels
    int Height = 0;

    // The whole picture, pixel for pixel.
    static TSurfaceMap Whole(const Bitmap32& picture);
    bool IsWhole(const Bitmap32& picture) const;

    // A window point (device pixels, possibly beyond the window, as during a drag that
    // left it) to picture pixels, rounded to the nearest.
    TPoint ToPicture(TPoint p) const;
    // A picture rectangle to window pixels, rounded to the nearest.
    TRect ToSurface(const TRect& r) const;
};

// target becomes the map's part of picture at the window's size, nearest neighbour.
void CopyPart(const Bitmap32& picture, const TSurfaceMap& map, Bitmap32& target);
