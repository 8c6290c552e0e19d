#pragma once
// TShotFrame: the properties frame shown while nothing is selected: the canvas colour
// (kept as the editor's default), "Include Cursor" for this editor only, and eight
// buttons that move the edges of the capture area pixel by pixel, with auto-repeat
// while a button (or the view's matching key) is held: one step at the press, after
// 180 ms one step every 10 ms, one more step at the release.

#include "editor/document/ShotSource.h"
#include "editor/frames/ToolFrame.h"
#include "gfx/Bitmap32.h"
#include "gfx/TRect.h"

#include <functional>

class QTimer;
class TColorBtn;
class TShot;
class TToolBtn;

class TShotFrame : public TToolFrame {
    Q_OBJECT
public:
    TShotFrame(QWidget* panel, TShot* shot, const TShotSource& source);

    // Sets the controls from the view under the filling guard.
    void Fill();

    // One step of the capture-area button with tag 1 to 8 (nothing at its limit).
    // True when the edge moved.
    bool Step(int tag);
    // The auto-repeat of a held button (or key): armed now, repeating after 180 ms.
    void StartRepeat(int tag);
    void StopRepeat();
    bool Repeating() const;
    // Ends one press-and-hold (or one key held): reports it through OnStepsDone.
    void FinishSteps();

    // Raised before the first and after the last step of one press-and-hold, and
    // around colour and cursor changes, so that an undo history can record them.
    std::function<void(const TRect& before, const TRect& after)> OnStepsDone;
    std::function<void(TColor before, TColor after)> OnBackgroundChanged;
    std::function<void(bool visible)> OnCursorVisibleChanged;

    TShot* FShot;
    TShotSource FSource;
    QTimer* Timer1;
    QTimer* Timer2;
    int FRepeatTag = 0; // Timer2's tag
    TColorBtn* clbBackgroundColor;
    TToolBtn* btCursor;
    TToolBtn* ToolBtn[9]; // 1 to 8 by tag

private:
    void btCursorClick();
    void clbBackgroundColorColorSelected();
    void ButtonDown(int tag);
    void ButtonUp(int tag);

    TRect FStepsStart;
    bool FInSteps = false;
};
