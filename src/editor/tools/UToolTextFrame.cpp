/*
 * Builds and runs the properties frame of a text object. The constructor lays out the border and
 * fill colours, sliders for border size, padding and opacity, a shadow toggle, the font button
 * with its colour, and "Apply To All Texts". Fill copies FText's fields into the controls under a
 * TFillGuard. The value handlers return while Filling() is true and otherwise update their label
 * and pass the value to FText. FText is dereferenced unchecked and must be set first.
 */
#include "editor/tools/UToolTextFrame.h"

#include "controls/ColorBtn.h"
#include "controls/ToolBtn.h"
#include "editor/tools/FrameControls.h"
#include "editor/tools/UToolText.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>

using namespace framectl;

TToolTextFrame::TToolTextFrame(QWidget* panel) : TToolFrame(panel) {
    QHBoxLayout* row = FrameRow(this);
    AddBorderAndFillColors(this, row, clbBorderColor, clbFillColor);
    clbBorderColor->OnColorSelected = [this](TColorBtn*) { clbBorderColorColorSelected(); };
    clbFillColor->OnColorSelected = [this](TColorBtn*) { clbFillColorColorSelected(); };

    QGridLayout* grid = AddSliderGrid(this, row);
    tkBorderSize = AddSliderRow(grid, 0, Label1, QStringLiteral("Border"), 0, 10, lbBorderSize);
    tkPadding = AddSliderRow(grid, 1, Label2, QStringLiteral("Padding"), 0, 10, lbPadding);
    tkOpacity = AddSliderRow(grid, 2, Label3, QStringLiteral("Opacity"), 0, 255, lbOpacity);
    connect(tkBorderSize, &QSlider::valueChanged, this, [this] { tkBorderSizeChange(); });
    connect(tkPadding, &QSlider::valueChanged, this, [this] { tkPaddingChange(); });
    connect(tkOpacity, &QSlider::valueChanged, this, [this] { tkOpacityChange(); });

    QVBoxLayout* buttons = AddButtonColumn(row);
    // The shadow button has a button row to itself, and the font controls take a second row in the
    // same column.
    btShadow = AddShadowButton(AddButtonRow(this, buttons));
    btShadow->OnClick = [this](TToolBtn*) { btShadowClick(); };
    AddFontButtons(AddButtonRow(this, buttons), btFont, clbFontColor);
    btFont->OnClick = [this](TToolBtn*) { btFontClick(); };
    clbFontColor->OnColorSelected = [this](TColorBtn*) { clbFontColorColorSelected(); };

    btApplyToAll = AddApplyToAll(this, row, QStringLiteral("Apply To All Texts"));
    btApplyToAll->OnClick = [this](TToolBtn*) { btApplyToAllClick(); };
}

void TToolTextFrame::Fill() {
    TFillGuard guard(*this);
    const TToolText& t = *FText;
    clbBorderColor->SetSelectedColor(color32::ToColor(t.FBorderColor));
    clbFillColor->SetSelectedColor(color32::ToColor(t.FFillColor));
    clbFontColor->SetSelectedColor(t.FFontColor);
    tkBorderSize->setValue(t.FBorderSize);
    // The label reads the slider back, so values outside 0..10 show as clamped.
    lbBorderSize->setText(QString::number(tkBorderSize->value()));
    tkPadding->setValue(t.FPadding);
    lbPadding->setText(QString::number(tkPadding->value()));
    tkOpacity->setValue(t.FOpacity);
    lbOpacity->setText(OpacityText(tkOpacity->value()));
    btShadow->SetDown(t.FShadowEnable);
}

void TToolTextFrame::clbBorderColorColorSelected() {
    if (Filling()) return;
    FText->SetBorderColor(color32::FromColor(clbBorderColor->SelectedColor()));
}

void TToolTextFrame::clbFillColorColorSelected() {
    if (Filling()) return;
    FText->SetFillColor(color32::FromColor(clbFillColor->SelectedColor()));
}

void TToolTextFrame::clbFontColorColorSelected() {
    if (Filling()) return;
    FText->SetFontColor(clbFontColor->SelectedColor());
}

void TToolTextFrame::tkBorderSizeChange() {
    // Without this check, each setValue in Fill would send the value it just read back to the text
    // object.
    if (Filling()) return;
    lbBorderSize->setText(QString::number(tkBorderSize->value()));
    FText->SetBorderSize(tkBorderSize->value());
}

void TToolTextFrame::tkPaddingChange() {
    if (Filling()) return;
    lbPadding->setText(QString::number(tkPadding->value()));
    FText->SetPadding(tkPadding->value());
}

void TToolTextFrame::tkOpacityChange() {
    if (Filling()) return;
    lbOpacity->setText(OpacityText(tkOpacity->value()));
    FText->SetOpacity(tkOpacity->value());
}

void TToolTextFrame::btShadowClick() {
    if (Filling()) return;
    FText->SetShadowEnable(btShadow->Down());
}

void TToolTextFrame::btFontClick() {
    // A copy goes to the dialog; the text's font changes only when the dialog is accepted. No Fill
    // follows, as no control here shows the font size.
    TToolFont font = FText->Font();
    if (ExecuteFontDialog(this, font)) FText->SetFont(font);
}

void TToolTextFrame::btApplyToAllClick() {
    // No Filling check, as it runs on click only.
    FText->ApplyToAll();
}
