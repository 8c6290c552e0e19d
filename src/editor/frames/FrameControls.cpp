/*
 * Builds the shared widgets of the properties frames and nests them in one layout. FrameRow sets
 * the frame's horizontal row; colour buttons, a slider grid and a column of button rows go into it
 * left to right, and AddApplyToAll closes it with a stretch and the right-hand panel. Columns and
 * button rows end in a stretch, and later widgets are inserted before it, so they stay packed in
 * the order they are added.
 */
#include "editor/frames/FrameControls.h"

#include "controls/ColorBtn.h"
#include "controls/ToolBtn.h"
#include "editor/drawing/ToolFigure.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

namespace framectl {

namespace {
constexpr int kSliderWidth = 140;
constexpr int kValueWidth = 36;
} // namespace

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

TColorBtn* MakeColorButton(QWidget* parent, const QString& hint, TColorBtnStyle style) {
    auto* b = new TColorBtn(parent);
    b->setFixedSize(57, 25);
    b->SetStyle(style);
    b->SetAllowTransparent(false);
    b->SetHint(hint);
    return b;
}

QSlider* AddSliderRow(QGridLayout* grid, int row, QLabel*& caption, const QString& text, int min,
                      int max, QLabel*& value, QString (*format)(int)) {
    // The new widgets are parented to the widget the grid is set on, which AddSliderGrid creates
    // for this purpose.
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
    // A captureless lambda converts to the function pointer, so a null format falls back to plain
    // numbers.
    if (!format) format = [](int v) { return QString::number(v); };
    // value is a reference to the caller's variable; the lambda copies the label pointer, so it
    // never reads that variable later.
    QLabel* label = value;
    const auto show = [label, format](int v) { label->setText(format(v)); };
    // valueChanged fires only on changes, so the current value is shown now (the minimum when min
    // lies above 0). With the label as the connection's context, the connection ends when the
    // label is destroyed.
    show(slider->value());
    QObject::connect(slider, &QSlider::valueChanged, label, show);
    return slider;
}

QWidget* ButtonRow(QWidget* parent, QHBoxLayout*& row) {
    auto* w = new QWidget(parent);
    row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    return w;
}

TToolBtn* AddApplyToAll(QWidget* frame, QHBoxLayout* frameRow, const QString& hint) {
    QHBoxLayout* row = nullptr;
    QWidget* right = ButtonRow(frame, row);
    right->setFixedWidth(28);
    TToolBtn* b = MakeButton(right, QStringLiteral("apply-all"), hint);
    row->addWidget(b);
    // The stretch pushes the panel to the far right; controls added to frameRow after this call
    // would land to the right of the panel.
    frameRow->addStretch(1);
    frameRow->addWidget(right, 0, Qt::AlignTop);
    return b;
}

QHBoxLayout* FrameRow(QWidget* frame) {
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(8, 4, 4, 4);
    row->setSpacing(12);
    return row;
}

void AddBorderAndFillColors(QWidget* frame, QHBoxLayout* row, TColorBtn*& border,
                            TColorBtn*& fill) {
    // The column has no parent until row adopts it; the stretch keeps both buttons at the top.
    auto* colors = new QVBoxLayout;
    colors->setSpacing(4);
    border = MakeColorButton(frame, QStringLiteral("Border Color"), TColorBtnStyle::csPen);
    fill = MakeColorButton(frame, QStringLiteral("Fill Color"), TColorBtnStyle::csFill);
    colors->addWidget(border);
    colors->addWidget(fill);
    colors->addStretch(1);
    row->addLayout(colors);
}

QGridLayout* AddSliderGrid(QWidget* frame, QHBoxLayout* row) {
    auto* sliders = new QWidget(frame);
    auto* grid = new QGridLayout(sliders);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(2);
    row->addWidget(sliders, 0, Qt::AlignTop);
    return grid;
}

QVBoxLayout* AddButtonColumn(QHBoxLayout* row) {
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    // Rows are inserted before this stretch, so they stack from the top in the order they are
    // added.
    column->addStretch(1);
    row->addLayout(column);
    return column;
}

QHBoxLayout* AddButtonRow(QWidget* frame, QVBoxLayout* column) {
    QHBoxLayout* row = nullptr;
    QWidget* w = ButtonRow(frame, row);
    row->addStretch(1);
    column->insertWidget(column->count() - 1, w); // above the closing stretch
    return row;
}

namespace {
// Adds b before the row's closing stretch.
void AddToRow(QHBoxLayout* buttonRow, QWidget* b) {
    // count() - 1 is the closing stretch that AddButtonRow added, as long as nothing has been
    // appended after it.
    buttonRow->insertWidget(buttonRow->count() - 1, b);
}
} // namespace

TToolBtn* AddShadowButton(QHBoxLayout* buttonRow) {
    TToolBtn* b = MakeButton(buttonRow->parentWidget(), QStringLiteral("shadow"),
                             QStringLiteral("Shadow"), 1, true);
    AddToRow(buttonRow, b);
    return b;
}

void AddFigureStyleButtons(QHBoxLayout* buttonRow, TToolBtn*& rectangle, TToolBtn*& ellipse) {
    QWidget* parent = buttonRow->parentWidget();
    buttonRow->insertSpacing(buttonRow->count() - 1, 8);
    rectangle =
        MakeButton(parent, QStringLiteral("rectangle"), QStringLiteral("Rectangle"), 2, false);
    ellipse = MakeButton(parent, QStringLiteral("ellipse"), QStringLiteral("Ellipse"), 2, false);
    // OnUserPick hands the clicked button's Tag to its setter, so a pick yields the TFigureKind
    // value that FigurePath tests.
    rectangle->Tag = int(TFigureKind::fkRectangle);
    ellipse->Tag = int(TFigureKind::fkEllipse);
    AddToRow(buttonRow, rectangle);
    AddToRow(buttonRow, ellipse);
}

void AddFontButtons(QHBoxLayout* buttonRow, TToolBtn*& font, TColorBtn*& color) {
    QWidget* parent = buttonRow->parentWidget();
    font = MakeButton(parent, QStringLiteral("font"), QStringLiteral("Font"));
    color = MakeColorButton(parent, QStringLiteral("Font Color"), TColorBtnStyle::csText);
    AddToRow(buttonRow, font);
    AddToRow(buttonRow, color);
}

} // namespace framectl
