#pragma once
// Draws a picture stretched into a rectangle of another, nearest neighbour, with the
// source's draw mode and master alpha, touching only the pixels inside clip. Row
// pointers and a column map: this is what every view repaint spends its time in.

#include "gfx/Bitmap32.h"

void StretchDraw(const Bitmap32& src, Bitmap32& dst, const TRect& dstRect, const TRect& clip);
