#pragma once
// TSelectionStyle: the style target of the frame the view shows for its selection.
// A change from the frame is set on the selected object, kept as the tool's default
// (the record or the keyed settings the view was given) and reported to the view's
// OnStyleChanged for the undo history, with the gesture it came from. "Apply To All"
// is reported too; it leaves the defaults as they are.

#include "editor/frames/StyleTarget.h"

class TShot;

class TSelectionStyle : public TStyleTarget {
public:
    explicit TSelectionStyle(TShot& shot) : FShot(shot) {}

    std::any Style() const override;
    void SetStyle(const std::any& style, TGesture gesture) override;
    void ApplyToAll() override;

private:
    TShot& FShot;
};
