#pragma once
// Global hotkeys on X11: passive key grabs on the root window, on a connection of
// our own whose socket a QSocketNotifier watches. Being a separate client keeps the
// grabs and their errors apart from Qt's connection, and an active keyboard grab by
// one of our windows (Qt's connection) keeps the server from activating them, so a
// press during the capture overlay is not reported.
//
// One press is one report: keyboard auto-repeat presses a held key again and again,
// and each of those presses activates the grab anew. XInput2 raw key events, which
// reach us whoever has the keyboard and are not sent for repeats, tell the real
// presses from the repeated ones.

#include "platform/GlobalHotkeys.h"
#include <map>
#include <memory>
#include <set>
#include <vector>

class QSocketNotifier;
class TXConnection;
union _XEvent;
using XEvent = _XEvent;

class X11GlobalHotkeys : public GlobalHotkeys {
    Q_OBJECT
public:
    explicit X11GlobalHotkeys(QObject* parent = nullptr);
    ~X11GlobalHotkeys() override;

    bool Register(int id, TShortCut shortCut) override;
    void Unregister(int id) override;

private:
    struct TGrab {
        TShortCut ShortCut = 0;
        unsigned KeyCode = 0;
        unsigned Modifiers = 0; // X modifier mask without the lock modifiers
        bool Held = true;       // false while a new keyboard mapping keeps it from us
    };

    // Asks for raw key events; false when the server has no XInput 2.1.
    bool SelectRawKeys();
    // Follows raw presses and releases; false when event is not one.
    bool ReadRawKey(XEvent& event);
    // A press of keyCode that the user made (not an auto-repeat); consumes it.
    bool TakeFreshPress(unsigned keyCode);
    void ReadModifierMap();
    // The key code and modifier mask of shortCut; false when the key has no key code.
    bool Resolve(TShortCut shortCut, TGrab& grab) const;
    // Grabs every lock-modifier variant of grab, or none of them.
    bool Grab(const TGrab& grab);
    void Ungrab(const TGrab& grab);
    std::vector<unsigned> LockVariants(unsigned modifiers) const;
    void ReadEvents();
    void ScheduleQueuedEvents();
    void KeyboardMappingChanged();

    std::unique_ptr<TXConnection> FConn;
    unsigned FAltMask = 0;
    std::vector<unsigned> FLockMasks; // CapsLock, NumLock, ScrollLock as mapped
    std::map<int, TGrab> FGrabs;
    QSocketNotifier* FNotifier = nullptr;
    int FXiOpcode = -1; // the XInput extension's major opcode; -1 without raw events
    // Keys pressed by the user whose press has not reached a grab of ours yet.
    std::set<unsigned> FFreshPresses;
};
