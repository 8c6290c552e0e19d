/*
 * Builds the drop-down's content and routes its input. Palette hover and presses update the
 * preview swatch and the palette highlight through HoverAt and ChooseCell, then notify the owning
 * colour button; the three tool buttons forward to it as well. Init binds the button and resets
 * the highlight and the picker toggle. While no button is bound, nothing is forwarded. Prepare
 * marks the currently selected colour.
 */
#include "controls/ColorBtnFrame.h"

#include "controls/ColorBtn.h"
#include "controls/ColorPaletteView.h"
#include "controls/ColorSwatch.h"
#include "controls/ToolBtn.h"

namespace {
TToolBtn* MakeButton(QWidget* parent, int x, const QString& glyph, const QString& hint) {
    // All three buttons sit on the top row, 22 pixels square and one pixel from the top.
    auto* b = new TToolBtn(parent);
    b->setGeometry(x, 1, 22, 22);
    b->LoadGlyphs(glyph);
    b->SetHint(hint);
    return b;
}
} // namespace

TColorBtnFrame::TColorBtnFrame(QWidget* parent) : QWidget(parent) {
    resize(kWidth, kHeight);
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(8);
    setFont(f);
    setAutoFillBackground(true);

    Image = new TColorPaletteView(this);
    Image->move(kPaletteLeft, kPaletteTop);
    // The palette view reports pointer moves, presses and accessibility presses. Each lambda
    // captures this, which is the view's parent.
    Image->OnMouseMove = [this](QWidget*, const TMouseArgs& a) { ImageMouseMove(a); };
    Image->OnMouseDown = [this](QWidget*, const TMouseArgs& a) { ImageMouseDown(a); };
    Image->OnCellPressed = [this](colorpalette::TCell cell) { ChooseCell(cell); };

    Shape = new TColorSwatch(this);
    Shape->setGeometry(3, 2, 58, 20);

    btCustom =
        MakeButton(this, 65, QStringLiteral("color-custom"), QStringLiteral("Sys Color Picker"));
    btCustom->OnClick = [this](TToolBtn*) { btCustomClick(); };
    btNone = MakeButton(this, 89, QStringLiteral("color-none"), QStringLiteral("Transparent"));
    btNone->OnClick = [this](TToolBtn*) { btNoneClick(); };
    // The button stays hidden until Init finds a colour button that allows transparency.
    btNone->hide();
    btPick = MakeButton(this, 230, QStringLiteral("color-pick"), QStringLiteral("Color Picker"));
    // Group 1 with all-up allowed makes the picker a toggle that a second click can release.
    btPick->SetGroupIndex(1);
    btPick->SetAllowAllUp(true);
    btPick->OnClick = [this](TToolBtn*) { btPickClick(); };
}

void TColorBtnFrame::Init(TColorBtn* colorBtn) {
    FColorBtn = colorBtn;
    // Clears any highlight left from an earlier opening and releases the picker toggle.
    Image->SetHighlight(std::nullopt);
    btPick->SetDown(false);
    btNone->setVisible(colorBtn && colorBtn->AllowTransparent());
}

TColor TColorBtnFrame::PreviewColor() const {
    return Shape->Color();
}

void TColorBtnFrame::SetPreviewColor(TColor color) {
    Shape->SetColor(color);
}

std::optional<colorpalette::TCell> TColorBtnFrame::LastR() const {
    return Image->Highlight();
}

void TColorBtnFrame::Prepare() {
    // With no bound button, or a colour that is not on the palette, no cell is marked.
    Image->SetHighlight(FColorBtn ? colorpalette::MarkedCell(FColorBtn->SelectedColor())
                                  : std::nullopt);
}

void TColorBtnFrame::HoverAt(int x, int y) {
    const std::optional<colorpalette::TCell> cell = colorpalette::CellAt(x, y);
    // On a grid line or outside the cells nothing changes, so the last hovered colour stays in the
    // preview. Staying within the same cell skips the repaint.
    if (!cell || cell == Image->Highlight()) return;
    Shape->SetColor(color32::ToColor(colorpalette::CellColor(*cell)));
    Image->SetHighlight(cell);
}

void TColorBtnFrame::ImageMouseMove(const TMouseArgs& args) {
    HoverAt(args.X, args.Y);
}

void TColorBtnFrame::ImageMouseDown(const TMouseArgs& args) {
    // A press without a move before it (a touch, a first click) takes its own cell.
    HoverAt(args.X, args.Y);
    // The button is notified only after the preview and highlight hold the pressed cell.
    if (FColorBtn) FColorBtn->OnColorButtonClick();
}

void TColorBtnFrame::ChooseCell(colorpalette::TCell cell) {
    // Unlike HoverAt, this sets the cell even when it is already highlighted, because an
    // accessibility press need not follow a hover.
    Shape->SetColor(color32::ToColor(colorpalette::CellColor(cell)));
    Image->SetHighlight(cell);
    if (FColorBtn) FColorBtn->OnColorButtonClick();
}

void TColorBtnFrame::btNoneClick() {
    // clNone goes to the preview, and the palette highlight is left as it was.
    Shape->SetColor(clNone);
    if (FColorBtn) FColorBtn->OnColorButtonClick();
}

void TColorBtnFrame::btPickClick() {
    if (FColorBtn) FColorBtn->OnCFPickButtonClick();
}

void TColorBtnFrame::btCustomClick() {
    if (FColorBtn) FColorBtn->OnCFCustomButtonClick();
}
