#pragma once
// TToolShapeFrame: the properties frame of a shape. Border and fill colours, border
// size, corner radius (rectangles only) and fill opacity, the shadow toggle, the
// rectangle and ellipse styles and "Apply To All Shapes". Every change goes to the
// target at once, except while Fill sets the controls.

#include "editor/frames/ToolFrame.h"

class QLabel;
class QSlider;
class TColorBtn;
class TToolBtn;

class TToolShapeFrame : public TToolFrame {
    Q_OBJECT
public:
    TToolShapeFrame(QWidget* panel, TStyleTarget& target);

    void Fill() override;

    TColorBtn* clbBorderColor;
    TColorBtn* clbFillColor;
    QSlider* tkBorderSize;
    QSlider* tkRadius;
    QSlider* tkOpacity;
    QLabel* lbBorderSize;
    QLabel* lbRadius;
    QLabel* lbOpacity;
    QLabel* Label1;
    QLabel* lbRadiusTitle;
    QLabel* Label3;
    TToolBtn* btShadow;
    TToolBtn* btStyle1;
    TToolBtn* btStyle2;
    TToolBtn* btApplyToAll;

private:
    void EnableRadius(bool on);
};
