/*
 * Routes the shot view's input either to an armed tool mode or through the gesture rules of
 * FGesture, and carries out what they decide on TShot. Adding an object runs AddTool at the press,
 * DrawOutMove while dragging and EndAddTool at the release. A move of the selection is measured
 * against the snapshot RememberSelection takes, which mouse drags and arrow-key holds share. That
 * snapshot is reported once by ReportGeometryChange: at the release, when the hold timer runs out,
 * or from EndGesture.
 */
#include "editor/view/ShotInteraction.h"

#include "delivery/UMessage.h"
#include "editor/view/UShot.h"
#include "editor/window/UShotFrame.h"
#include "editor/window/UShotInfo.h"
#include "editor/tools/cursor/UToolCursor.h"
#include "platform/CursorTable.h"

#include <cmath>
#include <new>
#include <utility>

#include <QMenu>
#include <QTimer>
#include <QWidget>

namespace {
// A null Caption adds a separator. Tag goes into the action's data, where ObjectMenuPopup and
// ObjectMenuClick read it: 3 deletes, and 5 to 8 arrange.
struct TMenuEntry {
    const char* Caption;
    int Tag;
};
constexpr TMenuEntry kObjectMenu[] = {
    {"Delete", 3},  {nullptr, -1},   {"Foreground", 5},
    {"Forward", 6}, {"Backward", 7}, {"Background", 8},
};
// Longest gap between an arrow key's release and the next press within one hold.
constexpr int kHoldGapMs = 120;

bool IsArrowKey(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}
} // namespace

// The menu is parented to the shot and the timer to this object, so Qt frees both. The timer fires
// once, kHoldGapMs after its last start.
TShotInteraction::TShotInteraction(TShot& shot)
    : QObject(&shot), FShot(shot), FObjectMenu(new QMenu(&shot)), FHoldEnd(new QTimer(this)) {
    FHoldEnd->setSingleShot(true);
    FHoldEnd->setInterval(kHoldGapMs);
    connect(FHoldEnd, &QTimer::timeout, this, [this] { ReportGeometryChange(); });
    TImageView* view = shot.View();
    // These assignments replace any handlers the view had, so from here on all its mouse, wheel
    // and key input comes here.
    view->OnMouseDown = [this](const TMouseArgs& a, TCustomLayer* l) { MouseDown(a, l); };
    view->OnMouseMove = [this](const TMouseArgs& a, TCustomLayer* l) { MouseMove(a, l); };
    view->OnMouseUp = [this](const TMouseArgs& a, TCustomLayer* l) { MouseUp(a, l); };
    view->OnMouseWheel = [this](const TWheelArgs& a) { return Wheel(a); };
    view->OnKeyDown = [this](const TKeyArgs& a) { return KeyDown(a); };
    view->OnKeyUp = [this](const TKeyArgs& a) { return KeyUp(a); };
    view->OnOutOfMemory = [this] { GestureFailed(); };
    shot.OnLayerMouseDown = [this](TCustomLayer* l, const TMouseArgs& a) { LayerMouseDown(l, a); };
    shot.SelLayer()->OnEditText = [](TToolBase* object) { object->EditContent(); };

    FObjectMenu->setAccessibleName(QStringLiteral("Object"));
    for (const TMenuEntry& e : kObjectMenu) {
        if (!e.Caption) {
            FObjectMenu->addSeparator();
            continue;
        }
        QAction* a = FObjectMenu->addAction(QString::fromLatin1(e.Caption));
        a->setData(e.Tag);
        const int tag = e.Tag;
        connect(a, &QAction::triggered, this, [this, tag] { ObjectMenuClick(tag); });
    }
    connect(FObjectMenu, &QMenu::aboutToShow, this, [this] { ObjectMenuPopup(); });
}

void TShotInteraction::ArmTool(int toolId, bool keep) {
    // A running mode is dropped first, so only one mode exists at a time and its Leave runs before
    // another tool arms.
    if (FMode) DropMode();
    const TToolDescriptor* tool = FindTool(toolId);
    // A mode tool replaces the gesture: add-tool state is cleared, the selection is dropped and
    // the cursor shows the tool.
    if (tool && tool->Mode) {
        FKeepTool = false;
        FGesture.Disarm();
        FShot.FAddToolMode = false;
        FShot.FAddToolID = 0;
        FShot.SetSelection(nullptr);
        FMode = tool->Mode(FShot);
        FHover = -1;
        FShot.View()->SetViewCursor(ScreenCursor(toolId));
        return;
    }
    FKeepTool = keep;
    FGesture.Arm(toolId);
    FShot.FAddToolMode = true;
    FShot.FAddToolID = toolId;
    SetToolCursor();
}

