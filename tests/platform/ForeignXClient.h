#pragma once
// Another X client on the test display, competing with us for key grabs on the root
// window, and setting window properties as any client may.

#include "platform/CapturePlatform.h"
#include "platform/ShortCut.h"

#include <cstdint>
#include <memory>
#include <vector>

class TXConnection;

class TForeignXClient {
public:
    explicit TForeignXClient(const char* displayName = nullptr);
    ~TForeignXClient();

    // Grabs the key of shortCut with its modifiers; with numLockOnly only the variant
    // with NumLock on. False when another client holds it.
    bool Grab(TShortCut shortCut, bool numLockOnly = false);
    // True when no other client holds shortCut in any CapsLock and NumLock state.
    bool IsFree(TShortCut shortCut);
    void Release(TShortCut shortCut);

    // A window of this client (not mapped); it goes with the client.
    TWindowId CreateWindow(int x, int y, int width, int height);
    // Destroys any window of the display, as any client may; false when it failed.
    bool DestroyWindow(TWindowId window);
    // Sets or reads a CARDINAL property of window (0: the root window).
    void SetCardinals(TWindowId window, const char* property,
                      const std::vector<std::uint32_t>& values);
    std::vector<std::uint32_t> Cardinals(TWindowId window, const char* property);

    // The default visual has no colour masks (a colormap gives the colours).
    bool IsIndexed();
    // Paints the root window in rgb (0xRRGGBB), and shows an unmanaged window of that
    // colour; the colours come from the default colormap.
    void PaintRoot(std::uint32_t rgb);
    TWindowId ShowWindow(int x, int y, int width, int height, std::uint32_t rgb);

private:
    unsigned long Pixel(std::uint32_t rgb);
    bool GrabMasks(TShortCut shortCut, std::initializer_list<unsigned> lockMasks);

    std::unique_ptr<TXConnection> FConn;
};
