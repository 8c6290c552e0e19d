#include "shell/HotKeyEdit.h"

#include "platform/ShortCut.h"

#include <QKeyEvent>

namespace {

bool IsModifierKey(int AKey) {
    switch (AKey) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_unknown:
        return true;
    default:
        return false;
    }
}

} // namespace

THotKey::THotKey(QWidget* AParent) : QKeySequenceEdit(AParent) {}

void THotKey::SetValue(TShortCut AValue) {
    FValue = AValue;
    setKeySequence(ShortCutToKeySequence(AValue));
}

// The key sequence editor records up to four chords and commits a second after the
// last release; a hot-key field takes exactly one chord, at once.
// Tab and Shift+Tab leave the field and a bare Escape goes on to the window (which
// it closes): neither is a hotkey anyone could use, and taking them would trap the
// keyboard in the field.
void THotKey::keyPressEvent(QKeyEvent* AEvent) {
    const Qt::KeyboardModifiers mods =
        AEvent->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier);
    if (AEvent->key() == Qt::Key_Escape && mods == Qt::NoModifier) {
        AEvent->ignore();
        return;
    }
    if ((AEvent->key() == Qt::Key_Tab && mods == Qt::NoModifier) ||
        AEvent->key() == Qt::Key_Backtab) {
        AEvent->accept();
        focusNextPrevChild(AEvent->key() == Qt::Key_Tab);
        return;
    }
    AEvent->accept();
    if (IsModifierKey(AEvent->key())) return;
    TShortCut value;
    if (AEvent->key() == Qt::Key_Backspace && AEvent->modifiers() == Qt::NoModifier)
        value = 0;
    else if (!(value = ShortCutFromKeySequence(QKeySequence(AEvent->keyCombination()))))
        return;
    if (value == FValue) return;
    SetValue(value);
    emit Changed();
}

void THotKey::keyReleaseEvent(QKeyEvent* AEvent) {
    AEvent->accept();
}
