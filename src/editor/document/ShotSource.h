#pragma once
// What the capture-area steps cut the shot from, handed down by the editor window.

#include "gfx/Bitmap32.h"

struct TShotSource {
    Bitmap32* Screen = nullptr;
    TRect* CaptureRect = nullptr;
    Bitmap32* Shot = nullptr;
};
