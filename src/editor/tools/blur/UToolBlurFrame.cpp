/*
 * Builds the redacted area's properties frame on a grid. The style combo sits on top, with rows
 * for the pass count, the block size and the fill colour below it. Each user change edits one
 * TBlurStyle field through Change on the target. A style change also calls ShowStyleControls,
 * which shows only the row of the style now chosen. Fill sets every control from the target's
 * style under a TFillGuard, then updates the visible rows.
 */
#include "editor/tools/blur/UToolBlurFrame.h"

#include "controls/ColorBtn.h"
#include "controls/ToolBtn.h"
#include "editor/frames/FrameControls.h"
#include "editor/tools/blur/BlurStyle.h"

#include <algorithm>

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>

using namespace framectl;

TToolBlurFrame::TToolBlurFrame(QWidget* panel, TStyleTarget& target) : TToolFrame(panel, target) {
    using S = TBlurStyle;
    QHBoxLayout* row = FrameRow(this);
    QGridLayout* grid = AddSliderGrid(this, row);
    // The style on top, below it the one setting of the style shown.
    Label3 = new QLabel(QStringLiteral("Style"), this);
    cbStyle = new QComboBox(this);
    // The item order must match TRedactStyle, since the combo index is cast straight to the style.
    cbStyle->addItems(
        {QStringLiteral("Blur"), QStringLiteral("Pixelate"), QStringLiteral("Solid")});
    cbStyle->setAccessibleName(QStringLiteral("Style"));
    // The buddy lets the label's mnemonic move focus to the combo.
    Label3->setBuddy(cbStyle);
    grid->addWidget(Label3, 0, 0);
    grid->addWidget(cbStyle, 0, 1);
    tkRadius = AddSliderRow(grid, 1, Label1, QStringLiteral("Radius"), 1, 15, lbRadius);
    tkBlockSize = AddSliderRow(grid, 2, Label2, QStringLiteral("Block Size"), kMinPixelBlock,
                               kMaxPixelBlock, lbBlockSize);
    Label4 = new QLabel(QStringLiteral("Color"), this);
    clbColor = MakeColorButton(this, QStringLiteral("Color"), TColorBtnStyle::csFill);
    grid->addWidget(Label4, 3, 0);
    grid->addWidget(clbColor, 3, 1);

    OnUserChange(cbStyle, [this](int index) {
        // The index is converted to the style, then the rows are swapped to match the new style.
        Change<S>([&](S& s) { s.Style = TRedactStyle(index); });
        ShowStyleControls();
    });
    OnUserChange(tkRadius, [this](int v) { Change<S>([&](S& s) { s.Radius = v; }); });
    OnUserChange(tkBlockSize, [this](int v) {
        // Clamped like TToolBlur::SetBlockSize, so both paths keep the block size in range.
        Change<S>([&](S& s) { s.BlockSize = std::clamp(v, kMinPixelBlock, kMaxPixelBlock); });
    });
    OnUserChange(clbColor, [this](TColor c) {
        // The alpha byte is forced on, so the solid colour is always opaque.
        Change<S>([&](S& s) { s.SolidColor = color32::FromColor(c) | 0xFF000000u; });
    });
    btApplyToAll = AddApplyToAll(this, row, QStringLiteral("Apply To All Blurs"));
    OnApplyToAll(btApplyToAll);
}

void TToolBlurFrame::Fill() {
    TFillGuard guard(*this);
    const TBlurStyle s = Style<TBlurStyle>();
    cbStyle->setCurrentIndex(int(s.Style));
    tkRadius->setValue(s.Radius);
    tkBlockSize->setValue(s.BlockSize);
    clbColor->SetSelectedColor(color32::ToColor(s.SolidColor));
    // Fill calls it itself, so the visible rows match the style it has just put in the combo.
    ShowStyleControls();
}

void TToolBlurFrame::ShowStyleControls() {
    // Reads the combo, not the target, so it also works during Fill and just after a user change.
    const auto style = TRedactStyle(cbStyle->currentIndex());
    // Each row's title, slider and value label are shown only for their own style: the pass count
    // for Blur, the block size for Pixelate, and the colour for Solid.
    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(tkRadius),
                       static_cast<QWidget*>(lbRadius)})
        w->setVisible(style == TRedactStyle::rsBlur);
    for (QWidget* w : {static_cast<QWidget*>(Label2), static_cast<QWidget*>(tkBlockSize),
                       static_cast<QWidget*>(lbBlockSize)})
        w->setVisible(style == TRedactStyle::rsPixelate);
    Label4->setVisible(style == TRedactStyle::rsSolid);
    clbColor->setVisible(style == TRedactStyle::rsSolid);
}
