#include "editor/document/commands/StyleCommand.h"

#include "editor/view/UShot.h"

TStyleCommand::TStyleCommand(TShot& shot, std::vector<TStyleChange> changes, TGesture gesture)
    : TEditorCommand(shot, gesture == 0 ? QStringLiteral("Apply To All") : QStringLiteral("Style")),
      FChanges(std::move(changes)), FGesture(gesture) {}

bool TStyleCommand::mergeWith(const QUndoCommand* other) {
    const auto* next = dynamic_cast<const TStyleCommand*>(other);
    if (!next || FGesture == 0 || next->FGesture != FGesture || FChanges.size() != 1 ||
        next->FChanges.size() != 1 || next->FChanges[0].Object != FChanges[0].Object)
        return false;
    FChanges[0].After = next->FChanges[0].After;
    return true;
}

void TStyleCommand::Restore(bool after) {
    for (TStyleChange& c : FChanges) {
        c.Object->SetStyleValue(after ? c.After : c.Before);
        if (FShot.Selection() == c.Object) FShot.ShowProp(); // the frame shows it
    }
    FShot.UpdateCanvasDimensions();
}

void TStyleCommand::Apply() {
    Restore(true);
}

void TStyleCommand::Revert() {
    Restore(false);
}
