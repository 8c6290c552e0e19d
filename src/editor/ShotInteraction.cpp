/*
 * Connects the shot view's input to the gesture rules and carries out each outcome on the shot.
 * The constructor points the view's mouse, wheel and key callbacks and the shot's layer-press
 * callback at this object's handlers, and builds the object menu. A press asks FGesture what it
 * means (add a tool object, press a layer, deselect, or reset the view). A move then either draws
 * out the new object or pans, and a release either ends adding the tool or reports a geometry
 * change. FPressed, FPressLocation and FPressPoints carry the selection's geometry from a press or
 * an arrow key-down to the matching release, so a history entry is produced only when that
 * geometry really differs.
 */
#include "editor/ShotInteraction.h"

#include "editor/UShot.h"
#include "editor/UShotFrame.h"
#include "editor/UShotInfo.h"
#include "editor/tools/UToolText.h"
#include "platform/CursorTable.h"

#include <cmath>

#include <QMenu>
#include <QWidget>

namespace {
// One object menu entry; a null Caption stands for a separator.
struct TMenuEntry {
    const char* Caption;
    int Tag;
};
// Tags 5 to 8 run in order so ObjectMenuClick can turn them into TArrangeCommand values by
// subtracting 5. The separator's -1 is never stored, because no action is added for it.
constexpr TMenuEntry kObjectMenu[] = {
    {"Delete", 3},  {nullptr, -1},   {"Foreground", 5},
    {"Forward", 6}, {"Backward", 7}, {"Background", 8},
};
bool IsArrowKey(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}
} // namespace

// The menu and this object are children of the shot, so Qt frees both with it. The lambdas capture
// this, which is freed together with the shot.
TShotInteraction::TShotInteraction(TShot& shot)
    : QObject(&shot), FShot(shot), FObjectMenu(new QMenu(&shot)) {
    TImageView* view = shot.View();
    view->OnMouseDown = [this](const TMouseArgs& a, TCustomLayer* l) { MouseDown(a, l); };
    view->OnMouseMove = [this](const TMouseArgs& a, TCustomLayer* l) { MouseMove(a, l); };
    view->OnMouseUp = [this](const TMouseArgs& a, TCustomLayer* l) { MouseUp(a, l); };
    view->OnMouseWheel = [this](const TWheelArgs& a) { return Wheel(a); };
    view->OnKeyDown = [this](const TKeyArgs& a) { return KeyDown(a); };
    view->OnKeyUp = [this](const TKeyArgs& a) { return KeyUp(a); };
    shot.OnLayerMouseDown = [this](TCustomLayer* l, const TMouseArgs& a) { LayerMouseDown(l, a); };
    // Text editing is opened only when the object is a text tool; any other kind is ignored.
    shot.SelLayer()->OnEditText = [](TToolBase* text) {
        if (auto* t = dynamic_cast<TToolText*>(text)) t->EditText();
    };

    FObjectMenu->setAccessibleName(QStringLiteral("Object"));
    // Each action keeps its tag in its data, which ObjectMenuPopup reads back to choose the rule
    // that enables it.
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
    // Enabled states are refreshed just before each showing, so they follow the selection of that
    // moment.
    connect(FObjectMenu, &QMenu::aboutToShow, this, [this] { ObjectMenuPopup(); });
}

// Arms the gesture, mirrors the tool in the shot's add-tool fields, and switches to that tool's
// cursor.
void TShotInteraction::ArmTool(int toolId) {
    FGesture.Arm(toolId);
    FShot.FAddToolMode = true;
    FShot.FAddToolID = toolId;
    SetToolCursor();
}

// The armed tool's cursor while a tool is armed, otherwise the pan cursor.
void TShotInteraction::SetToolCursor() {
    FShot.View()->SetViewCursor(
        ScreenCursor(FGesture.Armed() ? FGesture.ToolId() : TShot::PanCursor));
}

// Snapshot of the selection at the start of a gesture. With no selection FPressed stays null, and
// the next ReportGeometryChange does nothing.
void TShotInteraction::RememberSelection() {
    FPressed = FShot.Selection();
    if (!FPressed) return;
    FPressLocation = FPressed->Location();
    FPressPoints = FPressed->FPoints;
}

// Clears FPressed first, so each snapshot is reported at most once. Nothing is reported if the
// selection changed since the snapshot, or if both location and points are unchanged (a plain
// click).
void TShotInteraction::ReportGeometryChange() {
    TToolBase* object = FPressed;
    FPressed = nullptr;
    if (!object || object != FShot.Selection()) return;
    if (object->Location() == FPressLocation && object->FPoints == FPressPoints) return;
    if (OnGeometryChanged) OnGeometryChanged(object, FPressLocation, FPressPoints);
}

