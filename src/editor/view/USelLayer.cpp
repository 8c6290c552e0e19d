/*
 * Extends the rubber-band selection frame for annotation objects. DragStateAt decides what a press
 * grabs. MouseDown snapshots the child's points and the press position into FOldPoints and
 * FMouseDownX/Y. MouseMove rebuilds the points from that snapshot by the pointer's travel divided
 * by the zoom. MouseUp clears the snapshot and rebuilds the shadow. A non-empty FOldPoints is what
 * marks a point-object drag in progress. Paint draws point handles for objects drawn from points,
 * and the rubber band's own frame for all others.
 */
#include "editor/view/USelLayer.h"

#include "gfx/LayerCollection.h"
#include "platform/CursorTable.h"

// The hot spot (15, 15) is registered under PointCursor, and that screen cursor is then used over
// point handles.
TSelLayer::TSelLayer() {
    RegisterCursor(PointCursor, QStringLiteral(":/editor/point.png"), 15, 15);
    SetPointCursor(ScreenCursor(PointCursor));
}

bool TSelLayer::ChildHasPoints() const {
    const TToolBase* child = ChildTool();
    return child && !child->FPoints.empty();
}

TFloatPoint TSelLayer::LayerToViewport(TFloatPoint p) const {
    // Points are in bitmap coordinates; unscaled, or with no collection, they are already viewport
    // coordinates.
    if (!Scaled() || !LayerCollection()) return p;
    return LayerCollection()->BitmapToViewport(p);
}

TDragState TSelLayer::DragStateAt(int x, int y) {
    TDragState state = TRubberbandLayer::DragStateAt(x, y);
    if (!ChildHasPoints()) return state;
    const TToolBase& child = *ChildTool();
    // k is the zoom, or 1 unscaled: at scale 2, a press 10 px right of the frame's left edge reads
    // bitmap column RoundHalfEven(10 / 2) = 5.
    const double k = LayerCollection() && Scaled() ? LayerCollection()->Scale() : 1.0;
    if (state == TDragState::dsMove) {
        // An object drawn from points is grabbed on its painted pixels only.
        const TRect r = GetAdjustedLocation().Rounded();
        const int u = RoundHalfEven((x - r.Left) / k), v = RoundHalfEven((y - r.Top) / k);
        // An alpha byte of zero is a transparent pixel, so a press inside the frame but beside the
        // drawn shape moves nothing.
        if ((child.Bitmap().PixelS(u, v) >> 24) == 0) state = TDragState::dsNone;
    }
    // A point's hot square (twice its drawn handle) wins over everything.
    const int reach = 2 * HandleSize();
    // Points are tested in order and the first hit returns, so where hot squares overlap the lower
    // index wins.
    for (std::size_t i = 0; i < child.FPoints.size(); ++i) {
        const TFloatPoint p = LayerToViewport(child.FPoints[i]);
        const int px = RoundHalfEven(p.X), py = RoundHalfEven(p.Y);
        if (TRect{px - reach, py - reach, px + reach, py + reach}.Contains(x, y)) {
            // MouseMove moves the point whose index is kept here.
            FDragPoint = int(i);
            return TDragState::dsPoint;
        }
    }
    return state;
}

void TSelLayer::MouseDown(const TMouseArgs& args) {
    TToolBase* child = ChildTool();
    // A double click on an object whose tool edits content goes to OnEditText and starts no drag;
    // it returns even when OnEditText is unset.
    if (args.DoubleClick && child && child->Descriptor().EditsContent) {
        if (OnEditText) OnEditText(child);
        return;
    }
    TRubberbandLayer::MouseDown(args);
    // The snapshot is taken only for left drags of point objects; MouseMove measures from it and
    // does nothing while it is empty.
    if (args.Button == Qt::LeftButton && IsDragging() && ChildHasPoints()) {
        FOldPoints = child->FPoints;
        FMouseDownX = args.X;
        FMouseDownY = args.Y;
    }
}

void TSelLayer::MouseMove(const TMouseArgs& args) {
    // The base moves the frame first. Points are then recomputed from the snapshot each time, not
    // step by step, so rounding does not pile up: at scale 2, a pointer 6 px right of the press
    // gives dx = 3.
    TRubberbandLayer::MouseMove(args);
    TToolBase* child = ChildTool();
    if (!IsDragging() || !child || FOldPoints.empty()) return;
    const double k = LayerCollection() && Scaled() ? LayerCollection()->Scale() : 1.0;
    const double dx = (args.X - FMouseDownX) / k, dy = (args.Y - FMouseDownY) / k;
    const auto moved = [&](std::size_t i) {
        return TFloatPoint{FOldPoints[i].X + dx, FOldPoints[i].Y + dy};
    };
    if (DragState() == TDragState::dsMove) {
        for (std::size_t i = 0; i < child->FPoints.size() && i < FOldPoints.size(); ++i)
            child->FPoints[i] = moved(i);
        // Moving shifts every point and refits the frame to the location the points give; the
        // bitmap is not re-rendered because the shape is unchanged.
        child->CalculateLocation();
        SetLocation(child->Location());
    } else if (DragState() == TDragState::dsPoint && FDragPoint >= 0 &&
               std::size_t(FDragPoint) < FOldPoints.size()) {
        child->FPoints[std::size_t(FDragPoint)] = moved(std::size_t(FDragPoint));
        child->CalculateLocation();
        SetLocation(child->Location());
        // Moving a single point changes the shape, so the bitmap is rendered again.
        child->PrepareBitmap();
        child->Changed();
        Changed();
    }
}

void TSelLayer::MouseUp(const TMouseArgs& args) {
    // Read before the base call, which ends the drag.
    const bool dragged = IsDragging();
    TRubberbandLayer::MouseUp(args);
    if (IsDragging()) return; // another button than the dragging one
    // Clearing the snapshot ends the point drag for MouseMove.
    FOldPoints.clear();
    // The shadow left out during the drag, rebuilt for the final size.
    if (TToolBase* child = ChildTool(); child && dragged) child->PrepareShadow();
    Changed();
}

bool TSelLayer::GetIgnoreShadow() const {
    // A move keeps the size, so the shadow stays; a resize or a point drag drops it until MouseUp.
    return IsDragging() && DragState() != TDragState::dsMove;
}

void TSelLayer::Paint(Bitmap32& buffer, const TRect& clip) {
    if (!ChildHasPoints()) {
        TRubberbandLayer::Paint(buffer, clip);
        return;
    }
    for (const TFloatPoint& point : ChildTool()->FPoints) {
        const TFloatPoint p = LayerToViewport(point);
        PaintHandle(buffer, clip, RoundHalfEven(p.X), RoundHalfEven(p.Y));
    }
}
