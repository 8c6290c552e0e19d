#pragma once
// Turning a cursor picture into a Bitmap32 with per-pixel alpha. Pure pixel
// functions; the platform supplies the pictures.

#include "gfx/Bitmap32.h"

#include <cstdint>

// The fallback canvas colour of the plain path (button shadow grey).
constexpr TColor32 clBtnShadow32 = 0xFFA0A0A0;

// Premultiplied ARGB words (as X servers and cursor themes deliver them) into
// straight TColor32, so a soft shadow keeps its colour at partial alpha.
void UnpremultiplyArgb(const std::uint32_t* src, int width, int height, Bitmap32& target);

// The monochrome AND mask of a colour picture: black where the cursor draws (alpha
// above 0), white elsewhere.
void MaskFromAlpha(const Bitmap32& colour, Bitmap32& mask);

// Builds target from a colour picture and its AND mask (black = cursor pixel,
// white = transparent). The alpha comes from the colour picture's own alpha; when
// every alpha is 0 it comes from the inverted mask instead. The colour channels are
// kept as stored. False when either picture is missing or empty, or their sizes differ.
bool AlphaIconToBitmap(const Bitmap32* colour, const Bitmap32* mask, Bitmap32& target);

// The path without alpha: a 32 x 32 button-shadow canvas with the icon (if any)
// blended at (0, 0), then the canvas colour keyed out through the top-right pixel.
void PlainIconToBitmap(const Bitmap32* icon, Bitmap32& target);

// Every pixel equal to key (all 32 bits) gets alpha 0 and keeps its colour; every
// other pixel gets alpha 255.
void KeyColourToAlpha(Bitmap32& bitmap, TColor32 key);

// Alpha path with the mask derived from the picture, else the plain path.
void IconToBitmap(const Bitmap32* picture, Bitmap32& target);
