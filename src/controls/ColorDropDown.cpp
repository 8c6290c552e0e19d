/*
 * A frameless, always-on-top tool window that hosts one client widget inside a one-pixel border.
 * It forwards activation changes and key presses to its callbacks. Close requests are refused, so
 * only hiding removes it.
 */
#include "controls/ColorDropDown.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>

TColorDropDown::TColorDropDown(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint |
                         Qt::WindowStaysOnTopHint) {
    // Closing never deletes the window and never counts toward quitting the application.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAttribute(Qt::WA_QuitOnClose, false);
    setFocusPolicy(Qt::StrongFocus);
}

void TColorDropDown::SetClient(QWidget* client) {
    FClient = client;
    client->setParent(this);
    // The client sits just inside the border; a 255 x 197 frame gives a 257 x 199 window.
    client->move(kBorder, kBorder);
    FitClient();
}

void TColorDropDown::FitClient() {
    if (FClient) resize(FClient->width() + 2 * kBorder, FClient->height() + 2 * kBorder);
}

bool TColorDropDown::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && OnActivate) OnActivate();
    if (event->type() == QEvent::WindowDeactivate && OnDeactivate) OnDeactivate();
    return QWidget::event(event);
}

void TColorDropDown::keyPressEvent(QKeyEvent* event) {
    if (OnKeyDown) OnKeyDown(event);
    // Every key is accepted, so none propagates to the owner window.
    event->accept();
}

void TColorDropDown::closeEvent(QCloseEvent* event) {
    event->ignore(); // the button hides the window; nothing else closes it
}

void TColorDropDown::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(palette().color(QPalette::Dark));
    // The half-pixel inset puts the one-pixel pen exactly on the outermost pixels.
    p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}
