/*
 * Paints a figure into a bitmap: PaintFigure takes FigureRect's inset rectangle, builds
 * FigurePath's rectangle or ellipse on it, and then fills and strokes it through one TGPSurface.
 */
#include "editor/drawing/ToolFigure.h"

#include "editor/drawing/GPDraw.h"
#include "editor/drawing/GPUtil.h"

QRect FigureRect(int width, int height, int border) {
    // For a 100 x 60 picture with border 4, this gives (4, 4, 90, 50).
    return MakeGPRect(border, border, width - 2 * border - 2, height - 2 * border - 2);
}

QPainterPath FigurePath(int style, const QRect& r, int radius) {
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    if (style == int(TFigureKind::fkRectangle)) {
        if (radius == 0)
            path.addRect(GPRectToRectF(r));
        else
            AddRoundRectPath(path, r, radius);
    } else if (style == int(TFigureKind::fkEllipse)) {
        path.addEllipse(GPRectToRectF(r));
    }
    return path;
}

void PaintFigure(Bitmap32& bitmap, const TFigureStyle& style) {
    const QRect r = FigureRect(bitmap.Width(), bitmap.Height(), style.BorderSize);
    // A picture that is too small (10 wide with border 4 gives width 0) or an unknown Style
    // returns before any surface is opened.
    if (r.width() <= 0 || r.height() <= 0) return;
    const QPainterPath path = FigurePath(style.Style, r, style.Radius);
    if (path.isEmpty()) return;
    TGPSurface surface(bitmap, TGPSmoothing::HighQuality);
    if (style.Fill) surface.FillPath(style.FillColor, path);
    if (style.BorderSize > 0)
        surface.DrawPath({style.BorderColor, double(style.BorderSize), std::nullopt}, path);
}
