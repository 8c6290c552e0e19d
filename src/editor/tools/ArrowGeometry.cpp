/*
 * Geometry and rendering of an arrow object: its location is the two points' box widened by
 * kArrowMargin, its bitmap takes the location's rounded size, and the points are drawn in that
 * bitmap's local coordinates.
 */
#include "editor/tools/ArrowGeometry.h"

#include <algorithm>
#include <cmath>

TFloatRect ArrowLocation(QPointF start, QPointF end) {
    // The min/max pairs keep the box ordered whichever way the arrow points, e.g. start (30, 5)
    // and end (10, 20) give Left 10 - margin and Right 30 + margin.
    return {
        std::min(start.x(), end.x()) - kArrowMargin, std::min(start.y(), end.y()) - kArrowMargin,
        std::max(start.x(), end.x()) + kArrowMargin, std::max(start.y(), end.y()) + kArrowMargin};
}

QSize LocationBitmapSize(const TFloatRect& location) {
    return {int(std::nearbyint(location.Right - location.Left)),
            int(std::nearbyint(location.Bottom - location.Top))};
}

QPointF ArrowLocalPoint(QPointF point, const TFloatRect& location) {
    return {std::nearbyint(point.x() - location.Left), std::nearbyint(point.y() - location.Top)};
}

TGPArrowCap ArrowCap(const TArrowStyle& style) {
    // A negative arrow size counts as zero; only Style 2 gets the third value, a third of the
    // size, e.g. 9 gives {9, 9, 3}.
    const double size = std::max(0, style.ArrowSize);
    return {size, size, style.Style == 2 ? size / 3 : 0.0};
}

void RenderArrow(Bitmap32& bitmap, const TArrowStyle& style, QPointF start, QPointF end) {
    {
        TGPSurface surface(bitmap, TGPSmoothing::AntiAlias);
        TGPPen pen;
        pen.Color = style.Color;
        pen.Width = style.LineSize;
        pen.EndCap = ArrowCap(style);
        surface.DrawLine(pen, start, end);
    }
    // The surface's scope has ended; the opacity is then set on the whole bitmap, not through the
    // pen colour.
    bitmap.SetMasterAlpha(style.Opacity);
}
