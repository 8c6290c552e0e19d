/*
 * Sets each listed object's style value to its before or after state. The document is notified
 * once per object and then once for the canvas. Gesture 0 stands for Apply To All, which never
 * merges.
 */
#include "editor/document/commands/StyleCommand.h"

#include "editor/document/ShotDocument.h"

TStyleCommand::TStyleCommand(TShotDocument& document, std::vector<TStyleChange> changes,
                             TGesture gesture)
    : TEditorCommand(document, gesture == 0 ? QStringLiteral("Apply To All") : QStringLiteral("Style")),
      FChanges(std::move(changes)), FGesture(gesture) {}

bool TStyleCommand::mergeWith(const QUndoCommand* other) {
    const auto* next = dynamic_cast<const TStyleCommand*>(other);
    // Merging needs the same nonzero gesture and a single change of the same object on both sides.
    // This command keeps its own Before and takes the next command's After, so undoing a dragged
    // slider goes back to where the drag began.
    if (!next || FGesture == 0 || next->FGesture != FGesture || FChanges.size() != 1 ||
        next->FChanges.size() != 1 || next->FChanges[0].Object != FChanges[0].Object)
        return false;
    FChanges[0].After = next->FChanges[0].After;
    return true;
}

void TStyleCommand::Restore(bool after) {
    for (TStyleChange& c : FChanges) {
        c.Object->SetStyleValue(after ? c.After : c.Before);
        FDocument.NotifyRestored(c.Object); // a frame that shows it is refilled
    }
    // The canvas is notified once, after all the objects, rather than once per object.
    FDocument.NotifyCanvasChanged();
}

void TStyleCommand::Apply() {
    Restore(true);
}

void TStyleCommand::Revert() {
    Restore(false);
}
