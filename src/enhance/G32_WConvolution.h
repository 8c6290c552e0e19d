#pragma once
// 3 x 3 integer convolution of a Bitmap32's colour channels, used by the editor's
// blurred areas.

#include "gfx/Bitmap32.h"

#include <array>
#include <cstdint>

// Row-major weights: k0 k1 k2 for the row above (columns x-1, x, x+1), k3 k4 k5
// for the same row, k6 k7 k8 for the row below.
using TConvolutionKernel = std::array<std::int32_t, 9>;

// The value limited to 0..255.
constexpr std::int32_t ClampByte(std::int32_t value) {
    return value > 254 ? 255 : value < 1 ? 0 : value;
}

// Filters bitmap in place: every inner pixel becomes opaque with each colour
// channel = ClampByte(sum of weighted neighbours div divisor), the division
// truncating toward zero; all reads see the picture as it was before the call. The
// one-pixel frame keeps its pixels, and pictures under 3 x 3 are left unchanged.
// The divisor must not be 0.
void Convolve3x3(const TConvolutionKernel& kernel, std::uint16_t divisor, Bitmap32& bitmap);
