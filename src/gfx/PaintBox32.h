#pragma once
// TPaintBox32: a widget that keeps a Bitmap32 back buffer of its own size in device
// pixels. Subclasses draw the buffer in DoPaintBuffer; the widget repaints the buffer
// only after Invalidate (or a resize) and otherwise just copies it to the screen.
//
// Mouse input (positions in logical widget pixels) reaches subclasses through the virtual
// MouseDown/MouseUp/MouseMove operations, whose base versions raise the matching OnMouse...
// callbacks; the mouse-in-control flag follows the pointer's enter and leave.

#include "gfx/Bitmap32.h"
#include "gfx/MouseArgs.h"

#include <functional>

#include <QWidget>

class TPaintBox32 : public QWidget {
    Q_OBJECT
public:
    using TMouseEvent = std::function<void(QWidget* sender, const TMouseArgs& args)>;

    explicit TPaintBox32(QWidget* parent = nullptr);

    // The back buffer, in device pixels (Scale() times the widget's size).
    Bitmap32& Buffer() { return FBuffer; }
    // Device pixels per logical pixel of the buffer as last painted.
    qreal Scale() const { return FScale; }
    // A logical length or coordinate in buffer pixels.
    int Px(int logical) const { return qRound(logical * FScale); }
    // The font at the buffer's pixel scale (point sizes converted at the widget's DPI).
    QFont BufferFont(const QFont& font) const;

    // Extra capacity, in pixels per side, kept when the buffer grows so that small
    // resizes do not reallocate. The buffer's size always equals the widget's.
    int BufferOversize() const { return FBufferOversize; }
    void SetBufferOversize(int pixels) { FBufferOversize = pixels < 0 ? 0 : pixels; }

    bool MouseInControl() const { return FMouseInControl; }

    // Marks the buffer for repainting and schedules a screen update.
    void Invalidate();
    // Resizes and repaints the buffer now when it is out of date.
    void UpdateBuffer();

    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseEvent OnMouseMove;
    std::function<void(QWidget* sender)> OnMouseEnter;
    std::function<void(QWidget* sender)> OnMouseLeave;

protected:
    // Draws the whole buffer; Buffer() already has the widget's size.
    virtual void DoPaintBuffer() {}

    virtual void MouseDown(const TMouseArgs& args);
    virtual void MouseUp(const TMouseArgs& args);
    virtual void MouseMove(const TMouseArgs& args);
    virtual void MouseEnter();
    virtual void MouseLeave();

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Bitmap32 FBuffer;
    qreal FScale = 1.0;
    int FBufferOversize = 40;
    bool FBufferValid = false;
    bool FMouseInControl = false;
};
