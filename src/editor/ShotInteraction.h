#pragma once
// TShotInteraction: the shot view's controller. It takes the view's mouse, wheel and
// key events and the objects' presses, runs them through the gesture rules
// (ViewGesture) and carries out the result on the view: creating objects with the
// armed tool, selecting and moving at one press, panning, zooming, the object menu,
// Delete, the capture-area keys through the shot frame and the keyboard nudges.

#include "editor/ShotDocument.h"
#include "editor/ViewGesture.h"
#include "gfx/ImageView.h"

#include <functional>

#include <QObject>
#include <QPointer>

class QMenu;
class QAction;
class TShot;
class TShotFrame;
class TToolBase;

class TShotInteraction : public QObject {
    Q_OBJECT
public:
    explicit TShotInteraction(TShot& shot);

    // A tool button's click: the next press creates that tool's object.
    void ArmTool(int toolId);
    const TViewGesture& Gesture() const { return FGesture; }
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
    void RememberSelection();
    void ReportGeometryChange();

    TShot& FShot;
    TViewGesture FGesture;
    QPointer<TShotFrame> FShotFrame;
    QMenu* FObjectMenu;
    // The selection's geometry at the press, to tell a move from a click.
    TToolBase* FPressed = nullptr;
    TFloatRect FPressLocation;
    std::vector<TFloatPoint> FPressPoints;
    // The modifiers held when the arrow key went down.
    Qt::KeyboardModifiers FArrowModifiers;
};
