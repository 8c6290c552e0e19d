/*
 * Builds the numbered marker's properties row and ties each control to one TSequenceStyle field
 * through Change: border and fill colours, three sliders, shadow, figure style, font colour and
 * the font dialog. Fill copies the target's style back into every control under TFillGuard. It
 * converts the 32-bit border and fill colours to TColor, while the font colour is already stored
 * as a TColor.
 */
#include "editor/tools/marker/UToolSequenceFrame.h"

#include "controls/ColorBtn.h"
#include "controls/ToolBtn.h"
#include "editor/drawing/ToolFigure.h"
#include "editor/frames/FrameControls.h"
#include "editor/tools/marker/SequenceStyle.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>

using namespace framectl;

TToolSequenceFrame::TToolSequenceFrame(QWidget* panel, TStyleTarget& target)
    : TToolFrame(panel, target) {
    using S = TSequenceStyle;
    QHBoxLayout* row = FrameRow(this);
    AddBorderAndFill<S>(row, clbBorderColor, clbFillColor);

    QGridLayout* grid = AddSliderGrid(this, row);
    // Slider ranges: border 0–10, font size 8–40, opacity 0–255, with OpacityText formatting the
    // opacity label.
    tkBorderSize = AddSliderRow(grid, 0, Label1, QStringLiteral("Border"), 0, 10, lbBorderSize);
    tkFontSize = AddSliderRow(grid, 1, Label2, QStringLiteral("Size"), 8, 40, lbFontSize);
    tkOpacity =
        AddSliderRow(grid, 2, Label3, QStringLiteral("Opacity"), 0, 255, lbOpacity, &OpacityText);
    OnUserChange(tkBorderSize, [this](int v) { Change<S>([&](S& s) { s.BorderSize = v; }); });
    // Only the size of the font changes; face and style stay.
    OnUserChange(tkFontSize, [this](int v) { Change<S>([&](S& s) { s.Font.Size = v; }); });
    OnUserChange(tkOpacity, [this](int v) { Change<S>([&](S& s) { s.Opacity = v; }); });

    QVBoxLayout* buttons = AddButtonColumn(row);
    QHBoxLayout* toggles = AddButtonRow(this, buttons);
    btShadow = AddShadowButton(toggles);
    OnUserToggle(btShadow, [this](bool on) { Change<S>([&](S& s) { s.Shadow = on; }); });
    AddFigureStyleButtons(toggles, btStyle1, btStyle2);
    // The picked button's value becomes the figure kind stored in Style.
    OnUserPick({btStyle1, btStyle2},
               [this](int style) { Change<S>([&](S& s) { s.Style = style; }); });
    AddFontButtons(AddButtonRow(this, buttons), btFont, clbFontColor);
    btFont->OnClick = [this](TToolBtn*) { btFontClick(); };
    // The font colour is stored as the TColor the button gives, with no 32-bit conversion.
    OnUserChange(clbFontColor, [this](TColor c) { Change<S>([&](S& s) { s.FontColor = c; }); });

    btApplyToAll = AddApplyToAll(this, row, QStringLiteral("Apply To All Sequences"));
    OnApplyToAll(btApplyToAll);
}

void TToolSequenceFrame::Fill() {
    TFillGuard guard(*this);
    const TSequenceStyle s = Style<TSequenceStyle>();
    clbBorderColor->SetSelectedColor(color32::ToColor(s.BorderColor));
    clbFillColor->SetSelectedColor(color32::ToColor(s.FillColor));
    clbFontColor->SetSelectedColor(s.FontColor);
    tkBorderSize->setValue(s.BorderSize);
    tkFontSize->setValue(s.Font.Size);
    tkOpacity->setValue(s.Opacity);
    // Any kind other than rectangle shows the round button down, so exactly one of the two is
    // down.
    btStyle1->SetDown(s.Style == int(TFigureKind::fkRectangle));
    btStyle2->SetDown(s.Style != int(TFigureKind::fkRectangle));
    btShadow->SetDown(s.Shadow);
}

void TToolSequenceFrame::btFontClick() {
    using S = TSequenceStyle;
    TToolFont font = Style<S>().Font;
    // A cancelled dialog changes nothing.
    if (!ExecuteFontDialog(this, font)) return;
    // Face, style and size are replaced together in a single Run.
    Run([&] { Change<S>([&](S& s) { s.Font = font; }); });
    Fill(); // the size track bar shows the new size
}
