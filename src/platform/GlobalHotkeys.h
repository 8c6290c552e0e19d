#pragma once
// System-wide hotkeys: a key combination registered under an id raises Activated(id)
// when the user presses it, whichever window has the focus. Presses while one of our
// own windows holds a keyboard grab (the capture overlay) are not reported.

#include "platform/ShortCut.h"

#include <memory>

#include <QObject>

class GlobalHotkeys : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The X11 service when a display is reachable; otherwise (and in a Wayland
    // session, where the user binds the kapto commands to keys in the compositor)
    // one whose registrations all fail.
    static std::unique_ptr<GlobalHotkeys> Create();

    // False where the session offers programs no global hotkeys at all: nothing can
    // be registered, and that is no fault of a particular key.
    virtual bool Offered() const { return true; }

    // False when the key has no counterpart, another program holds the combination,
    // or another id of ours has it. Registering an id again replaces its key.
    virtual bool Register(int id, TShortCut shortCut) = 0;
    // Unknown ids are ignored.
    virtual void Unregister(int id) = 0;

signals:
    // Delivered through the event loop, never from inside Register or Unregister.
    void Activated(int id);
};
