/*
 * Switches the canvas colour between its two stored values. Each set is followed by NotifyRestored
 * without an object, because the change belongs to no single object.
 */
#include "editor/document/commands/BackgroundColorCommand.h"

#include "editor/document/ShotDocument.h"

TBackgroundColorCommand::TBackgroundColorCommand(TShotDocument& document, TColor before,
                                                 TColor after)
    : TEditorCommand(document, QStringLiteral("Background Color")), FBefore(before), FAfter(after) {
}

void TBackgroundColorCommand::Apply() {
    FDocument.SetBackgroundColor(FAfter);
    FDocument.NotifyRestored(nullptr);
}

void TBackgroundColorCommand::Revert() {
    FDocument.SetBackgroundColor(FBefore);
    FDocument.NotifyRestored(nullptr);
}
