#pragma once
// TToolMode: a tool that works on the view as a whole instead of adding an object (the
// crop). While one is armed, the view's mouse and keys go to it first; the view's
// interaction drops it when it is finished, another tool is armed or a gesture must
// end (undo, sending).

#include "gfx/ImageView.h"

class TCustomLayer;

class TToolMode {
public:
    virtual ~TToolMode() = default;
    // layer: the layer that took the press, or none.
    virtual void MouseDown(const TMouseArgs& args, TCustomLayer* layer) = 0;
    virtual void MouseMove(const TMouseArgs& args) = 0;
    virtual void MouseUp(const TMouseArgs& args) = 0;
    // True when the key was the mode's.
    virtual bool KeyDown(const TKeyArgs& args) = 0;
    // The mode applied or was cancelled: the view goes back to its own gestures.
    virtual bool Finished() const = 0;
    // Takes away what the mode shows on the view, before it is dropped while the view
    // lives (not when the view goes: its layers go with it).
    virtual void Leave() = 0;
};
