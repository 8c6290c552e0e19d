#include "editor/tools/marker/UToolSequence.h"

#include "editor/view/ToolHost.h"
#include "editor/drawing/GPDraw.h"
#include "editor/drawing/ToolFigure.h"
#include "editor/tools/marker/UToolSequenceFrame.h"

#include <algorithm>
#include <cmath>

TToolSequence::TToolSequence(TConfiguration& config)
    : TToolBase(config), FBorderColor(config.SequenceToolBorderColor),
      FFillColor(config.SequenceToolFillColor), FBorderSize(config.SequenceToolBorderSize),
      FOpacity(config.SequenceToolOpacity), FFontName(config.SequenceToolFontName),
      FFontStyle(config.SequenceToolFontStyle), FFontSize(config.SequenceToolFontSize),
      FFontColor(config.SequenceToolFontColor), FStyle(config.SequenceToolStyle) {
    FShadowEnable = config.SequenceToolShadowEnable;
    FAllowResize = false;
}

int TToolSequence::BadgeSide() const {
    const QSizeF text = MeasureGPString(QString::number(FNumber), MakeToolFont(Font()));
    const int w = int(std::ceil(text.width()));
    const int h = int(std::ceil(text.height()));
    const int frame = 2 * FBorderSize + 2 * TextMargin;
    return std::max(w + frame, h + frame);
}

void TToolSequence::PrepareBitmap() {
    // Keep the centre: a marker placed at a point stays centred on it whatever its size.
    const TFloatRect& l = Location();
    const double side = BadgeSide();
    const double cx = l.Left + (l.Right - l.Left) / 2;
    const double cy = l.Top + (l.Bottom - l.Top) / 2;
    const TFloatRect placed{cx - side / 2, cy - side / 2, cx + side / 2, cy + side / 2};
    if (!(placed == l)) SetLocation(placed);

    TToolBase::PrepareBitmap();
    Bitmap32& b = Bitmap();
    PaintFigure(b, {FBorderColor, FFillColor, FBorderSize, 0, FStyle, FOpacity > 0});
    const QRect q = FigureRect(b.Width(), b.Height(), FBorderSize);
    if (FStyle == 1 || FStyle == 2) {
        TGPSurface surface(b, TGPSmoothing::HighQuality);
        surface.DrawString(QString::number(FNumber), MakeToolFont(Font()), QRectF(q),
                           color32::FromColor(FFontColor));
    }
    b.SetMasterAlpha(FOpacity);
    FShadow.SetMasterAlpha(FOpacity);
    if (!GetIgnoreShadow()) PrepareShadow();
}

void TToolSequence::ShowProp() {
    TToolBase::ShowProp();
    auto* frame = new TToolSequenceFrame(nullptr);
    frame->FSequence = this;
    ShowFrame(frame);
    frame->Fill();
    PropShown();
}

void TToolSequence::SetSequenceNumber(int number) {
    Rerender([&] { FNumber = number; });
}

void TToolSequence::SetBorderColor(TColor32 color) {
    ChangeStyle(FBorderColor, color, &Config().SequenceToolBorderColor);
}

void TToolSequence::SetFillColor(TColor32 color) {
    ChangeStyle(FFillColor, color, &Config().SequenceToolFillColor);
}

void TToolSequence::SetBorderSize(int size) {
    ChangeStyle(FBorderSize, size, &Config().SequenceToolBorderSize);
    UpdateSelLayer();
}

void TToolSequence::SetFontSize(int size) {
    ChangeStyle(FFontSize, size, &Config().SequenceToolFontSize);
    UpdateSelLayer();
}

void TToolSequence::SetOpacity(int opacity) {
    ChangeStyle(FOpacity, opacity, &Config().SequenceToolOpacity);
}

void TToolSequence::SetStyle(int style) {
    ChangeStyle(FStyle, style, &Config().SequenceToolStyle);
}

void TToolSequence::SetFontColor(TColor color) {
    ChangeStyle(FFontColor, color, &Config().SequenceToolFontColor);
}

void TToolSequence::SetFont(const TToolFont& font) {
    if (!(font == Font()))
        ChangingStyle(&FFontName, [&] { StoreFont(font, FFontName, FFontStyle, FFontSize); });
    UpdateSelLayer();
    TConfiguration& c = Config();
    StoreFont(font, c.SequenceToolFontName, c.SequenceToolFontStyle, c.SequenceToolFontSize);
}

bool* TToolSequence::ShadowDefault() {
    return &Config().SequenceToolShadowEnable;
}

void TToolSequence::CopyStyleTo(TToolBase& other) const {
    TToolBase::CopyStyleTo(other);
    auto& marker = static_cast<TToolSequence&>(other);
    marker.FBorderColor = FBorderColor;
    marker.FFillColor = FFillColor;
    marker.FBorderSize = FBorderSize;
    marker.FOpacity = FOpacity;
    marker.FFontName = FFontName;
    marker.FFontStyle = FFontStyle;
    marker.FFontSize = FFontSize;
    marker.FFontColor = FFontColor;
    marker.FStyle = FStyle;
}

void TToolSequence::UpdateSelLayer() {
    if (TToolHost* host = GetHost()) host->UpdateSelLayer();
}

std::unique_ptr<TToolBase> TToolSequence::CreateLike() const {
    return std::make_unique<TToolSequence>(Config());
}
