#include "editor/tools/text/UToolText.h"

#include "editor/view/ToolHost.h"
#include "editor/drawing/GPDraw.h"
#include "editor/drawing/ToolFigure.h"
#include "editor/tools/text/UTextEditor.h"
#include "editor/tools/text/UToolTextFrame.h"

#include <algorithm>

QString TToolText::Placeholder() {
    return QStringLiteral("double click to edit");
}

TToolText::TToolText(TConfiguration& config)
    : TToolBase(config), FTextData(Placeholder()), FBorderColor(config.TextToolBorderColor),
      FFillColor(config.TextToolFillColor), FBorderSize(config.TextToolBorderSize),
      FRadius(config.TextToolRadius), FOpacity(config.TextToolOpacity),
      FFontName(config.TextToolFontName), FFontStyle(config.TextToolFontStyle),
      FFontSize(config.TextToolFontSize), FFontColor(config.TextToolFontColor),
      FPadding(config.TextToolPadding) {
    FShadowEnable = config.TextToolShadowEnable;
}

QRectF TToolText::TextRect(int width, int height) const {
    const int b = FBorderSize;
    const int p = FPadding;
    return QRectF(b + p, b + p, width - 2 * b - p - 2, height - 2 * b - p - 2);
}

void TToolText::PrepareBitmap() {
    TToolBase::PrepareBitmap();
    Bitmap32& bitmap = Bitmap();
    const TColor32 alpha = TColor32(std::clamp(FOpacity, 0, 255)) << 24;
    PaintFigure(bitmap, {FBorderColor, (FFillColor & 0x00FFFFFF) | alpha, FBorderSize, FRadius,
                         int(TFigureKind::fkRectangle), FOpacity > 0});
    const QRectF text = TextRect(bitmap.Width(), bitmap.Height());
    if (!FTextData.isEmpty() && text.width() > 0 && text.height() > 0) {
        TGPSurface surface(bitmap, TGPSmoothing::HighQuality);
        surface.DrawString(FTextData, MakeToolFont(Font()), text, color32::FromColor(FFontColor));
    }
    if (!GetIgnoreShadow()) PrepareShadow();
}

void TToolText::ShowProp() {
    TToolBase::ShowProp();
    auto* frame = new TToolTextFrame(nullptr);
    frame->FText = this;
    ShowFrame(frame);
    frame->Fill();
    PropShown();
}

void TToolText::EditText() {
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
    ChangeStyle(FBorderColor, color, &Config().TextToolBorderColor);
}

void TToolText::SetFillColor(TColor32 color) {
    ChangeStyle(FFillColor, color, &Config().TextToolFillColor);
}

void TToolText::SetBorderSize(int size) {
    ChangeStyle(FBorderSize, size, &Config().TextToolBorderSize);
}

void TToolText::SetPadding(int padding) {
    ChangeStyle(FPadding, padding, &Config().TextToolPadding);
}

void TToolText::SetOpacity(int opacity) {
    ChangeStyle(FOpacity, opacity, &Config().TextToolOpacity);
}

void TToolText::SetFontColor(TColor color) {
    ChangeStyle(FFontColor, color, &Config().TextToolFontColor);
}

void TToolText::SetFont(const TToolFont& font) {
    if (!(font == Font()))
        ChangingStyle(&FFontName, [&] { StoreFont(font, FFontName, FFontStyle, FFontSize); });
    TConfiguration& c = Config();
    StoreFont(font, c.TextToolFontName, c.TextToolFontStyle, c.TextToolFontSize);
}

bool* TToolText::ShadowDefault() {
    return &Config().TextToolShadowEnable;
}

void TToolText::CopyStyleTo(TToolBase& other) const {
    TToolBase::CopyStyleTo(other);
    auto& text = static_cast<TToolText&>(other);
    text.FBorderColor = FBorderColor;
    text.FFillColor = FFillColor;
    text.FBorderSize = FBorderSize;
    text.FRadius = FRadius;
    text.FOpacity = FOpacity;
    text.FFontName = FFontName;
    text.FFontStyle = FFontStyle;
    text.FFontSize = FFontSize;
    text.FFontColor = FFontColor;
    text.FPadding = FPadding;
}

std::unique_ptr<TToolBase> TToolText::CreateLike() const {
    return std::make_unique<TToolText>(Config());
}
