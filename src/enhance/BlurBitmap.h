#pragma once
// Alpha-weighted box blur of a Bitmap32, separated into a horizontal and a vertical
// stage and computed with running sums, so its cost does not depend on the radius.

#include "gfx/Bitmap32.h"

#include <cstdint>

// One entry of the running sums: B, G and R add up alpha-weighted channel values
// (a * c div 255), A adds up alpha.
struct TSumRecord {
    std::uint32_t B = 0;
    std::uint32_t G = 0;
    std::uint32_t R = 0;
    std::uint32_t A = 0;
};

// Blurs bitmap in place with a (2 * radius + 1)-wide box, passes times per
// direction: every pass over every row first, then every pass over every column.
// Pixels beyond the edges repeat the edge pixel; fully transparent windows give 0.
// Radius <= 0 or an empty bitmap leaves it untouched; draw mode and master alpha stay.
// Radii above 65536 blur as 65536.
void BlurBitmap(Bitmap32& bitmap, int radius, int passes);
