#pragma once
// Pixel operations that hide what lies in a rectangle of a picture for good: the
// result is opaque and carries none of the original pixels, so nothing of them
// shows through when the picture is drawn over the original, and no inverse
// filter brings them back.

#include "gfx/Bitmap32.h"

#include <cstdint>
#include <vector>

// How a redacted area hides its pixels.
enum class TRedactStyle : std::uint8_t { rsBlur, rsPixelate, rsSolid };

constexpr int kMinPixelBlock = 4;
constexpr int kMaxPixelBlock = 64;
// Fresh settings: blocks large enough that no line of UI text (11 to 20 pixels) can be
// read or confirmed, and a black solid fill.
constexpr int kDefaultPixelBlock = 16;
constexpr TColor32 kDefaultSolidColor = 0xFF000000;

// Levels per colour channel a pixelated block may take: 0, 51, ..., 255.
constexpr int kPixelLevelStep = 51;

// Splits r (clipped to the picture) into a grid of blocks about blockSize pixels
// wide and high, evenly spread so no sliver of a block is left at an edge, and
// fills every block, opaque, with its mean colour put on the levels: multiples of
// kPixelLevelStep per channel, reached by shifting the channels together until
// their average is on a level and then rounding each. The coarse levels make a
// small change of the content (one character) leave most blocks as they were, so
// a guessed text rendered the same way does not stand out as the only match.
// blockSize is limited to kMinPixelBlock..kMaxPixelBlock.
void PixelateRect(Bitmap32& bitmap, const TRect& r, int blockSize);

// Where PixelateRect puts the block edges across length pixels, from 0 to length:
// round(length / blockSize) blocks, at least one, evenly spread.
std::vector<int> PixelBlockEdges(int length, int blockSize);

// Makes the one-pixel frame that a 3 x 3 filter leaves as it was a copy of the
// pixels just inside it, and the whole picture opaque; a picture too small to have
// an inside (under 3 x 3) is pixelated as one block. A filtered copy of a picture then
// holds none of the pixels it was copied from, also where they were translucent.
void SealFilteredFrame(Bitmap32& picture);

// Fills r (clipped) with color made opaque.
void FillOpaque(Bitmap32& bitmap, const TRect& r, TColor32 color);
