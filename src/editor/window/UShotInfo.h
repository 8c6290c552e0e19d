#pragma once
// TShotInfoFrame: the canvas size and scale read-out the shot view hosts in its
// horizontal scroll-bar row, with the scale menu (400 %, 200 %, 100 %, 80 %, 50 %,
// 30 % and Fit) that the icon and the read-out button open; the button also takes
// the keyboard focus and opens the menu with Space or Enter. A status line beside the
// size tells how a longer piece of work goes (reading the shot's text).

#include <QFrame>

class QLabel;
class QMenu;
class QToolButton;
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
    // The status line; empty hides it.
    void SetStatus(const QString& text);
    QString StatusText() const;

    // Opens the scale menu below the read-out.
    void pScaleClick();
    // Checks exactly the entry of the view's scale (none when no entry matches);
    // "Fit" while the view fits the shot.
    void ppmScalePopup();
    // An entry's tag (percent) as the view's scale; the scroll position stays. The
    // tag of "Fit" fits the shot into the view.
    void itScale100Click(int tag);
    static constexpr int FitTag = -1;

    TShot* FShot = nullptr;
    QLabel* pShotSize;
    QLabel* lbStatus;
    QToolButton* pScale;
    QLabel* lbScale;
    QMenu* ppmScale;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
