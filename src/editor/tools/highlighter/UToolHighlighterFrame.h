#pragma once
// TToolHighlighterFrame: the properties frame of a highlighter stroke. The five marker
// colours, the size and "Apply To All Highlighters". Every change goes to the stroke
// at once and becomes the default for new strokes.

#include "editor/frames/ToolFrame.h"

#include <vector>

class QLabel;
class QSlider;
class QToolButton;
class TToolBtn;
class TToolHighlighter;

class TToolHighlighterFrame : public TToolFrame {
    Q_OBJECT
public:
    explicit TToolHighlighterFrame(QWidget* panel);

    // Sets every control from FHighlighter under the filling guard.
    void Fill();

    TToolHighlighter* FHighlighter = nullptr;

    std::vector<QToolButton*> btColors; // in the order of kHighlighterColors
    QSlider* tkSize;
    QLabel* lbSize;
    QLabel* Label1;
    TToolBtn* btApplyToAll;
};
