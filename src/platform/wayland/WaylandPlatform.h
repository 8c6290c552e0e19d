#pragma once
// The Wayland capture platform. The desktop picture comes from the compositor's
// screen copy where it offers one, else from the desktop portal. Wayland gives
// clients no window list, pointer position or cursor picture: the windows come
// from the compositor's IPC where it is known (sway), the rest answer empty.

#include "platform/CapturePlatform.h"
#include "platform/PlatformChoice.h"

#include <memory>

// A platform on the named display (nullptr: $WAYLAND_DISPLAY), taking the desktop
// picture the way capture asks.
std::unique_ptr<TCapturePlatform>
CreateWaylandPlatform(const char* displayName = nullptr,
                      TWaylandCapture capture = ChosenWaylandCapture());
