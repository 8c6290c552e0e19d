/*
 * Builds the highlighter's properties row: one checkable swatch for each entry of
 * kHighlighterColors, a size slider and Apply To All. Clicks and slider moves edit the target's
 * TPenStyle through Change. Fill checks only the swatch whose colour equals the style's, so a
 * colour outside the list leaves every swatch unchecked.
 */
#include "editor/tools/highlighter/UToolHighlighterFrame.h"

#include "controls/ToolBtn.h"
#include "editor/frames/FrameControls.h"
#include "editor/tools/highlighter/UToolHighlighter.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QSlider>
#include <QToolButton>

using namespace framectl;

TToolHighlighterFrame::TToolHighlighterFrame(QWidget* panel, TStyleTarget& target)
    : TToolFrame(panel, target) {
    using S = TPenStyle;
    QHBoxLayout* row = FrameRow(this);
    auto* swatches = new QHBoxLayout;
    swatches->setSpacing(2);
    for (const THighlighterColor& c : kHighlighterColors) {
        auto* b = new QToolButton(this);
        const QString name = QString::fromLatin1(c.Name);
        // The face is a plain 16×16 square of the swatch colour.
        QPixmap face(16, 16);
        face.fill(QColor::fromRgb(c.Color));
        b->setIcon(face);
        b->setCheckable(true);
        b->setAutoRaise(true);
        b->setFixedSize(kButtonSize, kButtonSize);
        b->setToolTip(name);
        b->setAccessibleName(name);
        // The colour is copied into the handler, which outlives the loop variable.
        const TColor32 color = c.Color;
        connect(b, &QToolButton::clicked, this, [this, color] {
            // A checkable button toggles itself on click, so clicking an already checked swatch
            // would uncheck it; Fill then rechecks the swatches from the new colour.
            Run([&] { Change<S>([&](S& s) { s.Color = color; }); });
            Fill();
        });
        swatches->addWidget(b);
        // Pushed in list order; Fill pairs btColors[i] with kHighlighterColors[i].
        btColors.push_back(b);
    }
    row->addLayout(swatches);

    QGridLayout* grid = AddSliderGrid(this, row);
    // The slider's range is the pen style's own size limits.
    tkSize = AddSliderRow(grid, 0, Label1, QStringLiteral("Size"), TPenStyle::MinSize,
                          TPenStyle::MaxSize, lbSize);
    OnUserChange(tkSize, [this](int v) { Change<S>([&](S& s) { s.Size = v; }); });

    btApplyToAll = AddApplyToAll(this, row, QStringLiteral("Apply To All Highlighters"));
    OnApplyToAll(btApplyToAll);
}

void TToolHighlighterFrame::Fill() {
    TFillGuard guard(*this);
    const TPenStyle s = Style<TPenStyle>();
    for (size_t i = 0; i < btColors.size(); ++i)
        btColors[i]->setChecked(kHighlighterColors[i].Color == s.Color);
    tkSize->setValue(s.Size);
}
