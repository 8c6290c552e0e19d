/*
 * Turns cursor pictures into Bitmap32 images whose alpha marks the cursor's shape. IconToBitmap
 * first derives a black-and-white AND mask from the picture's alpha with MaskFromAlpha and passes
 * both to AlphaIconToBitmap, which then fails only for a missing or empty picture. Otherwise
 * PlainIconToBitmap paints onto a 32 x 32 grey canvas and KeyColourToAlpha clears the canvas
 * colour.
 */
#include "platform/IconToBitmap.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {
std::uint32_t Grey(TColor32 c) {
    // The weights sum to 256, so the shift keeps the result within 0 to 255: white gives (256 *
    // 255) >> 8 = 255.
    return (61 * color32::RedOf(c) + 174 * color32::GreenOf(c) + 21 * color32::BlueOf(c)) >> 8;
}

std::uint32_t Unpremultiply(std::uint32_t channel, std::uint32_t alpha) {
    // Rounds to nearest: channel 64 at alpha 128 gives (16320 + 64) / 128 = 128. A channel above
    // its alpha would pass 255, hence the clamp.
    const std::uint32_t v = (channel * 255 + alpha / 2) / alpha;
    return v > 255 ? 255 : v;
}
} // namespace

void UnpremultiplyArgb(const std::uint32_t* src, int width, int height, Bitmap32& target) {
    target.SetSize(width, height);
    for (int y = 0; y < target.Height(); ++y) {
        TColor32* row = target.ScanLine(y);
        const std::uint32_t* s = src + std::size_t(y) * std::size_t(width);
        for (int x = 0; x < target.Width(); ++x) {
            const std::uint32_t c = s[x];
            const std::uint32_t a = c >> 24;
            // Alpha 0 becomes the all-zero word and alpha 255 is copied, which also keeps
            // Unpremultiply from dividing by 0.
            if (a == 255 || a == 0) {
                row[x] = a == 0 ? 0 : c;
                continue;
            }
            row[x] = color32::Make(Unpremultiply(color32::RedOf(c), a),
                                   Unpremultiply(color32::GreenOf(c), a),
                                   Unpremultiply(color32::BlueOf(c), a), a);
        }
    }
}

void MaskFromAlpha(const Bitmap32& colour, Bitmap32& mask) {
    mask.SetSize(colour.Width(), colour.Height());
    for (int y = 0; y < colour.Height(); ++y) {
        const TColor32* s = colour.ScanLine(y);
        TColor32* d = mask.ScanLine(y);
        for (int x = 0; x < colour.Width(); ++x)
            d[x] = (s[x] >> 24) ? 0xFF000000 : 0xFFFFFFFF;
    }
}

bool AlphaIconToBitmap(const Bitmap32* colour, const Bitmap32* mask, Bitmap32& target) {
    if (!colour || !mask || colour->Empty() || mask->Empty()) return false;
    const int w = colour->Width(), h = colour->Height();
    if (mask->Width() != w || mask->Height() != h) return false;

    std::uint64_t sum = 0;
    for (int y = 0; y < h; ++y) {
        const TColor32* s = colour->ScanLine(y);
        for (int x = 0; x < w; ++x)
            sum += s[x] >> 24;
    }

    Bitmap32 b(*colour);
    for (int y = 0; y < h; ++y) {
        TColor32* d = b.ScanLine(y);
        const TColor32* m = mask->ScanLine(y);
        for (int x = 0; x < w; ++x) {
            // The alpha map is grey, so its grey value is the byte itself; from the
            // inverted mask it is the grey of the inverted colour.
            const std::uint32_t a = sum ? (d[x] >> 24) : Grey(~m[x]);
            d[x] = (d[x] & 0x00FFFFFF) | (a << 24);
        }
    }
    target = std::move(b);
    return true;
}

void PlainIconToBitmap(const Bitmap32* icon, Bitmap32& target) {
    target.SetSize(32, 32);
    target.Clear(clBtnShadow32);
    if (icon && !icon->Empty()) {
        for (int y = 0; y < std::min(32, icon->Height()); ++y) {
            const TColor32* s = icon->ScanLine(y);
            TColor32* d = target.ScanLine(y);
            for (int x = 0; x < std::min(32, icon->Width()); ++x)
                d[x] = color32::Blend(s[x], d[x]);
        }
    }
    // If the icon covers the top-right pixel, its colour becomes the key, and every pixel of
    // exactly that colour turns transparent.
    KeyColourToAlpha(target, target.Pixel(31, 0));
}

void KeyColourToAlpha(Bitmap32& bitmap, TColor32 key) {
    for (int y = 0; y < bitmap.Height(); ++y) {
        TColor32* row = bitmap.ScanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x)
            row[x] = row[x] == key ? (row[x] & 0x00FFFFFF) : (row[x] | 0xFF000000);
    }
}

void IconToBitmap(const Bitmap32* picture, Bitmap32& target) {
    if (picture) {
        Bitmap32 mask;
        MaskFromAlpha(*picture, mask);
        if (AlphaIconToBitmap(picture, &mask, target)) return;
    }
    PlainIconToBitmap(picture, target);
}
