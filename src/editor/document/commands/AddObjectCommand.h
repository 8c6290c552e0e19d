#pragma once

#include "editor/document/commands/EditorCommand.h"

#include <memory>

class TCustomLayer;
class TToolBase;

// An object the user added (kept at the end of its gesture). A new text box takes in
// the first edit of its words.
class TAddObjectCommand : public TEditorCommand {
public:
    TAddObjectCommand(TShotDocument& document, TToolBase* object);
    ~TAddObjectCommand() override;
    int id() const override { return ciAddOrText; }
    bool mergeWith(const QUndoCommand* other) override;

protected:
    void Apply() override;
    void Revert() override;

private:
    TToolBase* FObject;
    int FIndex;
    bool FAwaitsText;                       // a text box whose words were not edited yet
    std::unique_ptr<TCustomLayer> FRemoved; // held while undone
};
