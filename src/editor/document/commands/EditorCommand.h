#pragma once
// The base of the editor's undo commands: each kind of change of the document is one
// command class, calling the document's own operation. A command pushed after the
// change was made skips its first redo. Tool defaults in the configuration are never
// touched by undo or redo.
//
// Merging: changes of one property of one object that follow each other closely are
// one step (a track bar dragged, or stepped with a held key); the words typed into a
// text box right after it was drawn belong to the step that added it.

#include <QUndoCommand>

class TShotDocument;

// Ids of the commands that merge (QUndoCommand::id).
enum TEditorCommandId { ciAddOrText = 1, ciStyle = 2 };

// Base: the first redo after a push does nothing (the change already happened).
class TEditorCommand : public QUndoCommand {
public:
    TEditorCommand(TShotDocument& document, const QString& text)
        : QUndoCommand(text), FDocument(document) {}
    void redo() final;
    void undo() final { Revert(); }

protected:
    virtual void Apply() = 0;
    virtual void Revert() = 0;
    TShotDocument& FDocument;

private:
    bool FDone = true;
};
