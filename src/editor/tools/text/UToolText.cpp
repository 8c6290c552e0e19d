/*
 * Draws a text box into its bitmap and changes its content and style. PrepareBitmap paints the
 * frame and fill, lays the text into the rectangle TextRect computes, then adds the shadow unless
 * it is ignored. The setters change one style field through EditStyle, and SetText goes through
 * Rerender.
 */
#include "editor/tools/text/UToolText.h"

#include "editor/drawing/GPDraw.h"
#include "editor/drawing/ToolFigure.h"
#include "editor/tools/text/UTextEditor.h"
#include "editor/view/ToolHost.h"

#include <algorithm>

QString TToolText::Placeholder() {
    return QStringLiteral("double click to edit");
}

TToolText::TToolText(const TTextStyle& style) : TStyledTool(style), FTextData(Placeholder()) {}

// Both insets are border plus padding, while the size loses both borders, one padding and two more
// pixels. With width 200, border 2 and padding 5, x is 7 and the width is 189, so the text ends at
// 196.
QRectF TToolText::TextRect(int width, int height) const {
    const int b = FStyle.BorderSize;
    const int p = FStyle.Padding;
    return QRectF(b + p, b + p, width - 2 * b - p - 2, height - 2 * b - p - 2);
}

void TToolText::PrepareBitmap() {
    TToolBase::PrepareBitmap();
    const TTextStyle& s = FStyle;
    Bitmap32& bitmap = Bitmap();
    // The clamped opacity becomes the fill's alpha byte in place of the fill colour's own. For
    // example, 128 gives 0x80 over the fill's red, green and blue. The last flag is true only
    // above zero.
    const TColor32 alpha = TColor32(std::clamp(s.Opacity, 0, 255)) << 24;
    PaintFigure(bitmap, {s.BorderColor, (s.FillColor & 0x00FFFFFF) | alpha, s.BorderSize, s.Radius,
                         int(TFigureKind::fkRectangle), s.Opacity > 0});
    const QRectF text = TextRect(bitmap.Width(), bitmap.Height());
    // A rectangle of zero or negative size, as a small box with wide padding gives, draws no text.
    if (!FTextData.isEmpty() && text.width() > 0 && text.height() > 0) {
        TGPSurface surface(bitmap, TGPSmoothing::HighQuality);
        surface.DrawString(FTextData, MakeToolFont(Font()), text, color32::FromColor(s.FontColor));
    }
    if (!GetIgnoreShadow()) PrepareShadow();
}

void TToolText::EditText() {
    // Kept to compare after the modal editor, and handed to the host as the old text.
    const QString before = FTextData;
    TextEditorForm().Execute(this);
    // One edit for the history, however many keys were typed; none after Cancel.
    if (FTextData == before) return;
    if (TToolHost* host = GetHost()) host->TextEdited(this, before);
}

void TToolText::SetText(const QString& text) {
    if (text != FTextData) Rerender([&] { FTextData = text; });
}

void TToolText::SetBorderColor(TColor32 color) {
    EditStyle([&](TTextStyle& s) { s.BorderColor = color; });
}

void TToolText::SetFillColor(TColor32 color) {
    EditStyle([&](TTextStyle& s) { s.FillColor = color; });
}

void TToolText::SetBorderSize(int size) {
    EditStyle([&](TTextStyle& s) { s.BorderSize = size; });
}

void TToolText::SetPadding(int padding) {
    EditStyle([&](TTextStyle& s) { s.Padding = padding; });
}

void TToolText::SetOpacity(int opacity) {
    EditStyle([&](TTextStyle& s) { s.Opacity = opacity; });
}

void TToolText::SetFontColor(TColor color) {
    EditStyle([&](TTextStyle& s) { s.FontColor = color; });
}

void TToolText::SetFont(const TToolFont& font) {
    EditStyle([&](TTextStyle& s) { s.Font = font; });
}
