/*
 * Redo skips only its first call and calls Apply on every later one.
 */
#include "editor/document/commands/EditorCommand.h"

void TEditorCommand::redo() {
    if (FDone) {
        FDone = false;
        return;
    }
    Apply();
}
