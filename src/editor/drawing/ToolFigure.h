#pragma once
// The figure the shape, the numbered marker and the text box draw: a rectangle,
// rounded rectangle or ellipse inside their picture, filled and then outlined.

#include "gfx/Bitmap32.h"

#include <QPainterPath>
#include <QRect>

enum class TFigureKind { fkRectangle = 1, fkEllipse = 2 };

struct TFigureStyle {
    TColor32 BorderColor = 0;
    TColor32 FillColor = 0; // with the alpha the fill is drawn with
    int BorderSize = 0;     // 0 draws no outline
    int Radius = 0;         // corners of the rectangle; a capsule from half the shorter side
    int Style = 1;          // TFigureKind; any other value draws nothing
    bool Fill = true;       // false draws no fill
};

// The rectangle the figure's outline is centred on in a width x height picture:
// border pixels in from the left and top, border + 2 from the right and bottom.
QRect FigureRect(int width, int height, int border);

// The figure's path in r (empty for an unknown style).
QPainterPath FigurePath(int style, const QRect& r, int radius);

// Fills the figure (when style.Fill) and draws its outline over the fill (when the
// border is above 0), anti-aliased, onto bitmap.
void PaintFigure(Bitmap32& bitmap, const TFigureStyle& style);
