#pragma once
// Reading 32-bit window properties (CARDINAL, WINDOW, ATOM lists). Xlib hands
// format-32 items back as longs whatever their wire size; the copy is taken and the
// Xlib buffer freed at once.

#include <X11/Xlib.h>

#include <vector>

// The items of property on window, or an empty list when it is missing, of another
// type or the window is gone (the error is trapped).
std::vector<unsigned long> ReadProperty32(Display* display, Window window, Atom property,
                                          Atom type);
