#pragma once
// The screen colour picker's overlay: a borderless window over the whole screen that
// shows the screen as it was grabbed when picking began, under the pick cursor. It
// reports the grabbed pixel under the pointer as the pointer moves and when a button
// is pressed, and Escape.

#include "gfx/Bitmap32.h"

#include <functional>

#include <QPointF>
#include <QWidget>

// The number the pick cursor is registered under.
constexpr int crColorPick = 996;

// The pixel of grab under a global (logical) position at dpr device pixels per
// logical pixel; transparent black outside the grab.
TColor32 GrabbedPixelAt(const Bitmap32& grab, QPointF global, qreal dpr);

class TColorPickOverlay : public QWidget {
    Q_OBJECT
public:
    explicit TColorPickOverlay(QWidget* owner);

    // Grabs the screen and shows it over the whole screen; false (nothing shown) when
    // the screen cannot be read.
    bool Start();
    // Hides the overlay and lets the grab's memory go.
    void Stop();

    // The pick-mode flag: 1 while picking.
    int Tag = 0;

    const Bitmap32& Grab() const { return FGrab; }

    std::function<void(TColor32)> OnHover;
    std::function<void(TColor32)> OnPick;
    std::function<void()> OnCancel;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    TColor32 PixelAt(QPointF global) const;
    void GrabKeyboardWhenMapped(int triesLeft);

    Bitmap32 FGrab;
};
