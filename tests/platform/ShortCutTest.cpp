// The hotkey word: display text, key sequences of the hot-key entry control, keysyms
// of the X11 grab, and the modifier flags.
#include "platform/ShortCut.h"
#include "platform/x11/VirtualKeySym.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>

#include <QKeySequenceEdit>
#include <QProcess>
#include <QTest>

#include <X11/keysym.h>

namespace {

struct TKeyCase {
    TShortCut ShortCut;
    const char* Text;
    TKeySym Sym;
};

TEST(ShortCut, TextAndKeySymOfEachKind) {
    const TKeyCase cases[] = {
        {scCtrl | 0x70, "Ctrl+F1", XK_F1},
        {0x2C, "Print", XK_Print},
        {scAlt | 0x2C, "Alt+Print", XK_Print},
        {scShift | scAlt | 0x50, "Alt+Shift+P", XK_p},
        {scShift | scCtrl | scAlt | 0x87, "Ctrl+Alt+Shift+F24", XK_F24},
        {0x41, "A", XK_a},
        {0x5A, "Z", XK_z},
        {0x30, "0", XK_0},
        {0x39, "9", XK_9},
        {0x65, "Num+5", XK_KP_5},
        {0x6B, "Num++", XK_KP_Add},
        {0x6F, "Num+/", XK_KP_Divide},
        {0x21, "PgUp", XK_Prior},
        {0x22, "PgDown", XK_Next},
        {0x24, "Home", XK_Home},
        {0x23, "End", XK_End},
        {0x2D, "Ins", XK_Insert},
        {0x2E, "Del", XK_Delete},
        {0x25, "Left", XK_Left},
        {0x28, "Down", XK_Down},
        {0x1B, "Esc", XK_Escape},
        {0x20, "Space", XK_space},
        {0xBB, "=", XK_equal},
        {0xBD, "-", XK_minus},
        {0xC0, "`", XK_grave},
        {0xDE, "'", XK_apostrophe},
        // Nothing to show or grab: no key, modifiers alone, codes without a key here.
        {0, "", 0},
        {scCtrl, "", 0},
        {0x07, "", 0},
        {0xFF, "", 0},
    };
    for (const TKeyCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "shortcut 0x" << std::hex << c.ShortCut);
        EXPECT_EQ(ShortCutToText(c.ShortCut).toStdString(), c.Text);
        EXPECT_EQ(VirtualKeyToKeySym(std::uint8_t(c.ShortCut & 0xFF)), c.Sym);
    }
}

// Every key the entry control can show can also be grabbed, and comes back unchanged.
TEST(ShortCut, EveryKeyRoundTripsAndHasAKeySym) {
    int keys = 0;
    for (int vk = 1; vk < 256; ++vk) {
        const bool shown = !ShortCutToKeySequence(TShortCut(vk)).isEmpty();
        EXPECT_EQ(shown, VirtualKeyToKeySym(std::uint8_t(vk)) != 0) << "vk 0x" << std::hex << vk;
        if (!shown) continue;
        ++keys;
        for (int mods : {0, int(scShift), int(scCtrl), int(scAlt), scShift | scCtrl | scAlt}) {
            const TShortCut sc = TShortCut(vk | mods);
            EXPECT_EQ(ShortCutFromKeySequence(ShortCutToKeySequence(sc)), sc)
                << "shortcut 0x" << std::hex << sc;
        }
    }
    EXPECT_EQ(keys, 10 + 26 + 10 + 24 + 40);
}

