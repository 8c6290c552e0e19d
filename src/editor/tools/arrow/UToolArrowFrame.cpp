/*
 * Builds the arrow's properties frame against a TStyleTarget. Every control is wired through an
 * OnUser... helper to a Change<TArrowStyle> that edits one field of the target's style. Fill reads
 * the style once and sets every control under a TFillGuard. The style pair is made with the toggle
 * row's parent widget and inserted before the row's last item, after the shadow button and a
 * spacing.
 */
#include "editor/tools/arrow/UToolArrowFrame.h"

#include "controls/ColorBtn.h"
#include "controls/ToolBtn.h"
#include "editor/drawing/ArrowGeometry.h"
#include "editor/frames/FrameControls.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>

using namespace framectl;

TToolArrowFrame::TToolArrowFrame(QWidget* panel, TStyleTarget& target) : TToolFrame(panel, target) {
    using S = TArrowStyle;
    QHBoxLayout* row = FrameRow(this);
    clbColor = MakeColorButton(this, QStringLiteral("Color"), TColorBtnStyle::csFill);
    OnUserChange(clbColor,
                 [this](TColor c) { Change<S>([&](S& s) { s.Color = color32::FromColor(c); }); });
    row->addWidget(clbColor, 0, Qt::AlignTop);

    QGridLayout* grid = AddSliderGrid(this, row);
    tkLineSize = AddSliderRow(grid, 0, Label1, QStringLiteral("Size"), 1, 20, lbLineSize);
    tkArrowSize = AddSliderRow(grid, 1, Label2, QStringLiteral("Arrow"), 0, 15, lbArrowSize);
    // Only the opacity label is formatted by OpacityText; the other two show the plain number.
    tkOpacity =
        AddSliderRow(grid, 2, Label3, QStringLiteral("Opacity"), 0, 255, lbOpacity, &OpacityText);
    OnUserChange(tkLineSize, [this](int v) { Change<S>([&](S& s) { s.LineSize = v; }); });
    OnUserChange(tkArrowSize, [this](int v) { Change<S>([&](S& s) { s.ArrowSize = v; }); });
    OnUserChange(tkOpacity, [this](int v) { Change<S>([&](S& s) { s.Opacity = v; }); });

    // The toggles: the style pair shares a parent of its own, as grouped buttons
    // release their siblings.
    QHBoxLayout* toggles = AddButtonRow(this, AddButtonColumn(row));
    btShadow = AddShadowButton(toggles);
    OnUserToggle(btShadow, [this](bool on) { Change<S>([&](S& s) { s.Shadow = on; }); });
    // Inserting at count() - 1 puts the 8-pixel gap before the row's last item, so that item stays
    // at the end.
    toggles->insertSpacing(toggles->count() - 1, 8);
    QWidget* parent = toggles->parentWidget();
    btStyle1 =
        MakeButton(parent, QStringLiteral("arrow-style1"), QStringLiteral("Style"), 2, false);
    btStyle2 =
        MakeButton(parent, QStringLiteral("arrow-style2"), QStringLiteral("Style"), 2, false);
    // The tags are the head style values: OnUserPick passes the picked button's Tag, and Fill puts
    // down the button whose number equals Style.
    btStyle1->Tag = 1;
    btStyle2->Tag = 2;
    OnUserPick({btStyle1, btStyle2},
               [this](int style) { Change<S>([&](S& s) { s.Style = style; }); });
    toggles->insertWidget(toggles->count() - 1, btStyle1);
    toggles->insertWidget(toggles->count() - 1, btStyle2);

    btApplyToAll = AddApplyToAll(this, row, QStringLiteral("Apply To All Arrows"));
    // The apply button is wired by the base frame helper, not by a handler of its own.
    OnApplyToAll(btApplyToAll);
}

void TToolArrowFrame::Fill() {
    TFillGuard guard(*this);
    // A copy of the style. A Style value other than 1 or 2 leaves both head buttons up.
    const TArrowStyle a = Style<TArrowStyle>();
    clbColor->SetSelectedColor(color32::ToColor(a.Color));
    tkLineSize->setValue(a.LineSize);
    tkArrowSize->setValue(a.ArrowSize);
    tkOpacity->setValue(a.Opacity);
    btStyle1->SetDown(a.Style == 1);
    btStyle2->SetDown(a.Style == 2);
    btShadow->SetDown(a.Shadow);
}
