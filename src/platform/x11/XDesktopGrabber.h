#pragma once
// Copies the root window into a Bitmap32. With MIT-SHM the server writes into a
// shared segment that the target picture then uses as its pixel memory (no copy, and
// no second full-screen buffer); the next grab into the same picture reuses it, since
// creating and attaching a segment costs more than the grab. A segment that another
// picture still shows is never written into: a picture that has a segment of its own
// gets that one again, any other a new one. Without
// MIT-SHM, or when the server cannot attach our segment, XGetImage is used.

#include "gfx/Bitmap32.h"
#include "platform/x11/XConnection.h"
#include "platform/x11/XShmImage.h"

#include <memory>
#include <vector>

// A shared-memory image whose pixels a Bitmap32 can use.
class TXShmStore : public TPixelStore, public std::enable_shared_from_this<TXShmStore> {
public:
    explicit TXShmStore(std::shared_ptr<const bool> connectionAlive)
        : FConnectionAlive(std::move(connectionAlive)) {}
    ~TXShmStore() override {
        if (!*FConnectionAlive) FImage.Orphan();
    }
    TXShmImage& Image() { return FImage; }
    // Whether the grabber whose connection flag this is made the segment.
    bool MadeBy(const std::shared_ptr<bool>& connectionAlive) const {
        return FConnectionAlive == connectionAlive;
    }
    TColor32* Bits() override { return reinterpret_cast<TColor32*>(FImage.Image()->data); }
    std::size_t Capacity() const override {
        const XImage* i = FImage.Image();
        return std::size_t(i->bytes_per_line) * std::size_t(i->height) / sizeof(TColor32);
    }

private:
    std::shared_ptr<const bool> FConnectionAlive;
    TXShmImage FImage;
};

class TXDesktopGrabber {
public:
    explicit TXDesktopGrabber(bool useShm) : FUseShm(useShm) {}
    // Segments that pictures still use outlive the grabber; they no longer detach.
    ~TXDesktopGrabber() { *FConnectionAlive = false; }
    TXDesktopGrabber(const TXDesktopGrabber&) = delete;
    TXDesktopGrabber& operator=(const TXDesktopGrabber&) = delete;

    bool Grab(TXConnection& connection, int width, int height, Bitmap32& target);
    bool UsesShm() const { return FUseShm; }

private:
    bool GrabShm(TXConnection& connection, int width, int height,
                 const std::vector<TColor32>& palette, Bitmap32& target);

    bool FUseShm;
    bool FShmChecked = false;
    std::shared_ptr<bool> FConnectionAlive = std::make_shared<bool>(true);
    std::shared_ptr<TXShmStore> FShm; // the newest segment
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
