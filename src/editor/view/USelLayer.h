#pragma once
// TSelLayer: the frame around the selected object of the shot view. On top of the
// rubber band it adds point handles for objects drawn from points (the arrow),
// grabbing such an object only on its painted pixels, the text editor on a double
// click of a text, no shadow while resizing, and the shadow rebuilt at the release.

#include "editor/tools/UToolBase.h"
#include "gfx/RubberbandLayer.h"

class TSelLayer : public TRubberbandLayer {
public:
    // The number of the point-dragging cursor in the cursor table.
    static constexpr int PointCursor = 1000;

    TSelLayer();

    // The framed object, when it is an annotation object.
    TToolBase* ChildTool() const { return dynamic_cast<TToolBase*>(ChildLayer()); }

    TDragState DragStateAt(int x, int y) override;
    void MouseDown(const TMouseArgs& args) override;
    void MouseMove(const TMouseArgs& args) override;
    void MouseUp(const TMouseArgs& args) override;
    void Paint(Bitmap32& buffer, const TRect& clip) override;

    // True while resizing or moving one point: the child's shadow is left out.
    bool GetIgnoreShadow() const;
    // A bitmap point mapped to the viewport.
    TFloatPoint LayerToViewport(TFloatPoint p) const;

    // A double click on a selected text object (the view opens its editor).
    std::function<void(TToolBase* text)> OnEditText;

    int FDragPoint = -1;
    std::vector<TFloatPoint> FOldPoints;
    int FMouseDownX = 0;
    int FMouseDownY = 0;

private:
    bool ChildHasPoints() const;
};
