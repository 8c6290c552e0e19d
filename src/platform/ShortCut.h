#pragma once
// The hotkey word TShortCut (low byte a virtual-key code, 0x2000 Shift, 0x4000 Ctrl,
// 0x8000 Alt): split into key and shift state, the modifier flags of a system-wide
// hotkey, and the conversions to and from QKeySequence, the hot-key entry control's
// value, whose text is the shortcut's display text.

#include <cstdint>

#include <QKeySequence>
#include <QString>

// 16-bit hotkey: low byte a virtual-key code, plus these modifier bits.
using TShortCut = std::uint16_t;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;

// Modifier flags of a system-wide hotkey registration.
constexpr std::uint32_t MOD_ALT = 0x1;
constexpr std::uint32_t MOD_CONTROL = 0x2;
constexpr std::uint32_t MOD_SHIFT = 0x4;

// Virtual-key codes used by name in the program.
constexpr std::uint8_t VK_SNAPSHOT = 0x2C;

void ShortCutToKey(TShortCut shortCut, std::uint8_t& key, Qt::KeyboardModifiers& shift);
// Only Shift, Ctrl and Alt of the shift state are kept.
TShortCut MakeShortCut(std::uint8_t key, Qt::KeyboardModifiers shift);

// Shift -> MOD_SHIFT, Ctrl -> MOD_CONTROL, Alt -> MOD_ALT; nothing else is mapped.
std::uint32_t ShiftStateToModifiers(Qt::KeyboardModifiers shift);

// Empty for 0 and for virtual keys without a counterpart.
QKeySequence ShortCutToKeySequence(TShortCut shortCut);
// The first key of the sequence; 0 when it is empty or cannot be expressed (a key
// without a virtual-key code, or the Meta modifier). Symbols typed with Shift on the
// US layout ("!", "+", ...) become their unshifted key plus Shift.
TShortCut ShortCutFromKeySequence(const QKeySequence& sequence);

// Modifier names and key name joined by "+", as the hot-key entry control shows
// them ("Ctrl+F1", "Alt+Print"); empty for 0 and unknown keys.
QString ShortCutToText(TShortCut shortCut);
