#include "controls/ColorBtn.h"

#include "controls/ColorBtnFrame.h"
#include "controls/ColorDropDown.h"
#include "controls/ColorPaletteView.h"
#include "controls/ColorPickOverlay.h"
#include "controls/ColorSwatch.h"
#include "controls/ControlsAccessible.h"
#include "controls/CustomColors.h"
#include "controls/DropDownPlacement.h"
#include "controls/Frame.h"
#include "controls/ToolBtn.h"

#include <QApplication>
#include <QColorDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>

TColorBtn::TColorBtn(QWidget* parent) : TPaintBox32(parent) {
    InstallControlsAccessibility();
    FGlyph.SetDrawMode(TDrawMode::dmBlend);

    FColorForm = new TColorDropDown(this);
    FColorForm->OnActivate = [this] {
        if (PickMode()) return;
        if (TFrame* f = FrameAncestor()) f->Tag = 0;
    };
    FColorForm->OnDeactivate = [this] {
        if (!FDialogRunning) CloseDropDown();
    };
    FColorForm->OnKeyDown = [this](QKeyEvent* e) { DropDownKeyDown(e); };

    FColorFrame = new TColorBtnFrame;
    FColorFrame->Init(this);
    FColorForm->SetClient(FColorFrame);

    FPickForm = new TColorPickOverlay(this);
    FPickForm->OnHover = [this](TColor32 c) { FColorFrame->SetPreviewColor(color32::ToColor(c)); };
    FPickForm->OnPick = [this](TColor32 c) {
        FColorFrame->SetPreviewColor(color32::ToColor(c));
        SetSelectedColor(color32::ToColor(c));
        StopPick();
        CloseDropDown();
    };
    FPickForm->OnCancel = [this] {
        FColorFrame->btPick->SetDown(false);
        OnCFPickButtonClick();
    };
}

TColorBtn::~TColorBtn() {
    QApplication::instance()->removeEventFilter(this);
    // The windows go with the base class, after this part of the button: their
    // deactivation and hiding then must not call back into it.
    FColorForm->OnActivate = nullptr;
    FColorForm->OnDeactivate = nullptr;
    FColorForm->OnKeyDown = nullptr;
    FPickForm->OnHover = nullptr;
    FPickForm->OnPick = nullptr;
    FPickForm->OnCancel = nullptr;
    FPickForm->Stop();
    FColorForm->hide();
}

bool TColorBtn::PickMode() const {
    return FPickForm->Tag == 1;
}

void TColorBtn::SetSelectedColor(TColor color) {
    FSelectedColor = color;
    Invalidate();
}

void TColorBtn::SetStyle(TColorBtnStyle style) {
    FStyle = style;
    Invalidate();
}

void TColorBtn::SetUltraFlat(bool flat) {
    FUltraFlat = flat;
    Invalidate();
}

void TColorBtn::SetAllowTransparent(bool allow) {
    FAllowTransparent = allow;
    FColorFrame->btNone->setVisible(allow);
    Invalidate();
}

void TColorBtn::SetHint(const QString& hint) {
    FHint = hint;
    setToolTip(FShowHint ? FHint : QString());
}

void TColorBtn::SetShowHint(bool show) {
    FShowHint = show;
    setToolTip(FShowHint ? FHint : QString());
}

TColor32 TColorBtn::ParentColor() const {
    const QWidget* p = parentWidget() ? parentWidget() : this;
    return p->palette().color(p->backgroundRole()).rgba();
}

void TColorBtn::DoPaintBuffer() {
    Bitmap32& buf = Buffer();
    BuildColorBtnFace(FGlyph, {buf.Width() - Px(4), buf.Height() - Px(4), Scale(), FStyle,
                               FSelectedColor, FAllowTransparent});
    PaintColorBtn(buf, Scale(), {FDown, MouseInControl(), isEnabled(), FUltraFlat, ParentColor()},
                  FGlyph);
}

void TColorBtn::MouseEnter() {
    TPaintBox32::MouseEnter();
    Invalidate();
}

void TColorBtn::MouseLeave() {
    TPaintBox32::MouseLeave();
    Invalidate();
}

void TColorBtn::hideEvent(QHideEvent* event) {
    // The button's window went away, or is being destroyed: so does the drop-down.
    // The owner hears of it once the hiding is over, if the button is still there.
    if (FOpen) {
        if (PickMode()) StopPick();
        CloseDropDown(true);
    }
    TPaintBox32::hideEvent(event);
}

TFrame* TColorBtn::FrameAncestor() const {
    for (QWidget* p = parentWidget(); p; p = p->parentWidget())
        if (auto* f = qobject_cast<TFrame*>(p)) return f;
    return nullptr;
}

void TColorBtn::MouseDown(const TMouseArgs& args) {
    TPaintBox32::MouseDown(args);
    if (FDown) {
        FDown = false;
        Invalidate();
        return;
    }
    if (TFrame* f = FrameAncestor()) f->Tag = 1;
    FDown = true;
    Invalidate();
    OpenDropDown();
}

