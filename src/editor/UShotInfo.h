#pragma once
// TShotInfoFrame: the canvas size and scale read-out the shot view hosts in its
// horizontal scroll-bar row, with the scale menu (100 %, 80 %, 50 %, 30 %) that the
// icon, the read-out and its arrow open.

#include <QFrame>

class QLabel;
class QMenu;
class TShot;

class TShotInfoFrame : public QFrame {
    Q_OBJECT
public:
    explicit TShotInfoFrame(QWidget* parent = nullptr);

    // The canvas size as "640x480".
    void SetCanvasSize(int width, int height);
    // The view's scale, shown in percent.
    void SetScale(double scale);
    // Reads the view's scale (after every zoom change).
    void UpdateScale();
    QString CanvasSizeText() const;
    QString ScaleText() const;

    // Opens the scale menu below the read-out.
    void pScaleClick();
    // Checks exactly the entry of the view's scale (none when no entry matches).
    void ppmScalePopup();
    // An entry's tag (percent) as the view's scale; the scroll position stays.
    void itScale100Click(int tag);

    TShot* FShot = nullptr;
    QLabel* pShotSize;
    QWidget* pScale;
    QLabel* lbScale;
    QMenu* ppmScale;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
