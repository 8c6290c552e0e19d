#pragma once
// An XImage in a MIT-SHM segment attached to the server: the server writes the
// root window's pixels straight into our memory. The segment is marked for removal
// once both sides are attached, so the kernel frees it even after a crash.

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

class TXShmImage {
public:
    TXShmImage() { FSegment.shmid = -1; }
    ~TXShmImage() { Reset(); }
    TXShmImage(const TXShmImage&) = delete;
    TXShmImage& operator=(const TXShmImage&) = delete;

    // A width x height image for the root window's visual; false when any step fails.
    bool Create(Display* display, int screen, int width, int height);
    void Reset();

    XImage* Image() const { return FImage; }
    bool Fits(int width, int height) const {
        return FImage && FImage->width == width && FImage->height == height;
    }

private:
    Display* FDisplay = nullptr;
    XImage* FImage = nullptr;
    XShmSegmentInfo FSegment{};
    bool FAttached = false;
};
