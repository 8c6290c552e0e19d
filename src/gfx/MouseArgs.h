#pragma once
// One mouse event as controls, views and layers see it.

#include <Qt>

struct TMouseArgs {
    Qt::MouseButton Button = Qt::NoButton; // the button that changed (press or release)
    Qt::MouseButtons Buttons;              // the buttons held
    Qt::KeyboardModifiers Shift;
    bool DoubleClick = false; // the press is the second of a double click
    int X = 0;                // widget or viewport pixels, as the receiver documents
    int Y = 0;
};
