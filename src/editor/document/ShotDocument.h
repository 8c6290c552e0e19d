#pragma once
// TShotDocument: what the user edits in the annotation editor, without any window.
// It owns the shot picture and the capture rectangle it came from, the annotation
// objects as a layer collection in their z-order (blurred areas lowest, the cursor
// object among them), the canvas (grown to the objects, or fixed by a crop), the
// background colour, the cursor object's visibility and the undo history.
//
// Every change is one operation of the document; the commands of the history call
// them. The document tells its view what changed through its signals, so the view
// repaints and re-fits its selection frame. A view may keep layers of its own in the
// collection (the selection frame): the document's rules look at the objects only.

#include "editor/document/ShotRules.h"
#include "editor/document/ShotSource.h"
#include "editor/tools/UToolBase.h"
#include "gfx/LayerCollection.h"

#include <any>
#include <memory>
#include <optional>
#include <utility>

#include <QObject>
#include <QUndoStack>

struct TConfiguration;
struct TToolDescriptor;
class TToolCursor;

class TShotDocument : public QObject {
    Q_OBJECT
public:
    // config: the record the objects read their defaults from and write them to; the
    // canvas colour starts as its EditorBackgroundColor.
    explicit TShotDocument(TConfiguration& config);
    ~TShotDocument() override;

    TConfiguration& Config() const { return FConfig; }
    TLayerCollection& Layers() { return FLayers; }
    const TLayerCollection& Layers() const { return FLayers; }
    QUndoStack& History() { return FHistory; }

    // The shot. The picture is enhanced already; its layout follows the capture
    // rectangle and the edge effect's margins.
    Bitmap32& Shot() { return FShot; }
    const Bitmap32& Shot() const { return FShot; }
    const TRect& CaptureRect() const { return FCaptureRect; }
    // Enhances captureRect of screen into shot and shows that.
    void LoadShot(Bitmap32& screen, const TRect& captureRect, Bitmap32& shot);
    // Takes shot as it is (already enhanced), for the capture rectangle it came from.
    void SetShot(const Bitmap32& shot, const TRect& captureRect);
    void ClearShot();
    // A capture-area change: the shot cut anew from source at rect, the objects
    // moved by (-dx, -dy) so that they stay over what they marked.
    void SetCaptureArea(const TShotSource& source, const TRect& rect, int dx, int dy);
    // Moves every object (and a crop) by (-dx, -dy), points included; redacted areas
    // re-render from what now lies under them, others stay as they were.
    void TranslateObjects(int dx, int dy);

    // The shot's rectangle with the edge effect's margins.
    TRect BitmapRect() const;
    // The crop, else the shot's rectangle grown to the visible objects.
    TRect CanvasRect() const;
    // The canvas a crop fixed, none while it grows to the objects. Objects outside it
    // stay, outside the canvas: left out of the flattened picture.
    const std::optional<TRect>& Crop() const { return FCrop; }
    void SetCrop(const std::optional<TRect>& crop);
    // The canvas flattened into dest: opaque and exactly the canvas size.
    void Flatten(Bitmap32& dest);

    TColor BackgroundColor() const { return FBackgroundColor; }
    // The canvas colour; also the editor's default for the next opening.
    void SetBackgroundColor(TColor color);

    TToolCursor* CursorObj() const { return FCursorObj; }
    bool CursorVisible() const { return FCursorVisible; }
    // Shows or hides the cursor object; hidden, it leaves the picture (and so a
    // selection) and the canvas.
    void SetCursorVisible(bool visible);
    // Loads the cursor object from the grabbed cursor at (x, y) in screen pixels.
    void SetCursorParams(const Bitmap32& cursor, int x, int y);

    // Creates an object of class T on top (a blurred area goes to the bottom).
    template <class T, class... A> T* AddObject(A&&... args) {
        T* object = FLayers.Add<T>(std::forward<A>(args)...);
        Adopt(object);
        return object;
    }
    // Creates tool's object with style (a value of the tool's style type) at point at
    // on top (a blurred area at the bottom), as it is before its gesture shapes it;
    // the cursor object comes to the top. Null for a tool that makes none.
    TToolBase* AddObject(const TToolDescriptor& tool, TFloatPoint at, const std::any& style);
    // Places a new object of tool with style at location, rendered (a blurred area at
    // the bottom). Null for a tool that makes none.
    TToolBase* PlaceObject(const TToolDescriptor& tool, const TFloatRect& location,
                           const std::any& style);
    // Takes object out and hands it back with its index; InsertObject puts it back.
    std::unique_ptr<TCustomLayer> RemoveObject(TToolBase* object, int& index);
    void InsertObject(std::unique_ptr<TCustomLayer> object, int index);
    // As RemoveObject, and the markers numbered above a deleted marker move down;
    // RestoreObject undoes it, making room for the marker's number again.
    std::unique_ptr<TCustomLayer> DeleteObject(TToolBase* object, int& index);
    void RestoreObject(std::unique_ptr<TCustomLayer> object, int index);

    // Sets an object's location (and points) and re-renders it as a move or resize by
    // the mouse would: a blurred area always, others when the size changed.
    void SetGeometry(TToolBase* object, const TFloatRect& location,
                     const std::vector<TFloatPoint>& points);
    // The view moved or resized object in place (a drag of its frame): re-renders it
    // as SetGeometry would.
    void ObjectReshaped(TToolBase* object);
    // The object's content (a text box's words), as its content editing leaves it.
    void SetContent(TToolBase* object, const QString& content);

    // Moves object by command within the z-order; a blurred area stays where it is.
    void Arrange(TToolBase* object, TArrangeCommand command);
    // Puts object at index in the z-order.
    void MoveObject(TToolBase* object, int index);

    int NextSequenceNumber() const;
    void RenumberSequences(int deletedNumber);

    // The objects' style or the document's own settings were put back by an undo or
    // redo (object null: the background colour or the cursor's visibility).
    void NotifyRestored(TToolBase* object) { emit Restored(object); }
    // Something outside the document's operations (a style) may have grown or shrunk
    // the canvas.
    void NotifyCanvasChanged() { emit CanvasChanged(); }

signals:
    // An object was added: the view gives it its mouse events.
    void ObjectAdded(TToolBase* object);
    // An object is about to leave the picture (removed or hidden): it can no longer
    // be selected.
    void ObjectLeaving(TToolBase* object);
    // Objects moved or were reshaped: a selection frame re-fits.
    void GeometryChanged();
    // The canvas rectangle may have changed.
    void CanvasChanged();
    // The shot picture was replaced (its size may differ).
    void ShotChanged();
    // A change the objects' own repaints do not cover (z-order, crop, colours).
    void Repaint();
    void Restored(TToolBase* object);

private:
    void Adopt(TToolBase* object);
    // Re-renders the objects that show what lies under them (redacted areas), after
    // the shot changed under them.
    void RenderShotDependents();
    void RenderAfterGeometry(TToolBase* object);
    // The index of the topmost object (view layers above it aside), -1 without one.
    int TopObjectIndex() const;

    TConfiguration& FConfig;
    Bitmap32 FShot;
    TRect FCaptureRect;
    TLayerCollection FLayers;
    TToolCursor* FCursorObj;
    std::optional<TRect> FCrop;
    TColor FBackgroundColor;
    bool FCursorVisible = true;
    QUndoStack FHistory; // first to go: removed objects it holds leave before the rest
};
