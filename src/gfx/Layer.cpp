/*
 * Layer behaviour that relies on the owning collection: ordering is delegated to it, and repaints
 * go to it as a rectangle from PaintBounds or as a whole repaint. A positioned layer repaints its
 * old place before each change of location or scaling and its new place after, and maps its
 * rectangle to the viewport only when scaled and owned by a collection.
 */
#include "gfx/Layer.h"

#include "gfx/LayerCollection.h"

#include <cmath>

TCustomLayer::~TCustomLayer() = default;

int TCustomLayer::Index() const {
    return FCollection ? FCollection->IndexOf(this) : -1;
}

void TCustomLayer::SetIndex(int index) {
    // A layer outside a collection has no order, so this does nothing.
    if (FCollection) FCollection->Move(Index(), index);
}

void TCustomLayer::BringToFront() {
    if (FCollection) SetIndex(FCollection->Count() - 1);
}

void TCustomLayer::SendToBack() {
    SetIndex(0);
}

void TCustomLayer::SetVisible(bool visible) {
    if (visible == FVisible) return;
    // The old place is repainted while the layer is still visible, and the new place once it is
    // visible, so each repaint covers a visible layer.
    if (FVisible) Changed(); // where it was
    FVisible = visible;
    if (FVisible) Changed();
}

void TCustomLayer::Paint(Bitmap32&, const TRect&) {}

bool TCustomLayer::HitTest(int, int) const {
    return false;
}

void TCustomLayer::MouseDown(const TMouseArgs& args) {
    if (OnMouseDown) OnMouseDown(this, args);
}

void TCustomLayer::MouseMove(const TMouseArgs& args) {
    if (OnMouseMove) OnMouseMove(this, args);
}

void TCustomLayer::MouseUp(const TMouseArgs& args) {
    if (OnMouseUp) OnMouseUp(this, args);
}

void TCustomLayer::Changed() {
    if (!FCollection) return;
    // A layer that is not in a collection repaints nothing; when no bounds are given, the
    // collection repaints everything.
    if (const auto bounds = PaintBounds())
        FCollection->Changed(*bounds);
    else
        FCollection->Changed();
}

void TPositionedLayer::SetLocation(const TFloatRect& location) {
    if (location == FLocation) return;
    // Hidden layers repaint nothing.
    if (Visible()) Changed();
    FLocation = location;
    if (Visible()) Changed();
}

void TPositionedLayer::SetScaled(bool scaled) {
    if (scaled == FScaled) return;
    if (Visible()) Changed();
    FScaled = scaled;
    if (Visible()) Changed();
}

TFloatRect TPositionedLayer::GetAdjustedRect(const TFloatRect& r) const {
    // Unscaled layers, or layers outside a collection, are already in viewport coordinates.
    if (!FScaled || !LayerCollection()) return r;
    return LayerCollection()->BitmapToViewport(r);
}

bool TPositionedLayer::HitTest(int x, int y) const {
    const TFloatRect r = GetAdjustedLocation();
    // Half-open: the right and bottom edges do not hit.
    return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}

std::optional<TRect> TPositionedLayer::PaintBounds() const {
    const TFloatRect r = GetAdjustedLocation();
    // One pixel of slack for the rounding of the painted edges.
    return TRect{int(std::floor(r.Left)) - 1, int(std::floor(r.Top)) - 1,
                 int(std::ceil(r.Right)) + 1, int(std::ceil(r.Bottom)) + 1};
}
