#pragma once
// TToolShape: a rectangle, rounded rectangle (a capsule once the radius reaches half
// the shorter side) or ellipse filling its location, with an optional border and a
// translucent fill whose alpha is the opacity. The border is drawn over the fill and
// keeps its own colour's alpha.
//
// Style changes go through the Set... operations, which re-render the shape and keep
// the value as the default for new shapes in the configuration record.

#include "editor/tools/UToolBase.h"
#include "editor/drawing/ToolFigure.h"

const TToolDescriptor& ShapeTool();

class TToolShape : public TToolBase {
public:
    // Starts from the configuration's shape defaults; the view sets the location.
    explicit TToolShape(TConfiguration& config);

    const TToolDescriptor& Descriptor() const override { return ShapeTool(); }
    void PrepareBitmap() override;
    void ShowProp() override;

    // What PrepareBitmap draws into a picture of the location's size.
    TFigureStyle Figure() const;

    void SetBorderColor(TColor32 color);
    void SetFillColor(TColor32 color);
    void SetBorderSize(int size);
    void SetRadius(int radius);
    void SetOpacity(int opacity);
    void SetStyle(int style);

    TColor32 FBorderColor;
    TColor32 FFillColor; // only red, green and blue are used
    int FBorderSize;
    int FRadius;
    int FOpacity; // the fill's alpha; 0 draws no fill
    int FStyle;   // TFigureKind

protected:
    std::unique_ptr<TToolBase> CreateLike() const override;
    bool* ShadowDefault() override;
    void CopyStyleTo(TToolBase& other) const override;
};
