/*
 * Draws src into dstRect of dst, limited to clip and dst's bounds, by nearest-neighbour sampling.
 * An unscaled draw passes whole rows to CombineRow. Otherwise a column map, built once per call,
 * gives each destination pixel its source column, and each destination row reads one source row.
 * Plain blending at full master alpha is done inline; other modes gather the sampled row into a
 * buffer for CombineRow.
 */
#include "gfx/StretchDraw.h"

#include <cstdint>
#include <vector>

void StretchDraw(const Bitmap32& src, Bitmap32& dst, const TRect& dstRect, const TRect& clip) {
    if (src.Empty() || dstRect.IsEmpty()) return;
    const TRect d = dstRect.Intersected(clip).Intersected(dst.BoundsRect());
    if (d.IsEmpty()) return;
    const int sw = src.Width(), sh = src.Height();
    if (dstRect.Width() == sw && dstRect.Height() == sh) {
        const int sx = d.Left - dstRect.Left;
        for (int y = d.Top; y < d.Bottom; ++y)
            src.CombineRow(dst.ScanLine(y) + d.Left, src.ScanLine(y - dstRect.Top) + sx, d.Width());
        return;
    }
    // Source index of each destination column and row, at pixel centres, 16.16.
    const std::int64_t fx = (std::int64_t(sw) << 16) / dstRect.Width();
    const std::int64_t fy = (std::int64_t(sh) << 16) / dstRect.Height();
    // thread_local buffers are reused by later calls on the same thread, so repaints need not
    // allocate.
    thread_local std::vector<int> columns;
    thread_local std::vector<TColor32> row;
    columns.resize(std::size_t(d.Width()));
    row.resize(std::size_t(d.Width()));
    for (int x = d.Left; x < d.Right; ++x) {
        const int sx = int(((x - dstRect.Left) * fx + fx / 2) >> 16);
        columns[std::size_t(x - d.Left)] = sx < sw ? sx : sw - 1;
    }
    const int* map = columns.data();
    TColor32* tmp = row.data();
    if (src.DrawMode() == TDrawMode::dmBlend && src.CombineMode() == TCombineMode::cmBlend &&
        src.MasterAlpha() == 255) {
        // The common case (object pictures, mostly transparent): one pass per row.
        for (int y = d.Top; y < d.Bottom; ++y) {
            int sy = int(((y - dstRect.Top) * fy + fy / 2) >> 16);
            const TColor32* s = src.ScanLine(sy < sh ? sy : sh - 1);
            TColor32* p = dst.ScanLine(y) + d.Left;
            for (int i = 0, n = d.Width(); i < n; ++i) {
                const TColor32 f = s[map[i]];
                const std::uint32_t fa = f >> 24;
                if (fa == 255)
                    p[i] = f;
                else if (fa != 0)
                    p[i] = color32::Blend(f, p[i]);
            }
        }
        return;
    }
    int lastRow = -1;
    for (int y = d.Top; y < d.Bottom; ++y) {
        int sy = int(((y - dstRect.Top) * fy + fy / 2) >> 16);
        if (sy >= sh) sy = sh - 1;
        // When scaling up, consecutive rows share a source row, and the gathered buffer is reused
        // until sy changes.
        if (sy != lastRow) {
            const TColor32* s = src.ScanLine(sy);
            for (int i = 0, n = d.Width(); i < n; ++i)
                tmp[i] = s[map[i]];
            lastRow = sy;
        }
        src.CombineRow(dst.ScanLine(y) + d.Left, tmp, d.Width());
    }
}
