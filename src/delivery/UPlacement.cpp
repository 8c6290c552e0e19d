#include "delivery/UPlacement.h"

#include <algorithm>

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

QScreen* PointerScreen() {
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    return screen ? screen : QGuiApplication::primaryScreen();
}

// Centres the window on AArea, kept inside the work area of the monitor there.
static void CenterIn(QWidget* AWindow, const QRect& AArea) {
    const QSize size = AWindow->frameGeometry().size();
    QPoint topLeft = AArea.center() - QPoint(size.width() / 2, size.height() / 2);
    const QScreen* screen = QGuiApplication::screenAt(AArea.center());
    if (!screen) screen = PointerScreen();
    if (screen) {
        const QRect work = screen->availableGeometry();
        topLeft.setX(std::max(work.left(), std::min(topLeft.x(), work.right() + 1 - size.width())));
        topLeft.setY(
            std::max(work.top(), std::min(topLeft.y(), work.bottom() + 1 - size.height())));
    }
    AWindow->move(topLeft);
}

void CenterOnOwner(QWidget* AWindow) {
    // Only a real window is an owner: the toast, a tool strip at the screen's edge,
    // is the active modal window while its callback reports an error.
    QWidget* owner = QApplication::activeWindow();
    const Qt::WindowType type = owner ? owner->windowType() : Qt::Widget;
    if (owner && owner != AWindow && owner->isVisible() &&
        (type == Qt::Window || type == Qt::Dialog))
        CenterIn(AWindow, owner->frameGeometry());
    else
        CenterOnScreen(AWindow);
}

void CenterOnScreen(QWidget* AWindow) {
    if (QScreen* screen = PointerScreen()) CenterIn(AWindow, screen->availableGeometry());
}
