#pragma once
// The capture-area steps of the shot frame's eight buttons (tags 1 to 8) as plain
// arithmetic: which edge of the capture rectangle moves, its limit, how the objects
// move so that they stay over the same content, and where the view scrolls to.

#include "gfx/TRect.h"

struct TCaptureStep {
    bool Moved = false; // false: the edge already stood at its limit
    int TranslateX = 0; // for TShot::TranslateLayers
    int TranslateY = 0;
    double ScrollX = 0; // scroll target, in screen-image pixels
    double ScrollY = 0;
};

// Moves one edge of captureRect (right and bottom exclusive) by one pixel as button
// tag asks, inside a screen of screenWidth x screenHeight, keeping at least one pixel.
TCaptureStep StepCaptureArea(int tag, TRect& captureRect, int screenWidth, int screenHeight);
