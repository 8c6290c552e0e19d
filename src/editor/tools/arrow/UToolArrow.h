#pragma once
// TToolArrow: a straight anti-aliased line with a head at its end point, defined by
// two points of the shot. Its location is the points' box grown by kArrowMargin (more
// for heads too wide for that), and it reacts to the mouse only where its picture is
// not transparent. Its style is a TArrowStyle (drawing/ArrowGeometry.h); the Set...
// operations set one field of it.

#include "editor/drawing/ArrowGeometry.h"
#include "editor/tools/UToolBase.h"

const TToolDescriptor& ArrowTool();

class TToolArrow : public TStyledTool<TArrowStyle> {
public:
    // From (0, 0) to (100, 100).
    explicit TToolArrow(const TArrowStyle& style = {});

    const TToolDescriptor& Descriptor() const override { return ArrowTool(); }
    void PrepareBitmap() override;

    // Sets the location from the two points (the view moves points, then calls this
    // and PrepareBitmap).
    void CalculateLocation() override;
    // Drawn out from the press: the end point follows the pointer.
    void DrawOut(const TFloatRect& dragRect, TFloatPoint to) override;

    void SetColor(TColor32 color);
    void SetLineSize(int size);
    void SetArrowSize(int size);
    void SetOpacity(int opacity);
    void SetHeadStyle(int style);
};
