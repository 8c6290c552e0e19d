#pragma once
// TShotInteraction: the shot view's controller. It takes the view's mouse, wheel and
// key events and the objects' presses, runs them through the gesture rules
// (ViewGesture) and carries out the result on the view: creating objects with the
// armed tool, selecting and moving at one press, panning, zooming, the object menu,
// Delete, the capture-area keys through the shot frame and the keyboard nudges.

#include "editor/document/ShotDocument.h"
#include "editor/view/ToolMode.h"
#include "editor/view/ViewGesture.h"
#include "gfx/ImageView.h"

#include <functional>
#include <memory>

#include <QObject>
#include <QPointer>

class QMenu;
class QAction;
class QTimer;
class TShot;
class TShotFrame;
class TToolBase;

class TShotInteraction : public QObject {
    Q_OBJECT
public:
    explicit TShotInteraction(TShot& shot);

    // A tool button's click: the next press creates that tool's object. keep: the tool
    // stays armed after each object, until Escape or another tool. A tool with a mode
    // (the crop) takes the view's input until it is finished.
    void ArmTool(int toolId, bool keep = false);
    bool KeepsTool() const { return FKeepTool; }
    // Ends a gesture in progress as its release would (a drag of the mouse, a held
    // arrow key): its change becomes one step before anything else is done or undone.
    // A tool mode not applied yet is cancelled.
    void EndGesture();
    const TViewGesture& Gesture() const { return FGesture; }
    // The armed tool mode (the crop), or null; cancelling it changes nothing.
    TToolMode* Mode() const { return FMode.get(); }
    void CancelMode() {
        if (FMode) DropMode();
    }
    // The shot frame the keys step through (while it is the frame shown).
    void SetShotFrame(TShotFrame* frame) { FShotFrame = frame; }

    QMenu* ObjectMenu() const { return FObjectMenu; }
    // Enables the menu's entries for the current selection.
    void ObjectMenuPopup();
    void ObjectMenuClick(int tag);

    // An object was added and kept, or a selection's geometry changed by a gesture
    // (press to release, or a key release): for the undo history.
    std::function<void(TToolBase* object)> OnObjectAdded;
    // Deleting and arranging the selection, when the owner keeps a history (otherwise
    // the view's own operations run).
    std::function<void()> OnDeleteSelected;
    std::function<void(TArrangeCommand command)> OnArrangeSelection;
    // Delete key and the menu's "Delete": nothing for an object that cannot go.
    void DeleteSelection();
    std::function<void(TToolBase* object, const TFloatRect& oldLocation,
                       const std::vector<TFloatPoint>& oldPoints)>
        OnGeometryChanged;
    // A tool key armed the tool (for its button).
    std::function<void(int toolId)> OnToolKey;
    // The cursor key showed or hid the cursor object.
    std::function<void(bool visible)> OnCursorVisibleChanged;

private:
    void MouseDown(const TMouseArgs& args, TCustomLayer* layer);
    void MouseMove(const TMouseArgs& args, TCustomLayer* layer);
    void MouseUp(const TMouseArgs& args, TCustomLayer* layer);
    void LayerMouseDown(TCustomLayer* layer, const TMouseArgs& args);
    bool Wheel(const TWheelArgs& args);
    bool KeyDown(const TKeyArgs& args);
    bool KeyUp(const TKeyArgs& args);
    void EndAddTool();
    void SetToolCursor();
    void SetHoverCursor(bool overObject);
    void RememberSelection();
    void ReportGeometryChange();
    bool ArrowKeyDown(const TKeyArgs& args);
    void ToggleCursor();
    void GestureFailed();
    // Drops the tool mode (finished or not) and releases its button.
    void DropMode();
    void DropModeIfFinished();

    TShot& FShot;
    TViewGesture FGesture;
    QPointer<TShotFrame> FShotFrame;
    QMenu* FObjectMenu;
    // The selection's geometry at the press, to tell a move from a click.
    TToolBase* FPressed = nullptr;
    TFloatRect FPressLocation;
    std::vector<TFloatPoint> FPressPoints;
    // A left press began a gesture that is neither released nor ended.
    bool FLeftDown = false;
    // The right press landed on an object: its release opens the menu.
    bool FMenuOnRelease = false;
    bool FKeepTool = false;
    // The cursor shown while hovering: -1 not set, 0 the pan hand, 1 the arrow.
    int FHover = -1;
    // Runs out a moment after an arrow key's release: a press before then (the
    // keyboard's auto-repeat may show as release and press) continues the same hold.
    QTimer* FHoldEnd;
    std::unique_ptr<TToolMode> FMode;
};
