#pragma once
// TToolArrowFrame: the properties frame of an arrow. Colour, line size, head size and
// opacity, the shadow toggle, the two head styles and "Apply To All Arrows". Every
// change goes to the arrow at once (and becomes the default for new arrows), except
// while Fill sets the controls.

#include "editor/frames/ToolFrame.h"

class QLabel;
class QSlider;
class TColorBtn;
class TToolArrow;
class TToolBtn;

class TToolArrowFrame : public TToolFrame {
    Q_OBJECT
public:
    explicit TToolArrowFrame(QWidget* panel);

    // Sets every control from FArrow under the filling guard.
    void Fill();

    TToolArrow* FArrow = nullptr;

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
