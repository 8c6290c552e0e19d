/*
 * Builds and runs the properties frame of a shape object. The constructor lays out the border and
 * fill colours, sliders for border size, corner radius and opacity, the shadow and two figure
 * style toggles, and "Apply To All Shapes". Fill copies FShape's fields into the controls under a
 * TFillGuard and enables the corner controls only for the rectangle style. The value handlers
 * return while Filling() is true; otherwise they update their label and pass the value to FShape,
 * which must be set before Fill or any control event.
 */
#include "editor/tools/UToolShapeFrame.h"

#include "controls/ColorBtn.h"
#include "controls/ToolBtn.h"
#include "editor/tools/FrameControls.h"
#include "editor/tools/UToolShape.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>

using namespace framectl;

TToolShapeFrame::TToolShapeFrame(QWidget* panel) : TToolFrame(panel) {
    QHBoxLayout* row = FrameRow(this);
    AddBorderAndFillColors(this, row, clbBorderColor, clbFillColor);
    clbBorderColor->OnColorSelected = [this](TColorBtn*) { clbBorderColorColorSelected(); };
    clbFillColor->OnColorSelected = [this](TColorBtn*) { clbFillColorColorSelected(); };

    QGridLayout* grid = AddSliderGrid(this, row);
    tkBorderSize = AddSliderRow(grid, 0, Label1, QStringLiteral("Border"), 0, 10, lbBorderSize);
    tkRadius = AddSliderRow(grid, 1, lbRadiusTitle, QStringLiteral("Corner"), 0, 20, lbRadius);
    tkOpacity = AddSliderRow(grid, 2, Label3, QStringLiteral("Opacity"), 0, 255, lbOpacity);
    connect(tkBorderSize, &QSlider::valueChanged, this, [this] { tkBorderSizeChange(); });
    connect(tkRadius, &QSlider::valueChanged, this, [this] { tkRadiusChange(); });
    connect(tkOpacity, &QSlider::valueChanged, this, [this] { tkOpacityChange(); });

    QHBoxLayout* toggles = AddButtonRow(this, AddButtonColumn(row));
    btShadow = AddShadowButton(toggles);
    btShadow->OnClick = [this](TToolBtn*) { btShadowClick(); };
    AddFigureStyleButtons(toggles, btStyle1, btStyle2);
    btStyle1->OnClick = [this](TToolBtn* b) { btStyle1Click(b); };
    // Both style buttons go to one handler, which reads the style from the sender's Tag.
    btStyle2->OnClick = [this](TToolBtn* b) { btStyle1Click(b); };

    btApplyToAll = AddApplyToAll(this, row, QStringLiteral("Apply To All Shapes"));
    btApplyToAll->OnClick = [this](TToolBtn*) { btApplyToAllClick(); };
}

void TToolShapeFrame::Fill() {
    TFillGuard guard(*this);
    const TToolShape& s = *FShape;
    clbBorderColor->SetSelectedColor(color32::ToColor(s.FBorderColor));
    clbFillColor->SetSelectedColor(color32::ToColor(s.FFillColor));
    tkBorderSize->setValue(s.FBorderSize);
    lbBorderSize->setText(QString::number(tkBorderSize->value()));
    tkRadius->setValue(s.FRadius);
    // The label shows the slider's clamped value, so a radius of 25 on the 0..20 slider reads 20.
    lbRadius->setText(QString::number(tkRadius->value()));
    tkOpacity->setValue(s.FOpacity);
    lbOpacity->setText(OpacityText(tkOpacity->value()));
    // Any style other than rectangle counts as the second style here and in the radius enabling
    // below.
    btStyle1->SetDown(s.FStyle == int(TFigureKind::fkRectangle));
    btStyle2->SetDown(s.FStyle != int(TFigureKind::fkRectangle));
    // The corner radius only applies to rectangles, so its title, slider and label are greyed out
    // for the other style.
    EnableRadius(s.FStyle == int(TFigureKind::fkRectangle));
    btShadow->SetDown(s.FShadowEnable);
}

// Enables or disables the title, slider and value label of the corner radius together.
void TToolShapeFrame::EnableRadius(bool on) {
    lbRadiusTitle->setEnabled(on);
    tkRadius->setEnabled(on);
    lbRadius->setEnabled(on);
}

void TToolShapeFrame::clbBorderColorColorSelected() {
    if (Filling()) return;
    FShape->SetBorderColor(color32::FromColor(clbBorderColor->SelectedColor()));
}

void TToolShapeFrame::clbFillColorColorSelected() {
    if (Filling()) return;
    FShape->SetFillColor(color32::FromColor(clbFillColor->SelectedColor()));
}

void TToolShapeFrame::tkBorderSizeChange() {
    if (Filling()) return;
    lbBorderSize->setText(QString::number(tkBorderSize->value()));
    FShape->SetBorderSize(tkBorderSize->value());
}

void TToolShapeFrame::tkRadiusChange() {
    if (Filling()) return;
    lbRadius->setText(QString::number(tkRadius->value()));
    FShape->SetRadius(tkRadius->value());
}

void TToolShapeFrame::tkOpacityChange() {
    if (Filling()) return;
    lbOpacity->setText(OpacityText(tkOpacity->value()));
    FShape->SetOpacity(tkOpacity->value());
}

void TToolShapeFrame::btStyle1Click(TToolBtn* sender) {
    if (Filling()) return;
    // The radius controls follow the new style before the shape gets it, using the same rectangle
    // test as Fill.
    EnableRadius(sender->Tag == int(TFigureKind::fkRectangle));
    FShape->SetStyle(sender->Tag);
}

void TToolShapeFrame::btShadowClick() {
    if (Filling()) return;
    FShape->SetShadowEnable(btShadow->Down());
}

void TToolShapeFrame::btApplyToAllClick() {
    // Runs on click only, with no Filling check.
    FShape->ApplyToAll();
}
