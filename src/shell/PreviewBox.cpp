/*
 * Paints a checkerboard backdrop with the picture centred on it. DoPaintBuffer fills the buffer
 * with PaintCheckerboard and asks PictureRect where the picture goes, in device pixels. It then
 * draws the picture itself when the sizes match, or a rescaled copy kept in FScaled when they
 * differ. A left mouse release calls OnClick after the base class has handled it.
 */
#include "shell/PreviewBox.h"

#include <QImage>

TPreviewBox::TPreviewBox(QWidget* AParent) : TPaintBox32(AParent) {
    FPicture.SetDrawMode(TDrawMode::dmBlend);
    setAccessibleName(QStringLiteral("Preview"));
    setToolTip(QStringLiteral("Preview"));
}

void PaintCheckerboard(Bitmap32& ABuffer, int ASquare) {
    // The bounds are inclusive, so a partial square at the right or bottom edge is also drawn: a
    // 30-pixel-high buffer with 12-pixel squares gets rows 0, 1 and 2.
    for (int row = 0; row <= ABuffer.Height() / ASquare; ++row)
        for (int column = 0; column <= ABuffer.Width() / ASquare; ++column) {
            const TColor32 c = (column % 2) == (row % 2) ? TPreviewBox::kGrey : TPreviewBox::kWhite;
            ABuffer.FillRect(
                TRect{column * ASquare, row * ASquare, (column + 1) * ASquare, (row + 1) * ASquare},
                c);
        }
}

TRect TPreviewBox::PictureRect() {
    if (FPicture.Empty()) return {};
    const bool painted = Buffer().Width() > 0;
    const int boxW = painted ? Buffer().Width() : qRound(width() * devicePixelRatioF());
    const int boxH = painted ? Buffer().Height() : qRound(height() * devicePixelRatioF());
    const qreal ratio = !FLogical ? 1.0 : painted ? Scale() : devicePixelRatioF();
    int w = qRound(FPicture.Width() * ratio);
    int h = qRound(FPicture.Height() * ratio);
    if (w > boxW || h > boxH) {
        // The smaller ratio fits both sides: a 400x100 picture in a 200x150 box gets 0.5, so it
        // becomes 200x50 at (0, 50); the max keeps each side at least one pixel.
        const double scale = std::min(double(boxW) / w, double(boxH) / h);
        w = std::max(1, int(w * scale));
        h = std::max(1, int(h * scale));
    }
    const int left = (boxW - w) / 2;
    const int top = (boxH - h) / 2;
    return {left, top, left + w, top + h};
}

void TPreviewBox::DoPaintBuffer() {
    Bitmap32& buffer = Buffer();
    PaintCheckerboard(buffer, Px(kSquare));
    const TRect r = PictureRect();
    if (r.Width() <= 0 || r.Height() <= 0) return;
    if (r.Width() == FPicture.Width() && r.Height() == FPicture.Height()) {
        FPicture.DrawTo(buffer, r.Left, r.Top);
        return;
    }
    // Shrunk: a scaled copy, blended like the picture itself.
    FScaled.FromQImage(
        FPicture.ToQImage().scaled(r.Width(), r.Height(), Qt::IgnoreAspectRatio,
                                   FSmooth ? Qt::SmoothTransformation : Qt::FastTransformation));
    FScaled.SetDrawMode(FPicture.DrawMode());
    FScaled.SetCombineMode(FPicture.CombineMode());
    FScaled.SetMasterAlpha(FPicture.MasterAlpha());
    FScaled.DrawTo(buffer, r.Left, r.Top);
}

void TPreviewBox::MouseUp(const TMouseArgs& AArgs) {
    TPaintBox32::MouseUp(AArgs);
    if (AArgs.Button == Qt::LeftButton && OnClick) OnClick();
}
