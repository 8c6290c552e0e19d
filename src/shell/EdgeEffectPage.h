#pragma once
// The Edge Effect page: the four side toggles, background and border colours, the
// torn-edge depth and border size, the drop shadow, and a live preview of the
// sample desktop with the effect applied.

#include "core/UConfiguration.h"
#include "gfx/Bitmap32.h"

#include <array>

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QSlider;
class TColorBtn;
class TPreviewBox;
class TToolBtn;

class TEdgeEffectPage : public QWidget {
    Q_OBJECT
public:
    explicit TEdgeEffectPage(TConfiguration& AConfig, QWidget* AParent = nullptr);
    void Load();
    // The picture the preview shows the effect on, from the next refresh on.
    void SetSample(const Bitmap32& ASample);
    void UpdateEdgeEffectPreview();

    QGroupBox* gbSides;
    TToolBtn* btEdgTop;
    TToolBtn* btEdgRight;
    TToolBtn* btEdgBottom;
    TToolBtn* btEdgLeft;
    TColorBtn* clbEdgBackground;
    QLabel* lbTornEdge;
    QSlider* tkEdgTornEdge;
    QLabel* lbDepth;
    QLabel* lbBorderSizeCaption;
    QSlider* tkEdgBorderSize;
    QLabel* lbBorderSize;
    TColorBtn* clbEdgBorder;
    QCheckBox* ckEdgShadow;
    TPreviewBox* imgEdgeEffect;

private:
    std::array<TToolBtn*, 4> SideButtons() const;

    TConfiguration& FConfig;
    Bitmap32 FSample;
    bool FLoading = false;
};
