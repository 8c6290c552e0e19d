#include "capture/OverlayPaint.h"

#include <QFont>
#include <QString>

namespace {
constexpr int kArmGap = 20;
constexpr int kBoxDistance = 10;
constexpr TColor32 clBoxFill = 0xB4FF0000;
constexpr TColor32 clBoxFrame = 0x7F000000;
constexpr TColor32 clText = 0xFFFFFFFF;

QFont SizeFont() {
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(8);
    f.setBold(true);
    return f;
}
} // namespace

void DrawLargeCrosshair(Bitmap32& b, int mx, int my) {
    const int w = b.Width(), h = b.Height();
    for (int y = my - 1; y <= my + 1; ++y) {
        b.HorzLine(0, y, mx - kArmGap, clOverlayRed);
        b.HorzLine(mx + kArmGap, y, w, clOverlayRed);
    }
    b.HorzLine(mx - kArmGap, my, mx + kArmGap, clOverlayRed);
    for (int x = mx - 1; x <= mx + 1; ++x) {
        b.VertLine(x, 0, my - kArmGap, clOverlayRed);
        b.VertLine(x, my + kArmGap, h, clOverlayRed);
    }
    b.VertLine(mx, my - kArmGap, my + kArmGap, clOverlayRed);
}

void DrawSelectionFrame(Bitmap32& b, const TRect& r) {
    for (int i = 0; i < 3; ++i)
        b.FrameRect(TRect{r.Left - i, r.Top - i, r.Right + i, r.Bottom + i}, clOverlayRed);
}

TRect PlaceSizeBox(TPoint m, int bw, int bh, const TRect& monitor) {
    const int d = kBoxDistance;
    const TRect belowLeft{m.X - bw - d, m.Y + d, m.X - d, m.Y + bh + d};
    const TRect aboveRight{m.X + d, m.Y - bh - d, m.X + bw + d, m.Y - d};
    const TRect aboveLeft{m.X - bw - d, m.Y - bh - d, m.X - d, m.Y - d};
    const TRect belowRight{m.X + d, m.Y + d, m.X + bw + d, m.Y + bh + d};
    if (belowLeft.Bottom > monitor.Bottom - d)
        return aboveRight.Right > monitor.Right - d ? aboveLeft : aboveRight;
    if (belowLeft.Left < monitor.Left + d)
        return aboveRight.Top < monitor.Top + d ? belowRight : aboveRight;
    return belowLeft;
}

void DrawSizeReadout(Bitmap32& b, int w, int h, TPoint mouse, const TRect& monitor) {
    if (w == 0 && h == 0) return;
    const QString text = QString::number(w) + QLatin1Char('x') + QString::number(h);
    const QFont font = SizeFont();
    const int tw = Bitmap32::TextWidth(text, font), th = Bitmap32::TextHeight(text, font);
    const int bw = tw + 16, bh = th + 6;
    const TRect box = PlaceSizeBox(mouse, bw, bh, monitor);
    b.FillRectT(box, clBoxFill);
    b.FrameRectT(box, clBoxFrame);
    b.RenderText(box.Left + (bw - tw) / 2, box.Top + (bh - th) / 2, text, font, clText, true);
}
