#pragma once
// TToolSequence: the numbered marker, a square or round badge that sizes itself to
// its number in its font (8 pixels of margin inside the border) and stays centred
// where it was placed. It cannot be resized, only moved. The view gives it its number
// and lowers it when a marker with a smaller number is deleted. The Set... operations
// set one field of its style; the marker re-renders around its centre.

#include "editor/tools/UToolBase.h"
#include "editor/tools/marker/SequenceStyle.h"

const TToolDescriptor& MarkerTool();

class TToolSequence : public TStyledTool<TSequenceStyle> {
public:
    // The margin between the number and the border.
    static constexpr int TextMargin = 8;

    explicit TToolSequence(const TSequenceStyle& style = {});

    const TToolDescriptor& Descriptor() const override { return MarkerTool(); }
    void PrepareBitmap() override;
    int SequenceNumber() const override { return FNumber; }
    void SetSequenceNumber(int number) override;

    // The side of the badge for the current number, font and border.
    int BadgeSide() const;
    const TToolFont& Font() const { return FStyle.Font; }

    void SetBorderColor(TColor32 color);
    void SetFillColor(TColor32 color);
    void SetBorderSize(int size);
    void SetFontSize(int size);
    void SetOpacity(int opacity);
    void SetFigure(int style);
    void SetFontColor(TColor color);
    // Face, style and size together, as the font dialog returns them.
    void SetFont(const TToolFont& font);

    int FNumber = 0;
};
