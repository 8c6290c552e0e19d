#include "platform/x11/X11GlobalHotkeys.h"

#include "platform/ShortCut.h"
#include "platform/x11/VirtualKeySym.h"
#include "platform/x11/XConnection.h"

#include <algorithm>
#include <memory>

#include <QMetaObject>
#include <QSocketNotifier>

#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>

namespace {

struct ModifierMapFree {
    void operator()(XModifierKeymap* map) const { XFreeModifiermap(map); }
};
using ModifierMapPtr = std::unique_ptr<XModifierKeymap, ModifierMapFree>;

// The modifier bit that the key of sym is mapped to; 0 when it is on none.
unsigned ModifierMaskOf(Display* display, const XModifierKeymap* map, KeySym sym) {
    const KeyCode code = XKeysymToKeycode(display, sym);
    if (!map || code == 0) return 0;
    for (int mod = 0; mod < 8; ++mod)
        for (int i = 0; i < map->max_keypermod; ++i)
            if (map->modifiermap[mod * map->max_keypermod + i] == code) return 1u << mod;
    return 0;
}

} // namespace

X11GlobalHotkeys::X11GlobalHotkeys(QObject* parent)
    : GlobalHotkeys(parent), FConn(std::make_unique<TXConnection>()) {
    if (!*FConn) return;
    ReadModifierMap();
    if (!SelectRawKeys()) FXiOpcode = -1;
    FNotifier = new QSocketNotifier(ConnectionNumber(FConn->Dpy()), QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, &X11GlobalHotkeys::ReadEvents);
    ScheduleQueuedEvents();
}

X11GlobalHotkeys::~X11GlobalHotkeys() {
    // Closing the connection would drop the grabs too; ungrabbing first keeps the
    // order explicit while the display is still open.
    for (const auto& [id, grab] : FGrabs)
        if (grab.Held) Ungrab(grab);
}

bool X11GlobalHotkeys::SelectRawKeys() {
    Display* display = FConn->Dpy();
    int event = 0, error = 0;
    if (!XQueryExtension(display, "XInputExtension", &FXiOpcode, &event, &error)) return false;
    // 2.1 and later deliver raw events even while another client grabs the keyboard.
    int major = 2, minor = 2;
    if (XIQueryVersion(display, &major, &minor) != Success || major * 100 + minor < 201)
        return false;
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawKeyPress);
    XISetMask(bits, XI_RawKeyRelease);
    XIEventMask mask{XIAllMasterDevices, int(sizeof bits), bits};
    TXErrorTrap trap(display);
    XISelectEvents(display, FConn->Root(), &mask, 1);
    return !trap.Failed();
}

bool X11GlobalHotkeys::ReadRawKey(XEvent& event) {
    XGenericEventCookie& cookie = event.xcookie;
    if (FXiOpcode < 0 || cookie.type != GenericEvent || cookie.extension != FXiOpcode) return false;
    if (XGetEventData(FConn->Dpy(), &cookie)) {
        const auto* raw = static_cast<const XIRawEvent*>(cookie.data);
        if (cookie.evtype == XI_RawKeyPress)
            FFreshPresses.insert(unsigned(raw->detail));
        else if (cookie.evtype == XI_RawKeyRelease)
            // A press that went to another grab (the capture overlay's) is over.
            FFreshPresses.erase(unsigned(raw->detail));
        XFreeEventData(FConn->Dpy(), &cookie);
    }
    return true;
}

bool X11GlobalHotkeys::TakeFreshPress(unsigned keyCode) {
    // Without raw events every press counts, auto-repeats included.
    if (FXiOpcode < 0) return true;
    // The server delivers a press's raw event before the press itself.
    return FFreshPresses.erase(keyCode) > 0;
}

void X11GlobalHotkeys::ReadModifierMap() {
    Display* display = FConn->Dpy();
    const ModifierMapPtr map(XGetModifierMapping(display));
    FAltMask = ModifierMaskOf(display, map.get(), XK_Alt_L);
    if (FAltMask == 0) FAltMask = ModifierMaskOf(display, map.get(), XK_Meta_L);
    if (FAltMask == 0) FAltMask = Mod1Mask;
    FLockMasks.clear();
    for (unsigned mask : {unsigned(LockMask), ModifierMaskOf(display, map.get(), XK_Num_Lock),
                          ModifierMaskOf(display, map.get(), XK_Scroll_Lock)}) {
        if (mask == 0 || mask == FAltMask || mask == ShiftMask || mask == ControlMask) continue;
        if (std::find(FLockMasks.begin(), FLockMasks.end(), mask) == FLockMasks.end())
            FLockMasks.push_back(mask);
    }
}

std::vector<unsigned> X11GlobalHotkeys::LockVariants(unsigned modifiers) const {
    std::vector<unsigned> variants;
    for (unsigned subset = 0; subset < (1u << FLockMasks.size()); ++subset) {
        unsigned mask = modifiers;
        for (std::size_t i = 0; i < FLockMasks.size(); ++i)
            if (subset & (1u << i)) mask |= FLockMasks[i];
        variants.push_back(mask);
    }
    return variants;
}

