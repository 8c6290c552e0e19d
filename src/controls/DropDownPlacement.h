#pragma once
// Where a drop-down window opens under its button: left-aligned with the button, or
// right-aligned when it would run past the screen's right edge; below the button, or
// above it when its bottom would come lower than 40 pixels above the screen's bottom.

#include <QPoint>
#include <QRect>
#include <QSize>

constexpr int kDropDownBottomReserve = 40;

// screen: the screen the button is on; button: the button's rectangle, both in
// global coordinates. Returns the window's top-left corner.
QPoint DropDownPosition(const QRect& screen, const QRect& button, const QSize& window);
