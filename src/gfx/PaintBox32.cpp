/*
 * Keeps subclass drawing in a Bitmap32 back buffer sized in device pixels and copies it to the
 * widget on each paint. paintEvent calls UpdateBuffer, which resizes the buffer and redraws it
 * through DoPaintBuffer only when it was invalidated or the pixel ratio or size changed; resizes
 * and enabled, font or palette changes invalidate it. Qt mouse events become TMouseArgs and pass
 * through the virtual Mouse methods to the callbacks.
 */
#include "gfx/PaintBox32.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {
TMouseArgs ArgsOf(const QMouseEvent* e, bool doubleClick) {
    const QPoint p = e->position().toPoint();
    return {e->button(), e->buttons(), e->modifiers(), doubleClick, p.x(), p.y()};
}
} // namespace

TPaintBox32::TPaintBox32(QWidget* parent) : QWidget(parent) {
    // Tracking delivers moves also while no button is held.
    setMouseTracking(true);
}

QFont TPaintBox32::BufferFont(const QFont& font) const {
    QFont f(font);
    // Points are 1/72 inch: 9 points at 96 DPI are 12 pixels, and 24 in a buffer of scale 2; the
    // result is never below 1 pixel.
    const qreal px =
        font.pixelSize() > 0 ? qreal(font.pixelSize()) : font.pointSizeF() * logicalDpiY() / 72.0;
    f.setPixelSize(std::max(1, qRound(px * FScale)));
    return f;
}

void TPaintBox32::Invalidate() {
    FBufferValid = false;
    update();
}

void TPaintBox32::UpdateBuffer() {
    const qreal scale = devicePixelRatioF();
    const int w = qRound(width() * scale);
    const int h = qRound(height() * scale);
    // Nothing is redrawn while the buffer is valid and its scale and size still match; a width of
    // 100 at ratio 1.5 gives 150 buffer pixels.
    if (FBufferValid && scale == FScale && w == FBuffer.Width() && h == FBuffer.Height()) return;
    FScale = scale;
    // Growing past the buffer's memory reserves the oversize as well; the second
    // SetSize keeps that memory (Bitmap32 never shrinks its allocation).
    const std::size_t need = std::size_t(std::max(w, 0)) * std::size_t(std::max(h, 0));
    // Example: an 800 x 600 buffer growing to 801 x 600 with oversize 40 is first set to 841 x
    // 640, then to 801 x 600.
    if (need > std::size_t(FBuffer.Width()) * std::size_t(FBuffer.Height()) && FBufferOversize > 0)
        FBuffer.SetSize(w + FBufferOversize, h + FBufferOversize);
    FBuffer.SetSize(w, h);
    FBuffer.SetDrawMode(TDrawMode::dmOpaque);
    // A zero-sized buffer skips drawing but still counts as valid.
    if (!FBuffer.Empty()) DoPaintBuffer();
    FBufferValid = true;
}

void TPaintBox32::paintEvent(QPaintEvent*) {
    UpdateBuffer();
    if (FBuffer.Empty()) return;
    QImage view = FBuffer.View();
    // The ratio makes drawImage show the device-pixel image at the widget's logical size.
    view.setDevicePixelRatio(FScale);
    QPainter p(this);
    p.drawImage(QPointF(0, 0), view);
}

void TPaintBox32::resizeEvent(QResizeEvent* event) {
    FBufferValid = false;
    QWidget::resizeEvent(event);
}

void TPaintBox32::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange ||
        event->type() == QEvent::PaletteChange)
        Invalidate();
    QWidget::changeEvent(event);
}

void TPaintBox32::MouseDown(const TMouseArgs& args) {
    if (OnMouseDown) OnMouseDown(this, args);
}

void TPaintBox32::MouseUp(const TMouseArgs& args) {
    if (OnMouseUp) OnMouseUp(this, args);
}

void TPaintBox32::MouseMove(const TMouseArgs& args) {
    if (OnMouseMove) OnMouseMove(this, args);
}

void TPaintBox32::MouseEnter() {
    FMouseInControl = true;
    if (OnMouseEnter) OnMouseEnter(this);
}

void TPaintBox32::MouseLeave() {
    FMouseInControl = false;
    if (OnMouseLeave) OnMouseLeave(this);
}

void TPaintBox32::mousePressEvent(QMouseEvent* event) {
    MouseDown(ArgsOf(event, false));
}

void TPaintBox32::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double click reaches subclasses as another press with DoubleClick set.
    MouseDown(ArgsOf(event, true));
}

void TPaintBox32::mouseReleaseEvent(QMouseEvent* event) {
    MouseUp(ArgsOf(event, false));
}

void TPaintBox32::mouseMoveEvent(QMouseEvent* event) {
    MouseMove(ArgsOf(event, false));
}

void TPaintBox32::enterEvent(QEnterEvent* event) {
    MouseEnter();
    QWidget::enterEvent(event);
}

void TPaintBox32::leaveEvent(QEvent* event) {
    MouseLeave();
    QWidget::leaveEvent(event);
}