TEST(ShortCut, FromKeySequencesTheEntryControlMayGive) {
    const struct {
        QKeySequence Sequence;
        TShortCut Expected;
    } cases[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_F1), scCtrl | 0x70},
        {QKeySequence(Qt::CTRL | Qt::Key_A, QKeyCombination(Qt::Key_B)),
         scCtrl | 0x41}, // first key only
        // Symbols typed with Shift become the key that carries them, plus Shift.
        {QKeySequence(Qt::CTRL | Qt::Key_Exclam), scCtrl | scShift | 0x31},
        {QKeySequence(Qt::SHIFT | Qt::Key_Exclam), scShift | 0x31},
        {QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_Plus), scAlt | scShift | 0xBB},
        {QKeySequence(Qt::Key_Plus), scShift | 0xBB},
        {QKeySequence(Qt::Key_Question), scShift | 0xBF},
        // Qt's name of Print pressed with Alt.
        {QKeySequence(Qt::ALT | Qt::Key_SysReq), scAlt | 0x2C},
        // Keypad: its own codes, Enter as Return, navigation keys as the main block's.
        // The entry control loses the keypad flag, but "+" and "*" with Ctrl or Alt
        // and no Shift can only be the keypad's.
        {QKeySequence(Qt::KeypadModifier | Qt::Key_Plus), 0x6B},
        {QKeySequence(Qt::CTRL | Qt::Key_Plus), scCtrl | 0x6B},
        {QKeySequence(Qt::ALT | Qt::Key_Asterisk), scAlt | 0x6A},
        {QKeySequence(Qt::KeypadModifier | Qt::Key_Enter), 0x0D},
        {QKeySequence(Qt::KeypadModifier | Qt::Key_Home), 0x24},
        // Not expressible: empty, the Meta modifier, keys without a virtual-key code.
        {QKeySequence(), 0},
        {QKeySequence(Qt::META | Qt::Key_F1), 0},
        {QKeySequence(Qt::Key_VolumeUp), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShortCutFromKeySequence(c.Sequence), c.Expected)
            << c.Sequence.toString().toStdString();
}

TEST(ShortCut, SplitAndModifierFlags) {
    std::uint8_t key;
    Qt::KeyboardModifiers shift;
    ShortCutToKey(scShift | scAlt | 0x2C, key, shift);
    EXPECT_EQ(key, 0x2C);
    EXPECT_EQ(shift, Qt::ShiftModifier | Qt::AltModifier);
    EXPECT_EQ(MakeShortCut(key, shift | Qt::MetaModifier), scShift | scAlt | 0x2C);

    const struct {
        Qt::KeyboardModifiers Shift;
        std::uint32_t Modifiers;
    } cases[] = {
        {{}, 0},
        {Qt::ShiftModifier, MOD_SHIFT},
        {Qt::ControlModifier, MOD_CONTROL},
        {Qt::AltModifier, MOD_ALT},
        {Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, 7},
        {Qt::MetaModifier | Qt::KeypadModifier | Qt::GroupSwitchModifier, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShiftStateToModifiers(c.Shift), c.Modifiers);
}

// What the hot-key entry control makes of real key presses.
TEST(ShortCut, FromTheEntryControlTypedInto) {
    if (!qEnvironmentVariableIsSet("DISPLAY")) GTEST_SKIP() << "needs an X server";
    QKeySequenceEdit edit;
    edit.show();
    edit.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&edit));
    const struct {
        const char* Keys; // xdotool key syntax
        TShortCut Expected;
    } cases[] = {
        {"ctrl+F1", scCtrl | 0x70},
        {"alt+Print", scAlt | 0x2C},
        {"ctrl+shift+a", scCtrl | scShift | 0x41},
        {"ctrl+shift+1", scCtrl | scShift | 0x31},
        {"shift+1", scShift | 0x31},
        {"ctrl+shift+equal", scCtrl | scShift | 0xBB},
        {"ctrl+KP_Add", scCtrl | 0x6B},
    };
    for (const auto& c : cases) {
        edit.clear();
        ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), c.Keys}), 0);
        // The control takes the sequence once the keys reach it through the server.
        WaitFor([&] { return ShortCutFromKeySequence(edit.keySequence()) == c.Expected; });
        EXPECT_EQ(ShortCutFromKeySequence(edit.keySequence()), c.Expected)
            << c.Keys << " gave " << edit.keySequence().toString().toStdString();
    }
}

} // namespace
