// The blurred area: exact colours of the kernel, transparency beyond the shot, new
// content after a move, never blurring other objects, its place at the bottom of the
// stack, and a default radius that leaves no word of a line of text readable.
#include "editor/tools/ToolFixture.h"

#include "editor/tools/blur/UToolBlur.h"
#include "editor/tools/shape/UToolShape.h"

#include "support/Ocr.h"

#include <QFont>

namespace {

class ToolBlur : public ShotFixture {
protected:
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
};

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
    EXPECT_EQ(p.Pixel(14, 0), 0xFF000000u); // the outermost row keeps the copied pixels
}

// A strength no control offers (a damaged settings file) smooths as the strongest one
// does, at once, instead of running the filter two thousand million times.
TEST_F(ToolBlur, ARadiusBeyondItsRangeBlursAsTheStrongest) {
    const Bitmap32 shot = Halves(40, 20, 20, 0xFF000000, 0xFFFF0000);
    Bitmap32 strongest, huge;
    RenderBlurredArea(shot, {5, 2, 35, 18}, 15, strongest);
    RenderBlurredArea(shot, {5, 2, 35, 18}, 2147483647, huge);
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
    b->SetRadius(7);
    EXPECT_EQ(Config.BlurToolRadius, 7);
    b->ApplyToAll();
    EXPECT_EQ(a->FRadius, 7);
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

} // namespace
