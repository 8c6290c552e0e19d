/*
 * Computes the geometry shared by screen copy, composition and window mapping: a picture box
 * spanning every output's logical rectangle, sampled at the highest device scale among the
 * outputs. ToPicture converts layout rectangles into picture pixels. LayoutToPicture chooses
 * between that shared layout and a one-output layout that stretches the compositor's reported
 * rectangle onto the output's device rectangle, matching what KeepLoneOutputNative produces.
 */
#include "platform/wayland/WlOutputLayout.h"

#include <algorithm>
#include <cmath>

void TransformedSize(std::int32_t transform, int& width, int& height) {
    if (transform & 1) std::swap(width, height); // 90 and 270, flipped or not
}

double OutputScale(const TWlOutputInfo& output) {
    int w = output.ModeWidth, h = output.ModeHeight;
    TransformedSize(output.Transform, w, h);
    // An empty logical width falls back to scale 1. Example: a 3840x2160 mode on a logical
    // rectangle 1920 wide gives 2.
    return output.Logical.Width() > 0 ? double(w) / output.Logical.Width() : 1.0;
}

TRect TWlPictureLayout::ToPicture(const TRect& logical) const {
    // The rectangle is rounded outwards. Example: with Scale 1.5 and Box at 0, logical 1..3
    // becomes 1..5 (floor 1.5, ceil 4.5).
    const TRect r{int(std::floor((logical.Left - Box.Left) * Scale)),
                  int(std::floor((logical.Top - Box.Top) * Scale)),
                  int(std::ceil((logical.Right - Box.Left) * Scale)),
                  int(std::ceil((logical.Bottom - Box.Top) * Scale))};
    return r.Intersected({0, 0, Width, Height});
}

TWlPictureLayout PictureLayout(const std::vector<TWlOutputInfo>& outputs) {
    TWlPictureLayout layout;
    bool first = true;
    for (const TWlOutputInfo& o : outputs) {
        // Outputs without a logical rectangle affect neither the box nor the scale. Scale starts
        // at 1, so it never goes below 1.
        if (o.Logical.IsEmpty()) continue;
        if (first) {
            layout.Box = o.Logical;
            first = false;
        } else {
            layout.Box = {std::min(layout.Box.Left, o.Logical.Left),
                          std::min(layout.Box.Top, o.Logical.Top),
                          std::max(layout.Box.Right, o.Logical.Right),
                          std::max(layout.Box.Bottom, o.Logical.Bottom)};
        }
        layout.Scale = std::max(layout.Scale, OutputScale(o));
    }
    // Truncated, as other screenshot tools size the picture, so that pictures compare.
    layout.Width = int(layout.Box.Width() * layout.Scale);
    layout.Height = int(layout.Box.Height() * layout.Scale);
    return layout;
}

void KeepLoneOutputNative(std::vector<TWlOutputInfo>& outputs) {
    // Nothing changes for zero outputs or for two or more.
    if (outputs.size() != 1) return;
    TWlOutputInfo& o = outputs.front();
    int w = o.ModeWidth, h = o.ModeHeight;
    TransformedSize(o.Transform, w, h);
    o.Logical = {0, 0, w, h};
}

TRect LayoutToPicture(const TRect& logical, const std::vector<TWlOutputInfo>& pictureOutputs,
                      const std::vector<TRect>& layoutOutputs) {
    // Example: a 1280x720 layout rectangle on a 2560x1440 device rectangle gives Scale 2. Only the
    // width ratio is used for both axes.
    if (pictureOutputs.size() == 1 && layoutOutputs.size() == 1 &&
        !layoutOutputs.front().IsEmpty()) {
        // A lone output pixel for pixel: its layout rectangle stretched to its device size.
        const TRect& out = layoutOutputs.front();
        const TRect& device = pictureOutputs.front().Logical;
        TWlPictureLayout layout;
        layout.Box = out;
        layout.Scale = double(device.Width()) / out.Width();
        layout.Width = device.Width();
        layout.Height = device.Height();
        return layout.ToPicture(logical);
    }
    // With several outputs, or no usable layout rectangle, the shared layout of the picture
    // outputs applies.
    return PictureLayout(pictureOutputs).ToPicture(logical);
}
