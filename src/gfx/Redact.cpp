/*
 * Hides rectangles of a Bitmap32 for good. PixelateRect clips the rectangle, takes its grid from
 * PixelBlockEdges and works one band of block rows at a time: it sums each block's red, green and
 * blue, turns the sums into a levelled mean through LevelledMean and Level, and only then
 * overwrites the band. Alpha is neither summed nor kept; pixels written here get alpha 255, as in
 * FillOpaque and SealFilteredFrame.
 */
#include "gfx/Redact.h"

#include <algorithm>
#include <vector>

namespace {
int Level(int value) {
    // Rounds to the nearest multiple of 51, ties up, then clamps: 25 gives 0, 26 gives 51, 300
    // gives 306 and is clamped to 255.
    return std::clamp((value + kPixelLevelStep / 2) / kPixelLevelStep * kPixelLevelStep, 0, 255);
}

// The block's mean colour on the levels. Every channel moves by the amount that puts
// the channels' average on its level before it is rounded, so greys stay grey
// (rounding the channels apart would tint a light grey pink or yellow).
TColor32 LevelledMean(std::uint64_t r, std::uint64_t g, std::uint64_t b, std::uint64_t count) {
    const int mr = int((r + count / 2) / count);
    const int mg = int((g + count / 2) / count);
    const int mb = int((b + count / 2) / count);
    // Example: means 200, 200, 180 give grey 193, levelled to 204, so shift is 11; the channels
    // become 211, 211, 191 and each levels to 204.
    const int grey = (mr + mg + mb + 1) / 3;
    const int shift = Level(grey) - grey;
    return 0xFF000000u | TColor32(Level(mr + shift)) << 16 | TColor32(Level(mg + shift)) << 8 |
           TColor32(Level(mb + shift));
}

struct TBlockSum {
    std::uint64_t R = 0, G = 0, B = 0;
};
} // namespace

std::vector<int> PixelBlockEdges(int length, int blockSize) {
    const int size = std::clamp(blockSize, kMinPixelBlock, kMaxPixelBlock);
    // Length 50, block 16: (50 + 8) / 16 = 3 blocks, with edges 0, 16, 33, 50.
    const int count = std::max(1, (length + size / 2) / size);
    std::vector<int> edges(std::size_t(count) + 1);
    for (int i = 0; i <= count; ++i)
        edges[std::size_t(i)] = int(std::int64_t(i) * length / count);
    return edges;
}

void PixelateRect(Bitmap32& bitmap, const TRect& r, int blockSize) {
    const TRect area = r.Intersected(bitmap.BoundsRect());
    if (area.IsEmpty()) return;
    std::vector<int> left = PixelBlockEdges(area.Width(), blockSize);
    for (int& x : left)
        x += area.Left;
    const std::vector<int> tops = PixelBlockEdges(area.Height(), blockSize);
    const int cols = int(left.size()) - 1;
    const int rows = int(tops.size()) - 1;
    std::vector<TBlockSum> sums(static_cast<std::size_t>(cols));
    std::vector<TColor32> colours(static_cast<std::size_t>(cols));
    for (int by = 0; by < rows; ++by) {
        const int top = area.Top + tops[std::size_t(by)];
        const int bottom = area.Top + tops[std::size_t(by) + 1];
        // The sums cover one band only, so they restart for each band.
        std::fill(sums.begin(), sums.end(), TBlockSum{});
        for (int y = top; y < bottom; ++y) {
            const TColor32* row = bitmap.ScanLine(y);
            for (int bx = 0; bx < cols; ++bx) {
                std::uint32_t r8 = 0, g8 = 0, b8 = 0; // one row of one block: no overflow
                for (int x = left[std::size_t(bx)]; x < left[std::size_t(bx) + 1]; ++x) {
                    const TColor32 c = row[x];
                    r8 += (c >> 16) & 0xFF;
                    g8 += (c >> 8) & 0xFF;
                    b8 += c & 0xFF;
                }
                TBlockSum& s = sums[std::size_t(bx)];
                s.R += r8;
                s.G += g8;
                s.B += b8;
            }
        }
        for (int bx = 0; bx < cols; ++bx) {
            // The block's pixel count; the grid never has more blocks than pixels along a side, so
            // n is at least 1.
            const std::uint64_t n =
                std::uint64_t(bottom - top) *
                std::uint64_t(left[std::size_t(bx) + 1] - left[std::size_t(bx)]);
            const TBlockSum& s = sums[std::size_t(bx)];
            colours[std::size_t(bx)] = LevelledMean(s.R, s.G, s.B, n);
        }
        // Written only after the whole band is summed, so no sum reads an overwritten pixel.
        for (int y = top; y < bottom; ++y) {
            TColor32* row = bitmap.ScanLine(y);
            for (int bx = 0; bx < cols; ++bx)
                std::fill(row + left[std::size_t(bx)], row + left[std::size_t(bx) + 1],
                          colours[std::size_t(bx)]);
        }
    }
}

void FillOpaque(Bitmap32& bitmap, const TRect& r, TColor32 color) {
    bitmap.FillRect(r, color | 0xFF000000u);
}

void SealFilteredFrame(Bitmap32& picture) {
    const int w = picture.Width();
    const int h = picture.Height();
    if (w < 3 || h < 3) {
        PixelateRect(picture, picture.BoundsRect(), kMaxPixelBlock);
        return;
    }
    // Inner rows first copy their side pixels from their neighbours, then rows 0 and h-1 copy rows
    // 1 and h-2 whole, so corner (0, 0) ends up holding (1, 1).
    for (int y = 1; y < h - 1; ++y) {
        TColor32* row = picture.ScanLine(y);
        row[0] = row[1];
        row[w - 1] = row[w - 2];
    }
    std::copy_n(picture.ScanLine(1), w, picture.ScanLine(0));
    std::copy_n(picture.ScanLine(h - 2), w, picture.ScanLine(h - 1));
    for (int y = 0; y < h; ++y) {
        TColor32* row = picture.ScanLine(y);
        for (int x = 0; x < w; ++x)
            row[x] |= 0xFF000000u;
    }
}
