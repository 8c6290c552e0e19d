#pragma once
// The editor's undo history: one command class per kind of change of the document
// (see commands/), and the style command of the objects' properties frames.

#include "editor/document/commands/AddObjectCommand.h"
#include "editor/document/commands/ArrangeCommand.h"
#include "editor/document/commands/BackgroundColorCommand.h"
#include "editor/document/commands/CaptureAreaCommand.h"
#include "editor/document/commands/CropCommand.h"
#include "editor/document/commands/CursorVisibleCommand.h"
#include "editor/document/commands/DeleteObjectCommand.h"
#include "editor/document/commands/EditorCommand.h"
#include "editor/document/commands/GeometryCommand.h"
#include "editor/document/commands/TextCommand.h"
#include "editor/tools/UToolBase.h"

#include <memory>
#include <vector>

#include <QElapsedTimer>

// A style change in an object's properties frame, or "Apply To All" (every object it
// reached). Undo and redo put back snapshots of the styles; a frame on show is
// refilled.
class TStyleCommand : public TEditorCommand {
public:
    // The longest pause within one continuous change (longer than the keyboard's
    // auto-repeat delay).
    static constexpr qint64 MergeWindowMs = 1500;

    TStyleCommand(TShotDocument& document, std::vector<TStyleChange> changes, int property);
    ~TStyleCommand() override;
    int id() const override { return ciStyle; }
    bool mergeWith(const QUndoCommand* other) override;

protected:
    void Apply() override;
    void Revert() override;

private:
    struct TEntry {
        TToolBase* Object;
        std::unique_ptr<TToolBase> Before, After;
    };
    void Restore(bool after);
    std::vector<TEntry> FEntries;
    int FProperty;
    QElapsedTimer FLastChange;
};
