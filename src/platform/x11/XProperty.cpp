/*
 * Reads a format-32 window property into 32-bit values under an error trap, freeing the Xlib
 * buffer on every path.
 */
#include "platform/x11/XProperty.h"

#include "platform/x11/XConnection.h"
#include "platform/x11/XDeleters.h"

#include <memory>

std::vector<std::uint32_t> ReadProperty32(Display* display, Window window, Atom property,
                                          Atom type) {
    TXErrorTrap trap(display);
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* raw = nullptr;
    // The length is counted in 32-bit units, so at most 65,536 items are requested; a longer
    // property is cut there.
    const int rc = XGetWindowProperty(display, window, property, 0, 1 << 16, False, type,
                                      &actualType, &format, &count, &after, &raw);
    std::unique_ptr<unsigned char, TXFree<unsigned char>> data(raw);
    // A missing property, one of another type and a format other than 32 all give an empty list,
    // as does a trapped error.
    if (rc != Success || trap.ErrorCode() || !data || format != 32 || actualType != type) return {};
    const auto* items = reinterpret_cast<const unsigned long*>(data.get());
    std::vector<std::uint32_t> out(count);
    for (unsigned long i = 0; i < count; ++i)
        out[i] = std::uint32_t(items[i]);
    return out;
}
