#pragma once
// The soft dark halo of the edge effect and the caption.

#include "gfx/Bitmap32.h"

// Puts a blurred dark silhouette under the picture: every pixel with alpha above 0
// becomes opaque black, that is blurred with BlurBitmap(radius, passes), and the
// picture is blended over it by its own alpha.
//
// Only pixels that are not fully opaque can show the halo, so the silhouette is
// blurred only around them, in tiles wide enough (radius * passes on every side)
// for the blur inside to be what a blur of the whole silhouette gives there.
void ApplyHalo(Bitmap32& bitmap, int radius, int passes);
