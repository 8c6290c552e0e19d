/*
 * Keeps the view's selection layer showing the source's pixels under a rectangle: the constructor
 * hides it, StartAt shows an empty rectangle at a point, and Show copies a rectangle's pixels into
 * the layer and places it there.
 */
#include "capture/CaptureSelection.h"

#include <algorithm>

TCaptureSelection::TCaptureSelection(TBitmapLayer& layer, const Bitmap32& source)
    : FLayer(layer), FSource(source) {
    FLayer.SetLocation({});
    FLayer.SetScaled(true);
    FLayer.SetVisible(false);
}

bool TCaptureSelection::Show(const TRect& r) {
    // False for an unchanged rectangle lets callers skip a repaint.
    if (r.IsEmpty() || r == Rect()) return false;
    Bitmap32& bitmap = FLayer.Bitmap();
    bitmap.SetSize(r.Width(), r.Height());
    // A window may reach beyond the screen: what lies outside stays transparent.
    if (r.Intersected(FSource.BoundsRect()) != r) bitmap.Clear(0);
    FSource.DrawTo(bitmap, 0, 0, r);
    FLayer.SetLocation(TFloatRect::From(r));
    FLayer.SetVisible(true);
    return true;
}

void TCaptureSelection::StartAt(TPoint p) {
    FLayer.SetLocation(TFloatRect::From(TRect{p.X, p.Y, p.X, p.Y}));
    FLayer.SetVisible(true);
}

TRect TCaptureSelection::Between(TPoint a, TPoint b) {
    return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}
