// Stored keys written in the portal's trigger syntax and in compositors' binding lines.
#include "platform/KeyBindingText.h"

#include <gtest/gtest.h>

namespace {

struct TCase {
    TShortCut Key;
    const char* Portal;
    const char* Sway;
    const char* Hyprland;
};

TEST(KeyBindingText, KeysInEachSyntax) {
    const TCase cases[] = {
        {0x2C, "Print", "bindsym Print exec kapto desktop", "bind = , Print, exec, kapto desktop"},
        {scAlt | 0x2C, "ALT+Print", "bindsym Mod1+Print exec kapto desktop",
         "bind = ALT, Print, exec, kapto desktop"},
        {scCtrl | 0x70, "CTRL+F1", "bindsym Ctrl+F1 exec kapto desktop",
         "bind = CTRL, F1, exec, kapto desktop"},
        {scCtrl | scAlt | scShift | 0x41, "CTRL+ALT+SHIFT+a",
         "bindsym Ctrl+Mod1+Shift+a exec kapto desktop",
         "bind = CTRL ALT SHIFT, a, exec, kapto desktop"},
        {scShift | 0x87, "SHIFT+F24", "bindsym Shift+F24 exec kapto desktop",
         "bind = SHIFT, F24, exec, kapto desktop"},
        {0x39, "9", "bindsym 9 exec kapto desktop", "bind = , 9, exec, kapto desktop"},
        {0x6B, "KP_Add", "bindsym KP_Add exec kapto desktop",
         "bind = , KP_Add, exec, kapto desktop"},
        {0x65, "KP_5", "bindsym KP_5 exec kapto desktop", "bind = , KP_5, exec, kapto desktop"},
        {scCtrl | 0xDB, "CTRL+bracketleft", "bindsym Ctrl+bracketleft exec kapto desktop",
         "bind = CTRL, bracketleft, exec, kapto desktop"},
        // No key, or a code without a key here: nothing to bind.
        {0, "", "", ""},
        {scCtrl, "", "", ""},
        {scCtrl | 0xFF, "", "", ""},
    };
    const QString command = QStringLiteral("kapto desktop");
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Key);
        EXPECT_EQ(PortalTrigger(c.Key), QLatin1String(c.Portal));
        EXPECT_EQ(CompositorBindingLine(TCompositor::Sway, c.Key, command), QLatin1String(c.Sway));
        EXPECT_EQ(CompositorBindingLine(TCompositor::Hyprland, c.Key, command),
                  QLatin1String(c.Hyprland));
    }
    EXPECT_EQ(CompositorBindingLine(TCompositor::Other, scCtrl | 0x70, command),
              QStringLiteral("Ctrl+F1: kapto desktop"));
}

TEST(KeyBindingText, TheCompositorComesFromTheSessionsEnvironment) {
    const QByteArray sway = qgetenv("SWAYSOCK"), hypr = qgetenv("HYPRLAND_INSTANCE_SIGNATURE"),
                     desktop = qgetenv("XDG_CURRENT_DESKTOP");
    qunsetenv("SWAYSOCK");
    qunsetenv("HYPRLAND_INSTANCE_SIGNATURE");
    qputenv("XDG_CURRENT_DESKTOP", "KDE");
    EXPECT_EQ(RunningCompositor(), TCompositor::Other);
    qputenv("XDG_CURRENT_DESKTOP", "foo:sway");
    EXPECT_EQ(RunningCompositor(), TCompositor::Sway);
    qputenv("XDG_CURRENT_DESKTOP", "");
    qputenv("HYPRLAND_INSTANCE_SIGNATURE", "x");
    EXPECT_EQ(RunningCompositor(), TCompositor::Hyprland);
    qputenv("SWAYSOCK", "/run/sway.sock");
    EXPECT_EQ(RunningCompositor(), TCompositor::Sway);
    qputenv("SWAYSOCK", sway);
    qputenv("HYPRLAND_INSTANCE_SIGNATURE", hypr);
    qputenv("XDG_CURRENT_DESKTOP", desktop);
}

} // namespace
