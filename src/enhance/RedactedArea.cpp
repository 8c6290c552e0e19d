#include "enhance/RedactedArea.h"

#include "core/SettingRanges.h"

#include <algorithm>
#include <cstring>

namespace {
// The rectangle r of the shot, copied into part (sized to r).
void CopyShot(const Bitmap32& shot, const TRect& r, Bitmap32& part) {
    part.SetSize(r.Width(), r.Height());
    for (int y = 0; y < r.Height(); ++y)
        std::memcpy(part.ScanLine(y), shot.ScanLine(r.Top + y) + r.Left,
                    std::size_t(r.Width()) * sizeof(TColor32));
}

void Hide(Bitmap32& part, const TRedaction& redaction) {
    switch (redaction.Style) {
    case TRedactStyle::rsBlur: {
        // At least one pass: none would leave the pixels as they were.
        const int passes = std::clamp(redaction.Passes, 1, int(kMaxBlurRadius));
        for (int i = 0; i < passes; ++i)
            Convolve3x3(BlurKernel(), kBlurDivisor, part);
        SealFilteredFrame(part);
        break;
    }
    case TRedactStyle::rsPixelate:
        PixelateRect(part, part.BoundsRect(), redaction.BlockSize);
        break;
    case TRedactStyle::rsSolid:
        FillOpaque(part, part.BoundsRect(), redaction.SolidColor);
        break;
    }
}
} // namespace

const TConvolutionKernel& BlurKernel() {
    static const TConvolutionKernel k{1, 2, 1, 2, 4, 2, 1, 2, 1};
    return k;
}

void RenderRedactedArea(const Bitmap32& shot, const TRect& area, const TRedaction& redaction,
                        Bitmap32& target) {
    const TRect over = area.Intersected(shot.BoundsRect());
    if (over == area && !area.IsEmpty()) { // wholly over the shot: in place
        CopyShot(shot, area, target);
        Hide(target, redaction);
        return;
    }
    target.SetSize(area.Width(), area.Height());
    target.Clear(0);
    if (over.IsEmpty()) return;
    // Only the part over the shot is hidden: a blur of the transparent rest would
    // darken the shot's edge, and a pixelation or fill would cover the background.
    Bitmap32 part;
    CopyShot(shot, over, part);
    Hide(part, redaction);
    part.DrawTo(target, over.Left - area.Left, over.Top - area.Top);
}
