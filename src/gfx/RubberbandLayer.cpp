/*
 * A positioned layer that draws a stippled frame and square handles around its location and lets
 * left-button drags move or resize it, passing each new location on to an optional child layer.
 * MouseDown records the drag state, the location and the press point; MouseMove recomputes the
 * location from them through DragLocation while dragging, or sets the cursor otherwise; a left
 * release ends the drag. Hit testing and painting both use the rounded adjusted location and
 * HandleSize, so handles are grabbed where they are drawn, with one pixel to spare.
 */
#include "gfx/RubberbandLayer.h"

#include "gfx/LayerCollection.h"

#include <cmath>

namespace {
// The frame line's stipple: white, white, black, black, one step per pixel.
constexpr TColor32 kStipple[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000, 0xFF000000};

// step advances for clipped pixels too, so the stipple stays fixed along the frame whatever the
// clip.
void StippleFrame(Bitmap32& buffer, const TRect& clip, const TRect& r) {
    if (r.IsEmpty()) return;
    const TRect k = clip.Intersected(buffer.BoundsRect());
    int step = 0;
    const auto put = [&](int x, int y) {
        if (k.Contains(x, y)) buffer.SetPixel(x, y, kStipple[step & 3]);
        ++step;
    };
    // Clockwise around the rectangle from its top-left corner.
    for (int x = r.Left; x < r.Right; ++x)
        put(x, r.Top);
    for (int y = r.Top + 1; y < r.Bottom; ++y)
        put(r.Right - 1, y);
    // The guards skip the bottom row of a one-pixel-high frame and the left column of a
    // one-pixel-wide one, so no pixel is stepped twice.
    for (int x = r.Right - 2; x >= r.Left && r.Bottom - 1 > r.Top; --x)
        put(x, r.Bottom - 1);
    for (int y = r.Bottom - 2; y > r.Top && r.Right - 1 > r.Left; --y)
        put(r.Left, y);
}
} // namespace

TRubberbandLayer::TRubberbandLayer() {
    SetMouseEvents(true);
}

void TRubberbandLayer::SetChildLayer(TPositionedLayer* child) {
    FChildLayer = child;
    if (!child) return;
    SetScaled(child->Scaled());
    // Copied as it is, also when unchanged: callers re-fit the frame this way.
    Changed();
    // The base setter keeps the location from being written back to the child.
    TPositionedLayer::SetLocation(child->Location());
    Changed();
}

int TRubberbandLayer::HandleSize() const {
    // A handle size of 3 at pixel ratio 2 gives 6.
    const double ratio = LayerCollection() ? LayerCollection()->PixelRatio() : 1.0;
    return int(std::lround(FHandleSize * ratio));
}

void TRubberbandLayer::SetHandles(TRubberbandHandles handles) {
    if (handles == FHandles) return;
    FHandles = handles;
    Changed();
}

void TRubberbandLayer::SetLocation(const TFloatRect& location) {
    TPositionedLayer::SetLocation(location);
    if (FChildLayer) FChildLayer->SetLocation(location);
}

void TRubberbandLayer::LayerRemoved(TCustomLayer* layer) {
    if (layer != FChildLayer) return;
    FChildLayer = nullptr;
    FIsDragging = false;
}

TDragState TRubberbandLayer::DragStateAt(int x, int y) {
    // The reach is the handle size plus one, the same margin PaintBounds adds.
    return DragStateOnRect(GetAdjustedLocation().Rounded(), x, y, FHandles, HandleSize() + 1);
}

bool TRubberbandLayer::HitTest(int x, int y) const {
    // Inside the frame without rhCenter and away from handles this misses, so layers below take
    // the press.
    return const_cast<TRubberbandLayer*>(this)->DragStateAt(x, y) != TDragState::dsNone;
}

std::optional<TRect> TRubberbandLayer::PaintBounds() const {
    const TRect r = *TPositionedLayer::PaintBounds();
    const int d = HandleSize() + 1;
    return TRect{r.Left - d, r.Top - d, r.Right + d, r.Bottom + d};
}

std::optional<QCursor> TRubberbandLayer::CursorFor(TDragState state) const {
    using enum TDragState;
    switch (state) {
    case dsSizeL:
    case dsSizeR:
        return QCursor(Qt::SizeHorCursor);
    case dsSizeT:
    case dsSizeB:
        return QCursor(Qt::SizeVerCursor);
    case dsSizeTL:
    case dsSizeBR:
        return QCursor(Qt::SizeFDiagCursor);
    case dsSizeTR:
    case dsSizeBL:
        return QCursor(Qt::SizeBDiagCursor);
    case dsPoint:
        return FPointCursor;
    case dsNone:
    case dsMove:
        break;
    }
    return std::nullopt;
}

