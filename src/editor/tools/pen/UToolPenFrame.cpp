#include "editor/tools/pen/UToolPenFrame.h"

#include "controls/ColorBtn.h"
#include "controls/ToolBtn.h"
#include "editor/frames/FrameControls.h"
#include "editor/tools/pen/UToolPen.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>

using namespace framectl;

TToolPenFrame::TToolPenFrame(QWidget* panel) : TToolFrame(panel) {
    QHBoxLayout* row = FrameRow(this);
    clbColor = MakeColorButton(this, QStringLiteral("Color"), TColorBtnStyle::csFill);
    OnUserChange(clbColor, [this](TColor c) {
        FPen->SetColor(color32::FromColor(c));
        FPen->StoreDefaults();
    });
    row->addWidget(clbColor, 0, Qt::AlignTop);

    QGridLayout* grid = AddSliderGrid(this, row);
    tkSize = AddSliderRow(grid, 0, Label1, QStringLiteral("Size"), TPenStyle::MinSize,
                          TPenStyle::MaxSize, lbSize);
    tkOpacity =
        AddSliderRow(grid, 1, Label2, QStringLiteral("Opacity"), 0, 255, lbOpacity, &OpacityText);
    OnUserChange(tkSize, [this](int v) {
        FPen->SetSize(v);
        FPen->StoreDefaults();
    });
    OnUserChange(tkOpacity, [this](int v) {
        FPen->SetOpacity(v);
        FPen->StoreDefaults();
    });

    QHBoxLayout* toggles = AddButtonRow(this, AddButtonColumn(row));
    btShadow = AddShadowButton(toggles);
    OnUserToggle(btShadow, [this](bool on) {
        FPen->SetShadowEnable(on);
        FPen->StoreDefaults();
    });

    btApplyToAll = AddApplyToAll(this, row, QStringLiteral("Apply To All Pens"));
    btApplyToAll->OnClick = [this](TToolBtn*) { FPen->ApplyToAll(); };
}

void TToolPenFrame::Fill() {
    TFillGuard guard(*this);
    const TToolPen& p = *FPen;
    clbColor->SetSelectedColor(color32::ToColor(p.FStyle.Color));
    tkSize->setValue(p.FStyle.Size);
    tkOpacity->setValue(p.FStyle.Opacity);
    btShadow->SetDown(p.FShadowEnable);
}
