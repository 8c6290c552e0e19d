#pragma once
// TPreviewBox: the preview area of the enhancement pages. It fills itself with a
// grey and white checkerboard of 12-pixel squares (the top-left one grey) and draws
// its picture centred over it, blended with the picture's master alpha; a picture
// larger than the box is shrunk to fit, keeping its aspect ratio. A picture made in
// logical pixels is enlarged by the device pixel ratio first.

#include "gfx/PaintBox32.h"

#include <functional>

class TPreviewBox : public TPaintBox32 {
    Q_OBJECT
public:
    explicit TPreviewBox(QWidget* AParent = nullptr);

    // The shown picture; call Changed() after writing to it.
    Bitmap32& Picture() { return FPicture; }
    void Changed() { Invalidate(); }
    // Smooth (linear) shrinking instead of nearest neighbour.
    void SetSmooth(bool ASmooth) { FSmooth = ASmooth; }
    // The picture's pixels are logical ones (a caption rendered at its point size),
    // not device pixels.
    void SetLogicalPicture(bool ALogical) { FLogical = ALogical; }
    // Where the picture lands in the buffer (device pixels); empty without a picture.
    TRect PictureRect();

    // A left click on the preview.
    std::function<void()> OnClick;

    static constexpr int kSquare = 12;
    static constexpr TColor32 kGrey = 0xFFB0B0B0;
    static constexpr TColor32 kWhite = 0xFFFFFFFF;

protected:
    void DoPaintBuffer() override;
    void MouseUp(const TMouseArgs& AArgs) override;

private:
    Bitmap32 FPicture;
    Bitmap32 FScaled; // the shrunk copy, reused
    bool FSmooth = false;
    bool FLogical = false;
};

// Fills the whole buffer with squares of ASquare pixels: grey where column and row
// have the same parity, white otherwise.
void PaintCheckerboard(Bitmap32& ABuffer, int ASquare);
