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

class TToolHighlighterFrame : public TToolFrame {
    Q_OBJECT
public:
    TToolHighlighterFrame(QWidget* panel, TStyleTarget& target);

    void Fill() override;

    std::vector<QToolButton*> btColors; // in the order of kHighlighterColors
    QSlider* tkSize;
    QLabel* lbSize;
    QLabel* Label1;
    TToolBtn* btApplyToAll;
};
