#pragma once
// Windows virtual-key codes (kept in the settings file) to X keysyms. Free of Xlib's
// headers and their macros.

#include <cstdint>

using TKeySym = unsigned long; // Xlib's KeySym

// 0 (NoSymbol) for codes without a key here.
TKeySym VirtualKeyToKeySym(std::uint8_t vk);
