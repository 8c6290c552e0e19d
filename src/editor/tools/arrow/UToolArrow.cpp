/*
 * The arrow object holds two points and a TArrowStyle. Its location is derived from the points and
 * the style's margin. PrepareBitmap recomputes the location when it no longer matches, then draws
 * the arrow in local coordinates and sets the shadow's alpha from the opacity. Each setter changes
 * one style field through EditStyle.
 */
#include "editor/tools/arrow/UToolArrow.h"

TToolArrow::TToolArrow(const TArrowStyle& style) : TStyledTool(style) {
    // Hit testing uses the picture's alpha, so clicks on transparent parts of the location box
    // pass through.
    SetAlphaHit(true);
    FPoints = {{0, 0}, {100, 100}};
    CalculateLocation();
}

void TToolArrow::CalculateLocation() {
    SetLocation(ArrowLocation(FPoints[0], FPoints[1], ArrowMargin(FStyle)));
}

void TToolArrow::DrawOut(const TFloatRect&, TFloatPoint to) {
    // The drag rectangle is ignored; only the end point follows the pointer.
    FPoints[1] = to;
    CalculateLocation();
}

void TToolArrow::PrepareBitmap() {
    // A larger head may need more room than the location has.
    if (!(ArrowLocation(FPoints[0], FPoints[1], ArrowMargin(FStyle)) == Location()))
        CalculateLocation();
    TToolBase::PrepareBitmap();
    const TFloatRect& l = Location();
    // The points are turned into local coordinates of the location just settled, so the
    // recalculation above must come first.
    RenderArrow(Bitmap(), FStyle, ArrowLocalPoint(FPoints[0], l), ArrowLocalPoint(FPoints[1], l));
    // The shadow's master alpha follows the arrow's opacity, so a faint arrow casts a faint
    // shadow.
    FShadow.SetMasterAlpha(FStyle.Opacity);
    if (!GetIgnoreShadow()) PrepareShadow();
}

void TToolArrow::SetColor(TColor32 color) {
    EditStyle([&](TArrowStyle& s) { s.Color = color; });
}

void TToolArrow::SetLineSize(int size) {
    EditStyle([&](TArrowStyle& s) { s.LineSize = size; });
}

void TToolArrow::SetArrowSize(int size) {
    EditStyle([&](TArrowStyle& s) { s.ArrowSize = size; });
}

void TToolArrow::SetOpacity(int opacity) {
    EditStyle([&](TArrowStyle& s) { s.Opacity = opacity; });
}

void TToolArrow::SetHeadStyle(int style) {
    EditStyle([&](TArrowStyle& s) { s.Style = style; });
}
