#include "platform/ShortCut.h"

namespace {

struct TKeyName {
    std::uint8_t Vk;
    Qt::Key Key;
    bool Keypad;
};

// Virtual keys other than digits, letters, keypad digits and F1-F24, with their Qt
// keys. The punctuation codes follow the US layout, like the keys they stand for. The
// last rows are read only: the keypad's Enter is Return, and Qt names Print pressed
// with Alt SysReq.
constexpr TKeyName KeyNames[] = {
    {0x08, Qt::Key_Backspace, false},  {0x09, Qt::Key_Tab, false},
    {0x0C, Qt::Key_Clear, false},      {0x0D, Qt::Key_Return, false},
    {0x13, Qt::Key_Pause, false},      {0x1B, Qt::Key_Escape, false},
    {0x20, Qt::Key_Space, false},      {0x21, Qt::Key_PageUp, false},
    {0x22, Qt::Key_PageDown, false},   {0x23, Qt::Key_End, false},
    {0x24, Qt::Key_Home, false},       {0x25, Qt::Key_Left, false},
    {0x26, Qt::Key_Up, false},         {0x27, Qt::Key_Right, false},
    {0x28, Qt::Key_Down, false},       {0x2C, Qt::Key_Print, false},
    {0x2D, Qt::Key_Insert, false},     {0x2E, Qt::Key_Delete, false},
    {0x2F, Qt::Key_Help, false},       {0x5D, Qt::Key_Menu, false},
    {0x6A, Qt::Key_Asterisk, true},    {0x6B, Qt::Key_Plus, true},
    {0x6C, Qt::Key_Comma, true},       {0x6D, Qt::Key_Minus, true},
    {0x6E, Qt::Key_Period, true},      {0x6F, Qt::Key_Slash, true},
    {0x90, Qt::Key_NumLock, false},    {0x91, Qt::Key_ScrollLock, false},
    {0xBA, Qt::Key_Semicolon, false},  {0xBB, Qt::Key_Equal, false},
    {0xBC, Qt::Key_Comma, false},      {0xBD, Qt::Key_Minus, false},
    {0xBE, Qt::Key_Period, false},     {0xBF, Qt::Key_Slash, false},
    {0xC0, Qt::Key_QuoteLeft, false},  {0xDB, Qt::Key_BracketLeft, false},
    {0xDC, Qt::Key_Backslash, false},  {0xDD, Qt::Key_BracketRight, false},
    {0xDE, Qt::Key_Apostrophe, false}, {0x14, Qt::Key_CapsLock, false},
    {0x0D, Qt::Key_Enter, false},      {0x2C, Qt::Key_SysReq, false},
};

struct TShiftedKey {
    Qt::Key Key;
    std::uint8_t Vk;
};

// Symbols that the US layout types with Shift, and the key that carries them.
constexpr TShiftedKey ShiftedKeys[] = {
    {Qt::Key_Exclam, 0x31},     {Qt::Key_At, 0x32},         {Qt::Key_NumberSign, 0x33},
    {Qt::Key_Dollar, 0x34},     {Qt::Key_Percent, 0x35},    {Qt::Key_AsciiCircum, 0x36},
    {Qt::Key_Ampersand, 0x37},  {Qt::Key_Asterisk, 0x38},   {Qt::Key_ParenLeft, 0x39},
    {Qt::Key_ParenRight, 0x30}, {Qt::Key_Underscore, 0xBD}, {Qt::Key_Plus, 0xBB},
    {Qt::Key_BraceLeft, 0xDB},  {Qt::Key_BraceRight, 0xDD}, {Qt::Key_Bar, 0xDC},
    {Qt::Key_Colon, 0xBA},      {Qt::Key_QuoteDbl, 0xDE},   {Qt::Key_Greater, 0xBE},
    {Qt::Key_Question, 0xBF},   {Qt::Key_AsciiTilde, 0xC0}, {Qt::Key_Less, 0xBC},
};

// Qt key (with the keypad flag) of a virtual key; Key_unknown when there is none.
QKeyCombination VirtualKeyToQt(std::uint8_t vk) {
    if ((vk >= 0x30 && vk <= 0x39) || (vk >= 0x41 && vk <= 0x5A)) return Qt::Key(vk);
    if (vk >= 0x60 && vk <= 0x69) return Qt::KeypadModifier | Qt::Key(Qt::Key_0 + vk - 0x60);
    if (vk >= 0x70 && vk <= 0x87) return Qt::Key(Qt::Key_F1 + vk - 0x70);
    for (const TKeyName& k : KeyNames)
        if (k.Vk == vk) return k.Keypad ? Qt::KeypadModifier | k.Key : QKeyCombination(k.Key);
    return Qt::Key_unknown;
}

// Virtual key of a Qt key; 0 when there is none. shift is set when the key is a
// symbol typed with Shift.
std::uint8_t QtToVirtualKey(Qt::Key key, bool keypad, bool& shift) {
    shift = false;
    if ((key >= Qt::Key_0 && key <= Qt::Key_9))
        return std::uint8_t(keypad ? 0x60 + (key - Qt::Key_0) : key);
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return std::uint8_t(key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return std::uint8_t(0x70 + (key - Qt::Key_F1));
    // A keypad key takes its keypad code; keys the keypad shares with the main block
    // (arrows, Home, ... with NumLock off) fall back to the main block's code.
    for (bool pad : {keypad, false})
        for (const TKeyName& k : KeyNames)
            if (k.Key == key && k.Keypad == pad) return k.Vk;
    for (const TShiftedKey& s : ShiftedKeys)
        if (s.Key == key) {
            shift = true;
            return s.Vk;
        }
    return 0;
}

} // namespace

void ShortCutToKey(TShortCut shortCut, std::uint8_t& key, Qt::KeyboardModifiers& shift) {
    key = std::uint8_t(shortCut & 0xFF);
    shift = {};
    if (shortCut & scShift) shift |= Qt::ShiftModifier;
    if (shortCut & scCtrl) shift |= Qt::ControlModifier;
    if (shortCut & scAlt) shift |= Qt::AltModifier;
}

TShortCut MakeShortCut(std::uint8_t key, Qt::KeyboardModifiers shift) {
    TShortCut sc = key;
    if (shift & Qt::ShiftModifier) sc |= scShift;
    if (shift & Qt::ControlModifier) sc |= scCtrl;
    if (shift & Qt::AltModifier) sc |= scAlt;
    return sc;
}

std::uint32_t ShiftStateToModifiers(Qt::KeyboardModifiers shift) {
    std::uint32_t mods = 0;
    if (shift & Qt::ShiftModifier) mods |= MOD_SHIFT;
    if (shift & Qt::ControlModifier) mods |= MOD_CONTROL;
    if (shift & Qt::AltModifier) mods |= MOD_ALT;
    return mods;
}

QKeySequence ShortCutToKeySequence(TShortCut shortCut) {
    std::uint8_t vk;
    Qt::KeyboardModifiers shift;
    ShortCutToKey(shortCut, vk, shift);
    const QKeyCombination key = VirtualKeyToQt(vk);
    if (key.key() == Qt::Key_unknown) return {};
    return QKeySequence(QKeyCombination(key.keyboardModifiers() | shift, key.key()));
}

TShortCut ShortCutFromKeySequence(const QKeySequence& sequence) {
    if (sequence.isEmpty()) return 0;
    const QKeyCombination combo = sequence[0];
    const Qt::KeyboardModifiers mods = combo.keyboardModifiers();
    if (mods & Qt::MetaModifier) return 0;
    // The entry control drops the keypad flag, and drops Shift only when no other
    // modifier is held (Shift+1 alone gives "!"): "+" and "*" with Ctrl or Alt but
    // without Shift come from the keypad.
    bool keypad = mods.testFlag(Qt::KeypadModifier);
    if ((combo.key() == Qt::Key_Plus || combo.key() == Qt::Key_Asterisk) &&
        (mods & (Qt::ControlModifier | Qt::AltModifier)) && !(mods & Qt::ShiftModifier))
        keypad = true;
    bool shifted;
    const std::uint8_t vk = QtToVirtualKey(combo.key(), keypad, shifted);
    if (vk == 0) return 0;
    return MakeShortCut(vk, shifted ? mods | Qt::ShiftModifier : mods);
}

QString ShortCutToText(TShortCut shortCut) {
    return ShortCutToKeySequence(shortCut).toString(QKeySequence::NativeText);
}
