#include "capture/CaptureSelection.h"

#include <algorithm>

TCaptureSelection::TCaptureSelection(TBitmapLayer& layer, const Bitmap32& source)
    : FLayer(layer), FSource(source) {
    FLayer.Location = {};
    FLayer.Scaled = true;
    FLayer.Visible = false;
}

bool TCaptureSelection::Show(const TRect& r) {
    if (r.IsEmpty() || r == Rect()) return false;
    FLayer.Bitmap.SetSize(r.Width(), r.Height());
    // A window may reach beyond the screen: what lies outside stays transparent.
    if (r.Intersected(FSource.BoundsRect()) != r) FLayer.Bitmap.Clear(0);
    FSource.DrawTo(FLayer.Bitmap, 0, 0, r);
    FLayer.Location = TFloatRect::From(r);
    FLayer.Visible = true;
    return true;
}

void TCaptureSelection::StartAt(TPoint p) {
    FLayer.Location = TFloatRect::From(TRect{p.X, p.Y, p.X, p.Y});
    FLayer.Visible = true;
}

TRect TCaptureSelection::Between(TPoint a, TPoint b) {
    return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}
