/*
 * Shows a frozen screenshot over the whole screen so a colour can be picked from it. Start grabs
 * the desktop into FGrab, sizes and shows the window, and retries taking the keyboard; Stop
 * releases the keyboard, hides the window and frees the grab. While shown, pointer moves and
 * presses look up the grabbed pixel under the global position and report it, and Escape reports a
 * cancel. Tag is 1 from a successful Start until Stop.
 */
#include "controls/ColorPickOverlay.h"

#include "platform/CursorTable.h"
#include "platform/UScreenGrab.h"

#include <cmath>

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace {
// The dropper's tip, bottom left of the 32 x 32 picture.
constexpr int kPickHotX = 2, kPickHotY = 29;

qreal ScreenRatio() {
    const QScreen* s = QGuiApplication::primaryScreen();
    // Without a primary screen, logical and device pixels are taken as equal.
    return s ? s->devicePixelRatio() : 1.0;
}
} // namespace

TColor32 GrabbedPixelAt(const Bitmap32& grab, QPointF global, qreal dpr) {
    // Floor rather than truncation, so small negative positions stay negative and are rejected. At
    // dpr 1.5, (100.6, 50.2) reads pixel (150, 75).
    const int x = int(std::floor(global.x() * dpr));
    const int y = int(std::floor(global.y() * dpr));
    if (x < 0 || y < 0 || x >= grab.Width() || y >= grab.Height()) return 0;
    return grab.Pixel(x, y);
}

TColorPickOverlay::TColorPickOverlay(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint |
                         Qt::WindowStaysOnTopHint) {
    // The window is not activated when shown. Because paintEvent covers every pixel, Qt can also
    // skip clearing the background.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_QuitOnClose, false);
    setMouseTracking(true);
    RegisterCursor(crColorPick, QStringLiteral(":/controls/colorbtn/pick-cursor.png"), kPickHotX,
                   kPickHotY);
    setCursor(ScreenCursor(crColorPick));
}

bool TColorPickOverlay::Start() {
    GrabDesktop(FGrab);
    if (FGrab.Empty()) return false;
    // The window covers the root in device pixels whatever Qt's scale factor is.
    const qreal dpr = ScreenRatio();
    // A 3840 x 2160 grab at ratio 2 gives a 1920 x 1080 window. Rounding up keeps uneven sizes
    // covered: 2050 pixels at ratio 1.5 becomes 1367.
    setGeometry(0, 0, int(std::ceil(FGrab.Width() / dpr)), int(std::ceil(FGrab.Height() / dpr)));
    Tag = 1;
    show();
    raise();
    // Escape must reach the picker wherever the focus is: the overlay covers everything.
    GrabKeyboardWhenMapped(100);
    return true;
}

void TColorPickOverlay::GrabKeyboardWhenMapped(int triesLeft) {
    // Retries every 10 ms, up to 100 more times, for as long as the window stays visible; a Stop
    // in between ends the retries.
    if (!isVisible()) return;
    if (windowHandle() && windowHandle()->setKeyboardGrabEnabled(true)) return;
    if (triesLeft > 0)
        QTimer::singleShot(10, this, [this, triesLeft] { GrabKeyboardWhenMapped(triesLeft - 1); });
}

void TColorPickOverlay::Stop() {
    Tag = 0;
    // The keyboard is released before hiding. The empty bitmap frees the grab, after which
    // paintEvent draws nothing.
    if (windowHandle()) windowHandle()->setKeyboardGrabEnabled(false);
    hide();
    FGrab = Bitmap32();
}

TColor32 TColorPickOverlay::PixelAt(QPointF global) const {
    return GrabbedPixelAt(FGrab, global, ScreenRatio());
}

void TColorPickOverlay::paintEvent(QPaintEvent* event) {
    if (FGrab.Empty()) return;
    QImage view = FGrab.View();
    view.setDevicePixelRatio(ScreenRatio());
    QPainter p(this);
    // Source mode writes the grabbed pixels as they are, alpha included, instead of blending them
    // over the window.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    // The source rectangle is the event rectangle scaled into the grab's device pixels.
    p.drawImage(event->rect(), view,
                QRectF(event->rect().topLeft() * ScreenRatio(),
                       QSizeF(event->rect().size()) * ScreenRatio()));
}

void TColorPickOverlay::mouseMoveEvent(QMouseEvent* event) {
    if (OnHover) OnHover(PixelAt(event->globalPosition()));
}

void TColorPickOverlay::mousePressEvent(QMouseEvent* event) {
    // Any mouse button picks.
    if (OnPick) OnPick(PixelAt(event->globalPosition()));
}

void TColorPickOverlay::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && OnCancel) OnCancel();
    event->accept(); // Alt+F4 and the rest are swallowed
}

void TColorPickOverlay::closeEvent(QCloseEvent* event) {
    event->ignore();
}
