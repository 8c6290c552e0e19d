#pragma once
// TStyleCommand: a style change in an object's properties frame, or "Apply To All"
// (every object it reached). It holds each object's style before and after, as values
// of the tool's style type; undo and redo set them back and a frame on show is
// refilled. Changes of one object within one gesture of its frame (a slider dragged
// or stepped with a held key) are one step; "Apply To All" never merges.

#include "editor/document/commands/EditorCommand.h"
#include "editor/tools/UToolBase.h"
#include "editor/frames/StyleTarget.h"

class TStyleCommand : public TEditorCommand {
public:
    TStyleCommand(TShotDocument& document, std::vector<TStyleChange> changes, TGesture gesture);
    int id() const override { return ciStyle; }
    bool mergeWith(const QUndoCommand* other) override;

protected:
    void Apply() override;
    void Revert() override;

private:
    void Restore(bool after);
    std::vector<TStyleChange> FChanges;
    TGesture FGesture;
};
