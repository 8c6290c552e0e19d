#pragma once
// Copies the root window into a Bitmap32. With MIT-SHM the server writes the screen
// band by band into one small shared segment, kept from grab to grab, and each band
// is copied into the picture's own memory (which the picture keeps for the next
// grab, in huge pages). A segment the size of the screen would cost the first grab a
// page fault per 4 KiB on each side, 8,100 on each at 3840x2160, which no hint can
// spare: shared memory takes no huge pages. Without MIT-SHM, or when the server
// cannot attach our segment, XGetImage is used.

#include "gfx/Bitmap32.h"
#include "platform/x11/XConnection.h"
#include "platform/x11/XShmImage.h"

#include <vector>

class TXDesktopGrabber {
public:
    explicit TXDesktopGrabber(bool useShm) : FUseShm(useShm) {}
    TXDesktopGrabber(const TXDesktopGrabber&) = delete;
    TXDesktopGrabber& operator=(const TXDesktopGrabber&) = delete;

    bool Grab(TXConnection& connection, int width, int height, Bitmap32& target);
    // Makes the band segment for a screen of this width and lets the server write
    // into it once, so that the first grab finds it ready.
    void Prepare(TXConnection& connection, int width, int height);
    bool UsesShm() const { return FUseShm; }

private:
    bool ShmAvailable(TXConnection& connection);
    bool MakeBand(TXConnection& connection, int width, int height);
    bool GrabBand(TXConnection& connection, int y, int rows);
    bool GrabShm(TXConnection& connection, int width, int height,
                 const std::vector<TColor32>& palette, Bitmap32& target);

    bool FUseShm;
    bool FShmChecked = false;
    TXShmImage FBand;
};

// XImage pixels into target (resized), alpha 255. The common 24/32-bit layout is
// copied row by row; other visuals go through the image's channel masks, or, for
// visuals without colour masks (8-bit PseudoColor and the like), through palette:
// the colour of each pixel value.
void ConvertXImage(const XImage& image, Bitmap32& target,
                   const std::vector<TColor32>& palette = {});

// The colours of the pixel values of the screen's default visual, from its default
// colormap, when that visual has no colour masks; empty for visuals with masks. False
// when the colormap cannot be read.
bool ReadPalette(TXConnection& connection, std::vector<TColor32>& palette);