void TShotInteraction::SetToolCursor() {
    FHover = -1;
    FShot.View()->SetViewCursor(
        ScreenCursor(FGesture.Armed() ? FGesture.ToolId() : TShot::PanCursor));
}

void TShotInteraction::SetHoverCursor(bool overObject) {
    // Objects can be selected and dragged: the arrow; the bare canvas pans: the hand.
    if (FHover == int(overObject)) return;
    FHover = int(overObject);
    FShot.View()->SetViewCursor(overObject ? QCursor(Qt::ArrowCursor)
                                           : ScreenCursor(TShot::PanCursor));
}

void TShotInteraction::RememberSelection() {
    // Copies the location and points of the current selection. With no selection, FPressed stays
    // null and nothing will be reported.
    FPressed = FShot.Selection();
    if (!FPressed) return;
    FPressLocation = FPressed->Location();
    FPressPoints = FPressed->FPoints;
}

void TShotInteraction::ReportGeometryChange() {
    // FPressed is cleared before the checks, so a second call without a new snapshot reports
    // nothing. An object no longer selected, or one back at its pressed geometry (a plain click),
    // reports nothing either.
    FHoldEnd->stop();
    TToolBase* object = FPressed;
    FPressed = nullptr;
    if (!object || object != FShot.Selection()) return;
    if (object->Location() == FPressLocation && object->FPoints == FPressPoints) return;
    if (OnGeometryChanged) OnGeometryChanged(object, FPressLocation, FPressPoints);
}

void TShotInteraction::DropMode() {
    FMode->Leave();
    FMode.reset();
    SetToolCursor();
    if (FShot.OnAddToolEnd) FShot.OnAddToolEnd(&FShot);
}

void TShotInteraction::DropModeIfFinished() {
    if (FMode && FMode->Finished()) DropMode();
}

void TShotInteraction::MouseDown(const TMouseArgs& args, TCustomLayer* layer) {
    if (FShot.View()->focusPolicy() != Qt::NoFocus) FShot.View()->setFocus();
    if (FMode) {
        FMode->MouseDown(args, layer);
        DropModeIfFinished();
        return;
    }
    // A right press only decides whether its release opens the menu, and starts no gesture.
    if (args.Button == Qt::RightButton) {
        // The menu belongs to the object under the pointer (selected by its press).
        FMenuOnRelease = layer && FShot.Selection() && !FGesture.Armed();
        return;
    }
    if (args.Button == Qt::LeftButton) {
        // Reported now, because RememberSelection below would overwrite the hold's snapshot.
        if (FHoldEnd->isActive()) ReportGeometryChange(); // the last key hold is a step
        FLeftDown = true;
    }
    const TFloatPoint p = FShot.ControlToBitmap({double(args.X), double(args.Y)});
    // The bitmap point is rounded to whole pixels, halfway values away from zero: 10.5 becomes 11
    // and -2.5 becomes -3.
    const int bx = int(std::lround(p.X)), by = int(std::lround(p.Y));
    switch (
        FGesture.Press(args.Button, args.DoubleClick, layer != nullptr, bx, by, args.X, args.Y)) {
    case TViewGesture::TPress::prAddTool:
        FShot.FAddToolDragging = FGesture.Dragging();
        FShot.FAddToolID = FGesture.ToolId();
        FShot.AddTool(bx, by);
        // The press belongs to the gesture, not to the layer it landed on.
        FShot.Layers().SetMouseListener(nullptr);
        break;
    case TViewGesture::TPress::prLayer:
        RememberSelection();
        break;
    case TViewGesture::TPress::prDeselect:
        FShot.SetSelection(nullptr);
        break;
    case TViewGesture::TPress::prDeselectAndReset:
        FShot.SetSelection(nullptr);
        FShot.SetScale(1);
        FShot.ScrollToCenter(0, 0);
        break;
    case TViewGesture::TPress::prNone:
        break;
    }
}

