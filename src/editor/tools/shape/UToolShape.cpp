/*
 * Turns a shape's style into a figure and paints it. PrepareBitmap lets the base prepare the
 * bitmap, draws with PaintFigure and adds the shadow unless it is ignored; each setter edits one
 * style field through EditStyle without clamping.
 */
#include "editor/tools/shape/UToolShape.h"

#include <algorithm>

TToolShape::TToolShape(const TShapeStyle& style) : TStyledTool(style) {}

TFigureStyle TToolShape::Figure() const {
    const TShapeStyle& s = FStyle;
    // Example: a fill of 0xFFFFFFFF at opacity 128 becomes 0x80FFFFFF. Opacity 0 also turns the
    // fill flag off, so no fill is drawn.
    const TColor32 alpha = TColor32(std::clamp(s.Opacity, 0, 255)) << 24;
    return {s.BorderColor, (s.FillColor & 0x00FFFFFF) | alpha, s.BorderSize, s.Radius, s.Style,
            s.Opacity > 0};
}

void TToolShape::PrepareBitmap() {
    TToolBase::PrepareBitmap();
    PaintFigure(Bitmap(), Figure());
    if (!GetIgnoreShadow()) PrepareShadow();
}

void TToolShape::SetBorderColor(TColor32 color) {
    EditStyle([&](TShapeStyle& s) { s.BorderColor = color; });
}

void TToolShape::SetFillColor(TColor32 color) {
    EditStyle([&](TShapeStyle& s) { s.FillColor = color; });
}

void TToolShape::SetBorderSize(int size) {
    EditStyle([&](TShapeStyle& s) { s.BorderSize = size; });
}

void TToolShape::SetRadius(int radius) {
    EditStyle([&](TShapeStyle& s) { s.Radius = radius; });
}

void TToolShape::SetOpacity(int opacity) {
    EditStyle([&](TShapeStyle& s) { s.Opacity = opacity; });
}

void TToolShape::SetFigure(int style) {
    EditStyle([&](TShapeStyle& s) { s.Style = style; });
}
