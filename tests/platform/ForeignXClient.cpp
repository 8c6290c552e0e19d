#include "platform/ForeignXClient.h"

#include "platform/ShortCut.h"
#include "platform/x11/VirtualKeySym.h"
#include "platform/x11/XConnection.h"
#include "platform/x11/XProperty.h"

#include <X11/Xatom.h>

namespace {

int KeyCodeOf(Display* display, TShortCut shortCut) {
    return XKeysymToKeycode(display, VirtualKeyToKeySym(std::uint8_t(shortCut & 0xFF)));
}

unsigned MaskOf(TShortCut shortCut) {
    return (shortCut & scShift ? ShiftMask : 0) | (shortCut & scCtrl ? ControlMask : 0) |
           (shortCut & scAlt ? Mod1Mask : 0);
}

} // namespace

TForeignXClient::TForeignXClient(const char* displayName)
    : FConn(std::make_unique<TXConnection>(displayName)) {}

TForeignXClient::~TForeignXClient() = default;

bool TForeignXClient::GrabMasks(TShortCut shortCut, std::initializer_list<unsigned> lockMasks) {
    Display* display = FConn->Dpy();
    TXErrorTrap trap(display);
    for (unsigned lock : lockMasks)
        XGrabKey(display, KeyCodeOf(display, shortCut), MaskOf(shortCut) | lock, FConn->Root(),
                 False, GrabModeAsync, GrabModeAsync);
    return !trap.Failed();
}

bool TForeignXClient::Grab(TShortCut shortCut, bool numLockOnly) {
    // Mod2 carries NumLock on the test server's keymap.
    if (numLockOnly) return GrabMasks(shortCut, {Mod2Mask});
    return GrabMasks(shortCut, {0});
}

bool TForeignXClient::IsFree(TShortCut shortCut) {
    const bool free = GrabMasks(shortCut, {0, LockMask, Mod2Mask, LockMask | Mod2Mask});
    Release(shortCut);
    return free;
}

void TForeignXClient::Release(TShortCut shortCut) {
    Display* display = FConn->Dpy();
    XUngrabKey(display, KeyCodeOf(display, shortCut), AnyModifier, FConn->Root());
    XSync(display, False);
}

TWindowId TForeignXClient::CreateWindow(int x, int y, int width, int height) {
    Display* display = FConn->Dpy();
    const Window w = XCreateSimpleWindow(display, FConn->Root(), x, y, unsigned(width),
                                         unsigned(height), 0, 0, 0);
    XSync(display, False);
    return w;
}

bool TForeignXClient::DestroyWindow(TWindowId window) {
    Display* display = FConn->Dpy();
    TXErrorTrap trap(display);
    XDestroyWindow(display, Window(window));
    return !trap.Failed();
}

void TForeignXClient::SetCardinals(TWindowId window, const char* property,
                                   const std::vector<std::uint32_t>& values) {
    Display* display = FConn->Dpy();
    // Xlib takes format-32 items as longs.
    const std::vector<long> items(values.begin(), values.end());
    XChangeProperty(display, window ? Window(window) : FConn->Root(), FConn->AtomOf(property),
                    XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(items.data()), int(items.size()));
    XSync(display, False);
}

std::vector<std::uint32_t> TForeignXClient::Cardinals(TWindowId window, const char* property) {
    const auto items = ReadProperty32(FConn->Dpy(), window ? Window(window) : FConn->Root(),
                                      FConn->AtomOf(property), XA_CARDINAL);
    return {items.begin(), items.end()};
}

bool TForeignXClient::IsIndexed() {
    const int c = DefaultVisual(FConn->Dpy(), FConn->Screen())->c_class;
    return c != TrueColor && c != DirectColor;
}

unsigned long TForeignXClient::Pixel(std::uint32_t rgb) {
    Display* display = FConn->Dpy();
    XColor c{};
    c.red = static_cast<unsigned short>(((rgb >> 16) & 0xFF) * 0x101);
    c.green = static_cast<unsigned short>(((rgb >> 8) & 0xFF) * 0x101);
    c.blue = static_cast<unsigned short>((rgb & 0xFF) * 0x101);
    c.flags = DoRed | DoGreen | DoBlue;
    return XAllocColor(display, DefaultColormap(display, FConn->Screen()), &c) ? c.pixel : 0;
}

void TForeignXClient::PaintRoot(std::uint32_t rgb) {
    Display* display = FConn->Dpy();
    XSetWindowBackground(display, FConn->Root(), Pixel(rgb));
    XClearWindow(display, FConn->Root());
    XSync(display, False);
}

TWindowId TForeignXClient::ShowWindow(int x, int y, int width, int height, std::uint32_t rgb) {
    Display* display = FConn->Dpy();
    XSetWindowAttributes a{};
    a.override_redirect = True;
    a.background_pixel = Pixel(rgb);
    const Window w = XCreateWindow(display, FConn->Root(), x, y, unsigned(width), unsigned(height),
                                   0, CopyFromParent, InputOutput, CopyFromParent,
                                   CWOverrideRedirect | CWBackPixel, &a);
    XMapWindow(display, w);
    XSync(display, False);
    return w;
}
