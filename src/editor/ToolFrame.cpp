#include "editor/ToolFrame.h"

TToolFrame::TToolFrame(QWidget* panel) : TFrame(panel) {}

QString TToolFrame::OpacityText(int position) {
    return QString::number(position * 100 / 255) + QLatin1Char('%');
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
