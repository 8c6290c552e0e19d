// The object protocol: bitmap and shadow geometry, the silhouette, shadow
// suppression, the frame's filling guard, Apply To All and the tool defaults.
#include "editor/TestTools.h"

#include "core/ConfigFile.h"
#include "gfx/LayerCollection.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// TOtherTool behaves exactly like TTestTool but is a separate class, so Apply To All must pass it
// by.
class TOtherTool : public TTestTool {
public:
    using TTestTool::TTestTool;
};

class ToolBase : public ::testing::Test {
protected:
    void SetUp() override {
        Config.ShapeToolFillColor = 0xFF2040C0;
        Config.ShapeToolShadowEnable = true;
        Layers.SetOwner(&Host);
    }
    TTestTool* Add(const TFloatRect& r) {
        auto* t = Layers.Add<TTestTool>(Config);
        t->SetLocation(r);
        t->PrepareBitmap();
        return t;
    }
    TConfiguration Config;
    TTestHost Host;
    TLayerCollection Layers;
};
} // namespace

// Location (20, 10, 120, 60) gives a 100 x 50 bitmap and a shadow 10 px larger. The shadow is
// placed at (L - 4, T - 4, R + 6, B + 6).
TEST_F(ToolBase, BitmapShadowAndWhereTheShadowLands) {
    TTestTool* t = Add({20, 10, 120, 60});
    EXPECT_EQ(t->Bitmap().BoundsRect(), (TRect{0, 0, 100, 50}));
    EXPECT_EQ(t->FShadow.BoundsRect(), (TRect{0, 0, 110, 60}));
    EXPECT_EQ(t->ShadowRect(), (TRect{16, 6, 126, 66})); // (L - 4, T - 4, R + 6, B + 6)

    Bitmap32 buffer(200, 100);
    buffer.Clear(0xFFFFFFFF);
    Layers.Paint(buffer, buffer.BoundsRect());
    EXPECT_EQ(buffer.Pixel(50, 30), 0xFF2040C0u);            // the object
    EXPECT_LT(color32::RedOf(buffer.Pixel(121, 40)), 0xF0u); // shadow right of it
    EXPECT_EQ(buffer.Pixel(10, 30), 0xFFFFFFFFu);            // nothing left of it
    // At scale 2 and x offset -10 the shadow rect maps 16 to 22, 126 to 242, 6 to 12 and 66 to
    // 132. The unchanged Renders count shows that zooming reuses the bitmaps.
    Layers.SetViewport(2, -10, 0);                           // zoomed: no re-render
    const int renders = t->Renders;
    EXPECT_EQ(t->ShadowRect(), (TRect{22, 12, 242, 132}));
    EXPECT_EQ(t->Renders, renders);
}

// With no blur the shadow bitmap holds the object's alpha (0x80) in the shadow color's RGB. The
// object starts 5 px in, so (4, 5) is outside the silhouette and stays 0.
TEST_F(ToolBase, SilhouetteKeepsTheObjectsAlphaInTheShadowColour) {
    Config.ShapeToolFillColor = 0x80FF0000;
    auto* t = Layers.Add<TTestTool>(Config);
    t->FShadowSize = 0; // no blur: the silhouette itself
    t->FShadowColor = 0xFF102030;
    t->SetLocation({0, 0, 4, 4});
    t->PrepareBitmap();
    EXPECT_EQ(t->FShadow.Pixel(5, 5), 0x80102030u);
    EXPECT_EQ(t->FShadow.Pixel(4, 5), 0u);
}

TEST_F(ToolBase, ShadowLeftOutWhileIgnoredAndWhenNeverBuilt) {
    TTestTool* t = Add({10, 10, 30, 30});
    Bitmap32 buffer(60, 60);
    const auto paint = [&] {
        buffer.Clear(0xFFFFFFFF);
        Layers.Paint(buffer, buffer.BoundsRect());
        return buffer.Pixel(31, 20);
    };
    EXPECT_NE(paint(), 0xFFFFFFFFu);
    // While the host ignores an object, PrepareBitmap keeps the old 20 + 10 = 30 px shadow and
    // painting leaves it out. Only PrepareShadow, once the host no longer ignores it, rebuilds the
    // shadow at 30 + 10 = 40.
    Host.Ignored = t; // resizing: no shadow painted, none rebuilt
    t->SetLocation({10, 10, 40, 30});
    t->PrepareBitmap();
    EXPECT_EQ(t->FShadow.Width(), 30); // still the old one
    EXPECT_EQ(paint(), 0xFF2040C0u);
    EXPECT_EQ(buffer.Pixel(41, 20), 0xFFFFFFFFu);
    Host.Ignored = nullptr;
    t->PrepareShadow();
    EXPECT_EQ(t->FShadow.Width(), 40);

    // A shadow that is enabled but never built paints nothing.
    auto* fresh = Layers.Add<TTestTool>(Config); // shadow on, shadow bitmap empty
    fresh->SetLocation({0, 0, 5, 5});
    fresh->Bitmap().SetSize(5, 5);
    fresh->Bitmap().Clear(0xFF000000);
    EXPECT_EQ(fresh->FShadow.Width(), 0);
    paint();
    EXPECT_EQ(buffer.Pixel(6, 6), 0xFFFFFFFFu);
}

