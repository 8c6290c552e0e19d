/*
 * Builds the watermark option page and keeps it in step with Config. Each control writes its
 * Config field as it changes, Load pushes Config back into the controls, and the preview is
 * redrawn from Config's filename and opacity. The filename edit is the one way to the picture: the
 * browse button and clicks on the preview both go through ChoosePicture and setText, which reaches
 * edWmkFilenameChange. ChoosePicture starts as TPictureDialog::Choose but can be replaced.
 */
#include "shell/WatermarkPage.h"

#include "controls/ToolBtn.h"
#include "enhance/UEnhance.h"
#include "shell/OptionDialogs.h"
#include "shell/OptionPageKit.h"
#include "shell/OptionRules.h"
#include "shell/PreviewBox.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

using namespace optionpage;

TWatermarkPage::TWatermarkPage(TConfiguration& AConfig, QWidget* AParent)
    : QWidget(AParent), ChoosePicture(&TPictureDialog::Choose), FConfig(AConfig) {
    gbCorner = AddGroup(this, QRect(kLeft, 6, 134, 58), QStringLiteral("  Corner  "));
    // The button index, 0 to 3 in the order given in the header, is cast straight to TCorner.
    btWmkCorners = AddCornerButtons(
        gbCorner, [this](int ACorner) { FConfig.WatermarkCorner = TCorner(ACorner); });
    tkWmkOffset = AddTrackBar(this, kLeft + 150, 30, 150, 20, QStringLiteral("Offset"));
    lbWatermarkOffset = AddLabel(this, kLeft + 304, 33, QString());

    edWmkFilename = AddEdit(this, kLeft, 96, 330);
    lbWmkFilename = AddCaption(this, kLeft, 76, QStringLiteral("Picture"), edWmkFilename);
    btWmkOpen =
        AddToolBtn(this, kLeft + 336, 94, QStringLiteral("browse"), QStringLiteral("Browse"));

    tkWmkOpacity = AddTrackBar(this, kLeft, 150, 200, 100, QStringLiteral("Opacity"));
    lbWmkOpacityCaption = AddCaption(this, kLeft, 130, QStringLiteral("Opacity"), tkWmkOpacity);
    lbWatermakOpacity = AddLabel(this, kLeft + 206, 153, QString());

    AddSeparator(this, 348, 420);
    imgWatermark = new TPreviewBox(this);
    imgWatermark->setGeometry(4, 354, 420, 134);
    imgWatermark->SetSmooth(true);
    imgWatermark->setCursor(Qt::PointingHandCursor);

    // This runs for every valueChanged, including the ones raised by setValue in Load, which only
    // write the same value back.
    connect(tkWmkOffset, &QSlider::valueChanged, this, [this](int AValue) {
        FConfig.WatermarkOffset = AValue;
        ShowValue(lbWatermarkOffset, AValue, QStringLiteral(" px"));
    });
    connect(edWmkFilename, &QLineEdit::textChanged, this, &TWatermarkPage::edWmkFilenameChange);
    btWmkOpen->OnClick = [this](TToolBtn*) { btWmkOpenClick(); };
    imgWatermark->OnClick = [this] { btWmkOpenClick(); };
    // An opacity change only resets the master alpha of the picture already loaded; the file is
    // not read again.
    connect(tkWmkOpacity, &QSlider::valueChanged, this, [this](int AValue) {
        FConfig.WatermarkOpacity = AValue;
        ShowValue(lbWatermakOpacity, AValue, QStringLiteral(" %"));
        imgWatermark->Picture().SetMasterAlpha(OpacityAlpha(AValue));
        imgWatermark->Changed();
    });
}

void TWatermarkPage::Load() {
    SetCorner(btWmkCorners, int(FConfig.WatermarkCorner));
    const int offset = FConfig.WatermarkOffset;
    const int opacity = FConfig.WatermarkOpacity;
    tkWmkOffset->setValue(offset);
    tkWmkOpacity->setValue(opacity);
    ShowValue(lbWatermarkOffset, offset, QStringLiteral(" px"));
    ShowValue(lbWatermakOpacity, opacity, QStringLiteral(" %"));
    const QString file = FConfig.WatermarkFilename;
    // setText emits textChanged only when the text differs. When it is equal, the handler is
    // called directly so the colour and preview still follow the file as it is now.
    if (edWmkFilename->text() == file)
        edWmkFilenameChange(file);
    else
        edWmkFilename->setText(file);
}

void TWatermarkPage::edWmkFilenameChange(const QString& AText) {
    QPalette palette = edWmkFilename->palette();
    // The text turns red whenever the path is not an existing regular file, including an empty
    // path or a folder.
    palette.setColor(QPalette::Text, QFileInfo(AText).isFile() ? Qt::black : Qt::red);
    edWmkFilename->setPalette(palette);
    FConfig.WatermarkFilename = AText;
    UpdateWatermarkPreview();
}

// The picture is reloaded from the file on each call. dmBlend makes the master alpha set from the
// opacity take effect when the picture is drawn.
void TWatermarkPage::UpdateWatermarkPreview() {
    Bitmap32& picture = imgWatermark->Picture();
    LoadWatermark(picture, FConfig.WatermarkFilename);
    picture.SetDrawMode(TDrawMode::dmBlend);
    picture.SetMasterAlpha(OpacityAlpha(FConfig.WatermarkOpacity));
    imgWatermark->Changed();
}

// A cancelled dialog returns an empty string, which leaves the edit unchanged.
void TWatermarkPage::btWmkOpenClick() {
    const QString file = ChoosePicture(this, edWmkFilename->text());
    if (!file.isEmpty()) edWmkFilename->setText(file);
}
