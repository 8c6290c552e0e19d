#pragma once
// TFrame: a property frame or option page. Its Tag is the filling guard: 1 while the
// owner fills its controls (their change handlers then write nothing back), or while
// a colour button inside it is opening its drop-down.

#include <QWidget>

class TFrame : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    int Tag = 0;
};
