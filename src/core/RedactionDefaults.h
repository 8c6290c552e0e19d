#pragma once
// The redacted area's defaults for new objects, kept in kapto.conf: the style, the
// pixel block size and the solid colour. The blur's passes stay in the record
// (BlurToolRadius). Fresh settings pixelate.
//
//   [BlurTool]
//   Style=Pixelate        ; Blur, Pixelate or Solid
//   BlockSize=16          ; kMinPixelBlock..kMaxPixelBlock
//   SolidColor=#000000

#include "core/KeyedSettings.h"
#include "gfx/Color32.h"
#include "gfx/Redact.h"

struct TRedactionDefaults {
    TRedactStyle Style = TRedactStyle::rsPixelate;
    int BlockSize = kDefaultPixelBlock;
    TColor32 SolidColor = kDefaultSolidColor; // always opaque
    friend bool operator==(const TRedactionDefaults&, const TRedactionDefaults&) = default;
};

// Missing or unusable keys give the defaults above.
TRedactionDefaults ReadRedactionDefaults(const TKeyedSettings& settings);
void WriteRedactionDefaults(const TRedactionDefaults& defaults, TKeyedSettings& settings);
