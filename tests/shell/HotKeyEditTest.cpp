/*
 * Checks the hotkey field against single key presses and direct assignment. Each case builds a
 * fresh THotKey holding Ctrl+F1, sends one chord and compares three things: the stored TShortCut,
 * the number of Changed signals, and the displayed key sequence, which must equal
 * ShortCutToKeySequence of the value. SetValue must update the display without emitting Changed.
 */
#include "shell/HotKeyEdit.h"

#include "platform/ShortCut.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// One key pressed in the field: what the value becomes, and whether it changed.
TEST(HotKeyEdit, TakesOneChordAtOnceAndRefusesWhatCannotBeAHotkey) {
    const TShortCut start = scCtrl | 0x70; // Ctrl+F1
    const struct {
        const char* Name;
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        TShortCut Expected;
    } cases[] = {
        {"Ctrl+F2", Qt::Key_F2, Qt::ControlModifier, TShortCut(scCtrl | 0x71)},
        {"Shift+Alt+P", Qt::Key_P, Qt::ShiftModifier | Qt::AltModifier,
         TShortCut(scShift | scAlt | 'P')},
        {"plain key", Qt::Key_F9, Qt::NoModifier, TShortCut(0x78)},
        {"Backspace clears", Qt::Key_Backspace, Qt::NoModifier, TShortCut(0)},
        {"Ctrl+Backspace is a key", Qt::Key_Backspace, Qt::ControlModifier,
         TShortCut(scCtrl | 0x08)},
        {"modifier alone", Qt::Key_Control, Qt::ControlModifier, start},
        {"no virtual key", Qt::Key_MediaPlay, Qt::NoModifier, start},
        {"Meta", Qt::Key_F3, Qt::MetaModifier, start},
        {"same again", Qt::Key_F1, Qt::ControlModifier, start},
    };
    for (const auto& c : cases) {
        THotKey edit;
        edit.SetValue(start);
        QSignalSpy changed(&edit, &THotKey::Changed);
        QTest::keyClick(&edit, c.Key, c.Modifiers);
        EXPECT_EQ(edit.Value(), c.Expected) << c.Name;
        // A refused press keeps start and so expects no signal, and "same again" shows that
        // re-entering the current chord emits nothing either.
        EXPECT_EQ(changed.count(), c.Expected != start ? 1 : 0) << c.Name;
        EXPECT_EQ(edit.keySequence(), ShortCutToKeySequence(c.Expected)) << c.Name;
    }
}

TEST(HotKeyEdit, SettingTheValueRaisesNoChange) {
    THotKey edit;
    QSignalSpy changed(&edit, &THotKey::Changed);
    // Assigning directly, unlike typing, must leave the spy at zero.
    edit.SetValue(scAlt | 0x41);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(edit.keySequence().toString(QKeySequence::NativeText), QStringLiteral("Alt+A"));
}

} // namespace
