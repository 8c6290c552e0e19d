#pragma once
// Reading 32-bit window properties (CARDINAL, WINDOW, ATOM lists). Xlib hands
// format-32 items back as sign-extended longs; the copy holds the 32 bits that came
// over the wire, and the Xlib buffer is freed at once. Any client may set these
// properties: callers bound what they take from them.

#include <X11/Xlib.h>

#include <cstdint>
#include <vector>

// The items of property on window, or an empty list when it is missing, of another
// type or the window is gone (the error is trapped).
std::vector<std::uint32_t> ReadProperty32(Display* display, Window window, Atom property,
                                          Atom type);