void TColorBtn::OpenDropDown() {
    FColorFrame->resize(FColorFrame->width(),
                        TColorBtnFrame::kPaletteTop + FColorFrame->Image->height() + 2);
    FColorForm->FitClient();
    FColorFrame->btPick->SetDown(false);

    const QRect button(mapToGlobal(QPoint(0, 0)), size());
    const QScreen* s = QGuiApplication::screenAt(button.center());
    if (!s) s = screen();
    const QRect screenRect = s ? s->geometry() : QRect(0, 0, 1 << 20, 1 << 20);
    FColorForm->move(DropDownPosition(screenRect, button, FColorForm->size()));

    FColorFrame->SetPreviewColor(FSelectedColor);
    FColorFrame->Prepare();
    FOpen = true;
    FColorForm->show();
    FColorForm->raise();
    FColorForm->activateWindow();
    // Presses elsewhere in the program close the drop-down even when the window
    // manager does not move the focus away from it.
    QApplication::instance()->installEventFilter(this);
}

bool TColorBtn::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && !FDialogRunning && !PickMode() &&
        watched->isWidgetType()) {
        const QWidget* w = static_cast<QWidget*>(watched)->window();
        if (w != FColorForm && w != FPickForm) CloseDropDown();
    }
    return TPaintBox32::eventFilter(watched, event);
}

void TColorBtn::CloseDropDown(bool notifyLater) {
    if (PickMode() || !FOpen) return;
    FOpen = false; // hiding deactivates the window, which closes it again
    QApplication::instance()->removeEventFilter(this);
    const bool hadFocus = QApplication::activeWindow() == FColorForm;
    FColorForm->hide();
    // Normally cleared when the drop-down became active; never left set, or the
    // frame's change handlers would ignore the colour chosen here.
    if (TFrame* f = FrameAncestor()) f->Tag = 0;
    if (!rect().contains(mapFromGlobal(QCursor::pos()))) FDown = false;
    Invalidate();
    // The drop-down had the focus: give it back to this window, not to nobody.
    if (hadFocus && window()->isVisible()) window()->activateWindow();
    if (notifyLater) {
        // Dropped when the button goes first (its window is being destroyed).
        QTimer::singleShot(0, this, [this] {
            if (OnColorSelected) OnColorSelected(this);
        });
        return;
    }
    QPointer<TColorBtn> self(this);
    if (OnColorSelected) OnColorSelected(this);
    if (!self) return;
    QWidget* p = parentWidget();
    if (p && p->isVisible() && p->isEnabled() && p->focusPolicy() != Qt::NoFocus) p->setFocus();
}

void TColorBtn::OnColorButtonClick() {
    SetSelectedColor(FColorFrame->PreviewColor());
    if (PickMode()) StopPick();
    CloseDropDown();
}

void TColorBtn::StopPick() {
    FPickForm->Stop();
    FColorFrame->btPick->SetDown(false);
}

void TColorBtn::OnCFPickButtonClick() {
    if (FColorFrame->btPick->Down()) {
        if (!FPickForm->Start()) {
            FColorFrame->btPick->SetDown(false);
            return;
        }
        FColorForm->raise();
        FColorForm->activateWindow();
    } else {
        FColorFrame->SetPreviewColor(FSelectedColor);
        StopPick();
    }
}

void TColorBtn::DropDownKeyDown(QKeyEvent* event) {
    // Escape ends picking, else closes the drop-down with the colour it had; other keys
    // (Alt+F4 included) do not close it.
    if (event->key() != Qt::Key_Escape) return;
    if (PickMode())
        FPickForm->OnCancel();
    else
        CloseDropDown();
}

void TColorBtn::OnCFCustomButtonClick() {
    const QString path = CustomColorsFilePath();
    SetDialogCustomColors(LoadCustomColors(path));

    QPointer<TColorBtn> self(this);
    QPointer<QColorDialog> dialog = new QColorDialog(window());
    dialog->setOption(QColorDialog::DontUseNativeDialog);
    dialog->setCurrentColor(QColor::fromRgb(
        color32::FromColor(FSelectedColor == clNone ? TColor(0xFFFFFF) : FSelectedColor)));
    FDialogRunning = true;
    const bool accepted = dialog->exec() == QDialog::Accepted;
    if (!self) return;
    FDialogRunning = false;
    const QColor chosen = dialog ? dialog->selectedColor() : QColor();
    delete dialog;
    if (!accepted || !chosen.isValid()) {
        // The drop-down stays open and takes the focus back.
        if (FOpen) {
            FColorForm->raise();
            FColorForm->activateWindow();
        }
        return;
    }
    SetSelectedColor(TColor(chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16)));
    SaveCustomColors(path, DialogCustomColors()); // a failure only loses the custom colours
    if (PickMode()) StopPick();
    CloseDropDown();
}
