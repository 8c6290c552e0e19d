/*
 * Paints the highlighter by multiplying each covered buffer pixel by the stroke picture's colour,
 * weighted by that picture pixel's alpha, with the picture scaled to its place by nearest
 * neighbour. It also adds a Shift-held mode that turns the stroke into a straight line from its
 * first point.
 */
#include "editor/tools/highlighter/UToolHighlighter.h"

#include <algorithm>

#include <QGuiApplication>

namespace {
// d multiplied by s, taken a / 255 of the way; d's alpha stays.
inline TColor32 MultiplyOver(TColor32 d, TColor32 s, unsigned a) {
    // The destination's alpha is kept, and the loop blends blue, green and red at shifts 0, 8 and
    // 16.
    TColor32 out = d & 0xFF000000;
    for (int shift = 0; shift <= 16; shift += 8) {
        const unsigned dc = d >> shift & 0xFF, sc = s >> shift & 0xFF;
        const unsigned m = dc * sc / 255;
        // For white under yellow's blue (dc 255, sc 0, a 255), m is 0 and the result is 0; with a
        // at 128 instead, the result is (255·127 + 0 + 127)/255 = 127, halfway there.
        out |= TColor32((dc * (255 - a) + m * a + 127) / 255) << shift;
    }
    return out;
}
} // namespace

TToolHighlighter::TToolHighlighter(const TPenStyle& style) : TToolPen(style) {}

void TToolHighlighter::DrawOut(const TFloatRect& dragRect, TFloatPoint to) {
    if (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) {
        const std::vector<TFloatPoint> a = Absolute();
        // The whole stroke collapses to two points, the first one and the current one.
        Fit({a.front(), to}); // straight from the start
        return;
    }
    TToolPen::DrawOut(dragRect, to);
}

void TToolHighlighter::DrawOutMove(const TFloatRect& dragRect, TFloatPoint to) {
    // A straight stroke is two points: quick to render whole.
    if (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier)
        TToolBase::DrawOutMove(dragRect, to);
    else
        TToolPen::DrawOutMove(dragRect, to);
}

void TToolHighlighter::Paint(Bitmap32& buffer, const TRect& clip) {
    const Bitmap32& src = Picture();
    if (src.Empty()) return;
    const TRect r = GetAdjustedRect(PictureRect()).Rounded();
    const TRect k = r.Intersected(clip).Intersected(buffer.BoundsRect());
    // A zero width or height would make the scaling below divide by zero.
    if (k.IsEmpty() || r.Width() <= 0 || r.Height() <= 0) return;
    for (int y = k.Top; y < k.Bottom; ++y) {
        const int sy =
            std::min(src.Height() - 1, int(int64_t(y - r.Top) * src.Height() / r.Height()));
        const TColor32* s = src.ScanLine(sy);
        TColor32* d = buffer.ScanLine(y);
        for (int x = k.Left; x < k.Right; ++x) {
            const int sx =
                std::min(src.Width() - 1, int(int64_t(x - r.Left) * src.Width() / r.Width()));
            // Fully transparent picture pixels leave the buffer untouched.
            if (const unsigned a = s[sx] >> 24) d[x] = MultiplyOver(d[x], s[sx], a);
        }
    }
}
