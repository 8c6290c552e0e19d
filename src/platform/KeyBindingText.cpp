/*
 * Writes a TShortCut as an XKB key name with modifiers, for the desktop portal's trigger syntax
 * and for sway, Hyprland or other configuration lines. Parts is the shared step: it resolves the
 * key through VirtualKeyXkbName and puts the modifier names that each format passes in a
 * TModifierNames in front of it. RunningCompositor picks the format from the environment.
 */
#include "platform/KeyBindingText.h"

#include <utility>

#include <QStringList>

namespace {

// Keys other than digits, letters, the numeric keypad's digits and F1-F24. The
// punctuation codes name the keys of the US layout.
constexpr std::pair<std::uint8_t, const char*> XkbNames[] = {
    {0x08, "BackSpace"},   {0x09, "Tab"},         {0x0C, "Clear"},        {0x0D, "Return"},
    {0x13, "Pause"},       {0x14, "Caps_Lock"},   {0x1B, "Escape"},       {0x20, "space"},
    {0x21, "Prior"},       {0x22, "Next"},        {0x23, "End"},          {0x24, "Home"},
    {0x25, "Left"},        {0x26, "Up"},          {0x27, "Right"},        {0x28, "Down"},
    {0x2C, "Print"},       {0x2D, "Insert"},      {0x2E, "Delete"},       {0x2F, "Help"},
    {0x5D, "Menu"},        {0x6A, "KP_Multiply"}, {0x6B, "KP_Add"},       {0x6C, "KP_Separator"},
    {0x6D, "KP_Subtract"}, {0x6E, "KP_Decimal"},  {0x6F, "KP_Divide"},    {0x90, "Num_Lock"},
    {0x91, "Scroll_Lock"}, {0xBA, "semicolon"},   {0xBB, "equal"},        {0xBC, "comma"},
    {0xBD, "minus"},       {0xBE, "period"},      {0xBF, "slash"},        {0xC0, "grave"},
    {0xDB, "bracketleft"}, {0xDC, "backslash"},   {0xDD, "bracketright"}, {0xDE, "apostrophe"},
};

// Spellings differ per format: the portal and Hyprland use CTRL, ALT, SHIFT, while sway uses Ctrl,
// Mod1, Shift.
struct TModifierNames {
    const char* Ctrl;
    const char* Alt;
    const char* Shift;
};

// The modifiers of shortCut by the given names, in the order Ctrl, Alt, Shift, then
// the key's name.
QStringList Parts(TShortCut shortCut, const TModifierNames& names) {
    const QString key = VirtualKeyXkbName(static_cast<std::uint8_t>(shortCut & 0xFF));
    // Without a key name the result is empty even when modifiers are set, so each caller only
    // tests isEmpty.
    if (key.isEmpty()) return {};
    QStringList parts;
    if (shortCut & scCtrl) parts << QLatin1String(names.Ctrl);
    if (shortCut & scAlt) parts << QLatin1String(names.Alt);
    if (shortCut & scShift) parts << QLatin1String(names.Shift);
    parts << key;
    return parts;
}

} // namespace

QString VirtualKeyXkbName(std::uint8_t vk) {
    // Virtual-key codes of digits and letters equal their ASCII codes, and XKB names letters in
    // lower case: 0x41 gives "a".
    if ((vk >= 0x30 && vk <= 0x39) || (vk >= 0x41 && vk <= 0x5A))
        return QString(QLatin1Char(static_cast<char>(vk))).toLower();
    // Keypad digits map to KP_0-KP_9 (0x63 gives "KP_3"), and 0x70-0x87 map to F1-F24.
    if (vk >= 0x60 && vk <= 0x69) return QStringLiteral("KP_%1").arg(vk - 0x60);
    if (vk >= 0x70 && vk <= 0x87) return QStringLiteral("F%1").arg(vk - 0x70 + 1);
    for (const auto& [code, name] : XkbNames)
        if (code == vk) return QLatin1String(name);
    return {};
}

QString PortalTrigger(TShortCut shortCut) {
    // Ctrl+F1 (0x4070) gives "CTRL+F1".
    return Parts(shortCut, {"CTRL", "ALT", "SHIFT"}).join(QLatin1Char('+'));
}

TCompositor RunningCompositor() {
    // The compositors' own variables are checked first, sway before Hyprland. XDG_CURRENT_DESKTOP
    // is a colon-separated list, matched without regard to case, and its first known entry wins.
    if (!qEnvironmentVariableIsEmpty("SWAYSOCK")) return TCompositor::Sway;
    if (!qEnvironmentVariableIsEmpty("HYPRLAND_INSTANCE_SIGNATURE")) return TCompositor::Hyprland;
    const QString desktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
    for (const QString& name : desktop.split(QLatin1Char(':'))) {
        if (name.compare(QLatin1String("sway"), Qt::CaseInsensitive) == 0) return TCompositor::Sway;
        if (name.compare(QLatin1String("Hyprland"), Qt::CaseInsensitive) == 0)
            return TCompositor::Hyprland;
    }
    return TCompositor::Other;
}

QString CompositorBindingLine(TCompositor compositor, TShortCut shortCut, const QString& command) {
    switch (compositor) {
    case TCompositor::Sway: {
        const QStringList parts = Parts(shortCut, {"Ctrl", "Mod1", "Shift"});
        if (parts.isEmpty()) return {};
        return QStringLiteral("bindsym %1 exec %2").arg(parts.join(QLatin1Char('+')), command);
    }
    case TCompositor::Hyprland: {
        QStringList parts = Parts(shortCut, {"CTRL", "ALT", "SHIFT"});
        if (parts.isEmpty()) return {};
        // Hyprland puts the space-separated modifiers and the key in separate fields: Ctrl+Alt+F1
        // gives "bind = CTRL ALT, F1, exec, cmd". With no modifiers the first field is left empty.
        const QString key = parts.takeLast();
        return QStringLiteral("bind = %1, %2, exec, %3")
            .arg(parts.join(QLatin1Char(' ')), key, command);
    }
    case TCompositor::Other:
        break;
    }
    // Other compositors get Qt's display text, which is empty for 0 and for keys without a
    // counterpart.
    const QString text = ShortCutToText(shortCut);
    if (text.isEmpty()) return {};
    return QStringLiteral("%1: %2").arg(text, command);
}
