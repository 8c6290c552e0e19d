/*
 * Computes a drop-down's top-left corner from its button, flipping it to the left or upwards when
 * it would leave the screen.
 */
#include "controls/DropDownPlacement.h"

QPoint DropDownPosition(const QRect& screen, const QRect& button, const QSize& window) {
    const QPoint p = button.topLeft();
    const int screenRight = screen.x() + screen.width();
    const int screenBottom = screen.y() + screen.height();
    int left = p.x();
    // With a button at x 1800 and width 30 and a window 200 wide on a 1920 screen, 2000 > 1920, so
    // left becomes 1630.
    if (left + window.width() > screenRight) left = p.x() + button.width() - window.width();
    int top = p.y() + button.height();
    if (top + window.height() > screenBottom - kDropDownBottomReserve)
        top = p.y() - window.height() - 1;
    return {left, top};
}
