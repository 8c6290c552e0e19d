/*
 * Owns a view's layers in a vector in paint order, maps points by one scale and shift, and routes
 * mouse events. Insert and Extract are the paths that add or remove layers: they set or clear each
 * layer's collection pointer, call the layer's Changed while it still belongs here, and on removal
 * drop the mouse capture and tell each remaining layer through LayerRemoved. MouseDown sets the
 * capture in FMouseListener, MouseMove and MouseUp prefer it, and MouseUp releases it once no
 * left, right or middle button is held.
 */
#include "gfx/LayerCollection.h"

#include <algorithm>

#include <QWidget>

TLayerCollection::~TLayerCollection() {
    FMouseListener = nullptr;
    OnChange = nullptr; // nothing to repaint any more
    // Top first, each layer told of the removals above it.
    while (!FItems.empty())
        Delete(Count() - 1);
}

TCustomLayer* TLayerCollection::Insert(int index, std::unique_ptr<TCustomLayer> layer) {
    // Out-of-range indices are clamped, not rejected: -5 inserts at the bottom, anything past
    // Count appends.
    index = std::clamp(index, 0, Count());
    TCustomLayer* raw = layer.get();
    raw->FCollection = this;
    FItems.insert(FItems.begin() + index, std::move(layer));
    if (raw->Visible()) raw->Changed();
    return raw;
}

std::unique_ptr<TCustomLayer> TLayerCollection::Extract(int index) {
    if (index < 0 || index >= Count()) return nullptr;
    TCustomLayer* raw = Items(index);
    // Changed runs before the erase, while the layer still has its collection.
    if (raw->Visible()) raw->Changed();
    std::unique_ptr<TCustomLayer> layer = std::move(FItems[std::size_t(index)]);
    FItems.erase(FItems.begin() + index);
    // The capture is dropped so no later event reaches a layer that has left the collection.
    if (FMouseListener == raw) FMouseListener = nullptr;
    for (const auto& other : FItems)
        other->LayerRemoved(raw);
    layer->FCollection = nullptr;
    return layer;
}

void TLayerCollection::Delete(int index) {
    Extract(index);
}

void TLayerCollection::Clear() {
    while (!FItems.empty())
        Delete(Count() - 1);
}

int TLayerCollection::IndexOf(const TCustomLayer* layer) const {
    for (int i = 0; i < Count(); ++i)
        if (FItems[std::size_t(i)].get() == layer) return i;
    return -1;
}

void TLayerCollection::Move(int from, int to) {
    if (from < 0 || from >= Count()) return;
    // to is clamped to the last index: with [A,B,C], Move(0, 10) erases A to get [B,C] and inserts
    // at 2, giving [B,C,A].
    to = std::clamp(to, 0, Count() - 1);
    if (from == to) return;
    auto layer = std::move(FItems[std::size_t(from)]);
    FItems.erase(FItems.begin() + from);
    FItems.insert(FItems.begin() + to, std::move(layer));
    if (Items(to)->Visible()) Items(to)->Changed();
}

double TLayerCollection::PixelRatio() const {
    const auto* view = qobject_cast<const QWidget*>(FOwner);
    return view ? view->devicePixelRatioF() : 1.0;
}

void TLayerCollection::SetViewport(double scale, double shiftX, double shiftY) {
    FScale = scale;
    FShiftX = shiftX;
    FShiftY = shiftY;
}

TFloatPoint TLayerCollection::BitmapToViewport(TFloatPoint p) const {
    return {p.X * FScale + FShiftX, p.Y * FScale + FShiftY};
}

TFloatPoint TLayerCollection::ViewportToBitmap(TFloatPoint p) const {
    // Inverse of BitmapToViewport; it needs a nonzero scale. Scale 2, shift 10: 30 maps to 30/2 -
    // 10/2 = 10, and 10 * 2 + 10 = 30.
    return {p.X / FScale - FShiftX / FScale, p.Y / FScale - FShiftY / FScale};
}

TFloatRect TLayerCollection::BitmapToViewport(const TFloatRect& r) const {
    return {r.Left * FScale + FShiftX, r.Top * FScale + FShiftY, r.Right * FScale + FShiftX,
            r.Bottom * FScale + FShiftY};
}

void TLayerCollection::Paint(Bitmap32& buffer, const TRect& clip) const {
    for (const auto& layer : FItems) {
        if (!layer->Visible()) continue;
        // Layers without PaintBounds are always painted; layers whose bounds miss the clip are
        // skipped.
        if (const auto bounds = layer->PaintBounds(); bounds && bounds->Intersected(clip).IsEmpty())
            continue;
        layer->Paint(buffer, clip);
    }
}

TCustomLayer* TLayerCollection::LayerAt(int x, int y) const {
    for (int i = Count() - 1; i >= 0; --i) {
        TCustomLayer* layer = Items(i);
        if (layer->Visible() && layer->MouseEvents() && layer->HitTest(x, y)) return layer;
    }
    return nullptr;
}

TCustomLayer* TLayerCollection::MouseDown(const TMouseArgs& args) {
    // A press with no other button held starts afresh, also when a release was lost.
    const bool more = args.Buttons & ~Qt::MouseButtons(args.Button);
    // Example: layer A holds a left-button press and the right button is pressed too, so more is
    // true and A keeps the events.
    TCustomLayer* layer = FMouseListener && more ? FMouseListener : LayerAt(args.X, args.Y);
    FMouseListener = layer;
    if (layer) layer->MouseDown(args);
    // The layer's handler may have handed the press on (see SetMouseListener).
    return layer;
}

TCustomLayer* TLayerCollection::MouseMove(const TMouseArgs& args) {
    TCustomLayer* layer = FMouseListener ? FMouseListener : LayerAt(args.X, args.Y);
    if (layer) layer->MouseMove(args);
    return layer;
}

TCustomLayer* TLayerCollection::MouseUp(const TMouseArgs& args) {
    TCustomLayer* layer = FMouseListener ? FMouseListener : LayerAt(args.X, args.Y);
    // The layer found above still receives this release even though the capture is cleared here.
    if (!(args.Buttons & (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton)))
        FMouseListener = nullptr;
    if (layer) layer->MouseUp(args);
    return layer;
}

void TLayerCollection::Changed() {
    if (OnChange) OnChange(std::nullopt);
}

void TLayerCollection::Changed(const TRect& area) {
    // Empty areas are dropped; the overload without an area passes nullopt.
    if (OnChange && !area.IsEmpty()) OnChange(area);
}
