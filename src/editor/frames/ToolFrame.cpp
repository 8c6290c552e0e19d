#include "editor/frames/ToolFrame.h"

#include "editor/frames/FrameControls.h"

#include "controls/ColorBtn.h"
#include "controls/ToolBtn.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QSlider>

namespace {
// Serial numbers are never reused, so a gesture never matches one of another frame.
TGesture NewGesture() {
    static TGesture last = 0;
    return ++last;
}
} // namespace

TToolFrame::TToolFrame(QWidget* panel, TStyleTarget& target) : TFrame(panel), FTarget(&target) {}

TToolFrame::TToolFrame(QWidget* panel) : TFrame(panel) {}

QString TToolFrame::OpacityText(int position) {
    return QString::number(position * 100 / 255) + QLatin1Char('%');
}

void TToolFrame::Run(const std::function<void()>& set) {
    if (Filling()) return;
    if (!FHeld) FGesture = NewGesture();
    set();
}

void TToolFrame::BeginHeld() {
    if (FHeld) return;
    FHeld = true;
    FGesture = NewGesture();
}

void TToolFrame::EndHeld() {
    FHeld = false;
}

bool TToolFrame::eventFilter(QObject* watched, QEvent* event) {
    // A slider that loses the focus gets no key release: what it held ends here.
    if (event->type() == QEvent::FocusOut && qobject_cast<QSlider*>(watched) &&
        !static_cast<QSlider*>(watched)->isSliderDown())
        EndHeld();
    // Keys held on a slider: the first press to the release, auto-repeat in between.
    if (qobject_cast<QSlider*>(watched) &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!key->isAutoRepeat()) {
            if (event->type() == QEvent::KeyPress)
                BeginHeld();
            else
                EndHeld();
        }
    }
    return TFrame::eventFilter(watched, event);
}

void TToolFrame::OnUserChange(QSlider* slider, std::function<void(int)> set) {
    slider->installEventFilter(this);
    connect(slider, &QSlider::sliderPressed, this, [this] { BeginHeld(); });
    connect(slider, &QSlider::sliderReleased, this, [this] { EndHeld(); });
    connect(slider, &QSlider::valueChanged, this,
            [this, set = std::move(set)](int value) { Run([&] { set(value); }); });
}

void TToolFrame::OnUserChange(QComboBox* combo, std::function<void(int)> set) {
    connect(combo, &QComboBox::activated, this,
            [this, set = std::move(set)](int index) { Run([&] { set(index); }); });
}

void TToolFrame::OnUserChange(TColorBtn* button, std::function<void(TColor)> set) {
    button->OnColorSelected = [this, set = std::move(set)](TColorBtn* sender) {
        Run([&] { set(sender->SelectedColor()); });
    };
}

void TToolFrame::OnUserToggle(TToolBtn* toggle, std::function<void(bool)> set) {
    toggle->OnClick = [this, set = std::move(set)](TToolBtn* sender) {
        Run([&] { set(sender->Down()); });
    };
}

void TToolFrame::OnUserPick(std::initializer_list<TToolBtn*> buttons,
                            std::function<void(int)> set) {
    for (TToolBtn* button : buttons)
        button->OnClick = [this, set](TToolBtn* sender) { Run([&] { set(sender->Tag); }); };
}

void TToolFrame::OnApplyToAll(TToolBtn* button) {
    button->OnClick = [this](TToolBtn*) { ApplyToAll(); };
}

void ClearPropertiesPanel(QWidget* panel) {
    if (!panel) return;
    for (QWidget* child : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Out of the panel at once; freed when control returns to the event loop, so
        // a frame may clear the panel from one of its own handlers.
        child->hide();
        child->setParent(nullptr);
        child->deleteLater();
    }
}

void TToolFrame::AddBorderAndFillButtons(QHBoxLayout* row, TColorBtn*& border, TColorBtn*& fill) {
    framectl::AddBorderAndFillColors(this, row, border, fill);
}
