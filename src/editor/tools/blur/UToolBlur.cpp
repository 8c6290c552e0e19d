#include "editor/tools/blur/UToolBlur.h"

#include "core/UConfiguration.h"
#include "editor/tools/blur/UToolBlurFrame.h"
#include "editor/view/ToolHost.h"
#include "enhance/RedactedArea.h"

#include <algorithm>

const TConvolutionKernel& TToolBlur::Kernel() {
    return BlurKernel();
}

TToolBlur::TToolBlur(TConfiguration& config, const TRedactionDefaults& defaults)
    : TToolBase(config), FRadius(config.BlurToolRadius), FStyle(defaults.Style),
      FBlockSize(defaults.BlockSize), FSolidColor(defaults.SolidColor) {
    FShadowEnable = false;
}

void TToolBlur::PrepareBitmap() {
    const TToolHost* host = GetHost();
    if (!host) return TToolBase::PrepareBitmap();
    // Sized and written wholly here: the base's clear would be wasted on every move.
    const TRedaction redaction{FStyle, FRadius, FBlockSize, FSolidColor};
    RenderRedactedArea(host->ShotBitmap(), Location().Rounded(), redaction, Bitmap());
}

void TToolBlur::ShowProp() {
    TToolBase::ShowProp();
    auto* frame = new TToolBlurFrame(nullptr);
    frame->FBlur = this;
    ShowFrame(frame);
    frame->Fill();
    PropShown();
}

void TToolBlur::SetRadius(int radius) {
    ChangeStyle(FRadius, radius, &Config().BlurToolRadius);
}

void TToolBlur::SetRedactStyle(TRedactStyle style) {
    ChangeStyle(FStyle, style, static_cast<TRedactStyle*>(nullptr));
}

void TToolBlur::SetBlockSize(int size) {
    ChangeStyle(FBlockSize, std::clamp(size, kMinPixelBlock, kMaxPixelBlock),
                static_cast<int*>(nullptr));
}

void TToolBlur::SetSolidColor(TColor32 color) {
    ChangeStyle(FSolidColor, color | 0xFF000000u, static_cast<TColor32*>(nullptr));
}

void TToolBlur::StoreDefaults() const {
    if (const TToolHost* host = GetHost())
        if (TKeyedSettings* settings = host->ToolSettings())
            WriteRedactionDefaults({FStyle, FBlockSize, FSolidColor}, *settings);
}

void TToolBlur::CopyStyleTo(TToolBase& other) const {
    // No shadow to copy: a redacted area casts none.
    auto& blur = static_cast<TToolBlur&>(other);
    blur.FRadius = FRadius;
    blur.FStyle = FStyle;
    blur.FBlockSize = FBlockSize;
    blur.FSolidColor = FSolidColor;
}

std::unique_ptr<TToolBase> TToolBlur::CreateLike() const {
    return std::make_unique<TToolBlur>(Config(), TRedactionDefaults{});
}
