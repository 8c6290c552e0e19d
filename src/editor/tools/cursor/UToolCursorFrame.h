#pragma once
// TToolCursorFrame: the properties frame of the cursor object: the standard arrow and
// the pointing hand, which replace the grabbed picture, and the shadow toggle.

#include "editor/frames/ToolFrame.h"

class TToolBtn;
class TToolCursor;

class TToolCursorFrame : public TToolFrame {
    Q_OBJECT
public:
    explicit TToolCursorFrame(QWidget* panel);

    // Sets the controls from FCursor under the filling guard.
    void Fill();

    TToolCursor* FCursor = nullptr;

    TToolBtn* btArrowPointer; // Tag: the standard arrow's cursor number
    TToolBtn* btHandPointer;  // Tag: the pointing hand's
    TToolBtn* btShadow;

private:
    void btArrowPointerClick(TToolBtn* sender);
};
