/*
 * Declares the undo step for the canvas colour, holding the colour before and after so that either
 * one can be set back.
 */
#pragma once

#include "editor/document/commands/EditorCommand.h"
#include "gfx/Color32.h"

// The canvas colour.
class TBackgroundColorCommand : public TEditorCommand {
public:
    TBackgroundColorCommand(TShotDocument& document, TColor before, TColor after);

protected:
    void Apply() override;
    void Revert() override;

private:
    TColor FBefore, FAfter;
};
