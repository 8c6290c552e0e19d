#include "editor/tools/blur/UToolBlurFrame.h"

#include "controls/ColorBtn.h"
#include "controls/ToolBtn.h"
#include "editor/frames/FrameControls.h"
#include "editor/tools/blur/UToolBlur.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>

using namespace framectl;

TToolBlurFrame::TToolBlurFrame(QWidget* panel) : TToolFrame(panel) {
    QHBoxLayout* row = FrameRow(this);
    QGridLayout* grid = AddSliderGrid(this, row);
    // The style on top, below it the one setting of the style shown.
    Label3 = new QLabel(QStringLiteral("Style"), this);
    cbStyle = new QComboBox(this);
    cbStyle->addItems(
        {QStringLiteral("Blur"), QStringLiteral("Pixelate"), QStringLiteral("Solid")});
    cbStyle->setAccessibleName(QStringLiteral("Style"));
    Label3->setBuddy(cbStyle);
    grid->addWidget(Label3, 0, 0);
    grid->addWidget(cbStyle, 0, 1);
    tkRadius = AddSliderRow(grid, 1, Label1, QStringLiteral("Radius"), 1, 15, lbRadius);
    tkBlockSize = AddSliderRow(grid, 2, Label2, QStringLiteral("Block Size"), kMinPixelBlock,
                               kMaxPixelBlock, lbBlockSize);
    Label4 = new QLabel(QStringLiteral("Color"), this);
    clbColor = MakeColorButton(this, QStringLiteral("Color"), TColorBtnStyle::csFill);
    grid->addWidget(Label4, 3, 0);
    grid->addWidget(clbColor, 3, 1);

    OnUserChange(cbStyle, [this](int index) {
        FBlur->SetRedactStyle(TRedactStyle(index));
        FBlur->StoreDefaults();
        ShowStyleControls();
    });
    OnUserChange(tkRadius, [this](int v) { FBlur->SetRadius(v); });
    OnUserChange(tkBlockSize, [this](int v) {
        FBlur->SetBlockSize(v);
        FBlur->StoreDefaults();
    });
    OnUserChange(clbColor, [this](TColor c) {
        FBlur->SetSolidColor(color32::FromColor(c));
        FBlur->StoreDefaults();
    });
    btApplyToAll = AddApplyToAll(this, row, QStringLiteral("Apply To All Blurs"));
    btApplyToAll->OnClick = [this](TToolBtn*) { FBlur->ApplyToAll(); };
}

void TToolBlurFrame::Fill() {
    TFillGuard guard(*this);
    cbStyle->setCurrentIndex(int(FBlur->FStyle));
    tkRadius->setValue(FBlur->FRadius);
    tkBlockSize->setValue(FBlur->FBlockSize);
    clbColor->SetSelectedColor(color32::ToColor(FBlur->FSolidColor));
    ShowStyleControls();
}

void TToolBlurFrame::ShowStyleControls() {
    const auto style = TRedactStyle(cbStyle->currentIndex());
    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(tkRadius),
                       static_cast<QWidget*>(lbRadius)})
        w->setVisible(style == TRedactStyle::rsBlur);
    for (QWidget* w : {static_cast<QWidget*>(Label2), static_cast<QWidget*>(tkBlockSize),
                       static_cast<QWidget*>(lbBlockSize)})
        w->setVisible(style == TRedactStyle::rsPixelate);
    Label4->setVisible(style == TRedactStyle::rsSolid);
    clbColor->setVisible(style == TRedactStyle::rsSolid);
}
