/*
 * Builds the shape's properties frame: border and fill colour buttons, border, corner and opacity
 * sliders, the shadow toggle, two figure buttons and apply-to-all. Each control is wired through
 * Change to one TShapeStyle field. Fill copies a style into the controls under TFillGuard, and
 * EnableRadius greys the corner row for any figure other than the rectangle.
 */
#include "editor/tools/shape/UToolShapeFrame.h"

#include "controls/ColorBtn.h"
#include "controls/ToolBtn.h"
#include "editor/frames/FrameControls.h"
#include "editor/tools/shape/ShapeStyle.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>

using namespace framectl;

TToolShapeFrame::TToolShapeFrame(QWidget* panel, TStyleTarget& target) : TToolFrame(panel, target) {
    using S = TShapeStyle;
    QHBoxLayout* row = FrameRow(this);
    AddBorderAndFill<S>(row, clbBorderColor, clbFillColor);

    QGridLayout* grid = AddSliderGrid(this, row);
    // Ranges: border 0 to 10, corner radius 0 to 20, and opacity 0 to 255 as the fill's alpha.
    tkBorderSize = AddSliderRow(grid, 0, Label1, QStringLiteral("Border"), 0, 10, lbBorderSize);
    tkRadius = AddSliderRow(grid, 1, lbRadiusTitle, QStringLiteral("Corner"), 0, 20, lbRadius);
    tkOpacity =
        AddSliderRow(grid, 2, Label3, QStringLiteral("Opacity"), 0, 255, lbOpacity, &OpacityText);
    OnUserChange(tkBorderSize, [this](int v) { Change<S>([&](S& s) { s.BorderSize = v; }); });
    OnUserChange(tkRadius, [this](int v) { Change<S>([&](S& s) { s.Radius = v; }); });
    OnUserChange(tkOpacity, [this](int v) { Change<S>([&](S& s) { s.Opacity = v; }); });

    QHBoxLayout* toggles = AddButtonRow(this, AddButtonColumn(row));
    btShadow = AddShadowButton(toggles);
    OnUserToggle(btShadow, [this](bool on) { Change<S>([&](S& s) { s.Shadow = on; }); });
    AddFigureStyleButtons(toggles, btStyle1, btStyle2);
    OnUserPick({btStyle1, btStyle2}, [this](int style) {
        // The corner controls are enabled only when the rectangle is picked; Change then stores
        // the figure.
        EnableRadius(style == int(TFigureKind::fkRectangle));
        Change<S>([&](S& s) { s.Style = style; });
    });

    btApplyToAll = AddApplyToAll(this, row, QStringLiteral("Apply To All Shapes"));
    OnApplyToAll(btApplyToAll);
}

void TToolShapeFrame::Fill() {
    TFillGuard guard(*this);
    const TShapeStyle s = Style<TShapeStyle>();
    clbBorderColor->SetSelectedColor(color32::ToColor(s.BorderColor));
    clbFillColor->SetSelectedColor(color32::ToColor(s.FillColor));
    tkBorderSize->setValue(s.BorderSize);
    tkRadius->setValue(s.Radius);
    tkOpacity->setValue(s.Opacity);
    // The first button stands for the rectangle and the second for every other figure, so exactly
    // one is down. The corner row follows the same test.
    btStyle1->SetDown(s.Style == int(TFigureKind::fkRectangle));
    btStyle2->SetDown(s.Style != int(TFigureKind::fkRectangle));
    EnableRadius(s.Style == int(TFigureKind::fkRectangle));
    btShadow->SetDown(s.Shadow);
}

void TToolShapeFrame::EnableRadius(bool on) {
    lbRadiusTitle->setEnabled(on);
    tkRadius->setEnabled(on);
    lbRadius->setEnabled(on);
}