void TShotInteraction::MouseMove(const TMouseArgs& args, TCustomLayer* layer) {
    if (FMode) {
        FMode->MouseMove(args);
        return;
    }
    if (!FGesture.Armed() && !FGesture.Panning()) SetHoverCursor(layer != nullptr);
    if (FGesture.Dragging()) {
        // While drawing out, the new object is stretched over the rectangle between the press and
        // the rounded current bitmap point, and the canvas size follows it.
        TToolBase* object = FShot.FAddToolObject;
        if (!object) return;
        const TFloatPoint p = FShot.ControlToBitmap({double(args.X), double(args.Y)});
        object->DrawOutMove(FGesture.DragRect(int(std::lround(p.X)), int(std::lround(p.Y))), p);
        FShot.UpdateCanvasDimensions();
        return;
    }
    if (FGesture.Panning() && (args.Buttons & Qt::LeftButton)) {
        int dx = 0, dy = 0;
        FGesture.PanBy(args.X, args.Y, dx, dy);
        FShot.Scroll(dx, dy);
    }
}

void TShotInteraction::MouseUp(const TMouseArgs& args, TCustomLayer*) {
    if (FMode) {
        FMode->MouseUp(args);
        DropModeIfFinished();
        return;
    }
    if (args.Button == Qt::RightButton) {
        // std::exchange clears the flag in every case. The menu also needs a selection and no
        // armed tool at the release, since either may have changed after the press.
        if (std::exchange(FMenuOnRelease, false) && FShot.Selection() && !FGesture.Armed()) {
            // Event coordinates are divided by the device pixel ratio for mapToGlobal: X 300 at a
            // ratio of 2 becomes 150.
            const qreal dpr = FShot.View()->devicePixelRatioF();
            FObjectMenu->popup(
                FShot.View()->mapToGlobal(QPoint(int(args.X / dpr), int(args.Y / dpr))));
        }
        return;
    }
    if (args.Button != Qt::LeftButton) return;
    // A gesture ended before its release (see EndGesture) leaves nothing to release.
    if (!std::exchange(FLeftDown, false)) return;
    // True when the release ends an add-tool gesture. Any other left release closes a possible
    // move of the selection.
    if (FGesture.Release(args.Button)) {
        EndAddTool();
        return;
    }
    ReportGeometryChange();
}

void TShotInteraction::EndGesture() {
    if (FMode) DropMode();
    if (FLeftDown) {
        FLeftDown = false;
        TMouseArgs release;
        release.Button = Qt::LeftButton;
        if (FGesture.Release(Qt::LeftButton)) {
            EndAddTool();
            return;
        }
        TSelLayer* frame = FShot.SelLayer();
        if (frame->IsDragging()) frame->MouseUp(release);
        FShot.Layers().SetMouseListener(nullptr);
    }
    // A held arrow key, or the drag just ended.
    ReportGeometryChange();
}

void TShotInteraction::EndAddTool() {
    // Read before the fields are cleared below, because toolId is needed to re-arm the same tool.
    TToolBase* object = FShot.FAddToolObject;
    const int toolId = FShot.FAddToolID;
    if (object) object->EndDrawOut();
    // KeepsNewObject judges the drawn-out kind, location and points, and a missing object is never
    // kept.
    const bool keep = object && KeepsNewObject(object->Kind(), object->Location(), object->FPoints);
    FShot.FAddToolDragging = false;
    if (keep) {
        // Shadows are left out while an object is drawn out. (Should this fail, the object
        // is still the gesture's, to be dropped.)
        object->Changed();
        object->PrepareShadow();
        object->Changed();
        FShot.UpdateSelLayer();
    }
    FShot.FAddToolObject = nullptr;
    FShot.FAddToolMode = false;
    FShot.FAddToolID = 0;
    // Only a positive tool id re-arms. Otherwise the tool is released and the owner hears of it
    // through OnAddToolEnd.
    if (FKeepTool && toolId > 0) {
        // Kept armed: the next press makes the next object of this tool.
        ArmTool(toolId, true);
    } else {
        FKeepTool = false;
        SetToolCursor();
        if (FShot.OnAddToolEnd) FShot.OnAddToolEnd(&FShot);
    }
    if (!object) return;
    if (!keep) {
        if (FShot.Selection() == object) FShot.DeleteSelected();
        return;
    }
    // The addition is reported before the content editor opens.
    if (OnObjectAdded) OnObjectAdded(object);
    object->EditContent();
}

void TShotInteraction::LayerMouseDown(TCustomLayer* layer, const TMouseArgs& args) {
    // Ignored while a mode or an armed tool owns the press, and for presses on the object already
    // selected.
    if (FMode || FGesture.Armed() || !layer) return;
    auto* tool = dynamic_cast<TToolBase*>(layer);
    if (!tool || tool == FShot.Selection()) return;
    FShot.SetSelection(tool);
    // The right button selects what its menu is about, and drags nothing.
    if (args.Button != Qt::LeftButton) return;
    // The selection frame, now on top, takes this same press: one press selects the
    // object and starts moving it.
    FShot.Layers().SetMouseListener(FShot.SelLayer());
    FShot.SelLayer()->MouseDown(args);
}

