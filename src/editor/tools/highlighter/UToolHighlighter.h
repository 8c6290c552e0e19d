#pragma once
// TToolHighlighter: a marker stroke that tints what lies under it like ink on paper:
// it multiplies, so white takes the marker's colour and dark text stays as dark as it
// was. Drawn freehand, or straight from where it started while Shift is held. It has
// no shadow.

#include "editor/tools/pen/UToolPen.h"

const TToolDescriptor& HighlighterTool();

// The usual marker colours, offered by the frame; the first is the default.
struct THighlighterColor {
    const char* Name;
    TColor32 Color;
};
constexpr THighlighterColor kHighlighterColors[] = {
    {"Yellow", 0xFFFFF200}, {"Green", 0xFF8CF06E},  {"Pink", 0xFFFF8AD0},
    {"Blue", 0xFF7FD4FF},   {"Orange", 0xFFFFB347},
};

class TToolHighlighter : public TToolPen {
public:
    explicit TToolHighlighter(const TPenStyle& style = DefaultStyle());
    // The style of a fresh highlighter (it has no shadow).
    static TPenStyle DefaultStyle() { return {kHighlighterColors[0].Color, 16, 255, false}; }

    const TToolDescriptor& Descriptor() const override { return HighlighterTool(); }
    void DrawOut(const TFloatRect& dragRect, TFloatPoint to) override;
    void DrawOutMove(const TFloatRect& dragRect, TFloatPoint to) override;
    // Multiplies the picture under the stroke by the marker's colour.
    void Paint(Bitmap32& buffer, const TRect& clip) override;
};
