#pragma once
// TToolSequenceFrame: the properties frame of a numbered marker. Border and fill
// colours, border size, font size and opacity, the shadow toggle, the square and round
// styles, the font dialog, the number's colour and "Apply To All Sequences". Every
// change goes to the marker at once and becomes the default for new markers, except
// while Fill sets the controls.

#include "editor/frames/ToolFrame.h"

class QLabel;
class QSlider;
class TColorBtn;
class TToolBtn;

class TToolSequenceFrame : public TToolFrame {
    Q_OBJECT
public:
    TToolSequenceFrame(QWidget* panel, TStyleTarget& target);

    void Fill() override;

    TColorBtn* clbBorderColor;
    TColorBtn* clbFillColor;
    QSlider* tkBorderSize;
    QSlider* tkFontSize;
    QSlider* tkOpacity;
    QLabel* lbBorderSize;
    QLabel* lbFontSize;
    QLabel* lbOpacity;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    TToolBtn* btShadow;
    TToolBtn* btStyle1;
    TToolBtn* btStyle2;
    TToolBtn* btFont;
    TColorBtn* clbFontColor;
    TToolBtn* btApplyToAll;

    // Runs the font dialog (also what a click on btFont does).
    void btFontClick();
};
