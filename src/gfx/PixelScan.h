#pragma once
// Visiting the pixels of a run that are not fully opaque. Screen shots are mostly
// opaque, so whole groups of four opaque pixels are skipped with one test.

#include "gfx/Bitmap32.h"
#include "gfx/Color32.h"

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Calls visit(pixel) for every pixel of p[0..n) whose alpha is below 255.
template <class F> void ForEachNotOpaque(TColor32* p, std::size_t n, F visit) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    const __m128i ones = _mm_set1_epi32(-1);
    for (; i + 4 <= n; i += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_or_si128(v, colour), ones)) == 0xFFFF) continue;
        for (std::size_t k = i; k < i + 4; ++k)
            if (p[k] < 0xFF000000u) visit(p[k]);
    }
#endif
    for (; i < n; ++i)
        if (p[i] < 0xFF000000u) visit(p[i]);
}

// Sets the alpha of every pixel of b to 255.
inline void MakeOpaque(Bitmap32& b) {
    ForEachNotOpaque(b.Bits(), std::size_t(b.Width()) * std::size_t(b.Height()),
                     [](TColor32& p) { p |= 0xFF000000u; });
}
