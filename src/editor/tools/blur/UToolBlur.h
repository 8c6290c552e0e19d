#pragma once
// TToolBlur: a blurred area. It shows the shot's pixels under its location (never
// other objects: blurred areas lie below them all and copy from the shot alone),
// blurred by the 1 2 1 / 2 4 2 / 1 2 1 kernel applied FRadius times. Where the area
// lies beyond the shot it stays transparent. Its content depends on its place, so
// the view re-renders it on every move and resize; it casts no shadow.

#include "editor/tools/UToolBase.h"
#include "enhance/G32_WConvolution.h"

const TToolDescriptor& BlurTool();

class TToolBlur : public TToolBase {
public:
    static const TConvolutionKernel& Kernel();
    static constexpr std::uint16_t Divisor = 16;

    explicit TToolBlur(TConfiguration& config);

    const TToolDescriptor& Descriptor() const override { return BlurTool(); }
    void PrepareBitmap() override;
    void ShowProp() override;

    // Sets the number of passes, re-renders and keeps it as the default.
    void SetRadius(int radius);

    int FRadius; // passes of the kernel; 0 or less leaves the pixels sharp

protected:
    std::unique_ptr<TToolBase> CreateLike() const override;
    void CopyStyleTo(TToolBase& other) const override;
};

// The blurred copy of the area (in shot pixels) into target, sized to the area:
// the part over shot filtered radius times, the rest transparent.
void RenderBlurredArea(const Bitmap32& shot, const TRect& area, int radius, Bitmap32& target);
