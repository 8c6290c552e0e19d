// The arrow object in a layer collection: defaults, placement, rendering with its
// shadow and opacity, alpha hit testing, and its properties frame.
#include "editor/TestTools.h"

#include "controls/ColorBtn.h"
#include "controls/ToolBtn.h"
#include "editor/tools/arrow/UToolArrow.h"
#include "editor/tools/arrow/UToolArrowFrame.h"
#include "gfx/LayerCollection.h"

#include <QAccessible>
#include <QLabel>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class ToolArrow : public ::testing::Test {
protected:
    void SetUp() override {
        Config.ArrowToolColor = 0xFFFF0000;
        Config.ArrowToolLineSize = 8;
        Config.ArrowToolArrowSize = 6;
        Config.ArrowToolOpacity = 255;
        Config.ArrowToolStyle = 1;
        Config.ArrowToolShadow = true;
        // The collection is tied to the host before any arrow is added.
        Layers.SetOwner(&Host);
        Panel.resize(800, 85);
        Host.Panel = &Panel;
        Host.Defaults = &Config;
    }
    // DefaultStyle returns a std::any built from Config, so changing Config before Add changes the
    // next arrow. any_cast throws std::bad_any_cast if it holds another type.
    TArrowStyle Defaults() const {
        return std::any_cast<TArrowStyle>(ArrowTool().DefaultStyle(Config, nullptr));
    }
    // Add follows the drawing order: set both end points, compute the location around them, then
    // render. The bitmap takes its size from that location (280 x 180 for a 280 x 180 location
    // below), so PrepareBitmap comes last.
    TToolArrow* Add(TFloatPoint p0, TFloatPoint p1) {
        auto* a = Layers.Add<TToolArrow>(Defaults());
        a->FPoints = {p0, p1};
        a->CalculateLocation();
        a->PrepareBitmap();
        return a;
    }
    // The arrow's layer painted alone onto a cleared buffer of the shot's size.
    Bitmap32 Painted(int w = 400, int h = 300) {
        // Cleared to 0, so any pixel the layer leaves untouched reads as 0, which the tests take
        // as transparent.
        Bitmap32 buffer(w, h);
        buffer.Clear(0);
        Layers.Paint(buffer, buffer.BoundsRect());
        return buffer;
    }
    TToolArrowFrame* ShownFrame(TToolArrow* a) {
        return qobject_cast<TToolArrowFrame*>(Host.ShowFrame(a));
    }

    TConfiguration Config;
    TTestHost Host;
    QWidget Panel;
    TLayerCollection Layers;
};

std::uint32_t Alpha(TColor32 c) {
    return color32::AlphaOf(c);
}

} // namespace

// Every configuration field reaches the new arrow's style. The stock points (0, 0) and (100, 100)
// get a 40 px margin, giving (-40, -40, 140, 140).
TEST_F(ToolArrow, StartsFromTheConfigurationDefaults) {
    Config.ArrowToolColor = 0xFF00FF00;
    Config.ArrowToolLineSize = 12;
    Config.ArrowToolArrowSize = 3;
    Config.ArrowToolOpacity = 200;
    Config.ArrowToolStyle = 2;
    Config.ArrowToolShadow = false;
    auto* a = Layers.Add<TToolArrow>(Defaults());
    EXPECT_EQ(a->Style(), (TArrowStyle{0xFF00FF00, 12, 3, 200, 2, false}));
    EXPECT_FALSE(a->FShadowEnable);
    EXPECT_TRUE(a->AlphaHit());
    EXPECT_EQ(a->Kind(), TToolKind::tkArrow);
    ASSERT_EQ(a->FPoints.size(), 2u);
    EXPECT_EQ(a->FPoints[0], (TFloatPoint{0, 0}));
    EXPECT_EQ(a->FPoints[1], (TFloatPoint{100, 100}));
    EXPECT_EQ(a->Location(), (TFloatRect{-40, -40, 140, 140}));
}

// (100, 100)-(300, 200) grown by 40 gives (60, 60, 340, 240) and a 280 x 180 bitmap. The shadow
// bitmap is 10 px larger in each dimension, 290 x 190.
TEST_F(ToolArrow, LocationBitmapAndShadowFromThePoints) {
    TToolArrow* a = Add({100, 100}, {300, 200});
    EXPECT_EQ(a->Location(), (TFloatRect{60, 60, 340, 240}));
    EXPECT_EQ(a->Bitmap().BoundsRect(), (TRect{0, 0, 280, 180}));
    EXPECT_EQ(a->FShadow.BoundsRect(), (TRect{0, 0, 290, 190}));
    // Moving an end point: the location follows, the picture with it.
    a->FPoints[1] = {150, 120};
    a->CalculateLocation();
    a->PrepareBitmap();
    EXPECT_EQ(a->Location(), (TFloatRect{60, 60, 190, 160}));
    EXPECT_EQ(a->Bitmap().BoundsRect(), (TRect{0, 0, 130, 100}));
}

