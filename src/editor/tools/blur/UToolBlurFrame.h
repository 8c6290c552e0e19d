#pragma once
// TToolBlurFrame: the properties frame of a blurred area: the number of blur passes
// ("Radius", 1 to 15) and "Apply To All Blurs".

#include "editor/frames/ToolFrame.h"

class QLabel;
class QSlider;
class TToolBlur;
class TToolBtn;

class TToolBlurFrame : public TToolFrame {
    Q_OBJECT
public:
    explicit TToolBlurFrame(QWidget* panel);

    // Sets the controls from FBlur under the filling guard.
    void Fill();

    TToolBlur* FBlur = nullptr;

    QLabel* Label1;
    QSlider* tkRadius;
    QLabel* lbRadius;
    TToolBtn* btApplyToAll;
};
