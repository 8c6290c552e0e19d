/*
 * Declares the undo step for one object's stack index, holding the index before and after an
 * arrange so that undo and redo can move it back and forth.
 */
#pragma once

#include "editor/document/commands/EditorCommand.h"

class TToolBase;

// A z-order command of the object menu.
class TArrangeObjectCommand : public TEditorCommand {
public:
    TArrangeObjectCommand(TShotDocument& document, TToolBase* object, int before, int after);

protected:
    void Apply() override;
    void Revert() override;

private:
    TToolBase* FObject;
    int FBefore, FAfter;
};
