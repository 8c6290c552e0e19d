/*
 * Implements the undo commands. Each holds the values of one change, before and after, and applies
 * or reverts them on the shot. redo returns once without acting while FDone is set, because the
 * change was already made when the command was pushed; later redos call Apply. Add and Delete keep
 * an object taken out of the collection in a unique_ptr, with the index it had, so it can be put
 * back in the same place.
 */
#include "editor/document/EditorUndo.h"

#include "editor/tools/cursor/UToolCursor.h"
#include "editor/view/UShot.h"

namespace {
// Makes room for a marker coming back with its number: every other marker numbered
// from it upwards goes up by one.
void ReopenSequenceNumber(TLayerCollection& layers, const TToolBase* back) {
    const int number = back->SequenceNumber();
    for (int i = 0; i < layers.Count(); ++i) {
        auto* t = dynamic_cast<TToolBase*>(layers.Items(i));
        // Uses >= so the marker holding the returning number moves too. Markers 1,2,3 with 2
        // coming back become 1,3,4, and the returning marker takes 2.
        if (t && t != back && t->Descriptor().Numbered && t->SequenceNumber() >= number) {
            t->SetSequenceNumber(t->SequenceNumber() + 1);
            t->Changed();
        }
    }
}

std::unique_ptr<TCustomLayer> Remove(TShot& shot, TToolBase* object, int& index) {
    // Drops the selection before the object leaves the collection, so the shot keeps no selection
    // pointing outside it.
    if (shot.Selection() == object) shot.SetSelection(nullptr);
    index = object->Index();
    object->Changed();
    // The object's index is written back through the caller's reference; PutBack uses it later.
    std::unique_ptr<TCustomLayer> held = shot.Layers().Extract(index);
    shot.UpdateCanvasDimensions();
    return held;
}

void PutBack(TShot& shot, std::unique_ptr<TCustomLayer>& held, int index) {
    // The raw pointer is taken before the move empties held.
    auto* object = static_cast<TToolBase*>(held.get());
    // Clamped in case the collection shrank meanwhile: index 5 with a count of 3 inserts at the
    // end, at 3.
    shot.Layers().Insert(std::min(index, shot.Layers().Count()), std::move(held));
    object->Changed();
    shot.UpdateCanvasDimensions();
}
} // namespace

void TEditorCommand::redo() {
    if (FDone) {
        FDone = false;
        return;
    }
    Apply();
}

TAddObjectCommand::TAddObjectCommand(TShot& shot, TToolBase* object)
    : TEditorCommand(shot, QStringLiteral("Add")), FObject(object), FIndex(object->Index()),
      FAwaitsText(object->Descriptor().EditsContent) {}

TAddObjectCommand::~TAddObjectCommand() = default;

bool TAddObjectCommand::mergeWith(const QUndoCommand* other) {
    // The object stays as it is while removed: putting it back brings its words.
    const auto* text = dynamic_cast<const TTextCommand*>(other);
    // Merges once only, for the first text command on this very object while the add still awaits
    // its text. Later edits stay separate commands.
    if (!FAwaitsText || !text || text->Object() != FObject) return false;
    FAwaitsText = false;
    return true;
}

void TAddObjectCommand::Apply() {
    // Before any Revert, FRemoved is empty and the object is already in the collection, so Apply
    // does nothing.
    if (FRemoved) PutBack(FShot, FRemoved, FIndex);
}

void TAddObjectCommand::Revert() {
    // FIndex is refreshed to the object's position at the time of removal.
    FRemoved = Remove(FShot, FObject, FIndex);
}

TDeleteObjectCommand::TDeleteObjectCommand(TShot& shot, TToolBase* object)
    : TEditorCommand(shot, QStringLiteral("Delete")), FObject(object), FIndex(object->Index()) {
    Apply(); // the command carries out the delete
}

TDeleteObjectCommand::~TDeleteObjectCommand() = default;

void TDeleteObjectCommand::Apply() {
    FRemoved = Remove(FShot, FObject, FIndex);
    // After removal, the markers numbered above the deleted one close the gap.
    if (FObject->Descriptor().Numbered) FShot.RenumberSequences(FObject->SequenceNumber());
}

void TDeleteObjectCommand::Revert() {
    // Nothing happens unless an object is being held.
    if (!FRemoved) return;
    // Room for the number is made first, while the object is outside the collection, so only the
    // others move.
    if (FObject->Descriptor().Numbered) ReopenSequenceNumber(FShot.Layers(), FObject);
    PutBack(FShot, FRemoved, FIndex);
}

