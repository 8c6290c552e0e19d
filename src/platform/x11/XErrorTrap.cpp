#include "platform/x11/XErrorTrap.h"

namespace {
// Innermost live trap; all X calls run on the user-interface thread.
XErrorTrap* CurrentTrap = nullptr;
XErrorHandler OriginalHandler = nullptr;
} // namespace

XErrorTrap::XErrorTrap(Display* display)
    : FDisplay(display), FOuter(CurrentTrap), FPrevious(XSetErrorHandler(&Handler)) {
    if (!FOuter) OriginalHandler = FPrevious;
    CurrentTrap = this;
}

XErrorTrap::~XErrorTrap() {
    // Errors of requests still in flight must land here, not in the default handler.
    if (FDisplay) XSync(FDisplay, False);
    CurrentTrap = FOuter;
    XSetErrorHandler(FPrevious);
}

int XErrorTrap::Sync() {
    if (FDisplay) XSync(FDisplay, False);
    return FErrorCode;
}

int XErrorTrap::Handler(Display* display, XErrorEvent* event) {
    for (XErrorTrap* t = CurrentTrap; t; t = t->FOuter) {
        if (t->FDisplay != display) continue;
        if (t->FErrorCode == 0) t->FErrorCode = event->error_code;
        return 0;
    }
    return OriginalHandler ? OriginalHandler(display, event) : 0;
}
