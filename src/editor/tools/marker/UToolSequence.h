#pragma once
// TToolSequence: the numbered marker, a square or round badge that sizes itself to
// its number in its font (8 pixels of margin inside the border) and stays centred
// where it was placed. It cannot be resized, only moved. The view gives it its number
// and lowers it when a marker with a smaller number is deleted.
//
// Style changes go through the Set... operations, which re-render the marker around
// its centre and keep the value as the default for new markers.

#include "editor/tools/UToolBase.h"
#include "editor/drawing/ToolFont.h"

const TToolDescriptor& MarkerTool();

class TToolSequence : public TToolBase {
public:
    // The margin between the number and the border.
    static constexpr int TextMargin = 8;

    explicit TToolSequence(TConfiguration& config);

    const TToolDescriptor& Descriptor() const override { return MarkerTool(); }
    void PrepareBitmap() override;
    void ShowProp() override;
    int SequenceNumber() const override { return FNumber; }
    void SetSequenceNumber(int number) override;

    // The side of the badge for the current number, font and border.
    int BadgeSide() const;
    TToolFont Font() const { return {FFontName, FFontStyle, FFontSize}; }

    void SetBorderColor(TColor32 color);
    void SetFillColor(TColor32 color);
    void SetBorderSize(int size);
    void SetFontSize(int size);
    void SetOpacity(int opacity);
    void SetStyle(int style);
    void SetFontColor(TColor color);
    // Face, style and size together, as the font dialog returns them.
    void SetFont(const TToolFont& font);

    TColor32 FBorderColor;
    TColor32 FFillColor; // drawn with its own alpha
    int FBorderSize;
    int FOpacity; // master alpha of the marker and its shadow; 0 also skips the fill
    QString FFontName;
    TFontStyles FFontStyle;
    int FFontSize;
    TColor FFontColor;
    int FStyle; // TFigureKind
    int FNumber = 0;

protected:
    std::unique_ptr<TToolBase> CreateLike() const override;
    bool* ShadowDefault() override;
    void CopyStyleTo(TToolBase& other) const override;

private:
    void UpdateSelLayer();
};
