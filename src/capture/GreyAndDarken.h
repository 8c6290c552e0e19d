#pragma once
// The overlay's frozen background: every pixel becomes its grey value
// (61 R + 174 G + 21 B) >> 8 plus amount, each channel clamped to 0..255, opaque.

#include "gfx/Bitmap32.h"

void GreyAndDarken(Bitmap32& bitmap, int amount);
// The same into dst (resized to source's size), reading source once: the overlay
// needs the untouched grab and its darkened copy.
void GreyAndDarken(const Bitmap32& source, Bitmap32& dst, int amount);
