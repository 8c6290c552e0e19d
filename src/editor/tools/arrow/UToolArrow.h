#pragma once
// TToolArrow: a straight anti-aliased line with a head at its end point, defined by
// two points of the shot. Its location is the points' box grown by kArrowMargin (more
// for heads too wide for that), and it reacts to the mouse only where its picture is
// not transparent.
//
// Style changes go through the Set... operations, which re-render the arrow and keep
// the value as the default for new arrows in the configuration record.

#include "editor/tools/UToolBase.h"
#include "editor/drawing/ArrowGeometry.h"

const TToolDescriptor& ArrowTool();

class TToolArrow : public TToolBase {
public:
    // Starts from the configuration's arrow defaults, from (0, 0) to (100, 100).
    explicit TToolArrow(TConfiguration& config);

    const TToolDescriptor& Descriptor() const override { return ArrowTool(); }
    void PrepareBitmap() override;
    void ShowProp() override;

    // Sets the location from the two points (the view moves points, then calls this
    // and PrepareBitmap).
    void CalculateLocation() override;
    // Drawn out from the press: the end point follows the pointer.
    void DrawOut(const TFloatRect& dragRect, TFloatPoint to) override;

    TArrowStyle Style() const { return {FColor, FLineSize, FArrowSize, FOpacity, FStyle}; }
    void SetColor(TColor32 color);
    void SetLineSize(int size);
    void SetArrowSize(int size);
    void SetOpacity(int opacity);
    void SetStyle(int style);

    TColor32 FColor;
    int FLineSize;
    int FArrowSize;
    int FOpacity;
    int FStyle;

protected:
    std::unique_ptr<TToolBase> CreateLike() const override;
    bool* ShadowDefault() override;
    void CopyStyleTo(TToolBase& other) const override;

private:
    // The sizes change the picture's reach: the selection frame follows.
    void UpdateSelLayer();
};
