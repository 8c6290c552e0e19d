#pragma once
// Where each output's copy goes in the desktop picture. Outputs have a logical
// rectangle in the compositor's layout and a buffer in device pixels; the picture
// covers the union of the logical rectangles at the largest output scale, so that
// the sharpest output keeps every pixel and the others are scaled up to match.

#include "gfx/TRect.h"

#include <cstdint>
#include <vector>

// One output as the compositor describes it.
struct TWlOutputInfo {
    TRect Logical;     // layout coordinates (xdg-output)
    int ModeWidth = 0; // current mode, device pixels, before the transform
    int ModeHeight = 0;
    std::int32_t Transform = 0; // wl_output.transform
};

// The device size of an output once its transform is applied (width and height
// swap for quarter turns).
void TransformedSize(std::int32_t transform, int& width, int& height);
// Device pixels per layout unit of an output.
double OutputScale(const TWlOutputInfo& output);

struct TWlPictureLayout {
    TRect Box;          // union of the logical rectangles
    double Scale = 1.0; // picture pixels per layout unit
    int Width = 0;      // picture size
    int Height = 0;
    // An output's logical rectangle in picture pixels (rounded outwards, within the
    // picture).
    TRect ToPicture(const TRect& logical) const;
};

TWlPictureLayout PictureLayout(const std::vector<TWlOutputInfo>& outputs);

// A lone output is taken at its own device size, pixel for pixel, whatever its
// scale: its logical rectangle becomes its device rectangle at (0, 0).
void KeepLoneOutputNative(std::vector<TWlOutputInfo>& outputs);

// A rectangle in the compositor's layout units in picture pixels, given the outputs
// the picture was made from (pictureOutputs, after KeepLoneOutputNative) and the
// outputs' layout rectangles as the compositor reports them.
TRect LayoutToPicture(const TRect& logical, const std::vector<TWlOutputInfo>& pictureOutputs,
                      const std::vector<TRect>& layoutOutputs);
