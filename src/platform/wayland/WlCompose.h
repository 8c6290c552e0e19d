#pragma once
// Draws one output's copied buffer into the desktop picture: scaled from device
// pixels to the picture's scale, turned and mirrored by the output's transform, at
// the output's place. Scaling is bilinear; a copy that lands on whole pixels is
// taken pixel for pixel.

#include "gfx/Bitmap32.h"
#include "platform/wayland/WlOutputLayout.h"

#include <cstdint>

struct TWlFrameBuffer {
    const void* Data = nullptr;
    int Width = 0;
    int Height = 0;
    int Stride = 0;
    std::uint32_t ShmFormat = 0; // wl_shm.format
    bool YInvert = false;
};

// True when the shared-memory format can be drawn.
bool CanComposeFormat(std::uint32_t shmFormat);

// Draws frame (of output) into picture laid out by layout; false for a format
// CanComposeFormat refuses.
bool ComposeOutput(const TWlFrameBuffer& frame, const TWlOutputInfo& output,
                   const TWlPictureLayout& layout, Bitmap32& picture);
