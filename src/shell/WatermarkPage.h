#pragma once
// The Watermark page: corner and offset, the picture file (red while it does not
// exist), a picture dialog with a preview, the opacity, and a live preview that
// opens the dialog when clicked.

#include "core/UConfiguration.h"

#include <array>
#include <functional>

#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QSlider;
class TPreviewBox;
class TToolBtn;

class TWatermarkPage : public QWidget {
    Q_OBJECT
public:
    explicit TWatermarkPage(TConfiguration& AConfig, QWidget* AParent = nullptr);
    void Load();
    void UpdateWatermarkPreview();
    void btWmkOpenClick();

    QGroupBox* gbCorner;
    std::array<TToolBtn*, 4> btWmkCorners{}; // left top, right top, right bottom, left bottom
    QSlider* tkWmkOffset;
    QLabel* lbWatermarkOffset;
    QLabel* lbWmkFilename;
    QLineEdit* edWmkFilename;
    TToolBtn* btWmkOpen;
    QLabel* lbWmkOpacityCaption;
    QSlider* tkWmkOpacity;
    QLabel* lbWatermakOpacity;
    TPreviewBox* imgWatermark;

    // Asks for a picture starting at the given file; "" when cancelled.
    std::function<QString(QWidget* AParent, const QString& AStart)> ChoosePicture;

private:
    void edWmkFilenameChange(const QString& AText);

    TConfiguration& FConfig;
};
