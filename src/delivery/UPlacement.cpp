#include "delivery/UPlacement.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

QScreen* PointerScreen() {
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    return screen ? screen : QGuiApplication::primaryScreen();
}

static void CenterIn(QWidget* AWindow, const QRect& AArea) {
    const QSize size = AWindow->frameGeometry().size();
    AWindow->move(AArea.center() - QPoint(size.width() / 2, size.height() / 2));
}

void CenterOnOwner(QWidget* AWindow) {
    QWidget* owner = QApplication::activeWindow();
    if (owner && owner != AWindow && owner->isVisible())
        CenterIn(AWindow, owner->frameGeometry());
    else
        CenterOnScreen(AWindow);
}

void CenterOnScreen(QWidget* AWindow) {
    if (QScreen* screen = PointerScreen()) CenterIn(AWindow, screen->availableGeometry());
}
