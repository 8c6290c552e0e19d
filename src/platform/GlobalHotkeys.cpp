/*
 * Chooses the hotkey service for the session and gives the base class defaults for features only
 * some services have. In a Wayland session without the portal, TNoGlobalHotkeys refuses every
 * registration and only offers the compositor configuration line.
 */
#include "platform/GlobalHotkeys.h"

#include "platform/KeyBindingText.h"
#include "platform/PlatformChoice.h"
#include "platform/wayland/PortalGlobalHotkeys.h"
#include "platform/x11/X11GlobalHotkeys.h"

namespace {
// A Wayland session without the portal's shortcuts: keys are the compositor's, and
// XWayland sees only its own clients' keys.
class TNoGlobalHotkeys final : public GlobalHotkeys {
public:
    bool Register(int, TShortCut) override { return false; }
    void Unregister(int) override {}
    bool Offered() const override { return false; }
    QString BindingLine(TShortCut shortCut, const QString& command) const override {
        // The user binds the kapto command in the compositor, so the line is written for the
        // compositor that is running.
        return CompositorBindingLine(RunningCompositor(), shortCut, command);
    }
};
} // namespace

void GlobalHotkeys::Describe(int, const QString&) {}

QString GlobalHotkeys::BoundTrigger(int) const {
    return {};
}

QString GlobalHotkeys::BindingLine(TShortCut, const QString&) const {
    return {};
}

std::unique_ptr<GlobalHotkeys> GlobalHotkeys::Create() {
    if (ChosenWindowingSystem() == TWindowingSystem::Wayland) {
        // The portal is tried first; when Connect gives null, the session falls back to the
        // service that refuses all registrations.
        if (auto portal = TPortalGlobalHotkeys::Connect()) return portal;
        return std::make_unique<TNoGlobalHotkeys>();
    }
    return std::make_unique<X11GlobalHotkeys>();
}
