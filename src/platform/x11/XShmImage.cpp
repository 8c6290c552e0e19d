/*
 * Creates and tears down the shared-memory XImage. Create makes the image, then the segment,
 * attaches it locally and then at the server, and finally marks the segment for removal. Any
 * failing step calls Reset. Reset undoes only the steps that happened, because each field holds
 * its own "not made" value.
 */
#include "platform/x11/XShmImage.h"

#include "platform/x11/XConnection.h"

#include <X11/Xutil.h>

#include <sys/ipc.h>
#include <sys/shm.h>

bool TXShmImage::Create(Display* display, int screen, int width, int height) {
    Reset();
    FDisplay = display;
    FSegment.shmid = -1;
    // The sentinels are the values shmget and shmat return on failure, so a Reset after an early
    // failure skips both.
    FSegment.shmaddr = reinterpret_cast<char*>(-1);
    // The image has no data yet; it only supplies the layout, so the segment can be sized as
    // bytes_per_line times height.
    FImage = XShmCreateImage(display, DefaultVisual(display, screen),
                             unsigned(DefaultDepth(display, screen)), ZPixmap, nullptr, &FSegment,
                             unsigned(width), unsigned(height));
    if (!FImage) return false;
    FSegment.shmid =
        shmget(IPC_PRIVATE, std::size_t(FImage->bytes_per_line) * std::size_t(FImage->height),
               IPC_CREAT | 0600);
    if (FSegment.shmid < 0) {
        Reset();
        return false;
    }
    FSegment.shmaddr = static_cast<char*>(shmat(FSegment.shmid, nullptr, 0));
    if (FSegment.shmaddr == reinterpret_cast<char*>(-1)) {
        Reset();
        return false;
    }
    FImage->data = FSegment.shmaddr;
    FSegment.readOnly = False;
    TXErrorTrap trap(display);
    // A remote server cannot reach our memory: the attach fails with an error.
    FAttached = XShmAttach(display, &FSegment) && !trap.Failed();
    // Marked for removal whether or not the attach worked; the kernel frees the segment once its
    // last attachment goes.
    shmctl(FSegment.shmid, IPC_RMID, nullptr);
    if (!FAttached) {
        Reset();
        return false;
    }
    return true;
}

void TXShmImage::Reset() {
    if (FAttached) {
        // Detach errors are trapped, synced and then ignored; the local side is freed regardless.
        TXErrorTrap trap(FDisplay);
        XShmDetach(FDisplay, &FSegment);
        trap.Failed();
        FAttached = false;
    }
    if (FImage) {
        FImage->data = nullptr; // shared memory, not Xlib's to free
        XDestroyImage(FImage);
        FImage = nullptr;
    }
    if (FSegment.shmaddr && FSegment.shmaddr != reinterpret_cast<char*>(-1))
        shmdt(FSegment.shmaddr);
    if (FSegment.shmid >= 0) shmctl(FSegment.shmid, IPC_RMID, nullptr);
    // The cleared segment has shmid -1 and a null address, so a second Reset does nothing more.
    FSegment = XShmSegmentInfo{};
    FSegment.shmid = -1;
}
