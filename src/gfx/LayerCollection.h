#pragma once
// TLayerCollection: the layers of one view, owned, in index order (index 0 is drawn
// first, the last is on top). It maps between bitmap and viewport coordinates by
// the view's shift and scale, paints the visible layers, and delivers mouse events
// to the topmost visible layer under the pointer (the layer pressed keeps them
// until the release). It needs no window, so documents built on it can be tested
// without one.

#include "gfx/Layer.h"

#include <memory>
#include <vector>

class QObject;

class TLayerCollection {
public:
    // owner: the view the layers belong to, if any.
    explicit TLayerCollection(QObject* owner = nullptr) : FOwner(owner) {}
    ~TLayerCollection();
    TLayerCollection(const TLayerCollection&) = delete;
    TLayerCollection& operator=(const TLayerCollection&) = delete;

    QObject* Owner() const { return FOwner; }
    void SetOwner(QObject* owner) { FOwner = owner; }
    // Device pixels per logical pixel of the owning view (1 without one): what layers
    // draw at a fixed screen size, such as handles, is that many times larger.
    double PixelRatio() const;

    // Creates a layer on top and returns it; the collection owns it.
    template <class T, class... A> T* Add(A&&... args) {
        auto layer = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = layer.get();
        Insert(Count(), std::move(layer));
        return raw;
    }
    TCustomLayer* Insert(int index, std::unique_ptr<TCustomLayer> layer);
    // Takes the layer at index out of the collection and hands it back.
    std::unique_ptr<TCustomLayer> Extract(int index);
    // Removes and frees the layer at index.
    void Delete(int index);
    void Clear();

    int Count() const { return int(FItems.size()); }
    TCustomLayer* Items(int index) const { return FItems[std::size_t(index)].get(); }
    int IndexOf(const TCustomLayer* layer) const;
    // Moves the layer at from to index to, the layers in between shift by one.
    void Move(int from, int to);

    // Viewport = bitmap * scale + shift.
    double Scale() const { return FScale; }
    double ShiftX() const { return FShiftX; }
    double ShiftY() const { return FShiftY; }
    void SetViewport(double scale, double shiftX, double shiftY);
    TFloatPoint BitmapToViewport(TFloatPoint p) const;
    TFloatPoint ViewportToBitmap(TFloatPoint p) const;
    TFloatRect BitmapToViewport(const TFloatRect& r) const;

    // Paints the visible layers in index order.
    void Paint(Bitmap32& buffer, const TRect& clip) const;

    // The topmost visible layer with mouse events that (x, y) hits, or none.
    TCustomLayer* LayerAt(int x, int y) const;
    // Deliver an event to the layer that takes it (the captured one, else the one
    // under the pointer) and return that layer, or none.
    TCustomLayer* MouseDown(const TMouseArgs& args);
    TCustomLayer* MouseMove(const TMouseArgs& args);
    TCustomLayer* MouseUp(const TMouseArgs& args);
    // The layer that receives the mouse until the release; a view may hand a press
    // on to another layer by setting it and calling that layer's MouseDown.
    TCustomLayer* MouseListener() const { return FMouseListener; }
    void SetMouseListener(TCustomLayer* layer) { FMouseListener = layer; }

    // A change that needs a repaint: everything, or a viewport rectangle.
    void Changed();
    void Changed(const TRect& area);
    std::function<void(const std::optional<TRect>& area)> OnChange;

private:
    QObject* FOwner;
    std::vector<std::unique_ptr<TCustomLayer>> FItems;
    TCustomLayer* FMouseListener = nullptr;
    double FScale = 1;
    double FShiftX = 0;
    double FShiftY = 0;
};