TGeometryCommand::TGeometryCommand(TShot& shot, TToolBase* object, TObjectGeometry before,
                                   TObjectGeometry after)
    : TEditorCommand(shot, QStringLiteral("Move")), FObject(object), FBefore(std::move(before)),
      FAfter(std::move(after)) {}

void TGeometryCommand::Apply() {
    // Both directions replay stored snapshots, so repeated undo and redo always land on the same
    // geometry.
    FShot.SetObjectGeometry(FObject, FAfter.Location, FAfter.Points);
}

void TGeometryCommand::Revert() {
    FShot.SetObjectGeometry(FObject, FBefore.Location, FBefore.Points);
}

// FAfter is read from the object's current content, so the command must be built after the text
// was edited.
TTextCommand::TTextCommand(TShot& shot, TToolBase* object, const QString& before)
    : TEditorCommand(shot, QStringLiteral("Edit Text")), FObject(object), FBefore(before),
      FAfter(object->Content()) {}

TToolBase* TTextCommand::Object() const {
    return FObject;
}

void TTextCommand::Apply() {
    FObject->SetContent(FAfter);
}

void TTextCommand::Revert() {
    FObject->SetContent(FBefore);
}

TArrangeObjectCommand::TArrangeObjectCommand(TShot& shot, TToolBase* object, int before, int after)
    : TEditorCommand(shot, QStringLiteral("Arrange")), FObject(object), FBefore(before),
      FAfter(after) {}

void TArrangeObjectCommand::Apply() {
    FObject->SetIndex(FAfter);
    // A change of index alone repaints nothing, so the whole view is marked changed.
    FShot.View()->Changed();
}

void TArrangeObjectCommand::Revert() {
    FObject->SetIndex(FBefore);
    FShot.View()->Changed();
}

TBackgroundColorCommand::TBackgroundColorCommand(TShot& shot, TColor before, TColor after)
    : TEditorCommand(shot, QStringLiteral("Background Color")), FBefore(before), FAfter(after) {}

void TBackgroundColorCommand::Apply() {
    FShot.SetBackgroundColor(FAfter);
    // ShowProp is called only without a selection, so a selected object's panel is not replaced.
    if (!FShot.Selection()) FShot.ShowProp();
}

void TBackgroundColorCommand::Revert() {
    FShot.SetBackgroundColor(FBefore);
    if (!FShot.Selection()) FShot.ShowProp();
}

TCursorVisibleCommand::TCursorVisibleCommand(TShot& shot, bool visible)
    : TEditorCommand(shot, QStringLiteral("Include Cursor")), FVisible(visible) {}

void TCursorVisibleCommand::Apply() {
    FShot.SetCursorVisible(FVisible);
    FShot.View()->Changed();
    if (!FShot.Selection()) FShot.ShowProp();
}

void TCursorVisibleCommand::Revert() {
    // Undoing "show cursor" hides it; a selected cursor is deselected first.
    if (FShot.Selection() == FShot.CursorObj() && FVisible) FShot.SetSelection(nullptr);
    FShot.SetCursorVisible(!FVisible);
    FShot.View()->Changed();
    if (!FShot.Selection()) FShot.ShowProp();
}

TCaptureAreaCommand::TCaptureAreaCommand(TShot& shot, const TShotSource& source,
                                         const TRect& before, const TRect& after)
    : TEditorCommand(shot, QStringLiteral("Capture Area")), FSource(source), FBefore(before),
      FAfter(after) {}

void TCaptureAreaCommand::Load(const TRect& rect, int dx, int dy) {
    *FSource.CaptureRect = rect;
    FShot.LoadImage(*FSource.Screen, *FSource.CaptureRect, *FSource.Shot);
    FShot.TranslateLayers(dx, dy);
}

void TCaptureAreaCommand::Apply() {
    // The shift is the difference of the corners: a left moving from 100 to 120 gives dx 20, and
    // Revert passes -20.
    Load(FAfter, FAfter.Left - FBefore.Left, FAfter.Top - FBefore.Top);
}

void TCaptureAreaCommand::Revert() {
    Load(FBefore, FBefore.Left - FAfter.Left, FBefore.Top - FAfter.Top);
}

TCropCommand::TCropCommand(TShot& shot, const std::optional<TRect>& before, const TRect& after)
    : TEditorCommand(shot, QStringLiteral("Crop")), FBefore(before), FAfter(after) {}

void TCropCommand::Apply() {
    FShot.SetCrop(FAfter);
}

void TCropCommand::Revert() {
    // FBefore may be empty, which restores the state without a crop.
    FShot.SetCrop(FBefore);
}
