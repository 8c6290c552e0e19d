/*
 * Keeps a whole zoom scale and two view offsets, with bitmap = (view - offset) / scale. Wheel and
 * Pan change the offsets, and the offsets are held between zero and a lower limit (view size minus
 * scaled size), so the zoomed picture keeps covering the view.
 */
#include "capture/ZoomPan.h"

#include <algorithm>
#include <cmath>

TPoint TZoomPan::ToBitmap(int x, int y) const {
    // At scale 1 the offsets are zero after Clamp, so the formula would give the same point.
    if (FScale == 1) return {x, y};
    // Example: scale 2, offset -100, x = 51 gives 151 / 2 = 75.5, which rounds to 76.
    return {int(std::nearbyint((x - FOffsetHorz) / FScale)),
            int(std::nearbyint((y - FOffsetVert) / FScale))};
}

TPoint TZoomPan::ToView(TPoint b) const {
    return {int(std::nearbyint(b.X * FScale + FOffsetHorz)),
            int(std::nearbyint(b.Y * FScale + FOffsetVert))};
}

void TZoomPan::Wheel(int delta, int mx, int my) {
    if (delta > 0 && FScale < kMaxScale) {
        FScale += 1;
        // Example: from scale 1 and offset 0, zooming in at mx = 300 gives offset -300, and (300 +
        // 300) / 2 = 300 keeps that bitmap point under the pointer.
        FOffsetHorz -= mx;
        FOffsetVert -= my;
    } else if (delta <= 0 && FScale > 1) {
        FScale -= 1;
        FOffsetHorz += mx;
        FOffsetVert += my;
    }
    Clamp();
}

// Example: width 800 at scale 3 gives -1600, the offset that shows the right edge of the
// 2400-pixel-wide picture.
double TZoomPan::LowerHorz() const {
    return -(FWidth * (std::nearbyint(FScale) - 1));
}

double TZoomPan::LowerVert() const {
    const double s = std::nearbyint(FScale);
    return -(s * FHeight - FHeight);
}

void TZoomPan::Clamp() {
    FOffsetHorz = std::max(std::min(FOffsetHorz, 0.0), LowerHorz());
    FOffsetVert = std::max(std::min(FOffsetVert, 0.0), LowerVert());
}

// Corner pairs are tested before single edges, so (5, 5) gives ecLeftTop, not ecLeft.
int TZoomPan::EdgeCode(int x, int y, int width, int height) {
    const bool left = x < kEdgeZone, top = y < kEdgeZone;
    const bool right = x > width - kEdgeZone, bottom = y > height - kEdgeZone;
    if (left && top) return ecLeftTop;
    if (top && right) return ecTopRight;
    if (right && bottom) return ecRightBottom;
    if (bottom && left) return ecBottomLeft;
    if (left) return ecLeft;
    if (top) return ecTop;
    if (right) return ecRight;
    if (bottom) return ecBottom;
    return ecNone;
}

bool TZoomPan::Pan(int code) {
    // Example: scale 3 moves 18 pixels per call.
    const double step = std::trunc(FScale) * 6;
    // The scale is always whole, so these equal W - Trunc(S) x W and H - Trunc(S) x H.
    const double lowH = LowerHorz(), lowV = LowerVert();
    auto towardsZero = [&](double& o) { o = std::min(o + step, 0.0); };
    auto towardsLimit = [&](double& o, double low) { o = std::max(o - step, low); };
    switch (code) {
    case ecLeft:
        towardsZero(FOffsetHorz);
        // Exact comparison is sound because min and max store exactly 0.0 or the limit.
        return FOffsetHorz == 0;
    case ecTop:
        towardsZero(FOffsetVert);
        return FOffsetVert == 0;
    case ecRight:
        towardsLimit(FOffsetHorz, lowH);
        return FOffsetHorz == lowH;
    case ecBottom:
        towardsLimit(FOffsetVert, lowV);
        return FOffsetVert == lowV;
    case ecLeftTop:
        towardsZero(FOffsetHorz);
        towardsZero(FOffsetVert);
        return FOffsetHorz == 0 && FOffsetVert == 0;
    case ecTopRight:
        towardsLimit(FOffsetHorz, lowH);
        towardsZero(FOffsetVert);
        return FOffsetVert == 0 && FOffsetHorz == lowH;
    case ecRightBottom:
        towardsLimit(FOffsetHorz, lowH);
        towardsLimit(FOffsetVert, lowV);
        return FOffsetHorz == lowH && FOffsetVert == lowV;
    case ecBottomLeft:
        towardsZero(FOffsetHorz);
        towardsLimit(FOffsetVert, lowV);
        return FOffsetHorz == 0 && FOffsetVert == lowV;
    default:
        // For ecNone or an unknown code nothing moves, and the caller is told to stop.
        return true;
    }
}
