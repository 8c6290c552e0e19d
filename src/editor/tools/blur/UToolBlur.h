#pragma once
// TToolBlur: a redacted area. It shows the shot's pixels under its location (never
// other objects: redacted areas lie below them all and copy from the shot alone),
// hidden by its style: blurred by the 1 2 1 / 2 4 2 / 1 2 1 kernel applied FRadius
// times, pixelated in blocks of FBlockSize, or filled with FSolidColor. Whatever the
// style, none of the shot's pixels stay in its picture. Where the area lies beyond
// the shot it stays transparent. Its content depends on its place and on the shot,
// so the view re-renders it on every move, resize and reload of the shot; it casts
// no shadow.

#include "core/RedactionDefaults.h"
#include "editor/tools/UToolBase.h"
#include "enhance/G32_WConvolution.h"

const TToolDescriptor& BlurTool();

class TToolBlur : public TToolBase {
public:
    static const TConvolutionKernel& Kernel();
    static constexpr std::uint16_t Divisor = 16;

    // The passes come from config (BlurToolRadius), the rest from defaults.
    TToolBlur(TConfiguration& config, const TRedactionDefaults& defaults);

    const TToolDescriptor& Descriptor() const override { return BlurTool(); }
    void PrepareBitmap() override;
    void ShowProp() override;

    // Each sets its field, re-renders and reports one style change; the radius is
    // also kept in the configuration record.
    void SetRadius(int radius);
    void SetRedactStyle(TRedactStyle style);
    void SetBlockSize(int size);
    void SetSolidColor(TColor32 color);
    // Keeps the style, block size and colour as the defaults of new areas in the
    // view's tool settings (nothing without them).
    void StoreDefaults() const;

    int FRadius; // passes of the kernel (1 to 15; fewer are taken as one)
    TRedactStyle FStyle;
    int FBlockSize;       // kMinPixelBlock..kMaxPixelBlock
    TColor32 FSolidColor; // opaque

protected:
    std::unique_ptr<TToolBase> CreateLike() const override;
    void CopyStyleTo(TToolBase& other) const override;
};
