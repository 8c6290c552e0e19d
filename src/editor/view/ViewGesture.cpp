/*
 * Holds the view's gesture state machine and helpers that compute results from their arguments and
 * the tool descriptors. Arm goes to armed. Press takes a drag tool to dragging, while a click tool
 * stays armed. Release returns to idle. A press on empty space pans until release. Disarm sets
 * idle from any state. Press only records points and returns a TPress for the caller to act on.
 */
#include "editor/view/ViewGesture.h"

#include <algorithm>
#include <cmath>
#include <iterator>

void TViewGesture::Arm(int toolId) {
    FToolId = toolId;
    FState = TGestureState::gsArmed;
}

void TViewGesture::Disarm() {
    FToolId = 0;
    FState = TGestureState::gsIdle;
}

TViewGesture::TPress TViewGesture::Press(Qt::MouseButton button, bool doubleClick, bool onLayer,
                                         int bx, int by, int vx, int vy) {
    // Presses of other buttons change no state.
    if (button != Qt::LeftButton) return TPress::prNone;
    if (FState == TGestureState::gsArmed) {
        FPressX = bx;
        FPressY = by;
        // A marker is placed by the click alone: it stays armed until the release.
        const TToolDescriptor* tool = FindTool(FToolId);
        // An unknown tool id is treated as a drag tool.
        if (!tool || tool->Gesture == TToolGesture::tgDrag) FState = TGestureState::gsDragging;
        return TPress::prAddTool;
    }
    // A second press while dragging out is ignored.
    if (FState == TGestureState::gsDragging) return TPress::prNone;
    // The checks run in order: a layer under the pointer beats a double click, and a double click
    // on empty space deselects without starting a pan.
    if (onLayer) return TPress::prLayer;
    if (doubleClick) return TPress::prDeselectAndReset;
    FState = TGestureState::gsPanning;
    FPanX = vx;
    FPanY = vy;
    return TPress::prDeselect;
}

void TViewGesture::PanBy(int vx, int vy, int& dx, int& dy) {
    // The sign is flipped: with the anchor at 100 and the pointer at 110, dx = -10.
    dx = -(vx - FPanX);
    dy = -(vy - FPanY);
    FPanX = vx;
    FPanY = vy;
}

TFloatRect TViewGesture::DragRect(int bx, int by) const {
    // For a press at (50, 40) and a pointer at (20, 60) the result is (20, 40, 50, 60).
    return {double(std::min(FPressX, bx)), double(std::min(FPressY, by)),
            double(std::max(FPressX, bx)), double(std::max(FPressY, by))};
}

bool TViewGesture::Release(Qt::MouseButton button) {
    // A right release changes nothing. Any other button ends a pan (false) or an armed or dragging
    // gesture (true), so a click tool completes on its release.
    if (button == Qt::RightButton) return false;
    if (FState == TGestureState::gsPanning) {
        FState = TGestureState::gsIdle;
        return false;
    }
    if (FState == TGestureState::gsIdle) return false;
    FState = TGestureState::gsIdle;
    FToolId = 0;
    return true;
}

bool KeepsNewObject(TToolKind kind, const TFloatRect& location,
                    const std::vector<TFloatPoint>& points) {
    const TToolDescriptor* tool = FindTool(kind);
    // The tool's own Keeps rule is used when it has one; otherwise KeepsBySize decides.
    return tool && tool->Keeps ? tool->Keeps(location, points) : KeepsBySize(location, points);
}

double WheelZoom(double scale, int wheelDelta) {
    if (wheelDelta == 0) return scale;
    double s = wheelDelta > 0 ? scale + 0.2 : scale - 0.2;
    // Steps of 0.2 from 1.0 stay on the grid despite the binary fractions.
    s = std::round(s * 1000) / 1000;
    return std::clamp(s, 0.2, 6.0);
}

TObjectMenuRules ObjectMenuRules(const TToolDescriptor* selected, bool canDelete) {
    TObjectMenuRules r;
    r.Delete = selected && canDelete;
    // Tools kept below the others cannot be arranged.
    r.Arrange = selected && !selected->KeptBelow;
    return r;
}

std::vector<int> CaptureStepsForKey(int key, Qt::KeyboardModifiers modifiers) {
    std::vector<int> steps;
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    switch (key) {
    case Qt::Key_Left:
        // Ctrl is tested before Shift in every case, so Ctrl+Shift+Left gives {3, 8}.
        if (ctrl) steps.push_back(3);
        if (shift) steps.push_back(8);
        break;
    case Qt::Key_Up:
        if (ctrl) steps.push_back(1);
        if (shift) steps.push_back(6);
        break;
    case Qt::Key_Right:
        if (ctrl) steps.push_back(4);
        if (shift) steps.push_back(7);
        break;
    case Qt::Key_Down:
        if (ctrl) steps.push_back(2);
        if (shift) steps.push_back(5);
        break;
    default:
        break;
    }
    return steps;
}

TFloatRect NudgeForKey(const TFloatRect& location, int key, Qt::KeyboardModifiers modifiers,
                       double minWidth, double minHeight, TFloatPoint& shift) {
    TFloatRect l = location;
    shift = {0, 0};
    // The move comes first and Shift then resizes the moved rectangle; without Ctrl, shift stays
    // {0, 0}.
    if (modifiers & Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_Left:
            shift = {-1, 0};
            break;
        case Qt::Key_Up:
            shift = {0, -1};
            break;
        case Qt::Key_Right:
            shift = {1, 0};
            break;
        case Qt::Key_Down:
            shift = {0, 1};
            break;
        default:
            break;
        }
        l = l.Translated(shift.X, shift.Y);
    }
    if (modifiers & Qt::ShiftModifier) {
        switch (key) {
        case Qt::Key_Left:
            // Shrinking stops at the minimum: with Left 10, Right 15 and minWidth 5, max(14, 15)
            // leaves Right at 15. Growing has no limit.
            l.Right = std::max(l.Right - 1, l.Left + minWidth);
            break;
        case Qt::Key_Up:
            l.Bottom = std::max(l.Bottom - 1, l.Top + minHeight);
            break;
        case Qt::Key_Right:
            l.Right += 1;
            break;
        case Qt::Key_Down:
            l.Bottom += 1;
            break;
        default:
            break;
        }
    }
    return l;
}

bool ResizesByMouse(const TToolBase& object) {
    return object.FAllowResize || !object.FPoints.empty();
}

int ToolForKey(int key, Qt::KeyboardModifiers modifiers) {
    // Any of Ctrl, Alt or Meta gives 0, so such combinations never arm a tool.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return 0;
    // Only tools shown in the column take part, and the first with a matching key wins.
    for (const TToolDescriptor* tool : ToolDescriptors())
        if (tool->InColumn() && key == tool->Key) return int(tool->Kind);
    return 0;
}