bool TShotInteraction::Wheel(const TWheelArgs& args) {
    FShot.ZoomAt(WheelZoom(FShot.Scale(), args.Delta), args.X, args.Y);
    FShot.ShotInfoFrame()->UpdateScale();
    return true;
}

bool TShotInteraction::KeyDown(const TKeyArgs& args) {
    // Any other key ends a key hold first (Escape may take the selection away).
    if (!IsArrowKey(args.Key) && FHoldEnd->isActive()) ReportGeometryChange();
    if (FMode) {
        const bool handled = FMode->KeyDown(args);
        DropModeIfFinished();
        // While a mode is armed only another tool's key reaches the view's own keys.
        if (handled) return true;
        // An unhandled key passes on only when it is a fresh press of a tool key. Anything else
        // goes back to the caller as not handled.
        if (args.AutoRepeat || !ToolForKey(args.Key, args.Shift)) return false;
    }
    if (args.Key == Qt::Key_Escape) {
        // Escape on an armed tool that is not drawing out disarms it, and with FKeepTool cleared,
        // EndAddTool releases the tool instead of re-arming it. In every other case Escape clears
        // the selection.
        if (FGesture.Armed() && !FGesture.Dragging()) {
            FKeepTool = false;
            FGesture.Disarm();
            EndAddTool();
        } else {
            FShot.SetSelection(nullptr);
        }
        return true;
    }
    // Tool keys and the cursor key act only on a fresh press, and never during a left-button
    // gesture. The cursor key allows Shift but not Control, Alt or Meta.
    if (!args.AutoRepeat && !FLeftDown) {
        if (const int toolId = ToolForKey(args.Key, args.Shift)) {
            ArmTool(toolId);
            if (OnToolKey) OnToolKey(toolId);
            return true;
        }
        if (args.Key == CursorKey &&
            !(args.Shift & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            ToggleCursor();
            return true;
        }
    }
    const bool arrow = IsArrowKey(args.Key);
    if (FShot.Selection()) {
        if (args.Key == Qt::Key_Delete) {
            DeleteSelection();
            return true;
        }
        return arrow && ArrowKeyDown(args);
    }
    if (!arrow) return false;
    if (args.AutoRepeat || !FShotFrame) return true; // the frame's timers repeat
    // Without a selection the arrows go to the shot frame: each tag from CaptureStepsForKey takes
    // one step now and starts its repeat.
    const std::vector<int> steps = CaptureStepsForKey(args.Key, args.Shift);
    for (int tag : steps) {
        FShotFrame->Step(tag);
        FShotFrame->StartRepeat(tag);
    }
    return true;
}

bool TShotInteraction::ArrowKeyDown(const TKeyArgs& args) {
    // Every press moves or resizes, auto-repeated ones too; the hold is one step, taken
    // at the release.
    TToolBase* object = FShot.Selection();
    Qt::KeyboardModifiers modifiers = args.Shift;
    // No keyboard resize for what the mouse cannot resize either.
    if (!ResizesByMouse(*object)) modifiers &= ~Qt::ShiftModifier;
    TFloatPoint shift;
    const TFloatRect l =
        NudgeForKey(object->Location(), args.Key, modifiers, FShot.SelLayer()->MinWidth(),
                    FShot.SelLayer()->MinHeight(), shift);
    // A nudge that changes nothing is consumed without starting a hold.
    if (l == object->Location()) return true;
    // The hold timer stops while presses keep arriving. The snapshot is taken only at the first
    // change of a hold, so the step spans the whole hold.
    FHoldEnd->stop();
    if (!FPressed) RememberSelection();
    std::vector<TFloatPoint> points = object->FPoints;
    for (TFloatPoint& p : points)
        p = {p.X + shift.X, p.Y + shift.Y};
    // A resize with no shift that takes Right from 100 to 110 moves the last point 10 to the
    // right. A plain move leaves the size, and so this adjustment, out.
    if (!points.empty() &&
        (l.Width() != object->Location().Width() || l.Height() != object->Location().Height())) {
        // An object drawn from points grows from its last point.
        points.back() = {points.back().X + (l.Right - object->Location().Right - shift.X),
                         points.back().Y + (l.Bottom - object->Location().Bottom - shift.Y)};
    }
    FShot.SetObjectGeometry(object, l, points);
    return true;
}

bool TShotInteraction::KeyUp(const TKeyArgs& args) {
    // Auto-repeated releases are ignored, so only the real release stops the frame's repeating
    // steps and finishes them.
    if (args.AutoRepeat) return true;
    if (FShotFrame) {
        FShotFrame->StopRepeat();
        FShotFrame->FinishSteps();
    }
    if (!IsArrowKey(args.Key)) return false;
    // The end of a hold, unless a press follows at once; a press of the mouse on an
    // object keeps its own step.
    if (!FLeftDown && FPressed) FHoldEnd->start();
    return FShot.Selection() != nullptr;
}

void TShotInteraction::ToggleCursor() {
    const bool visible = !FShot.CursorVisible();
    // The cursor object is deselected before it is hidden, so no hidden object stays selected.
    if (!visible && FShot.Selection() == FShot.CursorObj()) FShot.SetSelection(nullptr);
    FShot.SetCursorVisible(visible);
    FShot.View()->Changed();
    if (FShotFrame) FShotFrame->Fill();
    if (OnCursorVisibleChanged) OnCursorVisibleChanged(visible);
}

void TShotInteraction::GestureFailed() {
    // The document goes back to where the gesture found it: a new object is dropped, a
    // moved or resized one returns.
    TToolBase* added = FShot.FAddToolObject;
    // Captured before the state is cleared, since EndAddTool must still run to release the tool
    // and reset its cursor.
    const bool wasAdding = added || FGesture.Armed();
    FShot.FAddToolObject = nullptr;
    FShot.FAddToolDragging = false;
    FKeepTool = false;
    FLeftDown = false;
    FGesture.Disarm();
    if (FMode) DropMode();
    // A running move of the selection frame gets a made-up left release, and afterwards no layer
    // keeps the mouse.
    TSelLayer* frame = FShot.SelLayer();
    if (frame->IsDragging()) {
        TMouseArgs release;
        release.Button = Qt::LeftButton;
        frame->MouseUp(release);
    }
    FShot.Layers().SetMouseListener(nullptr);
    if (added) {
        int index = 0;
        FShot.Document().RemoveObject(added, index); // and freed
    }
    // The snapshot is used once: a selection still at a changed geometry is put back at the
    // pressed one.
    if (TToolBase* object = std::exchange(FPressed, nullptr)) {
        if (object == FShot.Selection() &&
            !(object->Location() == FPressLocation && object->FPoints == FPressPoints)) {
            try {
                FShot.SetObjectGeometry(object, FPressLocation, FPressPoints);
            } catch (const std::bad_alloc&) {
                FShot.SetSelection(nullptr); // shown without its picture rather than not at all
            }
        }
    }
    // FAddToolObject is already null here, so EndAddTool only resets the tool state and the
    // cursor, and tells the owner.
    if (wasAdding) EndAddTool();
    FShot.View()->Changed();
    const QString text =
        added ? QStringLiteral("Not enough memory to draw the new object.\n\n"
                               "It was left out; your annotations are as they were.")
              : QStringLiteral("Not enough memory for this change.\n\n"
                               "It was taken back; your annotations are as they were.");
    // After the event: a modal box must not run inside the input handler.
    QTimer::singleShot(0, &FShot, [text] { TMessageForm::Execute(text); });
}

void TShotInteraction::ObjectMenuPopup() {
    TToolBase* sel = FShot.Selection();
    const TObjectMenuRules rules =
        ObjectMenuRules(sel ? &sel->Descriptor() : nullptr, FShot.CanDeleteSelected());
    for (QAction* a : FObjectMenu->actions()) {
        // Separators carry no data and read as tag 0, so neither branch changes them.
        const int tag = a->data().toInt();
        if (tag == 3)
            a->setEnabled(rules.Delete);
        else if (tag >= 5)
            a->setEnabled(rules.Arrange);
    }
}

void TShotInteraction::ObjectMenuClick(int tag) {
    if (tag == 3) {
        DeleteSelection();
    } else if (tag >= 5 && tag <= 8) {
        // Tags 5 to 8 become TArrangeCommand values 0 to 3, so Forward, tag 6, is 1.
        const auto command = TArrangeCommand(tag - 5);
        if (OnArrangeSelection)
            OnArrangeSelection(command);
        else
            FShot.ArrangeSelection(command);
    }
    FShot.View()->Changed();
}

void TShotInteraction::DeleteSelection() {
    if (!FShot.CanDeleteSelected()) return;
    if (OnDeleteSelected)
        OnDeleteSelected();
    else
        FShot.DeleteSelected();
}
