/*
 * Renders the numbered marker. BadgeSide measures the number in the style's font and adds border
 * and margin on both sides. PrepareBitmap recentres the location on a square of that side, paints
 * the figure, draws the number for figure styles 1 and 2, then applies Opacity to both the picture
 * and its shadow. The number changes through Rerender, and each setter replaces one style field
 * through EditStyle.
 */
#include "editor/tools/marker/UToolSequence.h"

#include "editor/drawing/GPDraw.h"
#include "editor/drawing/ToolFigure.h"

#include <algorithm>
#include <cmath>

TToolSequence::TToolSequence(const TSequenceStyle& style) : TStyledTool(style) {
    FAllowResize = false;
}

int TToolSequence::BadgeSide() const {
    const QSizeF text = MeasureGPString(QString::number(FNumber), MakeToolFont(Font()));
    const int w = int(std::ceil(text.width()));
    const int h = int(std::ceil(text.height()));
    // For text measuring 9×15 with BorderSize 2, frame is 4 + 16 = 20 and the side is max(29, 35)
    // = 35, so the badge is always square.
    const int frame = 2 * FStyle.BorderSize + 2 * TextMargin;
    return std::max(w + frame, h + frame);
}

void TToolSequence::PrepareBitmap() {
    // Keep the centre: a marker placed at a point stays centred on it whatever its size.
    const TFloatRect& l = Location();
    const double side = BadgeSide();
    // Location (100,100,130,130) with side 35 has its centre at (115,115) and becomes
    // (97.5,97.5,132.5,132.5).
    const double cx = l.Left + (l.Right - l.Left) / 2;
    const double cy = l.Top + (l.Bottom - l.Top) / 2;
    const TFloatRect placed{cx - side / 2, cy - side / 2, cx + side / 2, cy + side / 2};
    // Skipped when the location already fits, so a re-render of an unchanged marker does not move
    // it.
    if (!(placed == l)) SetLocation(placed);

    TToolBase::PrepareBitmap();
    const TSequenceStyle& s = FStyle;
    Bitmap32& b = Bitmap();
    // The fill is drawn only while Opacity is above 0.
    PaintFigure(b, {s.BorderColor, s.FillColor, s.BorderSize, 0, s.Style, s.Opacity > 0});
    const QRect q = FigureRect(b.Width(), b.Height(), s.BorderSize);
    // Other Style values get the figure with no number.
    if (s.Style == 1 || s.Style == 2) {
        TGPSurface surface(b, TGPSmoothing::HighQuality);
        // The number is laid out in the figure's inner rectangle, inside the border.
        surface.DrawString(QString::number(FNumber), MakeToolFont(Font()), QRectF(q),
                           color32::FromColor(s.FontColor));
    }
    // Applied after the figure and the text, so Opacity scales them together, and the shadow gets
    // the same alpha.
    b.SetMasterAlpha(s.Opacity);
    FShadow.SetMasterAlpha(s.Opacity);
    if (!GetIgnoreShadow()) PrepareShadow();
}

void TToolSequence::SetSequenceNumber(int number) {
    // Rerender wraps the change, so the badge is resized to the new number's width.
    Rerender([&] { FNumber = number; });
}

void TToolSequence::SetBorderColor(TColor32 color) {
    EditStyle([&](TSequenceStyle& s) { s.BorderColor = color; });
}

void TToolSequence::SetFillColor(TColor32 color) {
    EditStyle([&](TSequenceStyle& s) { s.FillColor = color; });
}

void TToolSequence::SetBorderSize(int size) {
    EditStyle([&](TSequenceStyle& s) { s.BorderSize = size; });
}

void TToolSequence::SetFontSize(int size) {
    EditStyle([&](TSequenceStyle& s) { s.Font.Size = size; });
}

void TToolSequence::SetOpacity(int opacity) {
    EditStyle([&](TSequenceStyle& s) { s.Opacity = opacity; });
}

void TToolSequence::SetFigure(int style) {
    EditStyle([&](TSequenceStyle& s) { s.Style = style; });
}

void TToolSequence::SetFontColor(TColor color) {
    EditStyle([&](TSequenceStyle& s) { s.FontColor = color; });
}

void TToolSequence::SetFont(const TToolFont& font) {
    EditStyle([&](TSequenceStyle& s) { s.Font = font; });
}