void TShotInteraction::MouseDown(const TMouseArgs& args, TCustomLayer* layer) {
    if (FShot.View()->focusPolicy() != Qt::NoFocus) FShot.View()->setFocus();
    // A right press does nothing here; the menu opens on the release.
    if (args.Button == Qt::RightButton) return;
    const TFloatPoint p = FShot.ControlToBitmap({double(args.X), double(args.Y)});
    // Bitmap coordinates are rounded to whole pixels for the gesture: 10.5 becomes 11, because
    // lround rounds halves away from zero.
    const int bx = int(std::lround(p.X)), by = int(std::lround(p.Y));
    switch (
        FGesture.Press(args.Button, args.DoubleClick, layer != nullptr, bx, by, args.X, args.Y)) {
    // The object is created at the pressed pixel; whether it is then drawn out by dragging comes
    // from the gesture.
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
    // Besides deselecting, this returns the view to scale 1 and centres it.
    case TViewGesture::TPress::prDeselectAndReset:
        FShot.SetSelection(nullptr);
        FShot.SetScale(1);
        FShot.ScrollToCenter(0, 0);
        break;
    case TViewGesture::TPress::prNone:
        break;
    }
}

void TShotInteraction::MouseMove(const TMouseArgs& args, TCustomLayer*) {
    // While a new object is drawn out, a two-point arrow moves its end point to the mouse and
    // recomputes its box. Any other kind takes the rectangle the gesture spans up to the current
    // pixel.
    if (FGesture.Dragging()) {
        TToolBase* object = FShot.FAddToolObject;
        if (!object) return;
        const TFloatPoint p = FShot.ControlToBitmap({double(args.X), double(args.Y)});
        object->Changed();
        if (object->Kind() == TToolKind::tkArrow && object->FPoints.size() == 2) {
            object->FPoints[1] = p;
            object->CalculateLocation();
        } else {
            object->SetLocation(FGesture.DragRect(int(std::lround(p.X)), int(std::lround(p.Y))));
        }
        FShot.UpdateSelLayer();
        object->PrepareBitmap();
        object->Changed();
        FShot.UpdateCanvasDimensions();
        return;
    }
    // Panning moves only while the left button is held; PanBy gives the step since the previous
    // move.
    if (FGesture.Panning() && (args.Buttons & Qt::LeftButton)) {
        int dx = 0, dy = 0;
        FGesture.PanBy(args.X, args.Y, dx, dy);
        FShot.Scroll(dx, dy);
    }
}

void TShotInteraction::MouseUp(const TMouseArgs& args, TCustomLayer*) {
    if (args.Button == Qt::RightButton) {
        if (FShot.Selection() && !FGesture.Armed()) {
            // The position is divided by the device pixel ratio before mapToGlobal: x 300 at ratio
            // 1.5 maps from widget x 200.
            const qreal dpr = FShot.View()->devicePixelRatioF();
            FObjectMenu->popup(
                FShot.View()->mapToGlobal(QPoint(int(args.X / dpr), int(args.Y / dpr))));
        }
        return;
    }
    // A release that ends the armed tool's gesture closes adding. Any other release ends a
    // possible move or resize of the selection.
    if (FGesture.Armed() && FGesture.Release(args.Button)) {
        EndAddTool();
        return;
    }
    ReportGeometryChange();
}

// Clears the add-tool state and cursor before telling the owner. A drawn object that
// KeepsNewObject rejects is deleted, but only if it is still the selection. A kept object gets its
// shadow, is reported to the history and, for text, opens editing.
void TShotInteraction::EndAddTool() {
    TToolBase* object = FShot.FAddToolObject;
    FShot.FAddToolDragging = false;
    FShot.FAddToolObject = nullptr;
    FShot.FAddToolMode = false;
    FShot.FAddToolID = 0;
    SetToolCursor();
    if (FShot.OnAddToolEnd) FShot.OnAddToolEnd(&FShot);
    if (!object) return;
    if (!KeepsNewObject(object->Kind(), object->Location(), object->FPoints)) {
        if (FShot.Selection() == object) FShot.DeleteSelected();
        return;
    }
    // Shadows are left out while an object is drawn out.
    object->Changed();
    object->PrepareShadow();
    object->Changed();
    FShot.UpdateSelLayer();
    if (OnObjectAdded) OnObjectAdded(object);
    if (object->Kind() == TToolKind::tkText) static_cast<TToolText*>(object)->EditText();
}

// Acts only on a press that isn't right-button, isn't made while a tool is armed, and lands on a
// tool object that is not yet selected.
void TShotInteraction::LayerMouseDown(TCustomLayer* layer, const TMouseArgs& args) {
    if (FGesture.Armed() || args.Button == Qt::RightButton || !layer) return;
    auto* tool = dynamic_cast<TToolBase*>(layer);
    if (!tool || tool == FShot.Selection()) return;
    FShot.SetSelection(tool);
    // The selection frame, now on top, takes this same press: one press selects the
    // object and starts moving it.
    FShot.Layers().SetMouseListener(FShot.SelLayer());
    FShot.SelLayer()->MouseDown(args);
}

bool TShotInteraction::Wheel(const TWheelArgs& args) {
    // Zooms around the mouse position and updates the info frame's scale; returning true marks the
    // wheel as handled.
    FShot.ZoomAt(WheelZoom(FShot.Scale(), args.Delta), args.X, args.Y);
    FShot.ShotInfoFrame()->UpdateScale();
    return true;
}

