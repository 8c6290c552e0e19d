#pragma once
// The pictures and numbers every shot travels through, alive for the whole process.
// A capture overwrites ScreenImage, CursorImage, CursorPos and CaptureRect only when
// it succeeds; EnhanceShot rebuilds ShotImage; the destinations read OutputImage.

#include "gfx/Bitmap32.h"
#include "gfx/TRect.h"

// The last grabbed desktop; pixel (0, 0) is the root window's origin.
extern Bitmap32 ScreenImage;
// The cursor of the last capture with per-pixel alpha (blended draw, merge combine).
extern Bitmap32 CursorImage;
// Where CursorImage's top-left pixel goes: pointer position less the hot spot.
extern TPoint CursorPos;
// The chosen area of ScreenImage (right and bottom exclusive).
extern TRect CaptureRect;
// The cut and enhanced shot of the last processing; empty until the first one.
extern Bitmap32 ShotImage;
// The picture handed to the destinations.
extern Bitmap32 OutputImage;
