#pragma once
// The shot view's gesture rules without a widget: the add-tool gesture (armed, dragging
// out, ended), panning, the wheel zoom, the object menu's enabling, the keyboard steps
// of the capture area and the keyboard nudge and resize of the selection. The view's
// interaction (ShotInteraction) feeds it events and carries out what it decides.

#include "editor/tools/UToolBase.h"
#include "gfx/FloatRect.h"

#include <vector>

#include <Qt>

enum class TGestureState { gsIdle, gsArmed, gsDragging, gsPanning };

class TViewGesture {
public:
    TGestureState State() const { return FState; }
    int ToolId() const { return FToolId; }
    bool Armed() const { return FState == TGestureState::gsArmed || Dragging(); }
    bool Dragging() const { return FState == TGestureState::gsDragging; }
    bool Panning() const { return FState == TGestureState::gsPanning; }

    // A tool button was clicked (also when the click released it).
    void Arm(int toolId);
    // Ends an armed gesture without a press (Escape).
    void Disarm();

    // What a left press does.
    enum class TPress { prNone, prAddTool, prLayer, prDeselect, prDeselectAndReset };
    // A press at the rounded bitmap point (bx, by) and viewport point (vx, vy); onLayer:
    // an object or the selection frame is under the pointer.
    TPress Press(Qt::MouseButton button, bool doubleClick, bool onLayer, int bx, int by, int vx,
                 int vy);
    // While panning: the scroll for the pointer at (vx, vy), and the point becomes the
    // new anchor.
    void PanBy(int vx, int vy, int& dx, int& dy);
    // The rectangle from the press point to the rounded bitmap point (bx, by), in any
    // direction.
    TFloatRect DragRect(int bx, int by) const;
    // A release: true when it ends an add-tool gesture (the state goes back to idle).
    bool Release(Qt::MouseButton button);

    int PressX() const { return FPressX; }
    int PressY() const { return FPressY; }

private:
    TGestureState FState = TGestureState::gsIdle;
    int FToolId = 0;
    int FPressX = 0, FPressY = 0; // bitmap, add-tool
    int FPanX = 0, FPanY = 0;     // viewport, pan
};

// Whether the object just dragged out stays, by its tool's rule.
bool KeepsNewObject(TToolKind kind, const TFloatRect& location,
                    const std::vector<TFloatPoint>& points);

// One notch of the wheel: 0.2 up or down, kept within 0.2 .. 6.
double WheelZoom(double scale, int wheelDelta);

// The object menu's enabling for the selection's tool (null: nothing selected):
// "Delete" for deletable selections, the four arrangement entries for any selection
// but one kept below the others.
struct TObjectMenuRules {
    bool Delete = false;
    bool Arrange = false;
};
TObjectMenuRules ObjectMenuRules(const TToolDescriptor* selected, bool canDelete);

// The capture-area buttons (1 to 8) an arrow key with Ctrl and/or Shift steps, Ctrl's
// first; none for other keys.
std::vector<int> CaptureStepsForKey(int key, Qt::KeyboardModifiers modifiers);

// The selection's location after one press of an arrow key (auto-repeated ones too):
// Ctrl moves it one pixel (shift receives the move, for the points), then Shift resizes
// it from the bottom-right, never below minWidth x minHeight. Unchanged for other keys.
TFloatRect NudgeForKey(const TFloatRect& location, int key, Qt::KeyboardModifiers modifiers,
                       double minWidth, double minHeight, TFloatPoint& shift);

// Whether the mouse can change the object's size: through its frame's size handles or,
// for an object drawn from points, by moving a point. The keyboard resizes only these.
bool ResizesByMouse(const TToolBase& object);

// The key that shows or hides the cursor object.
constexpr Qt::Key CursorKey = Qt::Key_C;
// The tool id a key press arms (without Ctrl, Alt or Meta) by the tools' keys, or 0.
int ToolForKey(int key, Qt::KeyboardModifiers modifiers);
