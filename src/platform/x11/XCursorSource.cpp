/*
 * Reads the pointer position and cursor pictures through the shared connection. The constructor
 * checks once for XFixes 1 or later. Current depends on that flag, while PointerPos and Theme do
 * not. Both picture paths pass their pixels through UnpremultiplyArgb into the caller's Bitmap32
 * and hand the hotspot out beside it.
 */
#include "platform/x11/XCursorSource.h"

#include "platform/IconToBitmap.h"
#include "platform/x11/XDeleters.h"

#include <X11/Xcursor/Xcursor.h>
#include <X11/extensions/Xfixes.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {
struct TXcursorFree {
    void operator()(XcursorImage* p) const {
        if (p) XcursorImageDestroy(p);
    }
};
} // namespace

TXCursorSource::TXCursorSource(TXConnection& connection) : FConn(connection) {
    if (!FConn) return;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    FHasXFixes = XFixesQueryExtension(FConn.Dpy(), &eventBase, &errorBase) &&
                 XFixesQueryVersion(FConn.Dpy(), &major, &minor) && major >= 1;
}

TPoint TXCursorSource::PointerPos() {
    // XQueryPointer waits for its reply, so any error is already in the trap when it returns and
    // no sync is needed.
    TXErrorTrap trap(FConn.Dpy());
    Window root = 0, child = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    if (!XQueryPointer(FConn.Dpy(), FConn.Root(), &root, &child, &rx, &ry, &wx, &wy, &mask) ||
        trap.ErrorCode())
        return {};
    return {rx, ry};
}

bool TXCursorSource::Current(Bitmap32& picture, int& hotX, int& hotY) {
    if (!FHasXFixes) return false;
    TXErrorTrap trap(FConn.Dpy());
    std::unique_ptr<XFixesCursorImage, TXFree<XFixesCursorImage>> ci(
        XFixesGetCursorImage(FConn.Dpy()));
    if (!ci || trap.ErrorCode() || ci->width == 0 || ci->height == 0) return false;
    // 64-bit Xlib stores each 32-bit pixel in an unsigned long.
    const std::size_t n = std::size_t(ci->width) * ci->height;
    std::vector<std::uint32_t> argb(n);
    for (std::size_t i = 0; i < n; ++i)
        argb[i] = std::uint32_t(ci->pixels[i]);
    UnpremultiplyArgb(argb.data(), ci->width, ci->height, picture);
    hotX = ci->xhot;
    hotY = ci->yhot;
    return true;
}

bool TXCursorSource::Theme(const char* name, Bitmap32& picture, int& hotX, int& hotY) {
    // The theme name and default size come from the display's resources, and libXcursor looks the
    // cursor name up in that theme.
    const char* theme = XcursorGetTheme(FConn.Dpy());
    const int size = XcursorGetDefaultSize(FConn.Dpy());
    std::unique_ptr<XcursorImage, TXcursorFree> img(XcursorLibraryLoadImage(name, theme, size));
    // An unknown name or an empty image gives false, and the picture and hotspot are left
    // untouched.
    if (!img || img->width == 0 || img->height == 0) return false;
    UnpremultiplyArgb(img->pixels, int(img->width), int(img->height), picture);
    hotX = int(img->xhot);
    hotY = int(img->yhot);
    return true;
}
