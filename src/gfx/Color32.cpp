/*
 * Builds at compile time the 256x256 table of rounded products a * b / 255 that blending reads.
 */
#include "gfx/Color32.h"

namespace color32 {
namespace {
constexpr DivTable MakeDivTable() {
    DivTable t{};
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b)
            t[a][b] = std::uint8_t((a * b + 127) / 255);
    return t;
}
} // namespace

alignas(64) constexpr DivTable kDivTable = MakeDivTable();
} // namespace color32
