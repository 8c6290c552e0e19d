#pragma once
// TToolCursorFrame: the properties frame of the cursor object: the standard arrow and
// the pointing hand, which replace the grabbed picture, and the shadow toggle.

#include "editor/frames/ToolFrame.h"

class TToolBtn;

class TToolCursorFrame : public TToolFrame {
    Q_OBJECT
public:
    TToolCursorFrame(QWidget* panel, TStyleTarget& target);

    void Fill() override;

    TToolBtn* btArrowPointer; // Tag: the standard arrow's cursor number
    TToolBtn* btHandPointer;  // Tag: the pointing hand's
    TToolBtn* btShadow;
};
