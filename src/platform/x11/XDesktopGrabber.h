#pragma once
// Copies the root window into a Bitmap32: XShmGetImage into a segment kept from grab
// to grab (creating and attaching one costs more than the copy), or XGetImage when
// the server has no MIT-SHM or cannot attach our segment.

#include "gfx/Bitmap32.h"
#include "platform/x11/XConnection.h"
#include "platform/x11/XShmImage.h"

class TXDesktopGrabber {
public:
    explicit TXDesktopGrabber(bool useShm) : FUseShm(useShm) {}

    bool Grab(TXConnection& connection, int width, int height, Bitmap32& target);
    bool UsesShm() const { return FUseShm; }

private:
    bool GrabShm(TXConnection& connection, int width, int height, Bitmap32& target);

    bool FUseShm;
    bool FShmChecked = false;
    TXShmImage FShm;
};

// XImage pixels into target (resized), alpha 255. The common 24/32-bit layout is
// copied row by row; other visuals go through the image's channel masks.
void ConvertXImage(const XImage& image, Bitmap32& target);
