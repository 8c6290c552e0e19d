#pragma once

#include "editor/document/commands/EditorCommand.h"

#include <memory>

class TCustomLayer;
class TToolBase;

// Deleting the selection (Delete key or the object menu); the command does the delete.
class TDeleteObjectCommand : public TEditorCommand {
public:
    TDeleteObjectCommand(TShotDocument& document, TToolBase* object);
    ~TDeleteObjectCommand() override;

protected:
    void Apply() override;
    void Revert() override;

private:
    TToolBase* FObject;
    int FIndex;
    std::unique_ptr<TCustomLayer> FRemoved; // held while deleted
};
