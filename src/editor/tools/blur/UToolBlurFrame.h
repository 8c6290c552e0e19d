#pragma once
// TToolBlurFrame: the properties frame of a redacted area: its "Style" (Blur,
// Pixelate, Solid) and the one setting of that style: the number of blur passes
// ("Radius", 1 to 15), the pixel block size ("Block Size") or the fill colour
// ("Color"); and "Apply To All Blurs". A change of the style or its setting is also
// kept as the default of new areas.

#include "editor/frames/ToolFrame.h"

class QComboBox;
class QLabel;
class QSlider;
class TColorBtn;
class TToolBtn;

class TToolBlurFrame : public TToolFrame {
    Q_OBJECT
public:
    TToolBlurFrame(QWidget* panel, TStyleTarget& target);

    void Fill() override;

    QLabel* Label3;
    QComboBox* cbStyle; // items in TRedactStyle order
    QLabel* Label4;
    TColorBtn* clbColor;
    QLabel* Label1;
    QSlider* tkRadius;
    QLabel* lbRadius;
    QLabel* Label2;
    QSlider* tkBlockSize;
    QLabel* lbBlockSize;
    TToolBtn* btApplyToAll;

private:
    // Shows the controls of the current style only.
    void ShowStyleControls();
};
