/*
 * Builds the text box's properties frame and keeps it in step with the style target. The
 * constructor lays out the colour buttons, three sliders, the shadow and font buttons and Apply To
 * All. It wires each user change to Change<TTextStyle>, which edits that one field. Fill copies
 * the current style back into the controls under a TFillGuard.
 */
#include "editor/tools/text/UToolTextFrame.h"

#include "controls/ColorBtn.h"
#include "controls/ToolBtn.h"
#include "editor/frames/FrameControls.h"
#include "editor/tools/text/TextStyle.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>

using namespace framectl;

TToolTextFrame::TToolTextFrame(QWidget* panel, TStyleTarget& target) : TToolFrame(panel, target) {
    using S = TTextStyle;
    QHBoxLayout* row = FrameRow(this);
    AddBorderAndFill<S>(row, clbBorderColor, clbFillColor);

    QGridLayout* grid = AddSliderGrid(this, row);
    // Border and padding run from 0 to 10, and opacity from 0 to 255, the range of the alpha byte
    // the text box builds from it.
    tkBorderSize = AddSliderRow(grid, 0, Label1, QStringLiteral("Border"), 0, 10, lbBorderSize);
    tkPadding = AddSliderRow(grid, 1, Label2, QStringLiteral("Padding"), 0, 10, lbPadding);
    tkOpacity =
        AddSliderRow(grid, 2, Label3, QStringLiteral("Opacity"), 0, 255, lbOpacity, &OpacityText);
    OnUserChange(tkBorderSize, [this](int v) { Change<S>([&](S& s) { s.BorderSize = v; }); });
    OnUserChange(tkPadding, [this](int v) { Change<S>([&](S& s) { s.Padding = v; }); });
    OnUserChange(tkOpacity, [this](int v) { Change<S>([&](S& s) { s.Opacity = v; }); });

    QVBoxLayout* buttons = AddButtonColumn(row);
    btShadow = AddShadowButton(AddButtonRow(this, buttons));
    OnUserToggle(btShadow, [this](bool on) { Change<S>([&](S& s) { s.Shadow = on; }); });
    AddFontButtons(AddButtonRow(this, buttons), btFont, clbFontColor);
    btFont->OnClick = [this](TToolBtn*) { btFontClick(); };
    OnUserChange(clbFontColor, [this](TColor c) { Change<S>([&](S& s) { s.FontColor = c; }); });

    btApplyToAll = AddApplyToAll(this, row, QStringLiteral("Apply To All Texts"));
    OnApplyToAll(btApplyToAll);
}

void TToolTextFrame::Fill() {
    TFillGuard guard(*this);
    // Border and fill are 32-bit colours converted for the buttons, while the font colour is set
    // as it is.
    const TTextStyle t = Style<TTextStyle>();
    clbBorderColor->SetSelectedColor(color32::ToColor(t.BorderColor));
    clbFillColor->SetSelectedColor(color32::ToColor(t.FillColor));
    clbFontColor->SetSelectedColor(t.FontColor);
    tkBorderSize->setValue(t.BorderSize);
    tkPadding->setValue(t.Padding);
    tkOpacity->setValue(t.Opacity);
    btShadow->SetDown(t.Shadow);
}

void TToolTextFrame::btFontClick() {
    using S = TTextStyle;
    // The dialog edits a copy of the current font, so only an accepted dialog changes the style,
    // with face, style and size at once.
    TToolFont font = Style<S>().Font;
    if (ExecuteFontDialog(this, font)) Run([&] { Change<S>([&](S& s) { s.Font = font; }); });
}
