#pragma once
// The picture of a redacted area: what lies under it in the shot, hidden by one of
// three styles (blurred, pixelated, a solid colour). Whatever the style, the part
// over the shot comes out opaque and holds none of the shot's pixels, so nothing of
// them shows through when the picture is drawn over the shot; the part beyond the
// shot stays transparent. The picture depends only on what lies under the area, so
// a redaction moved elsewhere keeps nothing of its old place.

#include "enhance/G32_WConvolution.h"
#include "gfx/Redact.h"

struct TRedaction {
    TRedactStyle Style = TRedactStyle::rsPixelate;
    int Passes = 15; // of the blur kernel, 1 to 15 (more are taken as 15)
    int BlockSize = kDefaultPixelBlock;
    TColor32 SolidColor = kDefaultSolidColor;
};

// 1 2 1 / 2 4 2 / 1 2 1, to be divided by kBlurDivisor.
const TConvolutionKernel& BlurKernel();
constexpr std::uint16_t kBlurDivisor = 16;

// Renders the area (in shot pixels) into target, sized to the area.
void RenderRedactedArea(const Bitmap32& shot, const TRect& area, const TRedaction& redaction,
                        Bitmap32& target);
