#pragma once
// PNG row filtering for 8-bit RGB: each row gets the filter whose output has the
// smallest sum of absolute values (read as signed bytes), the adaptive heuristic of
// the reference encoder. The five candidates are scored in one pass of 16-byte
// vectors (GCC/Clang vector extensions, so any target gets SIMD code).

#include "gfx/Bitmap32.h"

#include <cstddef>
#include <cstdint>

// Bytes of one filtered row: the filter type byte and width * 3 samples.
inline std::size_t PngFilteredRowSize(int width) {
    return 1 + std::size_t(width) * 3;
}

// Converts rows [y0, y1) of bitmap to RGB (alpha dropped) and filters them into out,
// PngFilteredRowSize(width) bytes per row. Row y0 - 1, when there is one, serves as
// the row above, so separate row ranges can be filtered at the same time.
void FilterPngRows(const Bitmap32& bitmap, int y0, int y1, std::uint8_t* out);
