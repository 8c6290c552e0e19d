#pragma once
// TToolShape: a rectangle, rounded rectangle (a capsule once the radius reaches half
// the shorter side) or ellipse filling its location, with an optional border and a
// translucent fill whose alpha is the opacity. The border is drawn over the fill and
// keeps its own colour's alpha. The Set... operations set one field of its style.

#include "editor/tools/UToolBase.h"
#include "editor/tools/shape/ShapeStyle.h"

const TToolDescriptor& ShapeTool();

class TToolShape : public TStyledTool<TShapeStyle> {
public:
    // The view sets the location.
    explicit TToolShape(const TShapeStyle& style = {});

    const TToolDescriptor& Descriptor() const override { return ShapeTool(); }
    void PrepareBitmap() override;

    // What PrepareBitmap draws into a picture of the location's size.
    TFigureStyle Figure() const;

    void SetBorderColor(TColor32 color);
    void SetFillColor(TColor32 color);
    void SetBorderSize(int size);
    void SetRadius(int radius);
    void SetOpacity(int opacity);
    void SetFigure(int style);
};
