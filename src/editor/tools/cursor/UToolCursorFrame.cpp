/*
 * Builds the cursor object's properties row: two pointer buttons whose Tag carries a cursor-table
 * number, and a shadow toggle. A pick or a toggle edits the target's TCursorStyle through Change,
 * and Fill copies the style's shadow flag back onto the toggle.
 */
#include "editor/tools/cursor/UToolCursorFrame.h"

#include "controls/ToolBtn.h"
#include "editor/frames/FrameControls.h"
#include "editor/tools/cursor/CursorStyle.h"
#include "platform/CursorTable.h"

#include <QHBoxLayout>

using namespace framectl;

TToolCursorFrame::TToolCursorFrame(QWidget* panel, TStyleTarget& target)
    : TToolFrame(panel, target) {
    using S = TCursorStyle;
    QHBoxLayout* row = FrameRow(this);
    QHBoxLayout* buttonRow = nullptr;
    QWidget* buttons = ButtonRow(this, buttonRow);
    btArrowPointer = MakeButton(buttons, QStringLiteral("cursor"), QStringLiteral("Arrow Pointer"));
    btHandPointer =
        MakeButton(buttons, QStringLiteral("pointer-hand"), QStringLiteral("Hand Pointer"));
    // These Tags are the cursor numbers that end up in Pointer; 0 would mean the grabbed picture,
    // and neither button carries it.
    btArrowPointer->Tag = crArrow;
    btHandPointer->Tag = crHandPoint;
    OnUserPick({btArrowPointer, btHandPointer}, [this](int number) {
        // Only Pointer changes; the shadow flag is left as it was.
        Change<TCursorStyle>([&](TCursorStyle& s) { s.Pointer = number; });
    });
    buttonRow->addWidget(btArrowPointer);
    buttonRow->addWidget(btHandPointer);
    // The gap sets the picture buttons apart from the shadow toggle.
    buttonRow->addSpacing(8);
    btShadow = MakeButton(buttons, QStringLiteral("shadow"), QStringLiteral("Shadow"), 1, true);
    OnUserToggle(btShadow, [this](bool on) { Change<S>([&](S& s) { s.Shadow = on; }); });
    buttonRow->addWidget(btShadow);
    row->addWidget(buttons, 0, Qt::AlignTop);
    row->addStretch(1);
}

void TToolCursorFrame::Fill() {
    // The guard covers the setting of controls here, so that setting them does not write the style
    // back.
    TFillGuard guard(*this);
    btShadow->SetDown(Style<TCursorStyle>().Shadow);
}
