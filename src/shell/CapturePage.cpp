/*
 * Builds the Capture and Send To options pages from check boxes at fixed positions. Each box is
 * tied by BindCheck to one boolean of the shared configuration record. Load copies those booleans
 * back into the boxes, so it is called whenever the record may have changed outside the page.
 */
#include "shell/CapturePage.h"

#include "shell/OptionPageKit.h"

#include <QCheckBox>
#include <QLabel>

using namespace optionpage;

TCapturePage::TCapturePage(TConfiguration& AConfig, QWidget* AParent)
    : QWidget(AParent), FConfig(AConfig) {
    lbDuringCapture = AddLabel(this, kLeft, 12, QStringLiteral("During capture :"), true);
    ckIncludeCursor = AddCheck(this, kLeft + 8, 34, QStringLiteral("Include cursor"));
    ckLargeCrosshair = AddCheck(this, kLeft + 8, 56, QStringLiteral("Large crosshair"));
    ckShowSize = AddCheck(this, kLeft + 8, 78, QStringLiteral("Show size"));
    lbAfterCapture = AddLabel(this, kLeft, 112, QStringLiteral("After capture :"), true);
    ckCameraSound = AddCheck(this, kLeft + 8, 134, QStringLiteral("Play sound"));
    // Each box is bound to exactly one field, and Load below sets the same four fields.
    BindCheck(ckIncludeCursor, FConfig.IncludeCursor);
    BindCheck(ckLargeCrosshair, FConfig.LargeCrosshair);
    BindCheck(ckShowSize, FConfig.ShowSize);
    BindCheck(ckCameraSound, FConfig.CameraSound);
}

void TCapturePage::Load() {
    // Sets each box straight from the record, with no loading flag.
    ckIncludeCursor->setChecked(FConfig.IncludeCursor);
    ckLargeCrosshair->setChecked(FConfig.LargeCrosshair);
    ckShowSize->setChecked(FConfig.ShowSize);
    ckCameraSound->setChecked(FConfig.CameraSound);
}

TSendToPage::TSendToPage(TConfiguration& AConfig, QWidget* AParent)
    : QWidget(AParent), FConfig(AConfig) {
    ckShowMessage =
        AddCheck(this, kLeft, 12, QStringLiteral("Show confirmation message after sending"));
    BindCheck(ckShowMessage, FConfig.ShowMessage);
}

void TSendToPage::Load() {
    ckShowMessage->setChecked(FConfig.ShowMessage);
}
