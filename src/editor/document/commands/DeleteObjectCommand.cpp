/*
 * Deletes an object while the command is being built and holds the removed layer, so that undo can
 * restore it at its old index.
 */
#include "editor/document/commands/DeleteObjectCommand.h"

#include "editor/document/ShotDocument.h"

TDeleteObjectCommand::TDeleteObjectCommand(TShotDocument& document, TToolBase* object)
    : TEditorCommand(document, QStringLiteral("Delete")), FObject(object), FIndex(object->Index()) {
    // The delete happens here, and the base class skips the first redo after the push, so it is
    // not done twice.
    Apply(); // the command carries out the delete
}

TDeleteObjectCommand::~TDeleteObjectCommand() = default;

void TDeleteObjectCommand::Apply() {
    FRemoved = FDocument.DeleteObject(FObject, FIndex);
}

void TDeleteObjectCommand::Revert() {
    // Undo without a held layer does nothing.
    if (FRemoved) FDocument.RestoreObject(std::move(FRemoved), FIndex);
}
