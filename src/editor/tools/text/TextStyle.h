#pragma once
// The text box's style, as the object, its frame and the tool's defaults keep it.

#include "editor/drawing/ToolFont.h"
#include "gfx/Color32.h"

struct TTextStyle {
    TColor32 BorderColor = 0xFFFFFFFF;
    TColor32 FillColor = 0xFF007F00; // its alpha is replaced by the opacity
    int BorderSize = 2;
    int Radius = 0;
    int Opacity = 230;
    TToolFont Font{QStringLiteral("Verdana"), {}, 12};
    TColor FontColor = 0x00FFFFFF;
    int Padding = 4;
    bool Shadow = true;
    friend bool operator==(const TTextStyle&, const TTextStyle&) = default;
};