bool X11GlobalHotkeys::Resolve(TShortCut shortCut, TGrab& grab) const {
    std::uint8_t vk;
    Qt::KeyboardModifiers shift;
    ShortCutToKey(shortCut, vk, shift);
    const KeySym sym = VirtualKeyToKeySym(vk);
    const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(FConn->Dpy(), sym);
    if (code == 0) return false;
    const std::uint32_t mods = ShiftStateToModifiers(shift);
    grab.ShortCut = shortCut;
    grab.KeyCode = code;
    grab.Modifiers = (mods & MOD_SHIFT ? ShiftMask : 0) | (mods & MOD_CONTROL ? ControlMask : 0) |
                     (mods & MOD_ALT ? FAltMask : 0);
    return true;
}

bool X11GlobalHotkeys::Register(int id, TShortCut shortCut) {
    Unregister(id);
    TGrab grab;
    if (!*FConn || !Resolve(shortCut, grab)) return false;
    // The server would let us grab a combination twice; a second id on the same keys
    // must fail, as it does for any other holder.
    for (const auto& [other, g] : FGrabs)
        if (g.KeyCode == grab.KeyCode && g.Modifiers == grab.Modifiers) return false;
    if (!Grab(grab)) return false;
    FGrabs[id] = grab;
    return true;
}

void X11GlobalHotkeys::Unregister(int id) {
    const auto it = FGrabs.find(id);
    if (it == FGrabs.end()) return;
    if (it->second.Held) Ungrab(it->second);
    FGrabs.erase(it);
}

bool X11GlobalHotkeys::Grab(const TGrab& grab) {
    Display* display = FConn->Dpy();
    bool ok;
    {
        TXErrorTrap trap(display);
        for (unsigned mask : LockVariants(grab.Modifiers))
            XGrabKey(display, int(grab.KeyCode), mask, FConn->Root(), False, GrabModeAsync,
                     GrabModeAsync);
        // BadAccess: another client holds one of the variants.
        ok = !trap.Failed();
    }
    // Ungrabbing touches only our own grabs, so this removes exactly the variants
    // that did succeed.
    if (!ok) Ungrab(grab);
    ScheduleQueuedEvents();
    return ok;
}

void X11GlobalHotkeys::Ungrab(const TGrab& grab) {
    Display* display = FConn->Dpy();
    {
        TXErrorTrap trap(display);
        for (unsigned mask : LockVariants(grab.Modifiers))
            XUngrabKey(display, int(grab.KeyCode), mask, FConn->Root());
        // Released once this returns: another client may grab the keys right away.
        XSync(display, False);
    }
    ScheduleQueuedEvents();
}

// A round trip may have moved events into Xlib's queue; the socket then stays quiet,
// so they are read from the event loop instead.
void X11GlobalHotkeys::ScheduleQueuedEvents() {
    if (XQLength(FConn->Dpy()) > 0)
        QMetaObject::invokeMethod(this, &X11GlobalHotkeys::ReadEvents, Qt::QueuedConnection);
}

void X11GlobalHotkeys::ReadEvents() {
    Display* display = FConn->Dpy();
    bool remapped = false;
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MappingNotify) {
            XRefreshKeyboardMapping(&event.xmapping);
            remapped = remapped || event.xmapping.request != MappingPointer;
            continue;
        }
        if (ReadRawKey(event) || event.type != KeyPress) continue;
        // The press activated our grab, which would last until the key is released;
        // a window of ours grabbing the keyboard in answer to it must not fail, so the
        // server has to have ended it before the press is reported.
        XUngrabKeyboard(display, CurrentTime);
        XSync(display, False);
        if (!TakeFreshPress(event.xkey.keycode)) continue; // auto-repeat
        unsigned state = event.xkey.state & 0xFF;
        for (unsigned mask : FLockMasks)
            state &= ~mask;
        for (const auto& [id, grab] : FGrabs) {
            if (!grab.Held || grab.KeyCode != event.xkey.keycode || grab.Modifiers != state)
                continue;
            const int hotkey = id;
            QMetaObject::invokeMethod(
                this,
                [this, hotkey] {
                    if (FGrabs.count(hotkey)) emit Activated(hotkey);
                },
                Qt::QueuedConnection);
            break;
        }
    }
    if (remapped) KeyboardMappingChanged();
}

// Keys may sit on other key codes, and the lock modifiers on other bits, after a
// change of the keyboard layout: grab every hotkey again. One that cannot be grabbed
// now (its key is gone, or another client has it there) stays registered and is tried
// again at the next change.
void X11GlobalHotkeys::KeyboardMappingChanged() {
    for (const auto& [id, grab] : FGrabs)
        if (grab.Held) Ungrab(grab);
    ReadModifierMap();
    for (auto& [id, grab] : FGrabs) {
        TGrab again;
        grab.Held = Resolve(grab.ShortCut, again) && Grab(again);
        if (grab.Held) grab = again;
    }
}
