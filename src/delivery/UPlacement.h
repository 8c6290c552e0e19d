#pragma once
// Where the small windows of delivery appear: on the monitor under the pointer,
// which is the one the user is looking at when a shot is delivered.

#include <QRect>

class QScreen;
class QWidget;

// The monitor under the pointer, or the primary one when the pointer is on none.
QScreen* PointerScreen();

// Moves a top-level window so that its centre is the centre of the active window
// when that is an ordinary window or dialog, else of the pointer's monitor work
// area; the window is kept inside the work area.
void CenterOnOwner(QWidget* AWindow);

// Moves a top-level window to the centre of the pointer's monitor work area.
void CenterOnScreen(QWidget* AWindow);
