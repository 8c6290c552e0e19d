// The shape: its figure rectangle, the three figures, the fill's alpha from the
// opacity, the border over the fill, and what a shape with neither draws.
#include "editor/tools/ToolFixture.h"

#include "editor/tools/shape/UToolShape.h"

namespace {

// Writes the style, radius, border, opacity and a fixed red border and blue fill into Config
// before adding, because a new shape takes its style from there.
class ToolShape : public ToolFixture {
protected:
    TToolShape* Shape(const TFloatRect& r, int style, int radius, int border, int opacity) {
        Config.ShapeToolStyle = style;
        Config.ShapeToolRadius = radius;
        Config.ShapeToolBorderSize = border;
        Config.ShapeToolOpacity = opacity;
        Config.ShapeToolBorderColor = 0xFFFF0000;
        Config.ShapeToolFillColor = 0xFF0000FF;
        return Add<TToolShape>(r);
    }
};

// The figure is inset by the border on the left and top, and shrinks by twice the border plus 2. A
// 100 x 60 shape with border 3 gives (3, 3, 92, 52), ending at 95 and 55.
TEST_F(ToolShape, FigureRectangleLeavesTwoMorePixelsRightAndBelow) {
    struct Case {
        int Border;
        QRect Expected;
    } cases[] = {{0, {0, 0, 98, 58}}, {3, {3, 3, 92, 52}}, {10, {10, 10, 78, 38}}};
    for (const Case& c : cases)
        EXPECT_EQ(FigureRect(100, 60, c.Border), c.Expected) << "border " << c.Border;
}

TEST_F(ToolShape, FiguresByStyleAndRadius) {
    // An opaque fill without border on a 100 x 30 shape: the figure spans 98 x 28.
    struct Case {
        const char* Name;
        int Style, Radius;
        int X, Y;
        bool Inked;
    } cases[] = {
        {"square corner", 1, 0, 0, 0, true},         {"rounded corner cut", 1, 5, 0, 0, false},
        {"rounded corner inside", 1, 5, 3, 3, true}, {"rounded straight side", 1, 5, 0, 14, true},
        {"capsule end cut", 1, 20, 3, 3, false},     {"capsule end", 1, 20, 1, 14, true},
        {"ellipse corner cut", 2, 20, 5, 3, false},  {"ellipse middle", 2, 0, 49, 14, true},
        {"beyond the figure", 1, 0, 98, 14, false},  {"unknown style", 3, 0, 49, 14, false},
    };
    // Each case uses a fresh shape, and a pixel counts as inked when its alpha is above 0. Radius
    // 20 on a figure 28 high rounds each end fully, so (3, 3) is cut while (1, 14), at the middle
    // of the end, is drawn. x = 98 lies past the 98-wide figure, and style 3 draws nothing.
    for (const Case& c : cases) {
        TToolShape* s = Shape({0, 0, 100, 30}, c.Style, c.Radius, 0, 255);
        EXPECT_EQ(AlphaAt(s->Bitmap(), c.X, c.Y) > 0, c.Inked) << c.Name;
    }
}

TEST_F(ToolShape, FillAlphaIsTheOpacityAndTheBorderLiesOverIt) {
    // The bitmap is in the shape's own coordinates and starts at 0 whatever the location. With
    // border 3 the figure runs 3 .. 95, so the border covers x = 2, 3 and 95 while 0 and 97 .. 99
    // stay clear.
    TToolShape* s = Shape({10, 10, 110, 70}, 1, 0, 3, 128);
    const Bitmap32& b = s->Bitmap();
    EXPECT_EQ(b.BoundsRect(), (TRect{0, 0, 100, 60}));
    const TColor32 inside = b.Pixel(50, 30);
    // Opacity 128 becomes the fill's alpha; blue may be up to 2 off 255.
    EXPECT_EQ(color32::AlphaOf(inside), 128u);
    EXPECT_NEAR(int(color32::BlueOf(inside)), 255, 2);
    EXPECT_EQ(color32::RedOf(inside), 0u);
    EXPECT_EQ(b.Pixel(3, 30), 0xFFFF0000u); // the border, centred on x = 3, opaque
    EXPECT_EQ(b.Pixel(2, 30), 0xFFFF0000u);
    EXPECT_EQ(b.Pixel(0, 30), 0u);
    EXPECT_EQ(b.Pixel(99, 30), 0u); // 2 more pixels free on the right
    EXPECT_EQ(b.Pixel(97, 30), 0u);
    EXPECT_EQ(b.Pixel(95, 30), 0xFFFF0000u);
}

TEST_F(ToolShape, NoFillAtOpacityZeroNoOutlineAtBorderZero) {
    // Opacity 0 draws no fill, only the border.
    TToolShape* outline = Shape({0, 0, 100, 60}, 1, 0, 3, 0);
    EXPECT_EQ(outline->Bitmap().Pixel(50, 30), 0u);
    EXPECT_EQ(outline->Bitmap().Pixel(3, 30), 0xFFFF0000u);
    // The shadow is the outline's: nothing under the middle.
    EXPECT_EQ(AlphaAt(outline->FShadow, 55, 35), 0u);
    EXPECT_GT(AlphaAt(outline->FShadow, 8, 35), 0u);

    TToolShape* fill = Shape({0, 0, 100, 60}, 1, 0, 0, 255);
    EXPECT_EQ(fill->Bitmap().Pixel(0, 30), 0xFF0000FFu);
    EXPECT_EQ(fill->Bitmap().Pixel(50, 30), 0xFF0000FFu);

    // With neither fill nor border every pixel stays 0, yet a hit anywhere in the location still
    // selects the shape.
    TToolShape* nothing = Shape({200, 0, 300, 60}, 1, 0, 0, 0);
    const Bitmap32& b = nothing->Bitmap();
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            ASSERT_EQ(b.Pixel(x, y), 0u);
    EXPECT_TRUE(nothing->HitTest(250, 30)); // still selectable on its whole location
}

TEST_F(ToolShape, ApplyToAllCopiesTheStyleNotThePlace) {
    TToolShape* ellipse = Shape({0, 0, 50, 50}, 2, 0, 1, 0);
    TToolShape* source = Shape({100, 0, 200, 40}, 1, 6, 5, 77);
    // ApplyToAll copies the style, radius, border, opacity and shadow switch to the other shape
    // but leaves its location. The target is rendered again, so its middle takes alpha 77.
    source->SetShadowEnable(false);
    source->ApplyToAll();
    EXPECT_EQ(ellipse->FStyle.Style, 1);
    EXPECT_EQ(ellipse->FStyle.Radius, 6);
    EXPECT_EQ(ellipse->FStyle.BorderSize, 5);
    EXPECT_EQ(ellipse->FStyle.Opacity, 77);
    EXPECT_FALSE(ellipse->FShadowEnable);
    EXPECT_EQ(ellipse->Location(), (TFloatRect{0, 0, 50, 50}));
    EXPECT_EQ(color32::AlphaOf(ellipse->Bitmap().Pixel(25, 25)), 77u); // re-rendered
}

} // namespace
