/*
 * Paints the picture scaled into the adjusted location rounded to whole pixels, and hit-tests by
 * mapping a viewport point back to a bitmap pixel; Paint only forwards to PaintBitmap.
 */
#include "gfx/BitmapLayer.h"

#include "gfx/StretchDraw.h"

#include <cmath>

void TBitmapLayer::Paint(Bitmap32& buffer, const TRect& clip) {
    PaintBitmap(buffer, clip);
}

void TBitmapLayer::PaintBitmap(Bitmap32& buffer, const TRect& clip) const {
    if (FBitmap.Empty()) return;
    StretchDraw(FBitmap, buffer, GetAdjustedLocation().Rounded(), clip);
}

bool TBitmapLayer::HitTest(int x, int y) const {
    if (!TPositionedLayer::HitTest(x, y)) return false;
    if (!FAlphaHit) return true;
    const TFloatRect r = GetAdjustedLocation();
    if (FBitmap.Empty() || r.Width() <= 0 || r.Height() <= 0) return false;
    // The bitmap pixel under the viewport pixel's position.
    const int bx = int(std::floor((x - r.Left) * FBitmap.Width() / r.Width()));
    const int by = int(std::floor((y - r.Top) * FBitmap.Height() / r.Height()));
    return (FBitmap.PixelS(bx, by) >> 24) != 0;
}
