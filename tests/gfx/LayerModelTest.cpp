// The layer model without a window: ownership, order, hit tests, press delivery,
// painting with a clip, and the rubber band's drag arithmetic.
#include "gfx/BitmapLayer.h"
#include "gfx/LayerCollection.h"
#include "gfx/RubberbandLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// A layer filled with one colour that logs its mouse events.
class TLoggingLayer : public TBitmapLayer {
public:
    // Sizes its bitmap to the rectangle and fills it with one colour in blend mode. It is placed
    // at the same rectangle in picture units and opts into mouse events, so the collection
    // delivers presses to it.
    TLoggingLayer(std::string name, std::vector<std::string>& log, const TRect& r, TColor32 c)
        : FName(std::move(name)), FLog(log) {
        Bitmap().SetSize(r.Width(), r.Height());
        Bitmap().Clear(c);
        Bitmap().SetDrawMode(TDrawMode::dmBlend);
        SetLocation(TFloatRect::From(r));
        SetMouseEvents(true);
    }
    // Logs its freeing, so the tests can see when the collection destroys a layer.
    ~TLoggingLayer() override { FLog.push_back(FName + " freed"); }
    void MouseDown(const TMouseArgs& a) override {
        FLog.push_back(FName + (a.DoubleClick ? " double" : " down"));
    }
    void MouseMove(const TMouseArgs&) override { FLog.push_back(FName + " move"); }
    void MouseUp(const TMouseArgs&) override { FLog.push_back(FName + " up"); }

private:
    std::string FName;
    // Held by reference, so the log must outlive the layer, because the destructor writes to it.
    std::vector<std::string>& FLog;
};

TMouseArgs Press(int x, int y, bool dbl = false) {
    return {Qt::LeftButton, Qt::LeftButton, {}, dbl, x, y};
}
// Differs from Press only in its empty second field and in never being a double click.
TMouseArgs Release(int x, int y) {
    return {Qt::LeftButton, {}, {}, false, x, y};
}

class LayerModel : public ::testing::Test {
protected:
    TLoggingLayer* Add(const std::string& name, const TRect& r, TColor32 c = 0xFF0000FF) {
        // The collection constructs the layer from these arguments and keeps it; later additions
        // sit above earlier ones.
        return Layers.Add<TLoggingLayer>(name, Log, r, c);
    }
    // Declared before Layers, so it is destroyed after them; the layers' destructors still write
    // to it.
    std::vector<std::string> Log;
    TLayerCollection Layers;
};
} // namespace

TEST_F(LayerModel, OrderOperationsShiftTheLayersInBetween) {
    TLoggingLayer* a = Add("a", {0, 0, 5, 5});
    TLoggingLayer* b = Add("b", {0, 0, 5, 5});
    TLoggingLayer* c = Add("c", {0, 0, 5, 5});
    TLoggingLayer* d = Add("d", {0, 0, 5, 5});
    EXPECT_EQ(c->Index(), 2);
    a->BringToFront(); // b c d a
    EXPECT_EQ(Layers.IndexOf(b), 0);
    EXPECT_EQ(a->Index(), 3);
    d->SendToBack(); // d b c a
    EXPECT_EQ(Layers.Items(0), d);
    EXPECT_EQ(Layers.Items(1), b);
    c->SetIndex(1); // d c b a
    EXPECT_EQ(Layers.Items(1), c);
    EXPECT_EQ(Layers.Items(2), b);
    // The order is now d c b a, so index 1 is c, which Delete frees.
    Layers.Delete(1);
    EXPECT_EQ(Log.back(), "c freed");
    // Extract hands d out of the collection without freeing it and leaves b a; inserting at 2 puts
    // d after both.
    auto taken = Layers.Extract(0);
    EXPECT_EQ(taken.get(), d);
    EXPECT_EQ(d->LayerCollection(), nullptr);
    EXPECT_EQ(Layers.Count(), 2);
    Layers.Insert(2, std::move(taken));
    EXPECT_EQ(d->Index(), 2);
}

