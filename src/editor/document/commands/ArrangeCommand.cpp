/*
 * Moves one object between two stack indexes given by the caller: redo puts it at FAfter and undo
 * at FBefore, both through MoveObject.
 */
#include "editor/document/commands/ArrangeCommand.h"

#include "editor/document/ShotDocument.h"

TArrangeObjectCommand::TArrangeObjectCommand(TShotDocument& document, TToolBase* object, int before,
                                             int after)
    : TEditorCommand(document, QStringLiteral("Arrange")), FObject(object), FBefore(before),
      FAfter(after) {}

void TArrangeObjectCommand::Apply() {
    FDocument.MoveObject(FObject, FAfter);
}

void TArrangeObjectCommand::Revert() {
    FDocument.MoveObject(FObject, FBefore);
}
