/*
 * Toggles whether the grabbed cursor shows. Undo sets the opposite of FVisible, so the only state
 * the command stores is the one after the change.
 */
#include "editor/document/commands/CursorVisibleCommand.h"

#include "editor/document/ShotDocument.h"

TCursorVisibleCommand::TCursorVisibleCommand(TShotDocument& document, bool visible)
    : TEditorCommand(document, QStringLiteral("Include Cursor")), FVisible(visible) {}

void TCursorVisibleCommand::Apply() {
    FDocument.SetCursorVisible(FVisible);
    FDocument.NotifyRestored(nullptr);
}

void TCursorVisibleCommand::Revert() {
    FDocument.SetCursorVisible(!FVisible);
    FDocument.NotifyRestored(nullptr);
}
