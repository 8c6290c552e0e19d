#pragma once
// The blur's inner loops over parallel lines of pixels. The AVX2 form lives in its
// own translation unit that includes nothing with inline functions, so that no
// AVX2-compiled copy of a shared inline function can reach other callers.

#include <cstddef>
#include <cstdint>

// `count` parallel lines of `length` pixels: pixel i of line j is
// base[j * lineStep + i * pixelStep].
struct TBlurLines {
    std::uint32_t* base;
    int count;
    std::ptrdiff_t lineStep;
    int length;
    std::ptrdiff_t pixelStep;
};

// Largest window (2 * radius + 1) for which the float division of the vector
// kernels gives exactly (S * 255) div SA and SA div window for every
// S <= SA <= 255 * window (checked exhaustively for all odd windows up to 129).
constexpr int kMaxFloatWindow = 129;

// Whether BlurLinesWide may be used: the processor has AVX2 and it is not
// switched off (tests switch it off to compare with the SSE2 path).
bool WideBlurAvailable();
void AllowWideBlur(bool allow);

// Blurs an even number of lines two at a time. Needs a window of at most
// kMaxFloatWindow and scratch for passes * (window + 1) * count records of four
// words.
void BlurLinesWide(const TBlurLines& lines, int radius, int passes, std::uint32_t* scratch);

// Blurs one row of `width` adjacent pixels. Needs a window of at most
// kMaxFloatWindow and scratch for width + 2 * radius records of four words.
void BlurRowWide(std::uint32_t* row, int width, int radius, int passes, std::uint32_t* scratch);
