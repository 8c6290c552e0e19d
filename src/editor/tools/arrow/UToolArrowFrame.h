#pragma once
// TToolArrowFrame: the properties frame of an arrow. Colour, line size, head size and
// opacity, the shadow toggle, the two head styles and "Apply To All Arrows". Every
// change goes to the target at once, except while Fill sets the controls.

#include "editor/frames/ToolFrame.h"

class QLabel;
class QSlider;
class TColorBtn;
class TToolBtn;

class TToolArrowFrame : public TToolFrame {
    Q_OBJECT
public:
    TToolArrowFrame(QWidget* panel, TStyleTarget& target);

    void Fill() override;

    TColorBtn* clbColor;
    QSlider* tkLineSize;
    QSlider* tkArrowSize;
    QSlider* tkOpacity;
    QLabel* lbLineSize;
    QLabel* lbArrowSize;
    QLabel* lbOpacity;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    TToolBtn* btShadow;
    TToolBtn* btStyle1;
    TToolBtn* btStyle2;
    TToolBtn* btApplyToAll;
};
