// The redacted area: exact colours of the blur kernel, transparency beyond the shot,
// new content after a move or a reload of the shot, never blurring other objects, its
// place at the bottom of the stack, a default radius that leaves no word of a line of
// text readable, and every style hiding every pixel under it.
#include "editor/tools/ToolFixture.h"

#include "core/KeyedSettings.h"
#include "editor/tools/blur/UToolBlur.h"
#include "editor/tools/shape/UToolShape.h"
#include "enhance/RedactedArea.h"

#include "support/Ocr.h"

#include <QFont>

namespace {

class ToolBlur : public ShotFixture {
protected:
    // New areas blur unless a test keeps another default.
    void SetUp() override {
        ShotFixture::SetUp();
        Settings.SetText("BlurTool/Style", "Blur");
        Shot->SetToolSettings(&Settings);
    }
    TToolBlur* Blur(const TFloatRect& r, int radius) {
        Config.BlurToolRadius = radius;
        return AddTool<TToolBlur>(TToolKind::tkBlur, r);
    }
    // A picture whose left half (x < split) is left and the rest right.
    static Bitmap32 Halves(int w, int h, int split, TColor32 left, TColor32 right) {
        Bitmap32 b(w, h);
        b.Clear(right);
        b.FillRect({0, 0, split, h}, left);
        return b;
    }
    // A new area of the style kept as the default (Blur, Pixelate or Solid), at r.
    TToolBlur* Redact(const char* style, const TFloatRect& r) {
        Settings.SetText("BlurTool/Style", style);
        return AddTool<TToolBlur>(TToolKind::tkBlur, r);
    }
    void Remove(TToolBase* object) {
        Shot->SetSelection(object);
        Shot->DeleteSelected();
    }
    TKeyedSettings Settings;
};

constexpr const char* kStyles[] = {"Blur", "Pixelate", "Solid"};

// Pseudo-random opaque colours: a pixel kept from it cannot pass for a computed one.
Bitmap32 Noise(int w, int h) {
    Bitmap32 b(w, h);
    std::uint32_t state = 12345;
    for (int y = 0; y < h; ++y) {
        TColor32* row = b.ScanLine(y);
        for (int x = 0; x < w; ++x) {
            state = state * 1664525u + 1013904223u;
            row[x] = 0xFF000000u | (state >> 8);
        }
    }
    return b;
}

TEST_F(ToolBlur, UniformAreaKeepsItsColourExactly) {
    Bitmap32 shot(60, 40);
    shot.Clear(0xFF336699);
    Show(shot);
    for (int radius : {1, 4, 15}) {
        TToolBlur* b = Blur({10, 10, 50, 30}, radius);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(b->Bitmap().Pixel(x, y), 0xFF336699u) << radius << ": " << x << "," << y;
    }
}

TEST_F(ToolBlur, AStepBecomes63And191BesideIt) {
    Show(Halves(40, 20, 20, 0xFF000000, 0xFFFF0000));
    TToolBlur* b = Blur({5, 2, 35, 18}, 1);
    const Bitmap32& p = b->Bitmap(); // shot column x is bitmap column x - 5
    EXPECT_EQ(p.Pixel(13, 8), 0xFF000000u);
    EXPECT_EQ(p.Pixel(14, 8), 0xFF3F0000u); // 63
    EXPECT_EQ(p.Pixel(15, 8), 0xFFBF0000u); // 191
    EXPECT_EQ(p.Pixel(16, 8), 0xFFFF0000u);
    // The outermost row, which the kernel cannot reach, repeats the filtered one
    // inside it instead of keeping the shot's pixels.
    EXPECT_EQ(p.Pixel(14, 0), 0xFF3F0000u);
}

// A strength no control offers (a damaged settings file) smooths as the strongest one
// does, at once, instead of running the filter two thousand million times.
TEST_F(ToolBlur, ARadiusBeyondItsRangeBlursAsTheStrongest) {
    const Bitmap32 shot = Halves(40, 20, 20, 0xFF000000, 0xFFFF0000);
    Bitmap32 strongest, huge;
    RenderRedactedArea(shot, {5, 2, 35, 18}, {TRedactStyle::rsBlur, 15}, strongest);
    RenderRedactedArea(shot, {5, 2, 35, 18}, {TRedactStyle::rsBlur, 2147483647}, huge);
    ASSERT_EQ(huge.Width(), strongest.Width());
    for (int y = 0; y < huge.Height(); ++y)
        for (int x = 0; x < huge.Width(); ++x)
            ASSERT_EQ(huge.Pixel(x, y), strongest.Pixel(x, y)) << x << "," << y;
}

TEST_F(ToolBlur, TransparentBeyondTheShot) {
    Bitmap32 shot(100, 50);
    shot.Clear(0xFF808080);
    Show(shot);
    TToolBlur* b = Blur({-20, 10, 30, 40}, 4);
    EXPECT_EQ(b->Bitmap().Width(), 50);
    EXPECT_EQ(b->Bitmap().Pixel(10, 15), 0u);
    EXPECT_EQ(b->Bitmap().Pixel(19, 15), 0u);
    EXPECT_EQ(b->Bitmap().Pixel(20, 15), 0xFF808080u); // the shot's edge is not darkened
    EXPECT_EQ(b->Bitmap().Pixel(25, 15), 0xFF808080u);
    EXPECT_FALSE(b->FShadowEnable);
}

TEST_F(ToolBlur, MovingTakesTheContentOfTheNewPlace) {
    Show(Halves(100, 40, 50, 0xFF000000, 0xFFFFFFFF));
    TToolBlur* b = Blur({5, 5, 35, 35}, 4);
    EXPECT_EQ(b->Bitmap().Pixel(15, 15), 0xFF000000u);
    Shot->SetSelection(b);
    Drag({20, 20}, {75, 20}); // a move through the selection frame
    EXPECT_EQ(b->Location(), (TFloatRect{60, 5, 90, 35}));
    EXPECT_EQ(b->Bitmap().Pixel(15, 15), 0xFFFFFFFFu);
}

TEST_F(ToolBlur, LiesBelowEveryObjectAndBlursOnlyTheShot) {
    Bitmap32 shot(100, 60);
    shot.Clear(0xFF2060A0);
    Show(shot);
    Config.ShapeToolOpacity = 255;
    Config.ShapeToolFillColor = 0xFFFF0000;
    auto* shape = AddTool<TToolShape>(TToolKind::tkShape, {20, 10, 80, 50});
    TToolBlur* first = Blur({0, 0, 100, 60}, 4);
    TToolBlur* second = Blur({10, 10, 60, 40}, 4);
    // New blurred areas go to the bottom; the shape stays above them.
    EXPECT_LT(first->Index(), shape->Index());
    EXPECT_LT(second->Index(), shape->Index());
    EXPECT_EQ(first->Bitmap().Pixel(50, 30), 0xFF2060A0u); // the shape is not in it
    EXPECT_EQ(second->Bitmap().Pixel(25, 15), 0xFF2060A0u);

    // The arrangement commands leave blurred areas alone and keep others above them.
    Shot->SetSelection(shape);
    Shot->ArrangeSelection(TArrangeCommand::acBackground);
    EXPECT_GT(shape->Index(), std::max(first->Index(), second->Index()));
    Shot->SetSelection(first);
    const int index = first->Index();
    Shot->ArrangeSelection(TArrangeCommand::acForeground);
    EXPECT_EQ(first->Index(), index);
}

TEST_F(ToolBlur, ApplyToAllAndTheFramesRadiusBecomeTheDefault) {
    Bitmap32 shot(100, 60);
    shot.Clear(0xFF000000);
    Show(shot);
    TToolBlur* a = Blur({0, 0, 20, 20}, 3);
    TToolBlur* b = Blur({30, 0, 50, 20}, 5);
    UserChanges(b, [](TBlurStyle& s) { s.Radius = 7; });
    EXPECT_EQ(Config.BlurToolRadius, 7);
    b->ApplyToAll();
    EXPECT_EQ(a->FStyle.Radius, 7);
    TConfiguration fresh;
    SetEditorDefaults(fresh);
    EXPECT_EQ(fresh.BlurToolRadius, 15);
}

TEST_F(ToolBlur, DefaultRadiusLeavesNoWordReadable) {
    const QString line = "Password: hunter2 Xk9q account 4711-0815";
    QFont font("DejaVu Sans");
    font.setPixelSize(15);
    Bitmap32 shot(420, 40);
    shot.Clear(0xFFFFFFFF);
    shot.RenderText(10, 12, line, font, 0xFF000000);
    Show(shot);

    QString error;
    const QString sharp = ReadText(shot.ToQImage(), error, {"--psm", "7"});
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_TRUE(sharp.contains("Password")) << "the sharp line reads: " << sharp.toStdString();

    TConfiguration fresh;
    SetEditorDefaults(fresh);
    Config.BlurToolRadius = fresh.BlurToolRadius;
    AddTool<TToolBlur>(TToolKind::tkBlur, {0, 0, 420, 40});
    Bitmap32 flat;
    Shot->GetCanvasImage(flat);
    const QString blurred = ReadText(flat.ToQImage(), error, {"--psm", "7"});
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    for (const QString& word : line.split(' '))
        EXPECT_FALSE(
            blurred.contains(word.chopped(word.endsWith(':') ? 1 : 0), Qt::CaseInsensitive))
            << word.toStdString() << " in: " << blurred.toStdString();
}

// Whatever the style, and at the weakest blur, the flattened picture holds none of
// the shot's pixels under the area and all of them around it.
TEST_F(ToolBlur, EveryStyleFlattensWithoutAnyPixelOfTheShotUnderIt) {
    const Bitmap32 shot = Noise(120, 80);
    Show(shot);
    Config.BlurToolRadius = 1;
    const TRect area{10, 10, 110, 70};
    for (const char* style : kStyles) {
        TToolBlur* b = Redact(style, TFloatRect::From(area));
        Bitmap32 flat;
        Shot->GetCanvasImage(flat);
        int kept = 0;
        for (int y = area.Top; y < area.Bottom; ++y)
            for (int x = area.Left; x < area.Right; ++x)
                kept += flat.Pixel(x, y) == shot.Pixel(x, y);
        EXPECT_EQ(kept, 0) << style;
        EXPECT_EQ(flat.Pixel(5, 75), shot.Pixel(5, 75)) << style;
        EXPECT_EQ(flat.Pixel(115, 5), shot.Pixel(115, 5)) << style;
        Remove(b);
    }
}

TEST_F(ToolBlur, ANewAreaTakesTheStoredDefaults) {
    Bitmap32 shot(100, 60);
    shot.Clear(0xFFFFFFFF);
    Show(shot);
    Shot->SetToolSettings(nullptr); // fresh settings
    TToolBlur* fresh = AddTool<TToolBlur>(TToolKind::tkBlur, {0, 0, 40, 40});
    EXPECT_EQ(fresh->FStyle.Style, TRedactStyle::rsPixelate);
    EXPECT_EQ(fresh->FStyle.BlockSize, 16);
    Shot->SetToolSettings(&Settings);
    Settings.SetInt("BlurTool/BlockSize", 24);
    Settings.SetText("BlurTool/SolidColor", "#ff8000");
    TToolBlur* kept = Redact("Solid", {50, 0, 90, 40});
    EXPECT_EQ(kept->FStyle.Style, TRedactStyle::rsSolid);
    EXPECT_EQ(kept->FStyle.BlockSize, 24);
    EXPECT_EQ(kept->Bitmap().Pixel(20, 20), 0xFFFF8000u);
}

// Dragged off a line of text onto blank paper, an area of any style shows only the
// paper (or its colour), and where it lay the shot shows as it is.
TEST_F(ToolBlur, MovedAwayEveryStyleLeavesNoTraceOfTheText) {
    QFont font("DejaVu Sans");
    font.setPixelSize(15);
    Bitmap32 shot(400, 60);
    shot.Clear(0xFFFFFFFF);
    shot.RenderText(10, 20, "Password: hunter2", font, 0xFF000000);
    Show(shot);
    Settings.SetText("BlurTool/SolidColor", "#2040c0");
    for (const char* style : kStyles) {
        TToolBlur* b = Redact(style, {0, 0, 200, 60});
        Shot->SetSelection(b);
        Drag({100, 30}, {300, 30});
        ASSERT_EQ(b->Location(), (TFloatRect{200, 0, 400, 60})) << style;
        const TColor32 paper = b->FStyle.Style == TRedactStyle::rsSolid ? 0xFF2040C0u : 0xFFFFFFFFu;
        int traces = 0;
        for (int y = 0; y < b->Bitmap().Height(); ++y)
            for (int x = 0; x < b->Bitmap().Width(); ++x)
                traces += b->Bitmap().Pixel(x, y) != paper;
        EXPECT_EQ(traces, 0) << style;
        Bitmap32 flat;
        Shot->GetCanvasImage(flat);
        int changed = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 200; ++x)
                changed += flat.Pixel(x, y) != shot.Pixel(x, y);
        EXPECT_EQ(changed, 0) << style;
        Remove(b);
    }
}

// A re-adjusted capture area gives a new shot and moves the objects with it: an
// area shows what then lies under it, not what it covered before.
TEST_F(ToolBlur, AReloadedShotRerendersTheAreasOverIt) {
    Show(Halves(100, 40, 50, 0xFF000000, 0xFFFFFFFF));
    TToolBlur* b = Blur({5, 5, 35, 35}, 4);
    ASSERT_EQ(b->Bitmap().Pixel(15, 15), 0xFF000000u);
    Show(Halves(100, 40, 50, 0xFFFFFFFF, 0xFF000000));
    EXPECT_EQ(b->Bitmap().Pixel(15, 15), 0xFFFFFFFFu);
    Shot->TranslateLayers(-50, 0);
    EXPECT_EQ(b->Location(), (TFloatRect{55, 5, 85, 35}));
    EXPECT_EQ(b->Bitmap().Pixel(15, 15), 0xFF000000u);
}

} // namespace
