/*
 * Opens the Xlib connection used for grabs and queries, and routes X errors through one
 * process-wide handler. The constructor installs the handler once and then registers the opened
 * display, so that errors arriving without a trap are swallowed instead of reaching the earlier
 * handler. The destructor unregisters the display before closing it. Each TXErrorTrap pushes
 * itself onto a stack linked through FOuter, and the handler walks that stack from the innermost
 * trap. Traps must end in reverse order of creation, because a destructor simply restores the
 * outer trap.
 */
#include "platform/x11/XConnection.h"

#include <mutex>
#include <set>

namespace {
using THandler = int (*)(Display*, XErrorEvent*);
THandler GPrevious = nullptr;
TXErrorTrap* GTop = nullptr;     // innermost active trap
std::set<Display*> GOwnDisplays; // connections opened by TXConnection
std::once_flag GInstalled;
} // namespace

TXConnection::TXConnection(const char* displayName) {
    // The handler must be in place before any request of this connection can fail; call_once makes
    // repeated construction harmless.
    TXErrorTrap::InstallHandler();
    FDisplay = XOpenDisplay(displayName);
    if (!FDisplay) return;
    // Only a display that opened is registered; a failed open leaves nothing to receive errors
    // for.
    TXErrorTrap::AddDisplay(FDisplay);
    FScreen = DefaultScreen(FDisplay);
    FRoot = RootWindow(FDisplay, FScreen);
}

TXConnection::~TXConnection() {
    if (!FDisplay) return;
    // Forgotten before closing, so a later connection that happens to get the same address is not
    // taken for this one.
    TXErrorTrap::ForgetDisplay(FDisplay);
    XCloseDisplay(FDisplay);
}

Atom TXConnection::AtomOf(const std::string& name) {
    auto it = FAtoms.find(name);
    if (it != FAtoms.end()) return it->second;
    // With only_if_exists False, the server creates a missing atom, so each name costs at most one
    // round trip per connection.
    const Atom a = XInternAtom(FDisplay, name.c_str(), False);
    FAtoms.emplace(name, a);
    return a;
}

TXErrorTrap::TXErrorTrap(Display* display) : FDisplay(display), FOuter(GTop) {
    GTop = this;
}

TXErrorTrap::~TXErrorTrap() {
    GTop = FOuter;
}

bool TXErrorTrap::Failed() {
    XSync(FDisplay, False);
    return FErrorCode != 0;
}

int TXErrorTrap::Handler(Display* display, XErrorEvent* event) {
    // The innermost trap of the erring display takes the error, and it keeps only its first error
    // code.
    for (TXErrorTrap* t = GTop; t; t = t->FOuter) {
        if (t->FDisplay == display) {
            if (!t->FErrorCode) t->FErrorCode = event->error_code;
            return 0;
        }
    }
    // An error on an own connection with no trap is dropped, so it can never end the process.
    if (GOwnDisplays.count(display)) return 0;
    return GPrevious ? GPrevious(display, event) : 0;
}

void TXErrorTrap::InstallHandler() {
    std::call_once(GInstalled, [] {
        // Setting nullptr restores Xlib's default and returns the handler before;
        // a second call returns the default itself, which is never chained to.
        THandler previous = XSetErrorHandler(nullptr);
        THandler xlibDefault = XSetErrorHandler(nullptr);
        GPrevious = previous == xlibDefault ? nullptr : previous;
        XSetErrorHandler(&TXErrorTrap::Handler);
    });
}

void TXErrorTrap::AddDisplay(Display* display) {
    GOwnDisplays.insert(display);
}

void TXErrorTrap::ForgetDisplay(Display* display) {
    GOwnDisplays.erase(display);
}
