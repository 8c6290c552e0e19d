#pragma once
// TShotInfoFrame: the canvas size and scale read-out the shot view hosts in its
// horizontal scroll-bar row. The editor window gives it its scale menu.

#include <QFrame>

class QLabel;

class TShotInfoFrame : public QFrame {
    Q_OBJECT
public:
    explicit TShotInfoFrame(QWidget* parent = nullptr);

    // The canvas size as "640x480".
    void SetCanvasSize(int width, int height);
    // The view's scale, shown in percent.
    void SetScale(double scale);
    QString CanvasSizeText() const;
    QString ScaleText() const;

    QLabel* pShotSize;
    QLabel* lbScale;
};