// The head's width is arrow size times line size, here 15 x 20 = 300. The location then reaches
// 152 px beyond each point, so the head's corners fall inside the bitmap. At size 3 the width is
// 60 and the 40 px margin is kept.
TEST_F(ToolArrow, LargeHeadsAreNotCutOff) {
    TToolArrow* a = Add({100, 200}, {300, 200});
    a->SetLineSize(20);
    a->SetArrowSize(15); // a head 300 px wide
    EXPECT_EQ(a->Location(), (TFloatRect{-52, 48, 452, 352}));
    const Bitmap32 b = Painted(500, 400);
    EXPECT_EQ(b.Pixel(5, 60), 0xFFFF0000u); // near the head's corner (0, 50)
    EXPECT_EQ(b.Pixel(5, 340), 0xFFFF0000u);
    a->SetArrowSize(3); // 60 px wide: the usual 40 around the points
    EXPECT_EQ(a->Location(), (TFloatRect{60, 160, 340, 240}));
}

TEST_F(ToolArrow, PaintedWithHeadAndShadowUnderIt) {
    Add({100, 100}, {300, 100}); // line rows 96..103, head base at x = 252
    const Bitmap32 b = Painted();
    EXPECT_EQ(b.Pixel(150, 100), 0xFFFF0000u);
    // x = 260 is past the head's base at 252 and row 85 is above the line's rows, so only the head
    // can paint it.
    EXPECT_EQ(b.Pixel(260, 85), 0xFFFF0000u); // in the head
    EXPECT_EQ(b.Pixel(150, 80), 0u);
    // The shadow: dark, translucent, one pixel right and down of the line's edge.
    const TColor32 below = b.Pixel(150, 104);
    EXPECT_GT(Alpha(below), 60u);
    EXPECT_LT(Alpha(below), 255u);
    EXPECT_EQ(below & 0xFFFFFF, 0u);
}

// Two opaque references are painted first, without and then with a shadow. Layers.Clear between
// them leaves one arrow per paint. Opacity sets MasterAlpha on both the bitmap and the shadow, so
// the painted alpha scales. A line pixel drops from 255 to about 128, and the shadow pixel to full
// x 128 / 255, within rounding.
TEST_F(ToolArrow, OpacityHalvesArrowAndShadow) {
    Config.ArrowToolShadow = false;
    Add({100, 100}, {300, 100});
    const Bitmap32 opaqueArrow = Painted();
    Layers.Clear();
    Config.ArrowToolShadow = true;
    Add({100, 100}, {300, 100});
    const Bitmap32 opaqueShadow = Painted();
    Layers.Clear();

    Config.ArrowToolOpacity = 128;
    Config.ArrowToolShadow = false;
    TToolArrow* a = Add({100, 100}, {300, 100});
    EXPECT_EQ(a->Bitmap().MasterAlpha(), 128);
    EXPECT_EQ(a->FShadow.MasterAlpha(), 128);
    EXPECT_EQ(Alpha(opaqueArrow.Pixel(150, 100)), 255u);
    EXPECT_NEAR(int(Alpha(Painted().Pixel(150, 100))), 128, 1);
    Layers.Clear();
    Config.ArrowToolShadow = true;
    a = Add({100, 100}, {300, 100});
    EXPECT_EQ(a->FShadow.MasterAlpha(), 128);
    const int full = int(Alpha(opaqueShadow.Pixel(150, 104)));
    EXPECT_NEAR(int(Alpha(Painted().Pixel(150, 104))), full * 128 / 255, 2);
}

// AlphaHit makes LayerAt test the painted pixel, not the location rectangle. (150, 80) lies inside
// (60, 60, 340, 140) but is transparent, and (330, 100) is past the tip.
TEST_F(ToolArrow, HitOnlyOnPaintedPixels) {
    TToolArrow* a = Add({100, 100}, {300, 100});
    EXPECT_EQ(Layers.LayerAt(150, 100), a);
    EXPECT_EQ(Layers.LayerAt(150, 80), nullptr); // inside the location, transparent
    EXPECT_EQ(Layers.LayerAt(296, 100), a);      // the head's tip
    EXPECT_EQ(Layers.LayerAt(330, 100), nullptr);
}

