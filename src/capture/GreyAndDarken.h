#pragma once
// The overlay's frozen background: every pixel becomes its grey value plus amount
// (each channel clamped to 0..255), opaque, in one pass.

#include "gfx/Bitmap32.h"

void GreyAndDarken(Bitmap32& bitmap, int amount);
