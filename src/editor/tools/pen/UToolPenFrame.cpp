/*
 * Builds the pen's properties frame: a colour button, size and opacity sliders, the shadow toggle
 * and an apply-to-all button. Each control is wired through Change to edit one TPenStyle field,
 * and Fill copies a style back into the controls under TFillGuard.
 */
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

TToolPenFrame::TToolPenFrame(QWidget* panel, TStyleTarget& target) : TToolFrame(panel, target) {
    using S = TPenStyle;
    QHBoxLayout* row = FrameRow(this);
    clbColor = MakeColorButton(this, QStringLiteral("Color"), TColorBtnStyle::csFill);
    OnUserChange(clbColor, [this](TColor c) {
        // The picked colour is always stored opaque, as TToolPen::SetColor does.
        Change<S>([&](S& s) { s.Color = color32::FromColor(c) | 0xFF000000; });
    });
    row->addWidget(clbColor, 0, Qt::AlignTop);

    QGridLayout* grid = AddSliderGrid(this, row);
    // The size slider spans the style's MinSize to MaxSize. Opacity runs from 0 to 255, with
    // OpacityText passed for its label.
    tkSize = AddSliderRow(grid, 0, Label1, QStringLiteral("Size"), TPenStyle::MinSize,
                          TPenStyle::MaxSize, lbSize);
    tkOpacity =
        AddSliderRow(grid, 1, Label2, QStringLiteral("Opacity"), 0, 255, lbOpacity, &OpacityText);
    OnUserChange(tkSize, [this](int v) { Change<S>([&](S& s) { s.Size = v; }); });
    OnUserChange(tkOpacity, [this](int v) { Change<S>([&](S& s) { s.Opacity = v; }); });

    QHBoxLayout* toggles = AddButtonRow(this, AddButtonColumn(row));
    btShadow = AddShadowButton(toggles);
    OnUserToggle(btShadow, [this](bool on) { Change<S>([&](S& s) { s.Shadow = on; }); });

    btApplyToAll = AddApplyToAll(this, row, QStringLiteral("Apply To All Pens"));
    OnApplyToAll(btApplyToAll);
}

void TToolPenFrame::Fill() {
    TFillGuard guard(*this);
    const TPenStyle p = Style<TPenStyle>();
    clbColor->SetSelectedColor(color32::ToColor(p.Color));
    tkSize->setValue(p.Size);
    tkOpacity->setValue(p.Opacity);
    btShadow->SetDown(p.Shadow);
}
