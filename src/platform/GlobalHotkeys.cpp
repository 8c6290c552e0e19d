#include "platform/GlobalHotkeys.h"

#include "platform/PlatformChoice.h"
#include "platform/x11/X11GlobalHotkeys.h"

namespace {
// A Wayland session: keys are the compositor's, and XWayland sees only its own
// clients' keys.
class TNoGlobalHotkeys final : public GlobalHotkeys {
public:
    bool Register(int, TShortCut) override { return false; }
    void Unregister(int) override {}
    bool Offered() const override { return false; }
};
} // namespace

std::unique_ptr<GlobalHotkeys> GlobalHotkeys::Create() {
    if (ChosenWindowingSystem() == TWindowingSystem::Wayland)
        return std::make_unique<TNoGlobalHotkeys>();
    return std::make_unique<X11GlobalHotkeys>();
}