bool TShotInteraction::KeyDown(const TKeyArgs& args) {
    // With a tool armed and no drag running, Escape disarms it. Otherwise, including in the middle
    // of a drag, it only deselects.
    if (args.Key == Qt::Key_Escape) {
        if (FGesture.Armed() && !FGesture.Dragging()) {
            FGesture.Disarm();
            EndAddTool();
        } else {
            FShot.SetSelection(nullptr);
        }
        return true;
    }
    const bool arrow = IsArrowKey(args.Key);
    // With a selection, arrow keys are claimed, but the nudge happens on release. Only the first,
    // non-repeated press takes the snapshot and the modifiers, and other keys except Delete stay
    // unhandled.
    if (FShot.Selection()) {
        if (args.Key == Qt::Key_Delete) {
            DeleteSelection();
            return true;
        }
        if (arrow && !args.AutoRepeat) {
            RememberSelection();
            FArrowModifiers = args.Shift;
        }
        return arrow;
    }
    if (!arrow) return false;
    // Without a selection, arrows step the capture area through the shot frame. Repeats are
    // swallowed because StartRepeat drives the repetition, and with no frame the key is still
    // consumed.
    if (args.AutoRepeat || !FShotFrame) return true; // the frame's timers repeat
    const std::vector<int> steps = CaptureStepsForKey(args.Key, args.Shift);
    for (int tag : steps) {
        FShotFrame->Step(tag);
        FShotFrame->StartRepeat(tag);
    }
    return true;
}

bool TShotInteraction::KeyUp(const TKeyArgs& args) {
    if (args.AutoRepeat) return true;
    // Every non-repeated release stops the frame's repeat and finishes its steps, with or without
    // a selection.
    if (FShotFrame) {
        FShotFrame->StopRepeat();
        FShotFrame->FinishSteps();
    }
    TToolBase* object = FShot.Selection();
    if (!object) return false;
    // Ctrl or Shift may be let go a moment before the arrow key.
    const bool arrow = IsArrowKey(args.Key);
    if (!arrow) return false;
    const Qt::KeyboardModifiers modifiers = args.Shift | FArrowModifiers;
    FArrowModifiers = Qt::NoModifier;
    TFloatPoint shift;
    // NudgeOnKeyUp gives the new location and the shift for the points; an unchanged location
    // makes the key unhandled.
    const TFloatRect l =
        NudgeOnKeyUp(object->Location(), args.Key, modifiers, FShot.SelLayer()->MinWidth(),
                     FShot.SelLayer()->MinHeight(), shift);
    if (l == object->Location()) return false;
    // A release without a key-down snapshot takes one now, before the geometry changes, so this
    // nudge is still reported.
    if (!FPressed) RememberSelection();
    std::vector<TFloatPoint> points = object->FPoints;
    for (TFloatPoint& p : points)
        p = {p.X + shift.X, p.Y + shift.Y};
    // When the size changed, the last point also moves by how far the right or bottom edge moved
    // beyond the shift. For example, Right going from 100 to 110 with shift.X 0 moves it 10, while
    // a pure move (shift.X 10) adds nothing.
    if (!points.empty() &&
        (l.Width() != object->Location().Width() || l.Height() != object->Location().Height())) {
        // An object drawn from points grows from its last point.
        points.back() = {points.back().X + (l.Right - object->Location().Right - shift.X),
                         points.back().Y + (l.Bottom - object->Location().Bottom - shift.Y)};
    }
    // The geometry is applied first, so ReportGeometryChange compares the new state against the
    // snapshot.
    FShot.SetObjectGeometry(object, l, points);
    ReportGeometryChange();
    return true;
}

void TShotInteraction::ObjectMenuPopup() {
    TToolBase* sel = FShot.Selection();
    const TObjectMenuRules rules = ObjectMenuRules(sel != nullptr, FShot.CanDeleteSelected(),
                                                   sel ? sel->Kind() : TToolKind::tkCursor);
    // Tag 3 follows the Delete rule and tags 5 and up follow the arrange rule. A separator's empty
    // data reads as 0, so separators are left as they are.
    for (QAction* a : FObjectMenu->actions()) {
        const int tag = a->data().toInt();
        if (tag == 3)
            a->setEnabled(rules.Delete);
        else if (tag >= 5)
            a->setEnabled(rules.Arrange);
    }
}

void TShotInteraction::ObjectMenuClick(int tag) {
    // Tags 5 to 8 become arrange commands 0 to 3; for example, Backward's tag 7 gives command 2.
    // The view is repainted after any click.
    if (tag == 3) {
        DeleteSelection();
    } else if (tag >= 5 && tag <= 8) {
        const auto command = TArrangeCommand(tag - 5);
        if (OnArrangeSelection)
            OnArrangeSelection(command);
        else
            FShot.ArrangeSelection(command);
    }
    FShot.View()->Changed();
}

void TShotInteraction::DeleteSelection() {
    // Does nothing for a selection that cannot be deleted. The owner's callback, which keeps
    // history, takes precedence over deleting directly.
    if (!FShot.CanDeleteSelected()) return;
    if (OnDeleteSelected)
        OnDeleteSelected();
    else
        FShot.DeleteSelected();
}
