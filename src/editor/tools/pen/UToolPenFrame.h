#pragma once
// TToolPenFrame: the properties frame of a pen stroke. Colour, size and opacity, the
// shadow toggle and "Apply To All Pens". Every change goes to the stroke at once and
// becomes the default for new strokes, except while Fill sets the controls.

#include "editor/frames/ToolFrame.h"

class QLabel;
class QSlider;
class TColorBtn;
class TToolBtn;

class TToolPenFrame : public TToolFrame {
    Q_OBJECT
public:
    TToolPenFrame(QWidget* panel, TStyleTarget& target);

    void Fill() override;

    TColorBtn* clbColor;
    QSlider* tkSize;
    QSlider* tkOpacity;
    QLabel* lbSize;
    QLabel* lbOpacity;
    QLabel* Label1;
    QLabel* Label2;
    TToolBtn* btShadow;
    TToolBtn* btApplyToAll;
};
