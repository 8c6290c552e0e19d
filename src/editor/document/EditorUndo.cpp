#include "editor/document/EditorUndo.h"

#include "editor/document/ShotDocument.h"

TStyleCommand::TStyleCommand(TShotDocument& document, std::vector<TStyleChange> changes,
                             int property)
    : TEditorCommand(document, property == TToolBase::ApplyToAllProperty
                                   ? QStringLiteral("Apply To All")
                                   : QStringLiteral("Style")),
      FProperty(property) {
    for (TStyleChange& c : changes)
        FEntries.push_back({c.Object, std::move(c.Before), c.Object->StyleSnapshot()});
    FLastChange.start();
}

TStyleCommand::~TStyleCommand() = default;

bool TStyleCommand::mergeWith(const QUndoCommand* other) {
    const auto* next = dynamic_cast<const TStyleCommand*>(other);
    if (!next || FProperty == TToolBase::ApplyToAllProperty || next->FProperty != FProperty ||
        FEntries.size() != 1 || next->FEntries.size() != 1 ||
        next->FEntries[0].Object != FEntries[0].Object || FLastChange.elapsed() > MergeWindowMs)
        return false;
    FEntries[0].After = FEntries[0].Object->StyleSnapshot();
    FLastChange.start();
    return true;
}

void TStyleCommand::Restore(bool after) {
    for (TEntry& e : FEntries) {
        e.Object->RestoreStyle(after ? *e.After : *e.Before);
        FDocument.NotifyRestored(e.Object); // a frame that shows it is refilled
    }
    FDocument.NotifyCanvasChanged();
}

void TStyleCommand::Apply() {
    Restore(true);
}

void TStyleCommand::Revert() {
    Restore(false);
}
