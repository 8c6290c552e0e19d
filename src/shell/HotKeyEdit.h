#pragma once
// THotKey: the hot-key entry field. It holds one TShortCut and shows its text; a
// key pressed while it has the focus (with the modifiers held) replaces the value at
// once, Backspace alone clears it, and keys without a virtual-key code are refused.

#include "core/UConfiguration.h"

#include <QKeySequenceEdit>

class THotKey : public QKeySequenceEdit {
    Q_OBJECT
public:
    explicit THotKey(QWidget* AParent = nullptr);

    TShortCut Value() const { return FValue; }
    // Shows the value; raises no Changed.
    void SetValue(TShortCut AValue);

    // The value that was last applied (registered), kept by the owner.
    int Tag = 0;

signals:
    // The user typed a new value.
    void Changed();

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;
    void keyReleaseEvent(QKeyEvent* AEvent) override;

private:
    TShortCut FValue = 0;
};
