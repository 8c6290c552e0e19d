#include "editor/document/commands/TextCommand.h"

#include "editor/document/ShotDocument.h"
#include "editor/tools/text/UToolText.h"

TTextCommand::TTextCommand(TShotDocument& document, TToolText* text, const QString& before)
    : TEditorCommand(document, QStringLiteral("Edit Text")), FText(text), FBefore(before),
      FAfter(text->FTextData) {}

TToolBase* TTextCommand::Object() const {
    return FText;
}

void TTextCommand::Apply() {
    FDocument.SetText(FText, FAfter);
}

void TTextCommand::Revert() {
    FDocument.SetText(FText, FBefore);
}
