#pragma once
// TRubberbandLayer: a frame with handles that moves and resizes a child layer. A
// press picks a drag state from DragStateAt; moves change the location from the one
// held at the press, so rounding never accumulates; every change of the location is
// copied to the child. Hovering sets the layer's cursor from the state under the
// pointer.

#include "gfx/Layer.h"
#include "gfx/RubberbandDrag.h"

class TRubberbandLayer : public TPositionedLayer {
public:
    TRubberbandLayer();

    TPositionedLayer* ChildLayer() const { return FChildLayer; }
    // Attaching copies the child's location and scaled flag to the band.
    void SetChildLayer(TPositionedLayer* child);

    TRubberbandHandles Handles() const { return FHandles; }
    void SetHandles(TRubberbandHandles handles);
    // Half the side of a handle in device pixels: 3 logical pixels at the view's pixel
    // ratio.
    int HandleSize() const;
    TColor32 HandleFill() const { return FHandleFill; }
    TColor32 HandleFrame() const { return FHandleFrame; }
    double MinWidth() const { return FMinWidth; }
    double MinHeight() const { return FMinHeight; }
    // The cursor shown over a point handle (dsPoint).
    void SetPointCursor(QCursor cursor) { FPointCursor = std::move(cursor); }

    bool IsDragging() const { return FIsDragging; }
    TDragState DragState() const { return FDragState; }
    // The drag state viewport point (x, y) would start.
    virtual TDragState DragStateAt(int x, int y);

    void SetLocation(const TFloatRect& location) override;
    void Paint(Bitmap32& buffer, const TRect& clip) override;
    bool HitTest(int x, int y) const override;
    std::optional<TRect> PaintBounds() const override;
    void LayerRemoved(TCustomLayer* layer) override;

    void MouseDown(const TMouseArgs& args) override;
    void MouseMove(const TMouseArgs& args) override;
    void MouseUp(const TMouseArgs& args) override;

    // Fired whenever a mouse move changed the location.
    std::function<void(TRubberbandLayer* sender)> OnUserChange;

    // The cursor for a drag state (none: the view's own).
    std::optional<QCursor> CursorFor(TDragState state) const;

protected:
    // Paints one handle, the square of HandleSize around (x, y).
    void PaintHandle(Bitmap32& buffer, const TRect& clip, int x, int y) const;

private:
    TPositionedLayer* FChildLayer = nullptr;
    TRubberbandHandles FHandles = rhCenter | rhSides | rhCorners | rhFrame;
    int FHandleSize = 3;
    TColor32 FHandleFill = 0xFFFFFFFF;
    TColor32 FHandleFrame = 0xFF000000;
    double FMinWidth = 10;
    double FMinHeight = 10;
    QCursor FPointCursor{Qt::CrossCursor};
    bool FIsDragging = false;
    TDragState FDragState = TDragState::dsNone;
    TFloatRect FOldLocation;
    TFloatPoint FPressPoint; // bitmap coordinates
};
