/*
 * Switches an object's content between the text it had before editing, which is passed in, and the
 * content it holds when the command is built.
 */
#include "editor/document/commands/TextCommand.h"

#include "editor/document/ShotDocument.h"

TTextCommand::TTextCommand(TShotDocument& document, TToolBase* object, const QString& before)
    : TEditorCommand(document, QStringLiteral("Edit Text")), FObject(object), FBefore(before),
      FAfter(object->Content()) {}

TToolBase* TTextCommand::Object() const {
    return FObject;
}

void TTextCommand::Apply() {
    FDocument.SetContent(FObject, FAfter);
}

void TTextCommand::Revert() {
    FDocument.SetContent(FObject, FBefore);
}
