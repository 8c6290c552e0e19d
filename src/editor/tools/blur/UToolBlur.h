#pragma once
// TToolBlur: a redacted area. It shows the shot's pixels under its location (never
// other objects: redacted areas lie below them all and copy from the shot alone),
// hidden by its style: blurred by the 1 2 1 / 2 4 2 / 1 2 1 kernel applied FRadius
// times, pixelated in blocks of FBlockSize, or filled with FSolidColor. Whatever the
// style, none of the shot's pixels stay in its picture. Where the area lies beyond
// the shot it stays transparent. Its content depends on its place and on the shot,
// so the view re-renders it on every move, resize and reload of the shot; it casts
// no shadow.

#include "editor/tools/UToolBase.h"
#include "editor/tools/blur/BlurStyle.h"
#include "enhance/G32_WConvolution.h"

const TToolDescriptor& BlurTool();

class TToolBlur : public TStyledTool<TBlurStyle> {
public:
    static const TConvolutionKernel& Kernel();
    static constexpr std::uint16_t Divisor = 16;

    explicit TToolBlur(const TBlurStyle& style = {});

    const TToolDescriptor& Descriptor() const override { return BlurTool(); }
    void PrepareBitmap() override;

    // Each sets one field of the style (the block size clamped, the colour opaque).
    void SetRadius(int radius);
    void SetRedactStyle(TRedactStyle style);
    void SetBlockSize(int size);
    void SetSolidColor(TColor32 color);
};
