/*
 * Builds and runs the properties frame of a sequence object. The constructor lays out the border
 * and fill colours, sliders for border size, font size and opacity, the shadow and figure style
 * toggles, the font button with its colour, and "Apply To All Sequences". Fill copies FSequence's
 * fields into the controls under a TFillGuard. Every handler except the font and apply buttons
 * returns at once while Filling() is true, so controls set by Fill never write back. Otherwise the
 * handler refreshes its value label and passes the new value to FSequence. FSequence is
 * dereferenced unchecked, so it must be set before Fill or any control event.
 */
#include "editor/tools/UToolSequenceFrame.h"

#include "controls/ColorBtn.h"
#include "controls/ToolBtn.h"
#include "editor/tools/FrameControls.h"
#include "editor/tools/ToolFigure.h"
#include "editor/tools/UToolSequence.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>

using namespace framectl;

TToolSequenceFrame::TToolSequenceFrame(QWidget* panel) : TToolFrame(panel) {
    QHBoxLayout* row = FrameRow(this);
    AddBorderAndFillColors(this, row, clbBorderColor, clbFillColor);
    clbBorderColor->OnColorSelected = [this](TColorBtn*) { clbBorderColorColorSelected(); };
    clbFillColor->OnColorSelected = [this](TColorBtn*) { clbFillColorColorSelected(); };

    QGridLayout* grid = AddSliderGrid(this, row);
    tkBorderSize = AddSliderRow(grid, 0, Label1, QStringLiteral("Border"), 0, 10, lbBorderSize);
    tkFontSize = AddSliderRow(grid, 1, Label2, QStringLiteral("Size"), 8, 40, lbFontSize);
    tkOpacity = AddSliderRow(grid, 2, Label3, QStringLiteral("Opacity"), 0, 255, lbOpacity);
    connect(tkBorderSize, &QSlider::valueChanged, this, [this] { tkBorderSizeChange(); });
    connect(tkFontSize, &QSlider::valueChanged, this, [this] { tkFontSizeChange(); });
    connect(tkOpacity, &QSlider::valueChanged, this, [this] { tkOpacityChange(); });

    QVBoxLayout* buttons = AddButtonColumn(row);
    QHBoxLayout* toggles = AddButtonRow(this, buttons);
    btShadow = AddShadowButton(toggles);
    btShadow->OnClick = [this](TToolBtn*) { btShadowClick(); };
    AddFigureStyleButtons(toggles, btStyle1, btStyle2);
    btStyle1->OnClick = [this](TToolBtn* b) { btStyle1Click(b); };
    // Both style buttons share one handler, which takes the style from the clicked button's Tag.
    btStyle2->OnClick = [this](TToolBtn* b) { btStyle1Click(b); };
    AddFontButtons(AddButtonRow(this, buttons), btFont, clbFontColor);
    btFont->OnClick = [this](TToolBtn*) { btFontClick(); };
    clbFontColor->OnColorSelected = [this](TColorBtn*) { clbFontColorColorSelected(); };

    btApplyToAll = AddApplyToAll(this, row, QStringLiteral("Apply To All Sequences"));
    btApplyToAll->OnClick = [this](TToolBtn*) { btApplyToAllClick(); };
}

void TToolSequenceFrame::Fill() {
    TFillGuard guard(*this);
    const TToolSequence& s = *FSequence;
    clbBorderColor->SetSelectedColor(color32::ToColor(s.FBorderColor));
    clbFillColor->SetSelectedColor(color32::ToColor(s.FFillColor));
    clbFontColor->SetSelectedColor(s.FFontColor);
    tkBorderSize->setValue(s.FBorderSize);
    // The label reads the slider back rather than the field, so it shows the value as the slider
    // clamped it: a border size of 12 on the 0..10 slider shows 10.
    lbBorderSize->setText(QString::number(tkBorderSize->value()));
    tkFontSize->setValue(s.FFontSize);
    lbFontSize->setText(QString::number(tkFontSize->value()));
    tkOpacity->setValue(s.FOpacity);
    lbOpacity->setText(OpacityText(tkOpacity->value()));
    // Only the rectangle style puts the first button down; any other style value, known or not,
    // puts the second down.
    btStyle1->SetDown(s.FStyle == int(TFigureKind::fkRectangle));
    btStyle2->SetDown(s.FStyle != int(TFigureKind::fkRectangle));
    btShadow->SetDown(s.FShadowEnable);
}

void TToolSequenceFrame::clbBorderColorColorSelected() {
    if (Filling()) return;
    FSequence->SetBorderColor(color32::FromColor(clbBorderColor->SelectedColor()));
}

void TToolSequenceFrame::clbFillColorColorSelected() {
    if (Filling()) return;
    FSequence->SetFillColor(color32::FromColor(clbFillColor->SelectedColor()));
}

void TToolSequenceFrame::clbFontColorColorSelected() {
    if (Filling()) return;
    FSequence->SetFontColor(clbFontColor->SelectedColor());
}

void TToolSequenceFrame::tkBorderSizeChange() {
    // The label is updated here, not by Fill's path, because Fill sets its labels itself while
    // this handler is skipped.
    if (Filling()) return;
    lbBorderSize->setText(QString::number(tkBorderSize->value()));
    FSequence->SetBorderSize(tkBorderSize->value());
}

void TToolSequenceFrame::tkFontSizeChange() {
    if (Filling()) return;
    lbFontSize->setText(QString::number(tkFontSize->value()));
    FSequence->SetFontSize(tkFontSize->value());
}

void TToolSequenceFrame::tkOpacityChange() {
    if (Filling()) return;
    lbOpacity->setText(OpacityText(tkOpacity->value()));
    FSequence->SetOpacity(tkOpacity->value());
}

// Shared by both style buttons; sender is the clicked button, and its Tag is passed on as the
// style number.
void TToolSequenceFrame::btStyle1Click(TToolBtn* sender) {
    if (Filling()) return;
    FSequence->SetStyle(sender->Tag);
}

void TToolSequenceFrame::btShadowClick() {
    if (Filling()) return;
    FSequence->SetShadowEnable(btShadow->Down());
}

void TToolSequenceFrame::btFontClick() {
    // The dialog edits a copy, so cancelling leaves the sequence's font untouched.
    TToolFont font = FSequence->Font();
    if (!ExecuteFontDialog(this, font)) return;
    FSequence->SetFont(font);
    // Fill runs under its guard, so the font size slider's valueChanged does not send the size
    // back to the sequence a second time.
    Fill(); // the size track bar shows the new size
}

void TToolSequenceFrame::btApplyToAllClick() {
    // No Filling check, since the button only reacts to clicks.
    FSequence->ApplyToAll();
}
