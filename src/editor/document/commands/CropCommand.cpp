/*
 * On redo, sets the canvas to the cropped rectangle through SetCrop; on undo, sets back the crop
 * it had before, which may be none.
 */
#include "editor/document/commands/CropCommand.h"

#include "editor/document/ShotDocument.h"

TCropCommand::TCropCommand(TShotDocument& document, const std::optional<TRect>& before,
                           const TRect& after)
    : TEditorCommand(document, QStringLiteral("Crop")), FBefore(before), FAfter(after) {}

void TCropCommand::Apply() {
    FDocument.SetCrop(FAfter);
}

void TCropCommand::Revert() {
    FDocument.SetCrop(FBefore);
}