void TRubberbandLayer::MouseDown(const TMouseArgs& args) {
    // Only the left button drags; the others leave the frame where it is.
    if (!FIsDragging && args.Button == Qt::LeftButton) {
        FDragState = DragStateAt(args.X, args.Y);
        FIsDragging = FDragState != TDragState::dsNone;
        if (FIsDragging) {
            FOldLocation = Location();
            // Scaled layers keep the press point in bitmap units, the units DragLocation works in;
            // unscaled ones in viewport pixels.
            FPressPoint =
                LayerCollection() && Scaled()
                    ? LayerCollection()->ViewportToBitmap({double(args.X), double(args.Y)})
                    : TFloatPoint{double(args.X), double(args.Y)};
        }
    }
    TPositionedLayer::MouseDown(args);
}

void TRubberbandLayer::MouseMove(const TMouseArgs& args) {
    if (!FIsDragging) {
        SetCursor(CursorFor(DragStateAt(args.X, args.Y)));
    } else {
        const TFloatPoint p =
            LayerCollection() && Scaled()
                ? LayerCollection()->ViewportToBitmap({double(args.X), double(args.Y)})
                : TFloatPoint{double(args.X), double(args.Y)};
        // The offset is taken from the press each time, so moves do not add up: pressed at bitmap
        // (10, 10) and now at (14, 12), dx is 4 and dy 2.
        const TFloatRect next = DragLocation(FDragState, FOldLocation, p.X - FPressPoint.X,
                                             p.Y - FPressPoint.Y, FMinWidth, FMinHeight);
        // OnUserChange fires only for drags that change the location, and the overridden
        // SetLocation moves the child too.
        if (!(next == Location())) {
            SetLocation(next);
            if (OnUserChange) OnUserChange(this);
        }
    }
    TPositionedLayer::MouseMove(args);
}

void TRubberbandLayer::MouseUp(const TMouseArgs& args) {
    // Only a left release ends the drag, as only a left press starts one.
    if (args.Button == Qt::LeftButton) {
        FIsDragging = false;
        FDragState = TDragState::dsNone;
    }
    TPositionedLayer::MouseUp(args);
}

void TRubberbandLayer::PaintHandle(Bitmap32& buffer, const TRect& clip, int x, int y) const {
    const int size = HandleSize();
    // The square reaches size pixels each way: size 4 at (20, 20) covers 16 to 23, with a
    // one-pixel frame on its border.
    const TRect h{x - size, y - size, x + size, y + size};
    buffer.FillRect(h.Intersected(clip), FHandleFill);
    const TRect k = clip.Intersected(buffer.BoundsRect());
    for (int i = h.Left; i < h.Right; ++i)
        for (int j : {h.Top, h.Bottom - 1})
            if (k.Contains(i, j)) buffer.SetPixel(i, j, FHandleFrame);
    for (int j = h.Top + 1; j < h.Bottom - 1; ++j)
        for (int i : {h.Left, h.Right - 1})
            if (k.Contains(i, j)) buffer.SetPixel(i, j, FHandleFrame);
}

void TRubberbandLayer::Paint(Bitmap32& buffer, const TRect& clip) {
    const TRect r = GetAdjustedLocation().Rounded();
    if (FHandles & rhFrame) StippleFrame(buffer, clip, r);
    // Right and bottom are inclusive, as in DragStateOnRect, so handles sit where hit testing
    // finds them.
    const int l = r.Left, t = r.Top, rr = r.Right - 1, b = r.Bottom - 1;
    const int mx = (l + rr) / 2, my = (t + b) / 2;
    if (FHandles & rhCorners) {
        if (!(FHandles & rhNotTLCorner)) PaintHandle(buffer, clip, l, t);
        if (!(FHandles & rhNotTRCorner)) PaintHandle(buffer, clip, rr, t);
        if (!(FHandles & rhNotBLCorner)) PaintHandle(buffer, clip, l, b);
        if (!(FHandles & rhNotBRCorner)) PaintHandle(buffer, clip, rr, b);
    }
    if (FHandles & rhSides) {
        if (!(FHandles & rhNotTopSide)) PaintHandle(buffer, clip, mx, t);
        if (!(FHandles & rhNotBottomSide)) PaintHandle(buffer, clip, mx, b);
        if (!(FHandles & rhNotLeftSide)) PaintHandle(buffer, clip, l, my);
        if (!(FHandles & rhNotRightSide)) PaintHandle(buffer, clip, rr, my);
    }
}
