#pragma once
// The layers of an image view: a polymorphic base that paints itself into the view's
// buffer and says whether a point hits it, and a positioned layer placed by a
// rectangle in bitmap (or viewport) coordinates. A layer collection owns the layers
// and delivers paint and mouse calls to them.

#include "gfx/Bitmap32.h"
#include "gfx/FloatRect.h"
#include "gfx/MouseArgs.h"

#include <functional>
#include <optional>

#include <QCursor>

class TLayerCollection;

class TCustomLayer {
public:
    using TLayerMouseEvent = std::function<void(TCustomLayer* layer, const TMouseArgs& args)>;

    TCustomLayer() = default;
    virtual ~TCustomLayer();
    TCustomLayer(const TCustomLayer&) = delete;
    TCustomLayer& operator=(const TCustomLayer&) = delete;

    // The collection that owns the layer (none until it is added).
    TLayerCollection* LayerCollection() const { return FCollection; }
    // Position in the collection, 0 drawn first; -1 outside a collection.
    int Index() const;
    // Moves the layer to index, shifting the layers in between by one.
    void SetIndex(int index);
    void BringToFront();
    void SendToBack();

    bool Visible() const { return FVisible; }
    void SetVisible(bool visible);
    // Whether the layer takes part in mouse delivery (hit tests and events).
    bool MouseEvents() const { return FMouseEvents; }
    void SetMouseEvents(bool on) { FMouseEvents = on; }
    // The pointer's shape over the layer; none keeps the view's own.
    const std::optional<QCursor>& Cursor() const { return FCursor; }
    void SetCursor(std::optional<QCursor> cursor) { FCursor = std::move(cursor); }

    // Paints into the view's buffer (viewport pixels); only pixels inside clip may
    // change.
    virtual void Paint(Bitmap32& buffer, const TRect& clip);
    // Whether viewport point (x, y) hits the layer.
    virtual bool HitTest(int x, int y) const;
    // The viewport pixels the layer paints, for partial repaints; none means it may
    // paint anywhere.
    virtual std::optional<TRect> PaintBounds() const { return std::nullopt; }

    // Mouse delivery, positions in viewport coordinates. The base versions raise the
    // matching callbacks.
    virtual void MouseDown(const TMouseArgs& args);
    virtual void MouseMove(const TMouseArgs& args);
    virtual void MouseUp(const TMouseArgs& args);
    // Another layer of the collection is being removed.
    virtual void LayerRemoved(TCustomLayer* layer) { (void)layer; }

    // Repaints what the layer covers.
    void Changed();

    TLayerMouseEvent OnMouseDown;
    TLayerMouseEvent OnMouseMove;
    TLayerMouseEvent OnMouseUp;

private:
    friend class TLayerCollection;
    TLayerCollection* FCollection = nullptr;
    bool FVisible = true;
    bool FMouseEvents = false;
    std::optional<QCursor> FCursor;
};

class TPositionedLayer : public TCustomLayer {
public:
    const TFloatRect& Location() const { return FLocation; }
    // Moves or resizes the layer; repaints its old and new place.
    virtual void SetLocation(const TFloatRect& location);
    // Scaled layers are placed in bitmap coordinates and follow zoom and scroll;
    // the others in viewport coordinates.
    bool Scaled() const { return FScaled; }
    void SetScaled(bool scaled);

    // A rectangle in the layer's coordinates mapped to the viewport.
    TFloatRect GetAdjustedRect(const TFloatRect& r) const;
    TFloatRect GetAdjustedLocation() const { return GetAdjustedRect(FLocation); }

    bool HitTest(int x, int y) const override;
    std::optional<TRect> PaintBounds() const override;

protected:
    // Moves or resizes the layer without repainting, for layers that repaint what
    // changed themselves.
    void SetLocationUnpainted(const TFloatRect& location) { FLocation = location; }

private:
    TFloatRect FLocation;
    bool FScaled = true;
};
