#pragma once
// TPenInk: the picture of a stroke while it is being drawn. Each pointer move adds only
// the piece its point settles, so a move costs the same however long the stroke already
// is. The pieces are the finished stroke's smoothing (through the middles of the
// segments) drawn one by one; the last one, from the last middle straight to the
// pointer, is put back before the stroke goes on. The colour is laid down, not blended,
// so where pieces overlap a translucent stroke does not darken. The picture sits in
// bitmap coordinates and grows with room to spare.

#include "gfx/Bitmap32.h"
#include "gfx/FloatRect.h"

#include <span>

class TPenInk {
public:
    void Clear();
    bool Empty() const { return FPicture.Empty(); }
    const Bitmap32& Picture() const { return FPicture; }
    // Where the picture lies, in bitmap coordinates (one picture pixel per bitmap pixel).
    const TRect& Rect() const { return FRect; }

    // Draws what the last of points adds to the stroke of the others, in color (its alpha
    // the stroke's) with a line size wide. Returns the bitmap rectangle that changed;
    // grew tells whether the picture had to grow (then all of it may have changed).
    TRect Add(std::span<const TFloatPoint> points, TColor32 color, int size, bool& grew);

private:
    // Grows the picture to hold need.
    bool Cover(const TRect& need);

    Bitmap32 FPicture;
    TRect FRect;
    Bitmap32 FTail;  // what the last piece covered before it was drawn
    TRect FTailRect; // and where, in bitmap coordinates
};
