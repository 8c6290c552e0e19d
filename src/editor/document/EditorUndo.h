#pragma once
// The editor's undo history: one command class per kind of change of the document.
// Each command calls the view's or the object's own operation; a command pushed after
// the change was made skips its first redo. Tool defaults in the configuration are
// never touched by undo or redo.
//
// Merging: the content typed into an object right after it was drawn (a text box's
// words) belongs to the step that added it. Style changes: commands/StyleCommand.h.

#include "editor/document/ShotDocument.h"
#include "editor/window/UShotFrame.h"
#include "editor/tools/UToolBase.h"
#include "gfx/FloatRect.h"

#include <memory>
#include <optional>
#include <vector>

#include <QUndoCommand>

class TCustomLayer;
class TShot;

// Ids of the commands that merge (QUndoCommand::id).
enum TEditorCommandId { ciAddOrText = 1, ciStyle = 2 };

// The shape of an object: its location and, for objects drawn from points, the points.
struct TObjectGeometry {
    TFloatRect Location;
    std::vector<TFloatPoint> Points;
};

// Base: the first redo after a push does nothing (the change already happened).
class TEditorCommand : public QUndoCommand {
public:
    TEditorCommand(TShot& shot, const QString& text) : QUndoCommand(text), FShot(shot) {}
    void redo() final;
    void undo() final { Revert(); }

protected:
    virtual void Apply() = 0;
    virtual void Revert() = 0;
    TShot& FShot;

private:
    bool FDone = true;
};

// An object the user added (kept at the end of its gesture). A new text box takes in
// the first edit of its words.
class TAddObjectCommand : public TEditorCommand {
public:
    TAddObjectCommand(TShot& shot, TToolBase* object);
    ~TAddObjectCommand() override;
    int id() const override { return ciAddOrText; }
    bool mergeWith(const QUndoCommand* other) override;

protected:
    void Apply() override;
    void Revert() override;

private:
    TToolBase* FObject;
    int FIndex;
    bool FAwaitsText;                       // a text box whose words were not edited yet
    std::unique_ptr<TCustomLayer> FRemoved; // held while undone
};

// Deleting the selection (Delete key or the object menu); the command does the delete.
class TDeleteObjectCommand : public TEditorCommand {
public:
    TDeleteObjectCommand(TShot& shot, TToolBase* object);
    ~TDeleteObjectCommand() override;

protected:
    void Apply() override;
    void Revert() override;

private:
    TToolBase* FObject;
    int FIndex;
    std::unique_ptr<TCustomLayer> FRemoved; // held while deleted
};

// A move, resize, point move or keyboard nudge of one object.
class TGeometryCommand : public TEditorCommand {
public:
    TGeometryCommand(TShot& shot, TToolBase* object, TObjectGeometry before, TObjectGeometry after);

protected:
    void Apply() override;
    void Revert() override;

private:
    TToolBase* FObject;
    TObjectGeometry FBefore, FAfter;
};

// One opening of an object's content editing (a text box's words) that changed it.
class TTextCommand : public TEditorCommand {
public:
    TTextCommand(TShot& shot, TToolBase* object, const QString& before);
    int id() const override { return ciAddOrText; }
    TToolBase* Object() const;

protected:
    void Apply() override;
    void Revert() override;

private:
    TToolBase* FObject;
    QString FBefore, FAfter;
};

// A z-order command of the object menu.
class TArrangeObjectCommand : public TEditorCommand {
public:
    TArrangeObjectCommand(TShot& shot, TToolBase* object, int before, int after);

protected:
    void Apply() override;
    void Revert() override;

private:
    TToolBase* FObject;
    int FBefore, FAfter;
};

// The canvas colour.
class TBackgroundColorCommand : public TEditorCommand {
public:
    TBackgroundColorCommand(TShot& shot, TColor before, TColor after);

protected:
    void Apply() override;
    void Revert() override;

private:
    TColor FBefore, FAfter;
};

// "Include Cursor" of this editor.
class TCursorVisibleCommand : public TEditorCommand {
public:
    TCursorVisibleCommand(TShot& shot, bool visible);

protected:
    void Apply() override;
    void Revert() override;

private:
    bool FVisible;
};

// The capture-area steps of one press-and-hold (button or key).
class TCaptureAreaCommand : public TEditorCommand {
public:
    TCaptureAreaCommand(TShot& shot, const TShotSource& source, const TRect& before,
                        const TRect& after);

protected:
    void Apply() override;
    void Revert() override;

private:
    void Load(const TRect& rect, int dx, int dy);
    TShotSource FSource;
    TRect FBefore, FAfter;
};

// A crop: the canvas becomes a fixed rectangle (none: it grows to the objects again).
// The objects are not touched; those outside the rectangle come back with the undo.
class TCropCommand : public TEditorCommand {
public:
    TCropCommand(TShot& shot, const std::optional<TRect>& before, const TRect& after);

protected:
    void Apply() override;
    void Revert() override;

private:
    std::optional<TRect> FBefore;
    TRect FAfter;
};