TEST_F(ToolArrow, StyleChangesRenderAndBecomeTheDefaults) {
    TToolArrow* a = Add({100, 100}, {300, 100});
    const TArrowStyle before = a->Style();
    // Arrow size 0 draws the line alone.
    a->SetArrowSize(0);
    EXPECT_EQ(Painted().Pixel(260, 85), 0u); // no head
    a->SetArrowSize(15);
    a->SetHeadStyle(2);
    // Head 120 px long, notch tip 40 px behind the base: the notch is empty.
    Bitmap32 b = Painted();
    EXPECT_EQ(b.Pixel(195, 70), 0u);
    EXPECT_EQ(b.Pixel(240, 90), 0xFFFF0000u);
    a->SetHeadStyle(1);
    EXPECT_EQ(Painted().Pixel(195, 70), 0xFFFF0000u);
    // The object keeps no defaults: its tool stores what the user changed.
    a->SetColor(0xFF0000FF);
    a->SetLineSize(3);
    a->SetOpacity(99);
    a->SetShadowEnable(false);
    EXPECT_EQ(Config.ArrowToolColor, 0xFFFF0000u);
    // StoreDefault takes the styles before and after the change and writes the new color, line
    // size, opacity and shadow into Config.
    ArrowTool().StoreDefault(before, a->Style(), Config, nullptr);
    EXPECT_EQ(Config.ArrowToolColor, 0xFF0000FFu);
    EXPECT_EQ(Config.ArrowToolLineSize, 3);
    EXPECT_EQ(Config.ArrowToolOpacity, 99);
    EXPECT_FALSE(Config.ArrowToolShadow);
    // A new arrow starts from what was used last.
    EXPECT_EQ(Defaults(), a->Style());
}

// The style is written straight into FStyle, bypassing the setters. ApplyToAll still spreads it
// from a->Style() to every other arrow, sets their FShadowEnable from Shadow and re-renders them.
// Their points stay as they were.
TEST_F(ToolArrow, ApplyToAllCopiesStyleNotPoints) {
    TToolArrow* a = Add({10, 10}, {100, 10});
    TToolArrow* b = Add({10, 50}, {100, 90});
    TToolArrow* c = Add({200, 50}, {150, 90});
    a->FStyle.Color = 0xFF00FF00;
    a->FStyle.LineSize = 3;
    a->FStyle.ArrowSize = 9;
    a->FStyle.Opacity = 77;
    a->FStyle.Style = 2;
    a->FStyle.Shadow = false;
    a->ApplyToAll();
    for (TToolArrow* other : {b, c}) {
        EXPECT_EQ(other->Style(), a->Style());
        EXPECT_FALSE(other->FShadowEnable);
    }
    EXPECT_EQ(b->FPoints[1], (TFloatPoint{100, 90}));
    EXPECT_EQ(c->FPoints[0], (TFloatPoint{200, 50}));
    EXPECT_EQ(c->Bitmap().MasterAlpha(), 77); // re-rendered
    EXPECT_EQ(Config.ArrowToolOpacity, 255);  // defaults untouched
}

// Filling the frame reads the arrow's style and writes nothing back. The color shows as a TColor,
// so ARGB 0xFFFF0000 becomes 0x0000FF. Opacity 128 reads "50%" because 128 / 255 is 50.2%.
TEST_F(ToolArrow, FrameFillsWithoutWritingBack) {
    Config.ArrowToolOpacity = 128;
    Config.ArrowToolStyle = 2;
    TToolArrow* a = Add({100, 100}, {300, 100});
    const TConfiguration before = Config;
    TToolArrowFrame* f = ShownFrame(a);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->parentWidget(), &Panel);
    EXPECT_EQ(f->Tag, 0);
    EXPECT_EQ(f->clbColor->SelectedColor(), 0x0000FFu); // TColor: red in the low byte
    EXPECT_EQ(f->tkLineSize->value(), 8);
    EXPECT_EQ(f->lbLineSize->text(), "8");
    EXPECT_EQ(f->tkArrowSize->value(), 6);
    EXPECT_EQ(f->lbArrowSize->text(), "6");
    EXPECT_EQ(f->tkOpacity->value(), 128);
    EXPECT_EQ(f->lbOpacity->text(), "50%");
    EXPECT_FALSE(f->btStyle1->Down());
    EXPECT_TRUE(f->btStyle2->Down());
    EXPECT_TRUE(f->btShadow->Down());
    EXPECT_EQ(f->Label1->text(), "Size");
    EXPECT_EQ(f->Label2->text(), "Arrow");
    EXPECT_EQ(f->Label3->text(), "Opacity");
    EXPECT_EQ(Config, before);

    // Under the guard a change reaches neither the arrow nor the configuration.
    f->Tag = 1;
    f->tkLineSize->setValue(15);
    f->Tag = 0;
    EXPECT_EQ(a->FStyle.LineSize, 8);
    EXPECT_EQ(Config, before);
}

