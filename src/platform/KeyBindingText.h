#pragma once
// A TShortCut written the way others read key bindings: the trigger syntax of the
// desktop portal's shortcuts (modifiers CTRL, ALT, SHIFT and an XKB key name joined
// by "+") and the key-binding lines of compositors' configuration files.

#include "platform/ShortCut.h"

#include <cstdint>

#include <QString>

// The XKB key name of a virtual-key code ("Print", "F1", "a", "KP_Add"); empty for
// codes without a key here.
QString VirtualKeyXkbName(std::uint8_t vk);

// "CTRL+F1", "ALT+Print"; empty for 0 and keys without a name.
QString PortalTrigger(TShortCut shortCut);

enum class TCompositor { Sway, Hyprland, Other };
// From the session's environment (SWAYSOCK, HYPRLAND_INSTANCE_SIGNATURE,
// XDG_CURRENT_DESKTOP).
TCompositor RunningCompositor();

// The configuration line that runs command on shortCut: sway's "bindsym
// Ctrl+F1 exec kapto region", Hyprland's "bind = CTRL, F1, exec, kapto region",
// elsewhere "Ctrl+F1: kapto region". Empty for keys without a name.
QString CompositorBindingLine(TCompositor compositor, TShortCut shortCut, const QString& command);
