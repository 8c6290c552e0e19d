#pragma once
// The desktop picture through the wlroots screen-copy protocol, on a Wayland
// connection of its own: every output is copied into shared memory at once and the
// copies are placed by their logical positions (WlOutputLayout).

#include "gfx/Bitmap32.h"
#include "platform/wayland/WlOutputLayout.h"

#include <QString>

#include <memory>
#include <vector>

class TWlScreencopy {
public:
    // Connects to displayName (nullptr: $WAYLAND_DISPLAY).
    explicit TWlScreencopy(const char* displayName = nullptr);
    ~TWlScreencopy();
    TWlScreencopy(const TWlScreencopy&) = delete;
    TWlScreencopy& operator=(const TWlScreencopy&) = delete;

    // The compositor is reachable and offers screen copies.
    bool Available() const;
    // The outputs as last announced.
    std::vector<TWlOutputInfo> Outputs();
    // target becomes the whole desktop; withCursor has the compositor draw the
    // cursor in. False with error set when a copy failed (target emptied).
    bool Grab(Bitmap32& target, bool withCursor, QString& error);
    // Makes the shared-memory buffers the next grab needs.
    void Prepare();

    struct TState;

private:
    std::unique_ptr<TState> F;
};
