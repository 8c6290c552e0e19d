#include "editor/tools/pen/PenInk.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>

#include <QPainter>
#include <QPainterPath>

namespace {
// Room added on a side the picture has to grow at: a fixed amount plus half the
// picture's extent that way, so growing is rare however long the stroke.
constexpr int kSlack = 64;

TFloatPoint Middle(TFloatPoint a, TFloatPoint b) {
    return {(a.X + b.X) / 2, (a.Y + b.Y) / 2};
}

// The pixels a piece through points can touch with a line size wide.
TRect PieceRect(std::initializer_list<TFloatPoint> points, int size) {
    const double m = std::ceil(size / 2.0) + 2;
    double l = points.begin()->X, t = points.begin()->Y, r = l, b = t;
    for (const TFloatPoint& p : points) {
        l = std::min(l, p.X);
        t = std::min(t, p.Y);
        r = std::max(r, p.X);
        b = std::max(b, p.Y);
    }
    return {int(std::floor(l - m)), int(std::floor(t - m)), int(std::ceil(r + m)),
            int(std::ceil(b + m))};
}

// Copies area of from (whose top-left lies at fromAt) to the same place of to (at toAt).
void CopyArea(const Bitmap32& from, TPoint fromAt, Bitmap32& to, TPoint toAt, const TRect& area) {
    for (int y = area.Top; y < area.Bottom; ++y)
        std::memcpy(to.ScanLine(y - toAt.Y) + (area.Left - toAt.X),
                    from.ScanLine(y - fromAt.Y) + (area.Left - fromAt.X),
                    sizeof(TColor32) * std::size_t(area.Width()));
}

void DrawPiece(Bitmap32& picture, const TRect& at, const QPainterPath& path, TColor32 color,
               int size) {
    QImage image = picture.View();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Laid down, not blended: the coverage of the edges still mixes with what is there.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.translate(-at.Left, -at.Top);
    painter.setPen(QPen(QColor(int(color >> 16 & 0xFF), int(color >> 8 & 0xFF), int(color & 0xFF),
                               int(color >> 24)),
                        size, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}
} // namespace

void TPenInk::Clear() {
    FPicture.SetSize(0, 0);
    FRect = {};
    FTail.SetSize(0, 0);
    FTailRect = {};
}

bool TPenInk::Cover(const TRect& need) {
    if (need.Intersected(FRect) == need) return false;
    TRect r = FRect;
    if (r.IsEmpty()) {
        r = {need.Left - kSlack, need.Top - kSlack, need.Right + kSlack, need.Bottom + kSlack};
    } else {
        const int sx = kSlack + r.Width() / 2, sy = kSlack + r.Height() / 2;
        if (need.Left < r.Left) r.Left = need.Left - sx;
        if (need.Top < r.Top) r.Top = need.Top - sy;
        if (need.Right > r.Right) r.Right = need.Right + sx;
        if (need.Bottom > r.Bottom) r.Bottom = need.Bottom + sy;
    }
    Bitmap32 grown(r.Width(), r.Height());
    grown.Clear(0);
    grown.SetDrawMode(TDrawMode::dmBlend);
    if (!FRect.IsEmpty())
        CopyArea(FPicture, {FRect.Left, FRect.Top}, grown, {r.Left, r.Top}, FRect);
    FPicture = std::move(grown);
    FRect = r;
    return true;
}

TRect TPenInk::Add(std::span<const TFloatPoint> p, TColor32 color, int size, bool& grew) {
    grew = false;
    const std::size_t n = p.size();
    if (n < 2) return {};
    TRect changed = FTailRect;
    // The last piece goes: the stroke now bends through its end.
    if (!FTailRect.IsEmpty())
        CopyArea(FTail, {FTailRect.Left, FTailRect.Top}, FPicture, {FRect.Left, FRect.Top},
                 FTailRect);
    const TFloatPoint last = p[n - 1];
    const TFloatPoint tailFrom = n == 2 ? p[0] : Middle(p[n - 2], last);
    QPainterPath settled;
    TRect settledRect;
    if (n >= 3) {
        // The curve through p[n - 2], from the middle before it (or the start) to the one after.
        const std::size_t i = n - 2;
        const TFloatPoint from = i == 1 ? p[0] : Middle(p[i - 1], p[i]);
        settled.moveTo(from.X, from.Y);
        settled.quadTo(p[i].X, p[i].Y, tailFrom.X, tailFrom.Y);
        settledRect = PieceRect({from, p[i], tailFrom}, size);
    }
    const TRect tailRect = PieceRect({tailFrom, last}, size);
    grew = Cover(UnionRect(settledRect, tailRect));
    if (n >= 3) DrawPiece(FPicture, FRect, settled, color, size);
    FTailRect = tailRect;
    FTail.SetSize(tailRect.Width(), tailRect.Height());
    CopyArea(FPicture, {FRect.Left, FRect.Top}, FTail, {tailRect.Left, tailRect.Top}, tailRect);
    QPainterPath tail;
    tail.moveTo(tailFrom.X, tailFrom.Y);
    tail.lineTo(last.X, last.Y);
    DrawPiece(FPicture, FRect, tail, color, size);
    return UnionRect(UnionRect(changed, settledRect), tailRect);
}
