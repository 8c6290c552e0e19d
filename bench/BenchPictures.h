#pragma once
// Pictures the benchmarks share.

#include "gfx/Bitmap32.h"
#include "gfx/Color32.h"

// A 3840x2160 shot with some structure, so that filters and paints see real pixels
// and nothing is uniform.
inline Bitmap32 Shot4K() {
    Bitmap32 b(3840, 2160);
    for (int y = 0; y < b.Height(); ++y) {
        TColor32* row = b.ScanLine(y);
        for (int x = 0; x < b.Width(); ++x)
            row[x] = color32::Make(x * 7 & 0xFF, y * 5 & 0xFF, (x ^ y) & 0xFF);
    }
    return b;
}
