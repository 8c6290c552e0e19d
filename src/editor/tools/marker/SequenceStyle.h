#pragma once
// The numbered marker's style, as the object, its frame and the tool's defaults keep
// it.

#include "editor/drawing/ToolFigure.h"
#include "editor/drawing/ToolFont.h"

struct TSequenceStyle {
    TColor32 BorderColor = 0xFFFFFFFF;
    TColor32 FillColor = 0xFFFF0000; // drawn with its own alpha
    int BorderSize = 2;
    int Opacity = 255; // master alpha of the marker and its shadow; 0 also skips the fill
    TToolFont Font{QStringLiteral("Arial"), {}, 12};
    TColor FontColor = 0x00FFFFFF;
    int Style = int(TFigureKind::fkEllipse);
    bool Shadow = true;
    friend bool operator==(const TSequenceStyle&, const TSequenceStyle&) = default;
};
