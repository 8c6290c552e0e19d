// The document's rules without a window: canvas, flattening, z-order, numbering,
// checkerboard and the cursor's placement.
#include "editor/TestTools.h"

#include "editor/document/ShotDocument.h"
#include "gfx/LayerCollection.h"

#include <gtest/gtest.h>

namespace {
// Places objects directly in a layer collection over a 200 by 100 shot, for the free functions
// that take the shot and the layers.
class ShotDocument : public ::testing::Test {
protected:
    TTestTool* Add(const TFloatRect& r, TToolKind kind = TToolKind::tkShape) {
        auto* t = Layers.Add<TTestTool>(Config, kind);
        t->SetLocation(r);
        t->PrepareBitmap();
        return t;
    }
    // An arrow whose location comes from its two points.
    TTestTool* AddPoints(TFloatPoint a, TFloatPoint b) {
        auto* t = Layers.Add<TTestTool>(Config, TToolKind::tkArrow);
        t->FPoints = {a, b};
        t->CalculateLocation();
        t->PrepareBitmap();
        return t;
    }
    TConfiguration Config;
    TLayerCollection Layers;
    const TRect Shot{0, 0, 200, 100};
};
} // namespace

TEST_F(ShotDocument, CanvasGrowsToVisibleObjectsAndPointMargins) {
    // With no objects the canvas is the shot itself.
    EXPECT_EQ(CanvasRect(Shot, Layers), Shot); // no objects

    TTestTool* left = Add({-30, 10, 20, 40});
    // The object reaches x = -30 and stays within the shot's height, so only the left edge moves.
    EXPECT_EQ(CanvasRect(Shot, Layers), (TRect{-30, 0, 200, 100}));
    left->SetVisible(false); // a hidden object (the cursor when not included)
    EXPECT_EQ(CanvasRect(Shot, Layers), Shot);

    // An arrow: its points with 6 pixels around, not its 40-unit box.
    AddPoints({20, 20}, {198, 50.4});
    // 198 plus the 6-pixel margin gives 204; 50.4 stays within the shot's height.
    EXPECT_EQ(CanvasRect(Shot, Layers), (TRect{0, 0, 204, 100}));
    AddPoints({-3.5, 97}, {50, 50});
    // -4 - 6 gives -10 on the left, and 97 + 6 gives 103 at the bottom.
    EXPECT_EQ(CanvasRect(Shot, Layers), (TRect{-10, 0, 204, 103})); // -3.5 rounds to -4
}

TEST_F(ShotDocument, FlatteningWidensWithTheBackgroundAndLeavesObjectsInPlace) {
    Bitmap32 shot(200, 100);
    shot.Clear(0xFF808080);
    shot.FillRect({0, 0, 10, 100}, 0x00000000); // a transparent strip (an edge effect)
    shot.SetDrawMode(TDrawMode::dmBlend);
    Config.ShapeToolFillColor = 0xFFFF0000;
    Config.ShapeToolShadowEnable = false;
    // The object lies wholly left of the shot, so the output is 230 wide, with the shot starting
    // at x = 30.
    TTestTool* t = Add({-30, 10, -10, 30});
    Layers.SetViewport(2, 7, 9); // the view's zoom and scroll
    const TRect canvas = CanvasRect(Shot, Layers);
    Bitmap32 out;
    FlattenCanvas(shot, Layers, canvas, color32::FromColor(0x00FFFF00), out);
    ASSERT_EQ(out.BoundsRect(), (TRect{0, 0, 230, 100}));
    const TColor32 background = color32::FromColor(0x00FFFF00);
    EXPECT_EQ(out.Pixel(5, 50), background);   // the new strip
    // Output x = 35 is shot x = 5, inside the transparent strip, so the background shows through.
    EXPECT_EQ(out.Pixel(35, 50), background);  // transparent part of the shot
    EXPECT_EQ(out.Pixel(45, 50), 0xFF808080u); // the shot, 30 pixels on
    EXPECT_EQ(out.Pixel(0, 10), 0xFFFF0000u);  // the object wholly inside
    EXPECT_EQ(out.Pixel(19, 29), 0xFFFF0000u);
    // Every output pixel must be opaque, in the widened strip and in the shot's transparent strip
    // alike.
    for (int y = 0; y < out.Height(); ++y)
        for (int x = 0; x < out.Width(); ++x)
            ASSERT_EQ(out.Pixel(x, y) >> 24, 0xFFu);
    // Flattening leaves the object's location and the layers' viewport as they were.
    EXPECT_EQ(t->Location(), (TFloatRect{-30, 10, -10, 30}));
    EXPECT_EQ(Layers.Scale(), 2);
    EXPECT_EQ(Layers.ShiftX(), 7);
}