TEST_F(ToolBase, FillingTheFrameWritesNothingBackAndChangesDo) {
    QWidget panel;
    Host.Panel = &panel;
    Host.Defaults = &Config;
    TTestTool* t = Add({0, 0, 10, 10});
    const int renders = t->Renders;
    auto* frame = static_cast<TTestToolFrame*>(Host.ShowFrame(t));
    EXPECT_EQ(frame->parentWidget(), &panel);
    EXPECT_EQ(frame->tkAlpha->value(), 0xFF);
    EXPECT_EQ(t->Renders, renders); // filled under the guard: no re-render
    EXPECT_EQ(Config.ShapeToolFillColor, 0xFF2040C0u);

    // The slider sets only the alpha byte, so 0xFF2040C0 becomes 0x402040C0. The object re-renders
    // and the value becomes the new fill default.
    frame->tkAlpha->setValue(0x40);
    EXPECT_EQ(t->FStyle.Color, 0x402040C0u);
    EXPECT_EQ(t->Bitmap().Pixel(0, 0), 0x402040C0u);
    EXPECT_EQ(Config.ShapeToolFillColor, 0x402040C0u); // the new default

    Host.ShowFrame(t); // the panel holds one frame at a time
    EXPECT_EQ(panel.findChildren<TToolFrame*>(Qt::FindDirectChildrenOnly).size(), 1);
}

TEST_F(ToolBase, ApplyToAllCopiesStyleOnlyAndLeavesTheDefaults) {
    TTestTool* a = Add({0, 0, 10, 10});
    TTestTool* b = Add({50, 50, 70, 60});
    b->FContent = "words";
    b->SetStyle({0xFF00FF00, false});
    auto* other = Layers.Add<TOtherTool>(Config);
    other->FStyle.Color = 0xFF123456;
    a->SetColor(0xFFFF0000);
    // The returned changes hold each changed object with its style before, for undo. Location and
    // FContent are left alone, and the shadow flag is copied.
    const std::vector<TStyleChange> changes = a->ApplyToAll();
    ASSERT_EQ(changes.size(), 1u); // b alone: other is of another class
    EXPECT_EQ(changes[0].Object, b);
    EXPECT_EQ(std::any_cast<TTestStyle>(changes[0].Before), (TTestStyle{0xFF00FF00, false}));
    EXPECT_EQ(b->FStyle.Color, 0xFFFF0000u);
    EXPECT_TRUE(b->FShadowEnable);
    EXPECT_EQ(b->Bitmap().Pixel(0, 0), 0xFFFF0000u); // re-rendered
    EXPECT_EQ(b->Location(), (TFloatRect{50, 50, 70, 60}));
    EXPECT_EQ(b->FContent, "words");
    EXPECT_EQ(other->FStyle.Color, 0xFF123456u); // another class
    EXPECT_EQ(Config.ShapeToolFillColor, 0xFF2040C0u);
}

TEST_F(ToolBase, DefaultsReachTheConfigurationAndSurviveTheFile) {
    QWidget panel;
    Host.Panel = &panel;
    Host.Defaults = &Config;
    TTestTool* t = Add({0, 0, 10, 10});
    Host.ShowFrame(t);
    // Host.SetStyle stores the style as the tool's defaults in Config. Setting loaded's shadow to
    // true first shows that loading overwrites it with the saved false.
    Host.SetStyle(TTestStyle{0xFF0A0B0C, false}, 1);
    EXPECT_EQ(Config.ShapeToolFillColor, 0xFF0A0B0Cu);
    EXPECT_FALSE(Config.ShapeToolShadowEnable);
    QTemporaryDir dir;
    const QString path = dir.filePath("config.dat");
    ASSERT_TRUE(SaveConfigurationFile(path, Config));
    TConfiguration loaded;
    loaded.ShapeToolShadowEnable = true;
    ASSERT_TRUE(LoadConfigurationFile(path, loaded));
    EXPECT_EQ(loaded.ShapeToolFillColor, 0xFF0A0B0Cu);
    EXPECT_FALSE(loaded.ShapeToolShadowEnable);
    // A new object starts from them.
    TTestTool* fresh = Add({0, 0, 5, 5});
    EXPECT_EQ(fresh->FStyle.Color, 0xFF0A0B0Cu);
    EXPECT_FALSE(fresh->FShadowEnable);
}
