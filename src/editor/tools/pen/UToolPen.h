#pragma once
// TToolPen: a freehand stroke, drawn as the pointer moved and smoothed through the
// middles of its segments, with round ends and joins. The stroke is kept in the
// object's own coordinates (its location's top-left at 0, 0), so a move changes only
// the location. It cannot be resized, only moved. While the pointer draws it, each move
// adds only its own piece to a quicker picture (TPenInk); the stroke is rendered whole
// once the gesture ends.

#include "editor/tools/UToolBase.h"
#include "editor/tools/pen/PenInk.h"

#include <QString>

class TKeyedSettings;

// The pen's style: what "Apply To All" copies and the defaults keep.
struct TPenStyle {
    TColor32 Color = 0xFFE0301E;
    int Size = 4;      // the line's width in pixels
    int Opacity = 255; // the line's alpha
    bool Shadow = true;
    friend bool operator==(const TPenStyle&, const TPenStyle&) = default;

    static constexpr int MinSize = 1, MaxSize = 40;
    // The defaults kept in settings under group (fallback without one).
    static TPenStyle Load(const TKeyedSettings* settings, const QString& group,
                          const TPenStyle& fallback);
    void Store(TKeyedSettings& settings, const QString& group) const;
};

const TToolDescriptor& PenTool();
// The keep rule of strokes: kept once the pointer moved while drawing.
bool KeepsStroke(const TFloatRect& location, const std::vector<TFloatPoint>& points);

class TToolPen : public TStyledTool<TPenStyle> {
public:
    explicit TToolPen(const TPenStyle& style = {});

    const TToolDescriptor& Descriptor() const override { return PenTool(); }
    void PrepareBitmap() override;
    // The stroke goes on to bitmap point to.
    void DrawOut(const TFloatRect& dragRect, TFloatPoint to) override;
    void DrawOutMove(const TFloatRect& dragRect, TFloatPoint to) override;
    void EndDrawOut() override;
    void Paint(Bitmap32& buffer, const TRect& clip) override;
    std::optional<TRect> PaintBounds() const override;

    // Sets the stroke from points in bitmap coordinates (the location follows).
    void SetPoints(const std::vector<TFloatPoint>& points);
    // The stroke in the object's coordinates (while it is drawn: as it was before).
    const std::vector<TFloatPoint>& Stroke() const { return FStroke; }
    // Whether the pointer is drawing the stroke (its picture is the quicker one).
    bool Drawing() const { return !FDrawn.empty(); }

    void SetColor(TColor32 color);
    void SetSize(int size);
    void SetOpacity(int opacity);

protected:
    // The margin follows the size.
    void StyleWritten(const TPenStyle& before) override;
    // The location from the stroke's box and the size; the stroke moves with it.
    void Fit(std::vector<TFloatPoint> absolute);
    // The stroke in bitmap coordinates.
    std::vector<TFloatPoint> Absolute() const;
    // The picture painted and where it lies in bitmap coordinates.
    const Bitmap32& Picture() const;
    TFloatRect PictureRect() const;

private:
    // The location around the stroke's box (l, t, r, b) for the line's size.
    TFloatRect Around(double l, double t, double r, double b) const;
    // The line's colour with the opacity as its alpha.
    TColor32 InkColor() const;

    std::vector<TFloatPoint> FStroke;
    // While the pointer draws: the stroke in bitmap coordinates, its box and picture.
    std::vector<TFloatPoint> FDrawn;
    TFloatRect FDrawnBox;
    TPenInk FInk;
};
