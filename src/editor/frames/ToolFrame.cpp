#include "editor/frames/ToolFrame.h"

#include "controls/ColorBtn.h"
#include "controls/ToolBtn.h"

#include <QComboBox>
#include <QSlider>

TToolFrame::TToolFrame(QWidget* panel) : TFrame(panel) {}

QString TToolFrame::OpacityText(int position) {
    return QString::number(position * 100 / 255) + QLatin1Char('%');
}

void TToolFrame::OnUserChange(QSlider* slider, std::function<void(int)> set) {
    connect(slider, &QSlider::valueChanged, this, [this, set = std::move(set)](int value) {
        if (!Filling()) set(value);
    });
}

void TToolFrame::OnUserChange(QComboBox* combo, std::function<void(int)> set) {
    connect(combo, &QComboBox::activated, this, [this, set = std::move(set)](int index) {
        if (!Filling()) set(index);
    });
}

void TToolFrame::OnUserChange(TColorBtn* button, std::function<void(TColor)> set) {
    button->OnColorSelected = [this, set = std::move(set)](TColorBtn* sender) {
        if (!Filling()) set(sender->SelectedColor());
    };
}

void TToolFrame::OnUserToggle(TToolBtn* toggle, std::function<void(bool)> set) {
    toggle->OnClick = [this, set = std::move(set)](TToolBtn* sender) {
        if (!Filling()) set(sender->Down());
    };
}

void TToolFrame::OnUserPick(std::initializer_list<TToolBtn*> buttons,
                            std::function<void(int)> set) {
    for (TToolBtn* button : buttons)
        button->OnClick = [this, set](TToolBtn* sender) {
            if (!Filling()) set(sender->Tag);
        };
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
