#pragma once
// TToolTextFrame: the properties frame of a text box. Frame and fill colours, frame
// size, padding and fill opacity, the shadow toggle, the font dialog, the text colour
// and "Apply To All Texts". Every change goes to the text at once and becomes the
// default for new texts, except while Fill sets the controls.

#include "editor/frames/ToolFrame.h"

class QLabel;
class QSlider;
class TColorBtn;
class TToolBtn;

class TToolTextFrame : public TToolFrame {
    Q_OBJECT
public:
    TToolTextFrame(QWidget* panel, TStyleTarget& target);

    void Fill() override;

    TColorBtn* clbBorderColor;
    TColorBtn* clbFillColor;
    QSlider* tkBorderSize;
    QSlider* tkPadding;
    QSlider* tkOpacity;
    QLabel* lbBorderSize;
    QLabel* lbPadding;
    QLabel* lbOpacity;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    TToolBtn* btShadow;
    TToolBtn* btFont;
    TColorBtn* clbFontColor;
    TToolBtn* btApplyToAll;

    // Runs the font dialog (also what a click on btFont does).
    void btFontClick();
};
