/*
 * Maps between a window's device pixels and picture pixels with one linear scale per axis, Part's
 * size against Width and Height; CopyPart samples Part into a window-sized bitmap.
 */
#include "capture/SurfaceMap.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
int Scaled(int v, int from, int to) {
    // Example: a Part 3840 wide in a window 1920 wide maps window x 100 to Part.Left + 200; a
    // non-positive from returns v unchanged.
    return from > 0 ? int(std::lround(double(v) * to / from)) : v;
}
} // namespace

TSurfaceMap TSurfaceMap::Whole(const Bitmap32& picture) {
    return {picture.BoundsRect(), picture.Width(), picture.Height()};
}

bool TSurfaceMap::IsWhole(const Bitmap32& picture) const {
    return Part == picture.BoundsRect() && Width == picture.Width() && Height == picture.Height();
}

TPoint TSurfaceMap::ToPicture(TPoint p) const {
    return {Part.Left + Scaled(p.X, Width, Part.Width()),
            Part.Top + Scaled(p.Y, Height, Part.Height())};
}

TRect TSurfaceMap::ToSurface(const TRect& r) const {
    return {Scaled(r.Left - Part.Left, Part.Width(), Width),
            Scaled(r.Top - Part.Top, Part.Height(), Height),
            Scaled(r.Right - Part.Left, Part.Width(), Width),
            Scaled(r.Bottom - Part.Top, Part.Height(), Height)};
}

void CopyPart(const Bitmap32& picture, const TSurfaceMap& map, Bitmap32& target) {
    target.SetSize(map.Width, map.Height);
    // With no pixels or an empty part, target is only resized.
    if (map.Width <= 0 || map.Height <= 0 || map.Part.IsEmpty()) return;
    // The source column of each target column, clamped to the picture.
    std::vector<int> columns(std::size_t(map.Width));
    for (int x = 0; x < map.Width; ++x)
        columns[std::size_t(x)] =
            std::clamp(map.Part.Left + int(std::floor((x + 0.5) * map.Part.Width() / map.Width)), 0,
                       picture.Width() - 1);
    for (int y = 0; y < map.Height; ++y) {
        const int sy =
            std::clamp(map.Part.Top + int(std::floor((y + 0.5) * map.Part.Height() / map.Height)),
                       0, picture.Height() - 1);
        const TColor32* in = picture.ScanLine(sy);
        TColor32* out = target.ScanLine(y);
        for (int x = 0; x < map.Width; ++x)
            out[x] = in[columns[std::size_t(x)]];
    }
}
