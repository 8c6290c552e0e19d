/*
 * Implements the pen stroke. Its points are kept relative to the location's top-left and refitted
 * by Fit whenever they change, and PrepareBitmap renders them whole as one smoothed path. While
 * the pointer draws, DrawOutMove keeps the points in bitmap coordinates in FDrawn and feeds each
 * new one to FInk. Picture, PictureRect, Paint and PaintBounds then show the ink's picture until
 * EndDrawOut or any Fit ends that state.
 */
#include "editor/tools/pen/UToolPen.h"

#include "core/KeyedSettings.h"
#include "editor/drawing/GPDraw.h"
#include "editor/view/ToolHost.h"
#include "gfx/LayerCollection.h"
#include "gfx/StretchDraw.h"

#include <algorithm>
#include <cmath>

namespace {
// A point nearer than this to the last one adds nothing to the stroke.
constexpr double kMinStep = 1.0;

TFloatRect ToFloat(const TRect& r) {
    return {double(r.Left), double(r.Top), double(r.Right), double(r.Bottom)};
}

// With points A, B, C: move to A, then one quadratic with B as control ending midway between B and
// C, then a line to C. The path therefore starts and ends on the stroke's first and last points.
QPainterPath SmoothPath(const std::vector<TFloatPoint>& p) {
    QPainterPath path;
    if (p.empty()) return path;
    path.moveTo(p[0].X, p[0].Y);
    if (p.size() == 1) {
        path.lineTo(p[0].X, p[0].Y);
        return path;
    }
    // Through the middles of the segments, the points themselves as control points.
    for (size_t i = 1; i + 1 < p.size(); ++i)
        path.quadTo(p[i].X, p[i].Y, (p[i].X + p[i + 1].X) / 2, (p[i].Y + p[i + 1].Y) / 2);
    path.lineTo(p.back().X, p.back().Y);
    return path;
}
} // namespace

TPenStyle TPenStyle::Load(const TKeyedSettings* settings, const QString& group,
                          const TPenStyle& fallback) {
    // With no settings the fallback is returned as given. Only red, green and blue of the colour
    // are stored, and the loaded colour is always made opaque, because translucency lives in
    // Opacity.
    TPenStyle s = fallback;
    if (!settings) return s;
    const int rgb = settings->Int(group + "/Color", int(s.Color & 0xFFFFFF), 0, 0xFFFFFF);
    s.Color = 0xFF000000 | TColor32(rgb);
    s.Size = settings->Int(group + "/Size", s.Size, MinSize, MaxSize);
    s.Opacity = settings->Int(group + "/Opacity", s.Opacity, 0, 255);
    s.Shadow = settings->Bool(group + "/Shadow", s.Shadow);
    return s;
}

void TPenStyle::Store(TKeyedSettings& settings, const QString& group) const {
    settings.SetInt(group + "/Color", int(Color & 0xFFFFFF));
    settings.SetInt(group + "/Size", Size);
    settings.SetInt(group + "/Opacity", Opacity);
    settings.SetBool(group + "/Shadow", Shadow);
}

TToolPen::TToolPen(const TPenStyle& style) : TStyledTool(style) {
    FAllowResize = false;
    SetAlphaHit(true);
}

std::vector<TFloatPoint> TToolPen::Absolute() const {
    // While drawing, FDrawn already holds bitmap coordinates. Otherwise the stored points are
    // shifted by the location's top-left; for example, (4,4) at a location starting at (6,6) gives
    // (10,10).
    if (Drawing()) return FDrawn;
    std::vector<TFloatPoint> a(FStroke);
    for (TFloatPoint& p : a)
        p = {p.X + Location().Left, p.Y + Location().Top};
    return a;
}

TColor32 TToolPen::InkColor() const {
    // Example: colour 0xFFE0301E with opacity 128 gives 0x80E0301E, dropping the colour's own
    // alpha.
    return (FStyle.Color & 0xFFFFFF) | TColor32(std::clamp(FStyle.Opacity, 0, 255)) << 24;
}

TFloatRect TToolPen::Around(double l, double t, double r, double b) const {
    // Room for half the line and its anti-aliased edge on every side, in whole pixels
    // so that the picture is not resampled.
    const double m = std::ceil(FStyle.Size / 2.0) + 2;
    return {std::floor(l - m), std::floor(t - m), std::ceil(r + m), std::ceil(b + m)};
}

void TToolPen::Fit(std::vector<TFloatPoint> absolute) {
    if (absolute.empty()) return;
    if (Drawing()) {
        // Drawn or set otherwise: the quicker picture goes.
        Changed();
        FDrawn.clear();
        FInk.Clear();
    }
    if (absolute.size() == 1) {
        // Where the stroke starts: nothing to draw yet.
        FStroke = {{0, 0}};
        SetLocation({absolute[0].X, absolute[0].Y, absolute[0].X, absolute[0].Y});
        return;
    }
    // Example: (10,10) and (20,14) at size 4 give the box (6,6,24,18) and the stored points (4,4)
    // and (14,8).
    double l = absolute[0].X, t = absolute[0].Y, r = l, b = t;
    for (const TFloatPoint& p : absolute) {
        l = std::min(l, p.X);
        t = std::min(t, p.Y);
        r = std::max(r, p.X);
        b = std::max(b, p.Y);
    }
    const TFloatRect box = Around(l, t, r, b);
    for (TFloatPoint& p : absolute)
        p = {p.X - box.Left, p.Y - box.Top};
    FStroke = std::move(absolute);
    SetLocation(box);
}

void TToolPen::SetPoints(const std::vector<TFloatPoint>& points) {
    Fit(points);
}

