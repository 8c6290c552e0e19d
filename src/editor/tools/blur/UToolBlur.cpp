#include "editor/tools/blur/UToolBlur.h"

#include "core/SettingRanges.h"
#include "core/UConfiguration.h"
#include "editor/view/ToolHost.h"
#include "editor/tools/blur/UToolBlurFrame.h"

#include <algorithm>
#include <cstring>

const TConvolutionKernel& TToolBlur::Kernel() {
    static const TConvolutionKernel k{1, 2, 1, 2, 4, 2, 1, 2, 1};
    return k;
}

namespace {
// Copies the rectangle r of the shot, blended, into picture (sized to r).
void CopyShot(const Bitmap32& shot, const TRect& r, Bitmap32& picture) {
    picture.SetSize(r.Width(), r.Height());
    for (int y = 0; y < r.Height(); ++y) {
        TColor32* d = picture.ScanLine(y);
        std::memset(d, 0, std::size_t(r.Width()) * sizeof(TColor32));
        shot.CombineRow(d, shot.ScanLine(r.Top + y) + r.Left, r.Width());
    }
}

// A radius beyond what the frame offers (a damaged settings file) smooths no more
// than the strongest one: each pass costs a whole filter run.
void Blur(Bitmap32& picture, int radius) {
    const int passes = std::clamp(radius, 0, kMaxBlurRadius);
    for (int i = 0; i < passes; ++i)
        Convolve3x3(TToolBlur::Kernel(), TToolBlur::Divisor, picture);
}
} // namespace

void RenderBlurredArea(const Bitmap32& shot, const TRect& area, int radius, Bitmap32& target) {
    const TRect over = area.Intersected(shot.BoundsRect());
    if (over == area && !area.IsEmpty()) { // wholly over the shot: in place
        CopyShot(shot, area, target);
        Blur(target, radius);
        return;
    }
    target.SetSize(area.Width(), area.Height());
    target.Clear(0);
    if (over.IsEmpty()) return;
    // Only the part over the shot is filtered: transparent pixels beyond the shot
    // would otherwise turn opaque black and darken its edge.
    Bitmap32 part;
    CopyShot(shot, over, part);
    Blur(part, radius);
    const int dx = over.Left - area.Left;
    const int dy = over.Top - area.Top;
    for (int y = 0; y < over.Height(); ++y)
        std::memcpy(target.ScanLine(dy + y) + dx, part.ScanLine(y),
                    std::size_t(over.Width()) * sizeof(TColor32));
}

TToolBlur::TToolBlur(TConfiguration& config) : TToolBase(config), FRadius(config.BlurToolRadius) {
    FShadowEnable = false;
}

void TToolBlur::PrepareBitmap() {
    const TToolHost* host = GetHost();
    if (!host) return TToolBase::PrepareBitmap();
    // Sized and written wholly here: the base's clear would be wasted on every move.
    RenderBlurredArea(host->ShotBitmap(), Location().Rounded(), FRadius, Bitmap());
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

void TToolBlur::CopyStyleTo(TToolBase& other) const {
    // The radius only: a blurred area has no shadow to copy.
    static_cast<TToolBlur&>(other).FRadius = FRadius;
}

std::unique_ptr<TToolBase> TToolBlur::CreateLike() const {
    return std::make_unique<TToolBlur>(Config());
}
