#pragma once
// 32-bit colours and the per-pixel blend arithmetic shared by every pixel loop.
// Everything here is inline so that row loops compile to straight code.

#include <array>
#include <cstdint>

// 0xAARRGGBB: alpha in bits 24..31, red 16..23, green 8..15, blue 0..7.
using TColor32 = std::uint32_t;
// The settings' 24-bit colour 0x00BBGGRR (red in the low byte).
using TColor = std::uint32_t;

enum class TDrawMode : std::uint8_t { dmOpaque, dmBlend };
enum class TCombineMode : std::uint8_t { cmBlend, cmMerge };

namespace color32 {

// kDivTable[a][b] = round(a * b / 255).
using DivTable = std::array<std::array<std::uint8_t, 256>, 256>;
extern const DivTable kDivTable;

constexpr std::uint32_t AlphaOf(TColor32 c) {
    return c >> 24;
}
constexpr std::uint32_t RedOf(TColor32 c) {
    return (c >> 16) & 0xFF;
}
constexpr std::uint32_t GreenOf(TColor32 c) {
    return (c >> 8) & 0xFF;
}
constexpr std::uint32_t BlueOf(TColor32 c) {
    return c & 0xFF;
}

constexpr TColor32 Make(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a = 255) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// TColor (0x00BBGGRR) to an opaque TColor32.
constexpr TColor32 FromColor(TColor c, std::uint32_t alpha = 255) {
    return Make(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF, alpha);
}

// TColor32 to TColor (alpha dropped).
constexpr TColor ToColor(TColor32 c) {
    return RedOf(c) | (GreenOf(c) << 8) | (BlueOf(c) << 16);
}

inline std::uint32_t Mul255(std::uint32_t a, std::uint32_t b) {
    return kDivTable[a][b];
}

// Source F over background B, weighted by F's alpha. The colour channels mix linearly
// and the alpha becomes Fa + Ba * (1 - Fa), so a pixel of alpha 128 drawn onto a
// cleared picture keeps alpha 128.
inline TColor32 Blend(TColor32 f, TColor32 b) {
    const std::uint32_t fa = f >> 24;
    if (fa == 0xFF) return f;
    if (fa == 0) return b;
    const std::uint8_t* af = kDivTable[fa].data();
    const std::uint8_t* ab = kDivTable[255 - fa].data();
    return ((fa + ab[b >> 24]) << 24) | ((af[RedOf(f)] + ab[RedOf(b)]) << 16) |
           ((af[GreenOf(f)] + ab[GreenOf(b)]) << 8) | (af[BlueOf(f)] + ab[BlueOf(b)]);
}

// The same with a master alpha M scaling F's alpha first.
inline TColor32 BlendEx(TColor32 f, TColor32 b, std::uint32_t m) {
    const std::uint32_t fa = kDivTable[m][f >> 24];
    return Blend((f & 0x00FFFFFF) | (fa << 24), b);
}

// Porter-Duff "over" with a straight (not premultiplied) result: colours are weighted
// by both alphas, so a transparent background takes F unchanged.
inline TColor32 Merge(TColor32 f, TColor32 b) {
    const std::uint32_t fa = f >> 24;
    if (fa == 0xFF) return f;
    if (fa == 0) return b;
    const std::uint32_t ba = b >> 24;
    if (ba == 0) return f;
    const std::uint32_t ra = 255 - kDivTable[255 - fa][255 - ba];
    // Weight of the foreground in the result, 0..255.
    const std::uint32_t wf = (fa * 255 + ra / 2) / ra;
    auto mix = [wf](std::uint32_t fc, std::uint32_t bc) -> std::uint32_t {
        const int d = int(fc) - int(bc);
        return std::uint32_t(int(bc) + (d * int(wf) + (d >= 0 ? 127 : -127)) / 255);
    };
    return (ra << 24) | (mix(RedOf(f), RedOf(b)) << 16) | (mix(GreenOf(f), GreenOf(b)) << 8) |
           mix(BlueOf(f), BlueOf(b));
}

inline TColor32 MergeEx(TColor32 f, TColor32 b, std::uint32_t m) {
    const std::uint32_t fa = kDivTable[m][f >> 24];
    return Merge((f & 0x00FFFFFF) | (fa << 24), b);
}

inline TColor32 Combine(TCombineMode mode, TColor32 f, TColor32 b, std::uint32_t m) {
    if (mode == TCombineMode::cmMerge) return m == 255 ? Merge(f, b) : MergeEx(f, b, m);
    return m == 255 ? Blend(f, b) : BlendEx(f, b, m);
}

} // namespace color32
