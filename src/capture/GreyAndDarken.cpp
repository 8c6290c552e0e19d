#include "capture/GreyAndDarken.h"

#include <algorithm>
#include <cstdint>

// The loop is written for the vectoriser: no table lookups, no branches.
__attribute__((optimize("tree-vectorize"))) void GreyAndDarken(Bitmap32& bitmap, int amount) {
    const std::size_t n = std::size_t(bitmap.Width()) * std::size_t(bitmap.Height());
    std::uint32_t* p = bitmap.Bits();
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t c = p[i];
        const int g =
            int((61 * ((c >> 16) & 0xFF) + 174 * ((c >> 8) & 0xFF) + 21 * (c & 0xFF)) >> 8);
        const std::uint32_t v = std::uint32_t(std::clamp(g + amount, 0, 255));
        p[i] = 0xFF000000u | (v << 16) | (v << 8) | v;
    }
}
