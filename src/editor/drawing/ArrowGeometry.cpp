/*
 * Derives the arrow's bitmap rectangle, pixel size, local end points and head shape from its end
 * points and style, then draws it with an anti-aliasing pen.
 */
#include "editor/drawing/ArrowGeometry.h"

#include <algorithm>
#include <cmath>

double ArrowMargin(const TArrowStyle& style) {
    // Negative sizes count as 0. ArrowSize 6 and LineSize 8 give a half-head of 24, so the margin
    // stays 40; sizes of 10 and 10 give 50, and 50 + 2 = 52.
    const double halfHead = std::max(0, style.ArrowSize) * std::max(0, style.LineSize) / 2.0;
    return std::max(kArrowMargin, std::ceil(halfHead) + 2);
}

TFloatRect ArrowLocation(TFloatPoint start, TFloatPoint end, double margin) {
    return {std::min(start.X, end.X) - margin, std::min(start.Y, end.Y) - margin,
            std::max(start.X, end.X) + margin, std::max(start.Y, end.Y) + margin};
}

QSize LocationBitmapSize(const TFloatRect& location) {
    // A location 40.5 wide becomes 40 pixels, and one 41.5 wide becomes 42.
    return {RoundHalfEven(location.Width()), RoundHalfEven(location.Height())};
}

QPointF ArrowLocalPoint(TFloatPoint point, const TFloatRect& location) {
    return {double(RoundHalfEven(point.X - location.Left)),
            double(RoundHalfEven(point.Y - location.Top))};
}

TGPArrowCap ArrowCap(const TArrowStyle& style) {
    const double size = std::max(0, style.ArrowSize);
    // Only style 2 gets a notch: ArrowSize 6 gives a 6 by 6 head notched by 2.
    return {size, size, style.Style == 2 ? size / 3 : 0.0};
}

void RenderArrow(Bitmap32& bitmap, const TArrowStyle& style, QPointF start, QPointF end) {
    {
        // The surface lives only in this block, so it is gone before the master alpha is set.
        TGPSurface surface(bitmap, TGPSmoothing::AntiAlias);
        TGPPen pen;
        pen.Color = style.Color;
        pen.Width = style.LineSize;
        pen.EndCap = ArrowCap(style);
        surface.DrawLine(pen, start, end);
    }
    bitmap.SetMasterAlpha(style.Opacity);
}
