#include "editor/tools/UToolArrowFrame.h"

#include "controls/ColorBtn.h"
#include "controls/ToolBtn.h"
#include "editor/tools/UToolArrow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>

namespace {

constexpr int kButtonSize = 24;
constexpr int kSliderWidth = 140;
constexpr int kValueWidth = 36;

TToolBtn* MakeButton(QWidget* parent, const QString& glyph, const QString& hint, int group,
                     bool allowAllUp) {
    auto* b = new TToolBtn(parent);
    b->setFixedSize(kButtonSize, kButtonSize);
    b->LoadGlyphs(glyph);
    b->SetHint(hint);
    b->SetGroupIndex(group);
    b->SetAllowAllUp(allowAllUp);
    return b;
}

// A caption, its track bar and the value label on one row of grid.
QSlider* AddSliderRow(QGridLayout* grid, int row, QLabel*& caption, const QString& text, int min,
                      int max, QLabel*& value) {
    QWidget* parent = grid->parentWidget();
    caption = new QLabel(text, parent);
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setRange(min, max);
    slider->setFixedWidth(kSliderWidth);
    slider->setAccessibleName(text);
    caption->setBuddy(slider);
    value = new QLabel(parent);
    value->setFixedWidth(kValueWidth);
    value->setAccessibleName(text + QStringLiteral(" value"));
    grid->addWidget(caption, row, 0);
    grid->addWidget(slider, row, 1);
    grid->addWidget(value, row, 2);
    return slider;
}

} // namespace

TToolArrowFrame::TToolArrowFrame(QWidget* panel) : TToolFrame(panel) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 4, 4);
    row->setSpacing(12);

    clbColor = new TColorBtn(this);
    clbColor->setFixedSize(57, 25);
    clbColor->SetStyle(TColorBtnStyle::csFill);
    clbColor->SetAllowTransparent(false);
    clbColor->SetHint(QStringLiteral("Color"));
    clbColor->OnColorSelected = [this](TColorBtn*) { clbColorColorSelected(); };
    row->addWidget(clbColor, 0, Qt::AlignTop);

    auto* sliders = new QWidget(this);
    auto* grid = new QGridLayout(sliders);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(2);
    tkLineSize = AddSliderRow(grid, 0, Label1, QStringLiteral("Size"), 1, 20, lbLineSize);
    tkArrowSize = AddSliderRow(grid, 1, Label2, QStringLiteral("Arrow"), 0, 15, lbArrowSize);
    tkOpacity = AddSliderRow(grid, 2, Label3, QStringLiteral("Opacity"), 0, 255, lbOpacity);
    connect(tkLineSize, &QSlider::valueChanged, this, [this] { tkLineSizeChange(); });
    connect(tkArrowSize, &QSlider::valueChanged, this, [this] { tkArrowSizeChange(); });
    connect(tkOpacity, &QSlider::valueChanged, this, [this] { tkOpacityChange(); });
    row->addWidget(sliders, 0, Qt::AlignTop);

    // The toggles: the style pair shares a parent of its own, as grouped buttons
    // release their siblings.
    auto* toggles = new QWidget(this);
    auto* toggleRow = new QHBoxLayout(toggles);
    toggleRow->setContentsMargins(0, 0, 0, 0);
    toggleRow->setSpacing(2);
    btShadow = MakeButton(toggles, QStringLiteral("shadow"), QStringLiteral("Shadow"), 1, true);
    btShadow->OnClick = [this](TToolBtn*) { btShadowClick(); };
    toggleRow->addWidget(btShadow);
    toggleRow->addSpacing(8);
    btStyle1 =
        MakeButton(toggles, QStringLiteral("arrow-style1"), QStringLiteral("Style"), 2, false);
    btStyle2 =
        MakeButton(toggles, QStringLiteral("arrow-style2"), QStringLiteral("Style"), 2, false);
    btStyle1->Tag = 1;
    btStyle2->Tag = 2;
    btStyle1->OnClick = [this](TToolBtn* b) { btStyle1Click(b); };
    btStyle2->OnClick = [this](TToolBtn* b) { btStyle1Click(b); };
    toggleRow->addWidget(btStyle1);
    toggleRow->addWidget(btStyle2);
    row->addWidget(toggles, 0, Qt::AlignTop);
    row->addStretch(1);

    // The right-hand panel.
    auto* right = new QWidget(this);
    auto* rightRow = new QHBoxLayout(right);
    rightRow->setContentsMargins(0, 0, 0, 0);
    btApplyToAll = MakeButton(right, QStringLiteral("apply-all"),
                              QStringLiteral("Apply To All Arrows"), -1, true);
    btApplyToAll->OnClick = [this](TToolBtn*) { btApplyToAllClick(); };
    rightRow->addWidget(btApplyToAll);
    row->addWidget(right, 0, Qt::AlignTop);
}

void TToolArrowFrame::Fill() {
    TFillGuard guard(*this);
    const TToolArrow& a = *FArrow;
    clbColor->SetSelectedColor(color32::ToColor(a.FColor));
    tkLineSize->setValue(a.FLineSize);
    lbLineSize->setText(QString::number(tkLineSize->value()));
    tkArrowSize->setValue(a.FArrowSize);
    lbArrowSize->setText(QString::number(tkArrowSize->value()));
    tkOpacity->setValue(a.FOpacity);
    lbOpacity->setText(OpacityText(tkOpacity->value()));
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
    FArrow->SetShadowEnable(btShadow->Down());
}

void TToolArrowFrame::btApplyToAllClick() {
    if (Filling()) return;
    FArrow->ApplyToAll();
}
