#pragma once
// Reduces a Bitmap32 to a palette picture for GIF. A picture with at most maxColors
// distinct colours (alpha ignored) keeps them exactly. Otherwise the palette comes from
// Wu's variance-minimising split of the RGB cube (32 levels per channel), refined by a
// few k-means steps over the histogram cells; each pixel takes the entry nearest to
// its cell, without dithering, so flat areas stay flat.

#include "gfx/Bitmap32.h"

#include <cstdint>
#include <vector>

struct TPalettedImage {
    std::vector<TColor32> Palette;     // opaque colours, at most maxColors entries
    std::vector<std::uint8_t> Indices; // width * height palette indices, row by row
};

// maxColors is clamped to 2..256.
TPalettedImage QuantizeColors(const Bitmap32& bitmap, int maxColors = 256);
