#pragma once
// Pictures and settings shared by the enhancement tests.

#include "core/UConfiguration.h"
#include "gfx/Bitmap32.h"

#include <cstdint>
#include <random>

// A picture of pseudo-random pixels; with `opaque` every alpha is 255, otherwise
// alphas mix 0, 255 and values between.
inline Bitmap32 RandomBitmap(int w, int h, std::uint32_t seed, bool opaque = false) {
    Bitmap32 b(w, h);
    std::mt19937 gen(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            TColor32 c = gen();
            if (opaque) {
                c |= 0xFF000000u;
            } else {
                const auto kind = gen() % 4;
                if (kind == 0) c &= 0x00FFFFFFu;
                if (kind == 1) c |= 0xFF000000u;
            }
            b.SetPixel(x, y, c);
        }
    return b;
}

inline Bitmap32 SolidBitmap(int w, int h, TColor32 c) {
    Bitmap32 b(w, h);
    b.Clear(c);
    return b;
}

inline bool SamePixels(const Bitmap32& a, const Bitmap32& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
    return true;
}

// Settings with every enhancement field at a neutral value; tests switch on what
// they exercise.
inline TConfiguration PlainConfig() {
    TConfiguration c;
    c.EdgeEfffectBackground = 0x00FFFFFF;
    c.EdgeEfffectBorderColor = 0x00FFFFFF;
    c.AnnotationFontName = "Verdana";
    c.AnnotationFontSize = 8;
    c.AnnotationBackground = 0x000000FF;
    c.AnnotationFontColor = 0x00FFFFFF;
    c.AnnotationBorderColor = 0x00FFFFFF;
    c.AnnotationOpacity = 100;
    c.WatermarkOpacity = 100;
    return c;
}

// Runs the filters with a fixed thread count for the lifetime of the guard.
class TThreadCountGuard {
public:
    explicit TThreadCountGuard(int count);
    ~TThreadCountGuard();

private:
    int FSaved;
};
