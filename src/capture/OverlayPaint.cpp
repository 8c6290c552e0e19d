/*
 * Draws the overlay's markings into the view's paint buffer, with every length passed through
 * Scaled so it grows with the device pixel ratio; the size read-out and the notice share one box
 * style (translucent fill, frame, padded white text) and differ only in where the box goes.
 */
#include "capture/OverlayPaint.h"

#include <algorithm>
#include <cmath>

#include <QFont>
#include <QString>

namespace {
constexpr int kArmGap = 20;
constexpr int kArmWidth = 3;
constexpr int kBoxDistance = 10;
constexpr TColor32 clBoxFill = 0xB4FF0000;
constexpr TColor32 clBoxFrame = 0x7F000000;
constexpr TColor32 clText = 0xFFFFFFFF;

QFont SizeFont(qreal scale) {
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(8 * scale);
    f.setBold(true);
    return f;
}

// A length at scale 1 in device pixels, never below one pixel.
int Scaled(int length, qreal scale) {
    // At scale 1.5 the 3-pixel arm becomes lround(4.5) = 5; at scale 0.2 a 1-pixel line would
    // round to 0 and is kept at 1.
    return std::max(1, int(std::lround(length * scale)));
}
} // namespace

void DrawLargeCrosshair(Bitmap32& b, int mx, int my, qreal scale) {
    const int w = b.Width(), h = b.Height();
    const int gap = Scaled(kArmGap, scale);
    const int arm = Scaled(kArmWidth, scale), thin = Scaled(1, scale);
    // Lines of width n cover the pointer's row (column) and (n - 1) / 2 before it.
    const int armFirst = -(arm - 1) / 2, thinFirst = -(thin - 1) / 2;
    for (int y = my + armFirst; y < my + armFirst + arm; ++y) {
        b.HorzLine(0, y, mx - gap, clOverlayRed);
        b.HorzLine(mx + gap, y, w, clOverlayRed);
    }
    // The thin cross spans the gap the arms leave, from mx - gap to mx + gap.
    for (int y = my + thinFirst; y < my + thinFirst + thin; ++y)
        b.HorzLine(mx - gap, y, mx + gap, clOverlayRed);
    for (int x = mx + armFirst; x < mx + armFirst + arm; ++x) {
        b.VertLine(x, 0, my - gap, clOverlayRed);
        b.VertLine(x, my + gap, h, clOverlayRed);
    }
    for (int x = mx + thinFirst; x < mx + thinFirst + thin; ++x)
        b.VertLine(x, my - gap, my + gap, clOverlayRed);
}

void DrawSelectionFrame(Bitmap32& b, const TRect& r, qreal scale) {
    const int frames = Scaled(3, scale);
    // Each pass frames r grown by i on every side, so at scale 2 six frames run outward from r.
    for (int i = 0; i < frames; ++i)
        b.FrameRect(TRect{r.Left - i, r.Top - i, r.Right + i, r.Bottom + i}, clOverlayRed);
}

TRect PlaceSizeBox(TPoint m, int bw, int bh, const TRect& monitor, int d) {
    const TRect belowLeft{m.X - bw - d, m.Y + d, m.X - d, m.Y + bh + d};
    const TRect aboveRight{m.X + d, m.Y - bh - d, m.X + bw + d, m.Y - d};
    const TRect aboveLeft{m.X - bw - d, m.Y - bh - d, m.X - d, m.Y - d};
    const TRect belowRight{m.X + d, m.Y + d, m.X + bw + d, m.Y + bh + d};
    // Too low goes above (right, or left if that hits the right edge); too far left goes
    // above-right, or below-right if that hits the top. Example: pointer (30, 100), box 60 x 20, d
    // 10: belowLeft's left is -40, aboveRight's top is 70, so aboveRight.
    if (belowLeft.Bottom > monitor.Bottom - d)
        return aboveRight.Right > monitor.Right - d ? aboveLeft : aboveRight;
    if (belowLeft.Left < monitor.Left + d)
        return aboveRight.Top < monitor.Top + d ? belowRight : aboveRight;
    return belowLeft;
}

void DrawSizeReadout(Bitmap32& b, int w, int h, TPoint mouse, const TRect& monitor, qreal scale) {
    // Only both sides 0 skip the box; 0x5 is still shown.
    if (w == 0 && h == 0) return;
    const QString text = QString::number(w) + QLatin1Char('x') + QString::number(h);
    const QFont font = SizeFont(scale);
    const int tw = Bitmap32::TextWidth(text, font), th = Bitmap32::TextHeight(text, font);
    const int bw = tw + Scaled(16, scale), bh = th + Scaled(6, scale);
    const TRect box = PlaceSizeBox(mouse, bw, bh, monitor, Scaled(kBoxDistance, scale));
    b.FillRectT(box, clBoxFill);
    b.FrameRectT(box, clBoxFrame);
    b.RenderText(box.Left + (bw - tw) / 2, box.Top + (bh - th) / 2, text, font, clText, true);
}

void DrawNoticeLine(Bitmap32& b, const QString& text, const TRect& monitor, qreal scale) {
    QFont font = SizeFont(scale);
    font.setBold(false);
    const int tw = Bitmap32::TextWidth(text, font), th = Bitmap32::TextHeight(text, font);
    const int bw = tw + Scaled(16, scale), bh = th + Scaled(6, scale);
    const int left = monitor.Left + (monitor.Width() - bw) / 2;
    const int top = monitor.Top + Scaled(kBoxDistance, scale);
    const TRect box{left, top, left + bw, top + bh};
    b.FillRectT(box, clBoxFill);
    b.FrameRectT(box, clBoxFrame);
    b.RenderText(box.Left + (bw - tw) / 2, box.Top + (bh - th) / 2, text, font, clText, true);
}
