/*
 * Properties frame of an arrow: a colour button, three sliders (line size 1 to 20, arrow size 0 to
 * 15, opacity 0 to 255) with value labels, a shadow toggle, two style buttons and an Apply To All
 * button. Fill sets every control from the arrow under the filling guard; each handler returns
 * while filling, otherwise refreshes its label and passes the control's value to the matching
 * setter of FArrow.
 */
#include "editor/tools/UToolArrowFrame.h"

#include "controls/ColorBtn.h"
#include "controls/ToolBtn.h"
#include "editor/tools/FrameControls.h"
#include "editor/tools/UToolArrow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>

using namespace framectl;

TToolArrowFrame::TToolArrowFrame(QWidget* panel) : TToolFrame(panel) {
    QHBoxLayout* row = FrameRow(this);
    clbColor = MakeColorButton(this, QStringLiteral("Color"), TColorBtnStyle::csFill);
    clbColor->OnColorSelected = [this](TColorBtn*) { clbColorColorSelected(); };
    row->addWidget(clbColor, 0, Qt::AlignTop);

    QGridLayout* grid = AddSliderGrid(this, row);
    tkLineSize = AddSliderRow(grid, 0, Label1, QStringLiteral("Size"), 1, 20, lbLineSize);
    tkArrowSize = AddSliderRow(grid, 1, Label2, QStringLiteral("Arrow"), 0, 15, lbArrowSize);
    tkOpacity = AddSliderRow(grid, 2, Label3, QStringLiteral("Opacity"), 0, 255, lbOpacity);
    // valueChanged fires on drags, keys and setValue alike, so each handler checks Filling()
    // itself.
    connect(tkLineSize, &QSlider::valueChanged, this, [this] { tkLineSizeChange(); });
    connect(tkArrowSize, &QSlider::valueChanged, this, [this] { tkArrowSizeChange(); });
    connect(tkOpacity, &QSlider::valueChanged, this, [this] { tkOpacityChange(); });

    // The toggles: the style pair shares a parent of its own, as grouped buttons
    // release their siblings.
    QHBoxLayout* toggles = AddButtonRow(this, AddButtonColumn(row));
    btShadow = AddShadowButton(toggles);
    btShadow->OnClick = [this](TToolBtn*) { btShadowClick(); };
    // Inserted before the row's last item, so that item stays last; the style buttons below go in
    // the same way.
    toggles->insertSpacing(toggles->count() - 1, 8);
    QWidget* parent = toggles->parentWidget();
    btStyle1 =
        MakeButton(parent, QStringLiteral("arrow-style1"), QStringLiteral("Style"), 2, false);
    btStyle2 =
        MakeButton(parent, QStringLiteral("arrow-style2"), QStringLiteral("Style"), 2, false);
    btStyle1->Tag = 1;
    btStyle2->Tag = 2;
    // Both buttons share one handler; the sender's Tag (1 or 2) is the style that is set.
    btStyle1->OnClick = [this](TToolBtn* b) { btStyle1Click(b); };
    btStyle2->OnClick = [this](TToolBtn* b) { btStyle1Click(b); };
    toggles->insertWidget(toggles->count() - 1, btStyle1);
    toggles->insertWidget(toggles->count() - 1, btStyle2);

    btApplyToAll = AddApplyToAll(this, row, QStringLiteral("Apply To All Arrows"));
    btApplyToAll->OnClick = [this](TToolBtn*) { btApplyToAllClick(); };
}

void TToolArrowFrame::Fill() {
    TFillGuard guard(*this);
    const TToolArrow& a = *FArrow;
    clbColor->SetSelectedColor(color32::ToColor(a.FColor));
    tkLineSize->setValue(a.FLineSize);
    // The labels read the slider, not the field, so a value outside the range shows clamped, e.g.
    // an FLineSize of 25 shows 20.
    lbLineSize->setText(QString::number(tkLineSize->value()));
    tkArrowSize->setValue(a.FArrowSize);
    lbArrowSize->setText(QString::number(tkArrowSize->value()));
    tkOpacity->setValue(a.FOpacity);
    // OpacityText gives position * 100 div 255, e.g. 128 shows 50%.
    lbOpacity->setText(OpacityText(tkOpacity->value()));
    // A style other than 1 or 2 leaves both buttons up.
    btStyle1->SetDown(a.FStyle == 1);
    btStyle2->SetDown(a.FStyle == 2);
    btShadow->SetDown(a.FShadowEnable);
}

void TToolArrowFrame::clbColorColorSelected() {
    if (Filling()) return;
    FArrow->SetColor(color32::FromColor(clbColor->SelectedColor()));
}

void TToolArrowFrame::tkLineSizeChange() {
    if (Filling()) return;
    // Fill sets the labels itself, since this handler returns early while filling.
    lbLineSize->setText(QString::number(tkLineSize->value()));
    FArrow->SetLineSize(tkLineSize->value());
}

void TToolArrowFrame::tkArrowSizeChange() {
    if (Filling()) return;
    lbArrowSize->setText(QString::number(tkArrowSize->value()));
    FArrow->SetArrowSize(tkArrowSize->value());
}

void TToolArrowFrame::tkOpacityChange() {
    if (Filling()) return;
    lbOpacity->setText(OpacityText(tkOpacity->value()));
    FArrow->SetOpacity(tkOpacity->value());
}

void TToolArrowFrame::btStyle1Click(TToolBtn* sender) {
    if (Filling()) return;
    FArrow->SetStyle(sender->Tag);
}

void TToolArrowFrame::btShadowClick() {
    if (Filling()) return;
    // Down() is read after the click, so it is the toggle's new state.
    FArrow->SetShadowEnable(btShadow->Down());
}

void TToolArrowFrame::btApplyToAllClick() {
    if (Filling()) return;
    FArrow->ApplyToAll();
}
