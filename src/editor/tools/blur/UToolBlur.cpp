/*
 * The redacted area renders its picture from the host's shot. The host's shot bitmap, the rounded
 * location and the style go to RenderRedactedArea, which writes the object's bitmap directly.
 * Without a host, the base PrepareBitmap runs instead. Each setter edits one style field through
 * EditStyle.
 */
#include "editor/tools/blur/UToolBlur.h"

#include "editor/view/ToolHost.h"
#include "enhance/RedactedArea.h"

#include <algorithm>

const TConvolutionKernel& TToolBlur::Kernel() {
    return BlurKernel();
}

TToolBlur::TToolBlur(const TBlurStyle& style) : TStyledTool(style) {
    // Redacted areas never cast a shadow, whatever the defaults say.
    FShadowEnable = false;
}

void TToolBlur::PrepareBitmap() {
    const TToolHost* host = GetHost();
    // With no host there is no shot to copy from, so the base class prepares the bitmap.
    if (!host) return TToolBase::PrepareBitmap();
    // Sized and written wholly here: the base's clear would be wasted on every move.
    const TRedaction redaction{FStyle.Style, FStyle.Radius, FStyle.BlockSize, FStyle.SolidColor};
    RenderRedactedArea(host->ShotBitmap(), Location().Rounded(), redaction, Bitmap());
}

void TToolBlur::SetRadius(int radius) {
    EditStyle([&](TBlurStyle& s) { s.Radius = radius; });
}

void TToolBlur::SetRedactStyle(TRedactStyle style) {
    EditStyle([&](TBlurStyle& s) { s.Style = style; });
}

void TToolBlur::SetBlockSize(int size) {
    EditStyle(
        [&](TBlurStyle& s) { s.BlockSize = std::clamp(size, kMinPixelBlock, kMaxPixelBlock); });
}

void TToolBlur::SetSolidColor(TColor32 color) {
    // Setting the top byte makes the colour opaque, so a solid fill hides the shot completely.
    EditStyle([&](TBlurStyle& s) { s.SolidColor = color | 0xFF000000u; });
}