TEST_F(LayerModel, PressGoesToTheTopmostVisibleLayerHitAndKeepsItUntilRelease) {
    Add("low", {0, 0, 20, 20});
    TLoggingLayer* high = Add("high", {10, 10, 30, 30});
    TLoggingLayer* hidden = Add("hidden", {0, 0, 40, 40});
    hidden->SetVisible(false);
    TLoggingLayer* deaf = Add("deaf", {0, 0, 40, 40});
    deaf->SetMouseEvents(false);

    // Layers are tried from the last added down. deaf is on top but takes no mouse events, and
    // hidden is invisible, so at (15,15) high wins over low.
    EXPECT_EQ(Layers.MouseDown(Press(15, 15)), high);
    Layers.MouseMove({Qt::NoButton, Qt::LeftButton, {}, false, 2, 2}); // still high's
    Layers.MouseUp(Release(2, 2));
    Layers.MouseMove({Qt::NoButton, {}, {}, false, 2, 2}); // now over low
    Layers.MouseDown(Press(5, 5, true));
    Layers.MouseUp(Release(5, 5));
    // Only hidden and deaf cover (35,35), so no layer takes the press.
    EXPECT_EQ(Layers.MouseDown(Press(35, 35)), nullptr);
    EXPECT_EQ(Log, (std::vector<std::string>{"high down", "high move", "high up", "low move",
                                             "low double", "low up"}));
}

TEST_F(LayerModel, AlphaHitTestingPassesPressesThroughTransparentPixels) {
    TLoggingLayer* below = Add("below", {0, 0, 10, 10});
    TLoggingLayer* above = Add("above", {0, 0, 10, 10});
    above->Bitmap().FillRect({0, 0, 5, 10}, 0); // left half transparent
    above->Bitmap().SetPixel(6, 3, 0x01000000); // alpha 1 still hits
    above->SetAlphaHit(true);
    // Scale 2 with both offsets 4: control (8,10) is picture (2,3), in above's transparent half,
    // so the press falls through to below. (17,11) is pixel (6,3), with alpha 1, and (18,10) is
    // pixel (7,3).
    Layers.SetViewport(2, 4, 4); // scaled and shifted: (x - 4) / 2
    EXPECT_EQ(Layers.LayerAt(4 + 2 * 2, 4 + 2 * 3), below);
    EXPECT_EQ(Layers.LayerAt(4 + 2 * 6 + 1, 4 + 2 * 3 + 1), above);
    EXPECT_EQ(Layers.LayerAt(4 + 2 * 7, 4 + 2 * 3), above);
    above->SetAlphaHit(false);
    // Without alpha hit testing, the layer's rectangle alone decides.
    EXPECT_EQ(Layers.LayerAt(4 + 2 * 2, 4 + 2 * 3), above);
}

TEST_F(LayerModel, PaintDrawsInIndexOrderInsideTheClipOnly) {
    Add("red", {0, 0, 6, 6}, 0xFFFF0000);
    Add("green", {3, 3, 8, 8}, 0xFF00FF00);
    // Scale 1, shifted one pixel right, so red covers view x 1..6 and green covers view x 4..8.
    Layers.SetViewport(1, 1, 0);
    Bitmap32 buffer(10, 10);
    buffer.Clear(0xFF000000);
    // The clip ends at x 6, so green at x 7 is left out.
    Layers.Paint(buffer, {0, 0, 6, 10});
    EXPECT_EQ(buffer.Pixel(1, 0), 0xFFFF0000u);
    EXPECT_EQ(buffer.Pixel(4, 4), 0xFF00FF00u); // on top
    EXPECT_EQ(buffer.Pixel(7, 4), 0xFF000000u); // outside the clip
    EXPECT_EQ(buffer.Pixel(0, 0), 0xFF000000u); // shifted right by one
}

TEST_F(LayerModel, ChangesReportTheAreaTheLayerCovered) {
    TLoggingLayer* a = Add("a", {10, 10, 20, 20});
    std::vector<TRect> areas;
    Layers.OnChange = [&](const std::optional<TRect>& r) { areas.push_back(r.value_or(TRect{})); };
    // A move reports the area it leaves, then the area it now covers, each through OnChange.
    a->SetLocation({30, 10, 40, 20});
    ASSERT_EQ(areas.size(), 2u); // where it was, where it is
    EXPECT_TRUE(areas[0].Contains(10, 10) && areas[0].Contains(19, 19));
    EXPECT_FALSE(areas[0].Contains(30, 10));
    EXPECT_TRUE(areas[1].Contains(30, 10) && areas[1].Contains(39, 19));
}

