/*
 * Undoes and redoes adding an object by removing it from the document and reinserting it at the
 * index it had when the command was made. Revert holds the removed layer in FRemoved, and Apply
 * reinserts only when a layer is held.
 */
#include "editor/document/commands/AddObjectCommand.h"

#include "editor/document/ShotDocument.h"
#include "editor/document/commands/TextCommand.h"
#include "editor/tools/ToolDescriptor.h"

TAddObjectCommand::TAddObjectCommand(TShotDocument& document, TToolBase* object)
    : TEditorCommand(document, QStringLiteral("Add")), FObject(object), FIndex(object->Index()),
      FAwaitsText(object->Descriptor().EditsContent) {}

TAddObjectCommand::~TAddObjectCommand() = default;

bool TAddObjectCommand::mergeWith(const QUndoCommand* other) {
    // The object stays as it is while removed: putting it back brings its words.
    const auto* text = dynamic_cast<const TTextCommand*>(other);
    // Only the first text edit of this very object merges; after it FAwaitsText is false, so later
    // edits stay separate steps.
    if (!FAwaitsText || !text || text->Object() != FObject) return false;
    FAwaitsText = false;
    return true;
}

void TAddObjectCommand::Apply() {
    if (FRemoved) FDocument.InsertObject(std::move(FRemoved), FIndex);
}

void TAddObjectCommand::Revert() {
    FRemoved = FDocument.RemoveObject(FObject, FIndex);
}
