#pragma once
// The overlay's selection: a bitmap layer that shows the untouched pixels of the
// selected area, in true colours, above the darkened picture.

#include "gfx/BitmapLayer.h"

class TCaptureSelection {
public:
    // layer: the view's selection layer; source: the untouched grab.
    TCaptureSelection(TBitmapLayer& layer, const Bitmap32& source);

    // Shows r (bitmap coordinates). False when r is empty or already shown.
    bool Show(const TRect& r);
    // An empty selection at p, shown (the press point of a drag).
    void StartAt(TPoint p);
    bool Visible() const { return FLayer.Visible(); }
    TRect Rect() const { return FLayer.Location().Rounded(); }
    // The rectangle between two corners in any order; the second corner's row and
    // column are not part of it.
    static TRect Between(TPoint a, TPoint b);

private:
    TBitmapLayer& FLayer;
    const Bitmap32& FSource;
};
