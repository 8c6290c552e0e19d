/*
 * Gives the shell's small fixed dialogs their shared frame, font and placement, plus a helper that
 * adds a white picture view showing an SVG resource. Centring happens on each show that comes from
 * the program rather than from the window system.
 */
#include "shell/FixedDialog.h"

#include "delivery/UPlacement.h"
#include "shell/ProgramIcon.h"

#include <QLabel>
#include <QShowEvent>

TFixedDialog::TFixedDialog(const QString& ACaption, int AWidth, int AHeight, QWidget* AParent)
    : QDialog(AParent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(ACaption);
    setFixedSize(AWidth, AHeight);
    QFont font(QStringLiteral("Tahoma"));
    // The size is set in pixels, so the font doesn't grow with the screen's DPI setting.
    font.setPixelSize(11);
    setFont(font);
}

QLabel* TFixedDialog::AddPicture(const QRect& AGeometry, const QString& APath, QSize APictureSize) {
    auto* picture = new QLabel(this);
    picture->setGeometry(AGeometry);
    picture->setAutoFillBackground(true);
    picture->setPalette(QPalette(Qt::white));
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picture->setPixmap(SvgPixmap(APath, APictureSize.width(), APictureSize.height()));
    return picture;
}

void TFixedDialog::showEvent(QShowEvent* AEvent) {
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored; only shows triggered by the program recentre the dialog.
    if (!AEvent->spontaneous()) CenterOnScreen(this);
    QDialog::showEvent(AEvent);
}