TEST(ShotDocumentOrder, ArrangeKeepsObjectsAboveTheBlurredAreas) {
    using enum TArrangeCommand;
    // Blurred areas at 0 and 1, the topmost object at 6.
    const struct {
        TArrangeCommand Command;
        int From, Want;
    } cases[] = {
        {acBackground, 5, 2}, {acBackward, 3, 2}, {acBackward, 2, 2},
        {acForward, 5, 6},    {acForward, 6, 6},  {acForeground, 3, 6},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ArrangedIndex(c.Command, c.From, 6, 1), c.Want) << int(c.Command) << c.From;
    // -1 means no blurred area, so objects can go down to 0.
    EXPECT_EQ(ArrangedIndex(acBackground, 4, 6, -1), 0); // no blurred area
    EXPECT_EQ(ArrangedIndex(acBackward, 1, 6, -1), 0);
    EXPECT_EQ(ArrangedIndex(acBackward, 0, 6, -1), 0);
}

TEST_F(ShotDocument, MarkersNumberOnAndCloseTheGapOfADeletedOne) {
    // On an empty collection numbering starts at 1.
    EXPECT_EQ(NextSequenceNumber(Layers), 1);
    TTestTool* m[3];
    for (int i = 0; i < 3; ++i) {
        m[i] = Add({0, 0, 10, 10}, TToolKind::tkSequence);
        m[i]->SetSequenceNumber(NextSequenceNumber(Layers));
    }
    Add({0, 0, 10, 10}); // not a marker
    EXPECT_EQ(NextSequenceNumber(Layers), 4);
    // Renumbering runs before the delete and is given the deleted marker's number; the markers
    // after it move down by one.
    RenumberSequences(Layers, m[1]->SequenceNumber());
    Layers.Delete(m[1]->Index());
    EXPECT_EQ(m[0]->SequenceNumber(), 1);
    EXPECT_EQ(m[2]->SequenceNumber(), 2);
    EXPECT_EQ(NextSequenceNumber(Layers), 3);
}

TEST(ShotDocumentPaint, CheckerboardStartsGreyAtTheTopLeftAndAlternatesBy12) {
    Bitmap32 b(40, 30);
    b.Clear(0);
    // Cells are 12 pixels square; a cell is grey when its column plus its row is even and white
    // otherwise, painted only inside the clip rect.
    PaintCheckerboard(b, {0, 0, 30, 30});
    EXPECT_EQ(b.Pixel(0, 0), 0xFFB0B0B0u);
    EXPECT_EQ(b.Pixel(11, 11), 0xFFB0B0B0u);
    EXPECT_EQ(b.Pixel(12, 0), 0xFFFFFFFFu);
    EXPECT_EQ(b.Pixel(0, 12), 0xFFFFFFFFu);
    EXPECT_EQ(b.Pixel(12, 12), 0xFFB0B0B0u);
    EXPECT_EQ(b.Pixel(29, 29), 0xFFB0B0B0u); // cell (2, 2)
    EXPECT_EQ(b.Pixel(35, 5), 0u);           // outside the clip
}

TEST(ShotDocumentCursor, PlacedRelativeToTheCaptureAndShownOnlyInside) {
    const TRect capture{100, 50, 300, 150};
    // The location is the screen point less the capture's top-left, (120 - 100, 60 - 50), extended
    // by the 32 by 32 size.
    const TCursorPlacement p = PlaceCursor(capture, 120, 60, 32, 32, true);
    EXPECT_EQ(p.Location, (TFloatRect{20, 10, 52, 42}));
    EXPECT_TRUE(p.Visible);
    // With the last argument false the cursor is hidden even inside the capture.
    EXPECT_FALSE(PlaceCursor(capture, 120, 60, 32, 32, false).Visible);
    // The capture's right and bottom edges count as outside; its top-left corner counts as inside.
    EXPECT_FALSE(PlaceCursor(capture, 300, 60, 32, 32, true).Visible); // right edge: outside
    EXPECT_FALSE(PlaceCursor(capture, 120, 150, 32, 32, true).Visible);
    EXPECT_TRUE(PlaceCursor(capture, 100, 50, 32, 32, true).Visible);
}
