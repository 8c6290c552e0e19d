#pragma once
// Global hotkeys on X11: passive key grabs on the root window, on a connection of
// our own whose socket a QSocketNotifier watches. Being a separate client keeps the
// grabs and their errors apart from Qt's connection, and an active keyboard grab by
// one of our windows (Qt's connection) keeps the server from activating them, so a
// press during the capture overlay is not reported.

#include "platform/GlobalHotkeys.h"
#include <map>
#include <memory>
#include <vector>

class QSocketNotifier;
class TXConnection;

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
};
