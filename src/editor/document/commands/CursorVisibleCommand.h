/*
 * Declares the undo step for including the cursor, which stores only the state it sets.
 */
#pragma once

#include "editor/document/commands/EditorCommand.h"

// "Include Cursor" of this editor.
class TCursorVisibleCommand : public TEditorCommand {
public:
    TCursorVisibleCommand(TShotDocument& document, bool visible);

protected:
    void Apply() override;
    void Revert() override;

private:
    bool FVisible;
};
