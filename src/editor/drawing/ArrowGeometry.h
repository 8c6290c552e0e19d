#pragma once
// The arrow object's geometry and picture as plain functions: where its bitmap lies
// for two end points, how big it is, where the points fall in it, the head for a style,
// and the rendering itself.

#include "editor/drawing/GPDraw.h"
#include "gfx/FloatRect.h"

#include <QPointF>
#include <QSize>

// The arrow's style, as the object, its frame and the configuration keep it.
struct TArrowStyle {
    TColor32 Color = 0xFFFF0000;
    int LineSize = 8;   // pen width in pixels
    int ArrowSize = 6;  // head height and width in pen widths; 0 draws no head
    int Opacity = 255;  // master alpha of the arrow and its shadow
    int Style = 1;      // 1 plain head, 2 notched head
    bool Shadow = true; // casts a shadow (not drawn by RenderArrow)
    friend bool operator==(const TArrowStyle&, const TArrowStyle&) = default;
};

// Room around the two points for the head, the pen and the anti-aliased edges.
inline constexpr double kArrowMargin = 40;

// The room a style needs: kArrowMargin, or more where half the head's width (with
// a pixel of anti-aliasing either side) would not fit in it, so that large heads are
// not cut off.
double ArrowMargin(const TArrowStyle& style);
// The bounding box of the two points grown by margin on every side.
TFloatRect ArrowLocation(TFloatPoint start, TFloatPoint end, double margin = kArrowMargin);
// The bitmap size for a location: its width and height rounded, halves to even.
QSize LocationBitmapSize(const TFloatRect& location);
// A point of the shot in the bitmap of the given location, rounded, halves to even.
QPointF ArrowLocalPoint(TFloatPoint point, const TFloatRect& location);
// The head for a style: ArrowSize pen widths high and wide, notched by a third of its
// height for style 2.
TGPArrowCap ArrowCap(const TArrowStyle& style);

// Draws the arrow from start to end (bitmap coordinates) into a cleared bitmap and
// sets the bitmap's master alpha to the style's opacity.
void RenderArrow(Bitmap32& bitmap, const TArrowStyle& style, QPointF start, QPointF end);
