#pragma once
// The shape's style, as the object, its frame and the tool's defaults keep it.

#include "editor/drawing/ToolFigure.h"

struct TShapeStyle {
    TColor32 BorderColor = 0xFFFF0000;
    TColor32 FillColor = 0xFFFFFFFF; // only red, green and blue are used
    int BorderSize = 2;
    int Radius = 0;
    int Opacity = 0; // the fill's alpha; 0 draws no fill
    int Style = int(TFigureKind::fkRectangle);
    bool Shadow = true;
    friend bool operator==(const TShapeStyle&, const TShapeStyle&) = default;
};
