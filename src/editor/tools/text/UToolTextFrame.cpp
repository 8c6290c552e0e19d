#include "editor/tools/text/UToolTextFrame.h"

#include "controls/ColorBtn.h"
#include "controls/ToolBtn.h"
#include "editor/frames/FrameControls.h"
#include "editor/tools/text/UToolText.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>

using namespace framectl;

TToolTextFrame::TToolTextFrame(QWidget* panel) : TToolFrame(panel) {
    QHBoxLayout* row = FrameRow(this);
    AddBorderAndFillColors(this, row, clbBorderColor, clbFillColor);
    OnUserChange(clbBorderColor,
                 [this](TColor c) { FText->SetBorderColor(color32::FromColor(c)); });
    OnUserChange(clbFillColor, [this](TColor c) { FText->SetFillColor(color32::FromColor(c)); });

    QGridLayout* grid = AddSliderGrid(this, row);
    tkBorderSize = AddSliderRow(grid, 0, Label1, QStringLiteral("Border"), 0, 10, lbBorderSize);
    tkPadding = AddSliderRow(grid, 1, Label2, QStringLiteral("Padding"), 0, 10, lbPadding);
    tkOpacity =
        AddSliderRow(grid, 2, Label3, QStringLiteral("Opacity"), 0, 255, lbOpacity, &OpacityText);
    OnUserChange(tkBorderSize, [this](int v) { FText->SetBorderSize(v); });
    OnUserChange(tkPadding, [this](int v) { FText->SetPadding(v); });
    OnUserChange(tkOpacity, [this](int v) { FText->SetOpacity(v); });

    QVBoxLayout* buttons = AddButtonColumn(row);
    btShadow = AddShadowButton(AddButtonRow(this, buttons));
    OnUserToggle(btShadow, [this](bool on) { FText->SetShadowEnable(on); });
    AddFontButtons(AddButtonRow(this, buttons), btFont, clbFontColor);
    btFont->OnClick = [this](TToolBtn*) { btFontClick(); };
    OnUserChange(clbFontColor, [this](TColor c) { FText->SetFontColor(c); });

    btApplyToAll = AddApplyToAll(this, row, QStringLiteral("Apply To All Texts"));
    btApplyToAll->OnClick = [this](TToolBtn*) { FText->ApplyToAll(); };
}

void TToolTextFrame::Fill() {
    TFillGuard guard(*this);
    const TToolText& t = *FText;
    clbBorderColor->SetSelectedColor(color32::ToColor(t.FBorderColor));
    clbFillColor->SetSelectedColor(color32::ToColor(t.FFillColor));
    clbFontColor->SetSelectedColor(t.FFontColor);
    tkBorderSize->setValue(t.FBorderSize);
    tkPadding->setValue(t.FPadding);
    tkOpacity->setValue(t.FOpacity);
    btShadow->SetDown(t.FShadowEnable);
}

void TToolTextFrame::btFontClick() {
    TToolFont font = FText->Font();
    if (ExecuteFontDialog(this, font)) FText->SetFont(font);
}
