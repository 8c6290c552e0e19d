#pragma once
// System-wide hotkeys: a key combination registered under an id raises Activated(id)
// when the user presses it, whichever window has the focus. Presses while one of our
// own windows holds a keyboard grab (the capture overlay) are not reported.
//
// Three kinds of session: one where the keys are ours to take (X11); one where the
// desktop binds them and the registered keys are only proposals (the desktop
// portal), so the keys actually bound are asked for; and one without global hotkeys
// for programs at all, where the user binds the kapto commands in the compositor.

#include "platform/ShortCut.h"

#include <memory>

#include <QObject>
#include <QString>

class GlobalHotkeys : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The X11 service when a display is reachable; in a Wayland session the desktop
    // portal's where it offers global shortcuts, else one whose registrations all
    // fail.
    static std::unique_ptr<GlobalHotkeys> Create();

    // False where the session offers programs no global hotkeys at all: nothing can
    // be registered, and that is no fault of a particular key.
    virtual bool Offered() const { return true; }

    // The text the desktop shows for an id in its own shortcut settings; given
    // before Register.
    virtual void Describe(int id, const QString& description);

    // False when the key has no counterpart, another program holds the combination,
    // or another id of ours has it. Registering an id again replaces its key. Where
    // the desktop binds the keys, true means the key was proposed to it.
    virtual bool Register(int id, TShortCut shortCut) = 0;
    // Unknown ids are ignored.
    virtual void Unregister(int id) = 0;

    // True where the desktop decides which keys trigger the ids: BoundTrigger then
    // tells what it bound.
    virtual bool DesktopBindsKeys() const { return false; }
    // The desktop's description of the trigger of id ("Ctrl+F1"); empty while
    // nothing is bound to it.
    virtual QString BoundTrigger(int id) const;
    // Whether the desktop can show its settings of our shortcuts, and showing them.
    virtual bool CanOpenSettings() const { return false; }
    virtual void OpenSettings() {}

    // Where programs get no hotkeys: the line of the running desktop's configuration
    // that binds shortCut to command; empty elsewhere.
    virtual QString BindingLine(TShortCut shortCut, const QString& command) const;

signals:
    // Delivered through the event loop, never from inside Register or Unregister.
    void Activated(int id);
    // The keys the desktop bound changed (DesktopBindsKeys only).
    void BindingsChanged();
};
