#include "editor/tools/shape/UToolShapeFrame.h"

#include "controls/ColorBtn.h"
#include "controls/ToolBtn.h"
#include "editor/frames/FrameControls.h"
#include "editor/tools/shape/UToolShape.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>

using namespace framectl;

TToolShapeFrame::TToolShapeFrame(QWidget* panel) : TToolFrame(panel) {
    QHBoxLayout* row = FrameRow(this);
    AddBorderAndFillColors(this, row, clbBorderColor, clbFillColor);
    OnUserChange(clbBorderColor,
                 [this](TColor c) { FShape->SetBorderColor(color32::FromColor(c)); });
    OnUserChange(clbFillColor, [this](TColor c) { FShape->SetFillColor(color32::FromColor(c)); });

    QGridLayout* grid = AddSliderGrid(this, row);
    tkBorderSize = AddSliderRow(grid, 0, Label1, QStringLiteral("Border"), 0, 10, lbBorderSize);
    tkRadius = AddSliderRow(grid, 1, lbRadiusTitle, QStringLiteral("Corner"), 0, 20, lbRadius);
    tkOpacity =
        AddSliderRow(grid, 2, Label3, QStringLiteral("Opacity"), 0, 255, lbOpacity, &OpacityText);
    OnUserChange(tkBorderSize, [this](int v) { FShape->SetBorderSize(v); });
    OnUserChange(tkRadius, [this](int v) { FShape->SetRadius(v); });
    OnUserChange(tkOpacity, [this](int v) { FShape->SetOpacity(v); });

    QHBoxLayout* toggles = AddButtonRow(this, AddButtonColumn(row));
    btShadow = AddShadowButton(toggles);
    OnUserToggle(btShadow, [this](bool on) { FShape->SetShadowEnable(on); });
    AddFigureStyleButtons(toggles, btStyle1, btStyle2);
    OnUserPick({btStyle1, btStyle2}, [this](int style) {
        EnableRadius(style == int(TFigureKind::fkRectangle));
        FShape->SetStyle(style);
    });

    btApplyToAll = AddApplyToAll(this, row, QStringLiteral("Apply To All Shapes"));
    btApplyToAll->OnClick = [this](TToolBtn*) { FShape->ApplyToAll(); };
}

void TToolShapeFrame::Fill() {
    TFillGuard guard(*this);
    const TToolShape& s = *FShape;
    clbBorderColor->SetSelectedColor(color32::ToColor(s.FBorderColor));
    clbFillColor->SetSelectedColor(color32::ToColor(s.FFillColor));
    tkBorderSize->setValue(s.FBorderSize);
    tkRadius->setValue(s.FRadius);
    tkOpacity->setValue(s.FOpacity);
    btStyle1->SetDown(s.FStyle == int(TFigureKind::fkRectangle));
    btStyle2->SetDown(s.FStyle != int(TFigureKind::fkRectangle));
    EnableRadius(s.FStyle == int(TFigureKind::fkRectangle));
    btShadow->SetDown(s.FShadowEnable);
}

void TToolShapeFrame::EnableRadius(bool on) {
    lbRadiusTitle->setEnabled(on);
    tkRadius->setEnabled(on);
    lbRadius->setEnabled(on);
}