TEST(RubberbandDrag, LocationFollowsTheDragAndKeepsTheMinimumSize) {
    // DragLocation takes the state, the old rectangle and the drag distance; the last two
    // arguments, 10 and 10, are the minimum width and height.
    const TFloatRect old{10, 10, 50, 30};
    using enum TDragState;
    const struct {
        TDragState State;
        double Dx, Dy;
        TFloatRect Want;
    } cases[] = {
        {dsMove, 5, -3, {15, 7, 55, 27}},
        {dsSizeR, 7, 9, {10, 10, 57, 30}},
        {dsSizeR, -100, 0, {10, 10, 20, 30}},
        {dsSizeL, 100, 0, {40, 10, 50, 30}},
        {dsSizeT, 0, 15, {10, 20, 50, 30}},
        {dsSizeB, 0, -2.5, {10, 10, 50, 27.5}},
        {dsSizeTL, -1, -2, {9, 8, 50, 30}},
        {dsSizeBR, -60, -60, {10, 10, 20, 20}},
        {dsSizeTR, 3, 4, {10, 14, 53, 30}},
        {dsSizeBL, 3, 4, {13, 10, 50, 34}},
        {dsPoint, 3, 4, old},
        {dsNone, 3, 4, old},
    };
    // Each sizing state moves only its own edges. An edge that would cross the minimum stops 10
    // from the opposite edge: right -100 from 50 stops at 20, and left +100 from 10 stops at 40.
    // Move shifts all four edges; point and none leave the rectangle alone.
    for (const auto& c : cases)
        EXPECT_EQ(DragLocation(c.State, old, c.Dx, c.Dy, 10, 10), c.Want) << int(c.State);
}

TEST(RubberbandDrag, DragStatePrefersCornersThenSidesThenTheInside) {
    const TRect r{10, 10, 51, 31}; // corners at (10,10) and (50,30), middle (30,20)
    const TRubberbandHandles all = rhCenter | rhSides | rhCorners | rhFrame;
    using enum TDragState;
    const struct {
        int X, Y;
        TRubberbandHandles Handles;
        TDragState Want;
    } cases[] = {
        {50, 30, all, dsSizeBR},
        {54, 34, all, dsSizeBR},
        {55, 30, all, dsNone},
        {10, 10, all, dsSizeTL},
        {50, 10, all, dsSizeTR},
        {10, 30, all, dsSizeBL},
        {52, 22, all, dsSizeR},
        {30, 8, all, dsSizeT},
        {26, 31, all, dsSizeB},
        {8, 17, all, dsSizeL},
        {20, 25, all, dsMove},
        {49, 29, all | rhNotBRCorner, dsMove},
        {49, 20, rhCenter | rhFrame, dsMove},
        {50, 20, rhCenter | rhFrame, dsNone}, // the last column is the frame's
        {49, 29, rhCenter | rhSides, dsMove},
        {20, 25, rhSides | rhCorners, dsNone},
    };
    // The last argument, 4, is the reach around a handle: (54,34) is 4 from the bottom-right
    // corner and still sizes, while (55,30) is 5 away and does not. Without rhCenter the inside
    // gives no state, and rhNotBRCorner turns the area near that corner into a move.
    for (const auto& c : cases)
        EXPECT_EQ(DragStateOnRect(r, c.X, c.Y, c.Handles, 4), c.Want) << c.X << "," << c.Y;
}

TEST_F(LayerModel, RubberbandResizesItsChildFromThePressAndReportsChanges) {
    TLoggingLayer* child = Add("child", {10, 10, 50, 30});
    auto* band = Layers.Add<TRubberbandLayer>();
    band->SetChildLayer(child);
    // Attaching makes the band take the child's location.
    EXPECT_EQ(band->Location(), child->Location());
    Layers.SetViewport(2, 0, 0); // zoom 200 %: right edge at x = 99
    int changes = 0;
    band->OnUserChange = [&](TRubberbandLayer*) { ++changes; };

    Layers.MouseMove({Qt::NoButton, {}, {}, false, 99, 40});
    // Hovering over the right edge sets the horizontal size cursor before any press.
    ASSERT_TRUE(band->Cursor());
    EXPECT_EQ(band->Cursor()->shape(), Qt::SizeHorCursor);
    EXPECT_EQ(Layers.MouseDown(Press(99, 40)), band);
    EXPECT_EQ(band->DragState(), TDragState::dsSizeR);
    // 10 view pixels at scale 2 are 5 picture units, so the right edge moves from 50 to 55.
    Layers.MouseMove({Qt::NoButton, Qt::LeftButton, {}, false, 109, 40});
    EXPECT_EQ(child->Location(), (TFloatRect{10, 10, 55, 30})); // 10 pixels = 5 units
    Layers.MouseMove({Qt::NoButton, Qt::LeftButton, {}, false, -50, 40});
    EXPECT_EQ(child->Location(), (TFloatRect{10, 10, 20, 30})); // minimum width 10
    Layers.MouseUp(Release(-50, 40));
    EXPECT_FALSE(band->IsDragging());
    // Exactly two user changes are reported over this press, drag and release.
    EXPECT_EQ(changes, 2);

    Layers.Delete(child->Index()); // the band lets go of a deleted child
    EXPECT_EQ(band->ChildLayer(), nullptr);
}