void TToolPen::DrawOut(const TFloatRect&, TFloatPoint to) {
    std::vector<TFloatPoint> a = Absolute();
    // Points nearer than kMinStep to the last one are dropped. Each accepted point refits the
    // whole stroke, unlike DrawOutMove.
    if (!a.empty() && std::hypot(to.X - a.back().X, to.Y - a.back().Y) < kMinStep) return;
    a.push_back(to);
    Fit(std::move(a));
}

void TToolPen::DrawOutMove(const TFloatRect&, TFloatPoint to) {
    if (!Drawing()) {
        // The stroke so far goes into the quicker picture, piece by piece.
        Changed();
        const std::vector<TFloatPoint> a = Absolute();
        if (a.empty()) return;
        FDrawnBox = {a[0].X, a[0].Y, a[0].X, a[0].Y};
        for (const TFloatPoint& p : a) {
            FDrawn.push_back(p);
            FDrawnBox = {std::min(FDrawnBox.Left, p.X), std::min(FDrawnBox.Top, p.Y),
                         std::max(FDrawnBox.Right, p.X), std::max(FDrawnBox.Bottom, p.Y)};
            bool grew = false;
            // Feeding the prefixes one at a time lays down the same pieces the ink would hold had
            // every point come through this method. The full bitmap is emptied afterwards, since
            // Paint now shows the ink.
            FInk.Add(FDrawn, InkColor(), FStyle.Size, grew);
        }
        Bitmap().SetSize(0, 0);
        Changed();
    }
    // FDrawn is not empty here: either it already held points, or the block above filled it from a
    // non-empty stroke.
    const TFloatPoint last = FDrawn.back();
    if (std::hypot(to.X - last.X, to.Y - last.Y) < kMinStep) return;
    FDrawn.push_back(to);
    FDrawnBox = {std::min(FDrawnBox.Left, to.X), std::min(FDrawnBox.Top, to.Y),
                 std::max(FDrawnBox.Right, to.X), std::max(FDrawnBox.Bottom, to.Y)};
    // The ink's picture covers the location: what the location covers is repainted below.
    SetLocationUnpainted(Around(FDrawnBox.Left, FDrawnBox.Top, FDrawnBox.Right, FDrawnBox.Bottom));
    bool grew = false;
    const TRect changed = FInk.Add(FDrawn, InkColor(), FStyle.Size, grew);
    // When the ink's picture grew, the whole object is marked changed. Otherwise only the
    // rectangle Add reports is invalidated, widened by one pixel like PaintBounds.
    if (grew) {
        Changed();
        // The frame follows now and then: repainting it costs the stroke's whole area.
        if (TToolHost* host = GetHost()) host->UpdateSelLayer();
    } else if (TLayerCollection* layers = LayerCollection()) {
        const TRect r = GetAdjustedRect(ToFloat(changed)).Rounded();
        layers->Changed({r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1});
    }
}

void TToolPen::EndDrawOut() {
    if (!Drawing()) return;
    // The points are copied before Fit clears FDrawn. The refit also ends the drawing state, so
    // PrepareBitmap renders the full stroke.
    Fit(std::vector<TFloatPoint>(FDrawn));
    PrepareBitmap();
    Changed();
}

const Bitmap32& TToolPen::Picture() const {
    return Drawing() ? FInk.Picture() : Bitmap();
}

TFloatRect TToolPen::PictureRect() const {
    return Drawing() ? ToFloat(FInk.Rect()) : Location();
}

void TToolPen::Paint(Bitmap32& buffer, const TRect& clip) {
    if (!Drawing()) {
        TToolBase::Paint(buffer, clip);
        return;
    }
    if (!FInk.Empty())
        StretchDraw(FInk.Picture(), buffer, GetAdjustedRect(PictureRect()).Rounded(), clip);
}

std::optional<TRect> TToolPen::PaintBounds() const {
    if (!Drawing()) return TToolBase::PaintBounds();
    const TRect r = GetAdjustedRect(PictureRect()).Rounded();
    return TRect{r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1};
}

void TToolPen::PrepareBitmap() {
    TToolBase::PrepareBitmap();
    // A stroke of fewer than two points draws nothing. The braces end the surface before
    // PrepareShadow works on the bitmap.
    if (Bitmap().Empty() || FStroke.size() < 2) return;
    {
        TGPSurface surface(Bitmap(), TGPSmoothing::AntiAlias);
        QPainter& painter = surface.Painter();
        const TColor32 c = FStyle.Color;
        // Red, green and blue come from the style and alpha from the clamped opacity, the same
        // split InkColor uses.
        QPen pen(QColor(int(c >> 16 & 0xFF), int(c >> 8 & 0xFF), int(c & 0xFF),
                        std::clamp(FStyle.Opacity, 0, 255)),
                 FStyle.Size, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(SmoothPath(FStroke));
    }
    if (!GetIgnoreShadow()) PrepareShadow();
}

// The colour is stored opaque, and size and opacity are clamped into the style's ranges.
void TToolPen::SetColor(TColor32 color) {
    EditStyle([&](TPenStyle& s) { s.Color = color | 0xFF000000; });
}

void TToolPen::SetSize(int size) {
    EditStyle(
        [&](TPenStyle& s) { s.Size = std::clamp(size, TPenStyle::MinSize, TPenStyle::MaxSize); });
}

void TToolPen::SetOpacity(int opacity) {
    EditStyle([&](TPenStyle& s) { s.Opacity = std::clamp(opacity, 0, 255); });
}

void TToolPen::StyleWritten(const TPenStyle& before) {
    // Only the size changes Around's margin, so only then are the points refitted.
    if (before.Size == FStyle.Size) return;
    const std::vector<TFloatPoint> a = Absolute();
    if (!a.empty()) Fit(a);
}
