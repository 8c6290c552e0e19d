#include "editor/tools/marker/UToolSequenceFrame.h"

#include "controls/ColorBtn.h"
#include "controls/ToolBtn.h"
#include "editor/frames/FrameControls.h"
#include "editor/drawing/ToolFigure.h"
#include "editor/tools/marker/UToolSequence.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>

using namespace framectl;

TToolSequenceFrame::TToolSequenceFrame(QWidget* panel) : TToolFrame(panel) {
    QHBoxLayout* row = FrameRow(this);
    AddBorderAndFillColors(this, row, clbBorderColor, clbFillColor);
    OnUserChange(clbBorderColor,
                 [this](TColor c) { FSequence->SetBorderColor(color32::FromColor(c)); });
    OnUserChange(clbFillColor,
                 [this](TColor c) { FSequence->SetFillColor(color32::FromColor(c)); });

    QGridLayout* grid = AddSliderGrid(this, row);
    tkBorderSize = AddSliderRow(grid, 0, Label1, QStringLiteral("Border"), 0, 10, lbBorderSize);
    tkFontSize = AddSliderRow(grid, 1, Label2, QStringLiteral("Size"), 8, 40, lbFontSize);
    tkOpacity =
        AddSliderRow(grid, 2, Label3, QStringLiteral("Opacity"), 0, 255, lbOpacity, &OpacityText);
    OnUserChange(tkBorderSize, [this](int v) { FSequence->SetBorderSize(v); });
    OnUserChange(tkFontSize, [this](int v) { FSequence->SetFontSize(v); });
    OnUserChange(tkOpacity, [this](int v) { FSequence->SetOpacity(v); });

    QVBoxLayout* buttons = AddButtonColumn(row);
    QHBoxLayout* toggles = AddButtonRow(this, buttons);
    btShadow = AddShadowButton(toggles);
    OnUserToggle(btShadow, [this](bool on) { FSequence->SetShadowEnable(on); });
    AddFigureStyleButtons(toggles, btStyle1, btStyle2);
    OnUserPick({btStyle1, btStyle2}, [this](int style) { FSequence->SetStyle(style); });
    AddFontButtons(AddButtonRow(this, buttons), btFont, clbFontColor);
    btFont->OnClick = [this](TToolBtn*) { btFontClick(); };
    OnUserChange(clbFontColor, [this](TColor c) { FSequence->SetFontColor(c); });

    btApplyToAll = AddApplyToAll(this, row, QStringLiteral("Apply To All Sequences"));
    btApplyToAll->OnClick = [this](TToolBtn*) { FSequence->ApplyToAll(); };
}

void TToolSequenceFrame::Fill() {
    TFillGuard guard(*this);
    const TToolSequence& s = *FSequence;
    clbBorderColor->SetSelectedColor(color32::ToColor(s.FBorderColor));
    clbFillColor->SetSelectedColor(color32::ToColor(s.FFillColor));
    clbFontColor->SetSelectedColor(s.FFontColor);
    tkBorderSize->setValue(s.FBorderSize);
    tkFontSize->setValue(s.FFontSize);
    tkOpacity->setValue(s.FOpacity);
    btStyle1->SetDown(s.FStyle == int(TFigureKind::fkRectangle));
    btStyle2->SetDown(s.FStyle != int(TFigureKind::fkRectangle));
    btShadow->SetDown(s.FShadowEnable);
}

void TToolSequenceFrame::btFontClick() {
    TToolFont font = FSequence->Font();
    if (!ExecuteFontDialog(this, font)) return;
    FSequence->SetFont(font);
    Fill(); // the size track bar shows the new size
}
