#pragma once
// A positioned layer that draws its picture stretched into its location, with the
// picture's draw mode and master alpha. A press hits its whole rectangle or, with
// alpha hit testing, only pixels whose alpha is above 0.

#include "gfx/Layer.h"

class TBitmapLayer : public TPositionedLayer {
public:
    Bitmap32& Bitmap() { return FBitmap; }
    const Bitmap32& Bitmap() const { return FBitmap; }
    bool AlphaHit() const { return FAlphaHit; }
    void SetAlphaHit(bool on) { FAlphaHit = on; }

    void Paint(Bitmap32& buffer, const TRect& clip) override;
    bool HitTest(int x, int y) const override;

protected:
    // Draws the picture into the adjusted location (the bitmap layer's own painting).
    void PaintBitmap(Bitmap32& buffer, const TRect& clip) const;

private:
    Bitmap32 FBitmap;
    bool FAlphaHit = false;
};