// Each handler writes the arrow's style and the matching Config default together. The second arrow
// gives Apply To All a target. The panel is shown and exposed first, so the mouse clicks reach
// visible buttons.
TEST_F(ToolArrow, FrameHandlersWriteArrowAndDefaults) {
    TToolArrow* a = Add({100, 100}, {300, 100});
    Add({0, 0}, {50, 50});
    TToolArrowFrame* f = ShownFrame(a);
    ASSERT_NE(f, nullptr);
    Panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Panel));

    f->tkLineSize->setValue(12);
    EXPECT_EQ(a->FStyle.LineSize, 12);
    EXPECT_EQ(f->lbLineSize->text(), "12");
    EXPECT_EQ(Config.ArrowToolLineSize, 12);
    f->tkArrowSize->setValue(0);
    EXPECT_EQ(a->FStyle.ArrowSize, 0);
    EXPECT_EQ(f->lbArrowSize->text(), "0");
    EXPECT_EQ(Config.ArrowToolArrowSize, 0);
    // 255 x 3 / 4 is 191, and 191 x 100 / 255 = 74.9 truncates to "74%".
    f->tkOpacity->setValue(255 * 3 / 4);
    EXPECT_EQ(a->Bitmap().MasterAlpha(), 191);
    EXPECT_EQ(f->lbOpacity->text(), "74%");
    EXPECT_EQ(Config.ArrowToolOpacity, 191);

    // Setting the color alone does not notify, so OnColorSelected is called to run the handler.
    // TColor 0x336699 maps to ARGB 0xFF996633.
    f->clbColor->SetSelectedColor(0x336699); // TColor 0x00BBGGRR
    f->clbColor->OnColorSelected(f->clbColor);
    EXPECT_EQ(a->FStyle.Color, 0xFF996633u);
    EXPECT_EQ(Config.ArrowToolColor, 0xFF996633u);

    QTest::mouseClick(f->btStyle2, Qt::LeftButton);
    EXPECT_EQ(a->FStyle.Style, 2);
    EXPECT_TRUE(f->btStyle2->Down());
    EXPECT_FALSE(f->btStyle1->Down());
    EXPECT_EQ(Config.ArrowToolStyle, 2);
    QTest::mouseClick(f->btStyle2, Qt::LeftButton); // one of the pair stays down
    EXPECT_TRUE(f->btStyle2->Down());
    EXPECT_EQ(a->FStyle.Style, 2);

    QTest::mouseClick(f->btShadow, Qt::LeftButton);
    EXPECT_FALSE(a->FShadowEnable);
    EXPECT_FALSE(Config.ArrowToolShadow);

    const TConfiguration before = Config;
    // Apply To All changes the other arrow and leaves the defaults as they were.
    QTest::mouseClick(f->btApplyToAll, Qt::LeftButton);
    auto* other = static_cast<TToolArrow*>(Layers.Items(1));
    EXPECT_EQ(other->Style(), a->Style());
    EXPECT_FALSE(other->FShadowEnable);
    EXPECT_EQ(Config, before);
}

// Each control must have an accessible interface whose name matches its label. Both style buttons
// share the name "Style".
TEST_F(ToolArrow, FrameControlsAreNamed) {
    TToolArrow* a = Add({100, 100}, {300, 100});
    TToolArrowFrame* f = ShownFrame(a);
    ASSERT_NE(f, nullptr);
    const std::pair<QWidget*, QString> controls[] = {
        {f->clbColor, "Color"},    {f->tkLineSize, "Size"},
        {f->tkArrowSize, "Arrow"}, {f->tkOpacity, "Opacity"},
        {f->btShadow, "Shadow"},   {f->btStyle1, "Style"},
        {f->btStyle2, "Style"},    {f->btApplyToAll, "Apply To All Arrows"}};
    for (const auto& [w, name] : controls) {
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(i, nullptr) << name.toStdString();
        EXPECT_EQ(i->text(QAccessible::Name), name);
    }
}
