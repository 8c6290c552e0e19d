#include "editor/tools/blur/UToolBlurFrame.h"

#include "controls/ToolBtn.h"
#include "editor/frames/FrameControls.h"
#include "editor/tools/blur/UToolBlur.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>

using namespace framectl;

TToolBlurFrame::TToolBlurFrame(QWidget* panel) : TToolFrame(panel) {
    QHBoxLayout* row = FrameRow(this);
    auto* sliders = new QWidget(this);
    auto* grid = new QGridLayout(sliders);
    grid->setContentsMargins(0, 0, 0, 0);
    tkRadius = AddSliderRow(grid, 0, Label1, QStringLiteral("Radius"), 1, 15, lbRadius);
    OnUserChange(tkRadius, [this](int v) { FBlur->SetRadius(v); });
    row->addWidget(sliders, 0, Qt::AlignTop);
    btApplyToAll = AddApplyToAll(this, row, QStringLiteral("Apply To All Blurs"));
    btApplyToAll->OnClick = [this](TToolBtn*) { FBlur->ApplyToAll(); };
}

void TToolBlurFrame::Fill() {
    TFillGuard guard(*this);
    tkRadius->setValue(FBlur->FRadius);
}
