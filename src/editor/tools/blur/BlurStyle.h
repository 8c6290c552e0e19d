#pragma once
// The redacted area's style, as the object, its frame and the tool's defaults keep it.
// It casts no shadow.

#include "gfx/Color32.h"
#include "gfx/Redact.h"

struct TBlurStyle {
    int Radius = 5; // passes of the kernel (1 to 15; fewer are taken as one)
    TRedactStyle Style = TRedactStyle::rsPixelate;
    int BlockSize = kDefaultPixelBlock;       // kMinPixelBlock..kMaxPixelBlock
    TColor32 SolidColor = kDefaultSolidColor; // opaque
    friend bool operator==(const TBlurStyle&, const TBlurStyle&) = default;
};
