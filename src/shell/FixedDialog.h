#pragma once
// TFixedDialog: the shell's small modeless windows (About, How To): a fixed client
// size, a title bar with only a close button, Tahoma 8 pt, centred on the screen
// whenever they are shown.

#include <QDialog>

class QLabel;

class TFixedDialog : public QDialog {
    Q_OBJECT
public:
    TFixedDialog(const QString& ACaption, int AWidth, int AHeight, QWidget* AParent = nullptr);

protected:
    // A white picture view at AGeometry showing an SVG resource of APictureSize from
    // its top-left corner.
    QLabel* AddPicture(const QRect& AGeometry, const QString& APath, QSize APictureSize);

    void showEvent(QShowEvent* AEvent) override;
};
