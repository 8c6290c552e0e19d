// The shot view: its layer stack, frame and scroll bars, coordinates, selection,
// deletion, arrangement, cursor object and flattening.
#include "editor/TestTools.h"
#include "support/TestUtil.h"

#include "editor/tools/cursor/UToolCursor.h"
#include "editor/view/UShot.h"
#include "editor/window/UShotInfo.h"

#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Each test gets a 500x400 shot view over an 800x600 grey picture captured at {100, 100, 900,
// 700}. ShotFrames counts OnShowProp calls, so a test can tell when the shot's own property frame
// comes back.
class ShotView : public ::testing::Test {
protected:
    void SetUp() override {
        // The background is given without an alpha byte, so
        // CheckerboardAndCanvasColourWhateverTheScroll compares it through color32::FromColor
        // rather than as a raw pixel.
        Config.EditorBackgroundColor = 0x00336699;
        Config.IncludeCursor = true;
        Config.ShapeToolFillColor = 0xFF00A000;
        Shot = std::make_unique<TShot>(nullptr, &Panel, Config);
        Shot->OnShowProp = [this](TShot*) { ++ShotFrames; };
        Shot->resize(500, 400);
        Shot->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Shot.get()));
        Bitmap32 picture(800, 600);
        picture.Clear(0xFF808080);
        // Screen positions passed to SetCursorParams land 100 less in bitmap coordinates because
        // of this capture rectangle: 150,120 becomes 50,20.
        Shot->ShowShot(picture, {100, 100, 900, 700});
    }
    // AddObject always makes the default kind. For any other kind, that object is deleted by its
    // index before a replacement is added, so the stack holds only the wanted object.
    TTestTool* Add(const TFloatRect& r, TToolKind kind = TToolKind::tkShape) {
        auto* t = Shot->AddObject<TTestTool>();
        if (kind != TToolKind::tkShape) {
            // Kinds other than the default are made directly with that kind.
            Shot->Layers().Delete(t->Index());
            t = Shot->Layers().Add<TTestTool>(Config, kind);
            // Blurred areas are sent to the back so they sit below every other object, as
            // ArrangementKeepsBlurredAreasLowest expects.
            if (kind == TToolKind::tkBlur) t->SendToBack();
        }
        // The location is set before PrepareBitmap so the bitmap is drawn at the final size.
        t->SetLocation(r);
        t->PrepareBitmap();
        return t;
    }
    TConfiguration Config;
    QWidget Panel;
    std::unique_ptr<TShot> Shot;
    int ShotFrames = 0;
};
} // namespace

TEST_F(ShotView, FreshViewHoldsTheHiddenSelectionLayerThenTheCursorObject) {
    TLayerCollection& layers = Shot->Layers();
    // A fresh stack has exactly two layers: the hidden selection layer at 0 and the cursor object
    // at 1.
    ASSERT_EQ(layers.Count(), 2);
    EXPECT_EQ(layers.Items(0), Shot->SelLayer());
    EXPECT_FALSE(Shot->SelLayer()->Visible());
    EXPECT_EQ(layers.Items(1), Shot->CursorObj());
    EXPECT_FALSE(Shot->CursorObj()->FAllowResize);
    EXPECT_EQ(Shot->CursorObj()->FShadowColor, 0xFF7F7F7Fu);
    // Nothing reaches outside the picture, so the canvas size is the picture's own 800x600.
    EXPECT_EQ(Shot->ShotInfoFrame()->CanvasSizeText(), "800x600");
}

TEST_F(ShotView, BorderScrollBarsAndHostedInfoFrame) {
    // Scroll bar sizes depend on the style, so the expected geometry is built from the widgets'
    // actual sizes.
    const int sw = Shot->VertScrollBar()->width(), sh = Shot->HorzScrollBar()->height();
    const int outerRight = 500 - sw; // the border's outer right edge
    // The view sits inside a 3-pixel border on every side of the area left of the vertical bar.
    EXPECT_EQ(Shot->View()->geometry(), QRect(3, 3, outerRight - 6, 400 - sh - 6));
    EXPECT_EQ(Shot->VertScrollBar()->geometry().left(), outerRight);
    // 150 left of the border's right edge to 30 right of it, within the view.
    EXPECT_EQ(Shot->ShotInfoFrame()->geometry(),
              QRect(outerRight - 150, 400 - sh, std::min(180, 500 - (outerRight - 150)), sh));
    EXPECT_EQ(Shot->HorzScrollBar()->geometry(), QRect(0, 400 - sh, outerRight - 150, sh));
    const QImage grab = Shot->grab().toImage();
    // Both sampled columns fall inside the 3-pixel border; masking off the alpha byte compares
    // only RGB.
    EXPECT_EQ(grab.pixel(1, 100) & 0xFFFFFF, 0x4A4A4Au);
    EXPECT_EQ(grab.pixel(outerRight - 2, 100) & 0xFFFFFF, 0x4A4A4Au);
}

TEST_F(ShotView, CoordinatesRoundTripAtScalesAndScrollPositions) {
    for (const double scale : {0.2, 0.5, 1.0, 1.4, 2.0, 6.0})
        for (const TFloatPoint target :
             {TFloatPoint{0, 0}, TFloatPoint{400, 300}, TFloatPoint{799, 599}}) {
            Shot->SetScale(scale);
            Shot->ScrollToCenter(target.X, target.Y);
            // The point has a fraction and a negative coordinate, so the round trip catches any
            // rounding or clamping.
            const TFloatPoint p{123.25, -7.5};
            const TFloatPoint v = Shot->BitmapToControl(p);
            const TFloatPoint back = Shot->ControlToBitmap(v);
            EXPECT_NEAR(back.X, p.X, 1e-9);
            EXPECT_NEAR(back.Y, p.Y, 1e-9);
            const auto& layers = Shot->Layers();
            // The forward mapping is affine, using the layer stack's Scale and ShiftX; the
            // streamed scale names the failing case.
            EXPECT_DOUBLE_EQ(v.X, p.X * layers.Scale() + layers.ShiftX()) << scale;
        }
    Shot->SetScale(1);
    Shot->ScrollToCenter(0, 0); // the top-left corner with the 20-pixel margin
    // At scale 1, with the view scrolled to the corner, the bitmap origin is drawn after a
    // 20-pixel margin.
    EXPECT_EQ(Shot->BitmapToControl(TFloatPoint{0, 0}), (TFloatPoint{20, 20}));
}

TEST_F(ShotView, CheckerboardAndCanvasColourWhateverTheScroll) {
    Shot->SetScale(2);
    for (const int scroll : {0, 7, 250}) {
        Shot->ScrollToCenter(0, 0);
        Shot->Scroll(scroll, scroll);
        Shot->View()->UpdateBuffer();
        const Bitmap32& b = Shot->View()->Buffer();
        // At scale 2, buffer pixel (0,0) stays in the margin's checkerboard while the scroll is
        // below 20. At 250 it lands on the picture's grey.
        EXPECT_EQ(b.Pixel(0, 0), scroll < 20 ? 0xFFB0B0B0u : 0xFF808080u) << scroll;
    }
    Shot->ScrollToCenter(0, 0);
    Shot->View()->UpdateBuffer();
    // A pixel further along the margin row differs from (0,0), so the margin is not one flat
    // colour.
    EXPECT_EQ(Shot->View()->Buffer().Pixel(12, 0), 0xFFFFFFFFu);
    Bitmap32 picture(800, 600); // a transparent corner shows the canvas colour
    picture.Clear(0xFF808080);
    picture.FillRect({0, 0, 5, 5}, 0);
    Shot->ShowShot(picture, {100, 100, 900, 700});
    Shot->View()->UpdateBuffer();
    // Pixel (21,21) lies just past the 20-pixel margin, inside the transparent 5x5 corner, so the
    // canvas colour shows through.
    EXPECT_EQ(Shot->View()->Buffer().Pixel(21, 21), color32::FromColor(0x00336699));
}

TEST_F(ShotView, SelectionChoosesHandlesByKindAndSwapsTheFrame) {
    TTestTool* shape = Add({10, 10, 60, 40});
    TTestTool* marker = Add({70, 10, 90, 30});
    marker->FAllowResize = false;
    // An arrow is added at an empty location; CalculateLocation then derives its box from the two
    // points.
    TTestTool* line = Add({0, 0, 0, 0}, TToolKind::tkArrow);
    line->FPoints = {{100, 100}, {200, 150}};
    line->CalculateLocation();

    Shot->SetSelection(shape);
    TSelLayer* sel = Shot->SelLayer();
    EXPECT_TRUE(sel->Visible());
    EXPECT_EQ(sel->Index(), Shot->Layers().Count() - 1);
    // A resizable shape gets every handle, a non-resizable one only centre and frame, and an arrow
    // only the centre, since its points are dragged instead.
    EXPECT_EQ(sel->Handles(), rhCenter | rhSides | rhCorners | rhFrame);
    EXPECT_EQ(sel->Location(), shape->Location());
    // The shape's frame, built by its tool, in the panel.
    ASSERT_NE(Panel.findChild<TTestToolFrame*>(), nullptr);
    // The tool's property frame is parented to the panel given to TShot, not to the view.
    EXPECT_EQ(Panel.findChild<TTestToolFrame*>()->parentWidget(), &Panel);
    Shot->SetSelection(marker);
    EXPECT_EQ(sel->Handles(), rhCenter | rhFrame);
    Shot->SetSelection(line);
    EXPECT_EQ(sel->Handles(), unsigned(rhCenter));
    const int before = ShotFrames;
    Shot->SetSelection(nullptr);
    EXPECT_FALSE(sel->Visible());
    EXPECT_EQ(sel->ChildLayer(), nullptr);
    // Clearing the selection fires OnShowProp exactly once, bringing back the shot's own frame.
    EXPECT_EQ(ShotFrames, before + 1);
}

TEST_F(ShotView, DeletionSparesTheCursorAndRenumbersMarkers) {
    Shot->SetSelection(Shot->CursorObj());
    EXPECT_FALSE(Shot->CanDeleteSelected());
    Shot->DeleteSelected();
    // The cursor object cannot be deleted, so DeleteSelected leaves it in the stack.
    EXPECT_NE(Shot->Layers().IndexOf(Shot->CursorObj()), -1);

    TTestTool* m[3];
    for (auto& marker : m) {
        marker = Add({0, 0, 10, 10}, TToolKind::tkSequence);
        marker->SetSequenceNumber(Shot->NextSequenceNumber());
    }
    Shot->SetSelection(m[1]);
    // Markers 1, 2 and 3 exist; deleting number 2 renumbers the third to 2 and resets the next
    // number to 3.
    Shot->DeleteSelected();
    EXPECT_EQ(Shot->Selection(), nullptr);
    EXPECT_EQ(m[0]->SequenceNumber(), 1);
    EXPECT_EQ(m[2]->SequenceNumber(), 2);
    EXPECT_EQ(Shot->NextSequenceNumber(), 3);
    // Four layers remain: the selection layer, the cursor object and two markers.
    EXPECT_EQ(Shot->Layers().Count(), 4);
}

TEST_F(ShotView, ArrangementKeepsBlurredAreasLowest) {
    Add({0, 0, 10, 10}, TToolKind::tkBlur);
    Add({0, 0, 10, 10}, TToolKind::tkBlur); // blurred areas at 0 and 1
    TTestTool* a = Add({0, 0, 10, 10});
    Add({0, 0, 10, 10});
    Shot->SetSelection(a); // the selection layer is now on top
    Shot->ArrangeSelection(TArrangeCommand::acBackground);
    // Sending a to the background stops at index 2, above the two blurred areas, and acBackward
    // cannot pass them either.
    EXPECT_EQ(a->Index(), 2);
    Shot->ArrangeSelection(TArrangeCommand::acBackward);
    EXPECT_EQ(a->Index(), 2);
    Shot->ArrangeSelection(TArrangeCommand::acForeground);
    // Bringing a to the front stops one below the top, because the selected object's layer stays
    // above it.
    EXPECT_EQ(a->Index(), Shot->Layers().Count() - 2); // just under the selection layer
}

TEST_F(ShotView, CursorObjectPlacementVisibilityAndTranslation) {
    Bitmap32 cursor(16, 24);
    cursor.Clear(0xFF000000);
    Shot->SetCursorParams(cursor, 150, 120);
    EXPECT_TRUE(Shot->CursorObj()->Visible());
    // The 16x24 cursor placed at screen 150,120 covers bitmap 50..66 by 20..44.
    EXPECT_EQ(Shot->CursorObj()->Location(), (TFloatRect{50, 20, 66, 44}));
    EXPECT_EQ(Shot->CursorObj()->FShadow.Width(), Config.CursorToolShadowEnable ? 26 : 0);
    // An x of 900 equals the capture rectangle's right edge, so the cursor is outside and hidden.
    Shot->SetCursorParams(cursor, 900, 120); // on the right edge: outside
    EXPECT_FALSE(Shot->CursorObj()->Visible());

    TTestTool* t = Add({10, 10, 20, 20});
    t->FPoints = {{15, 15}};
    // TranslateLayers moves objects by the negated amounts: {10,10,20,20} becomes {5,12,15,22},
    // and the hidden cursor at 800,20 becomes 795,22.
    Shot->TranslateLayers(5, -2);
    EXPECT_EQ(t->Location(), (TFloatRect{5, 12, 15, 22}));
    EXPECT_EQ(t->FPoints[0], (TFloatPoint{10, 17}));
    EXPECT_EQ(Shot->CursorObj()->Location(), (TFloatRect{795, 22, 811, 46}));
}

TEST_F(ShotView, TheCanvasSizeFollowsTheCursorShownOrHiddenAndMovedObjects) {
    TShotInfoFrame& info = *Shot->ShotInfoFrame();
    Shot->CursorObj()->SetLocation({790, 590, 822, 622}); // over the bottom-right corner
    Shot->SetCursorVisible(true);
    // A visible cursor object that reaches past the picture widens the canvas to its edges,
    // 822x622. Hiding it restores 800x600.
    EXPECT_EQ(info.CanvasSizeText(), "822x622");
    Shot->SetCursorVisible(false);
    EXPECT_EQ(info.CanvasSizeText(), "800x600");

    Add({790, 10, 850, 50});
    Shot->UpdateCanvasDimensions();
    EXPECT_EQ(info.CanvasSizeText(), "850x600");
    Shot->TranslateLayers(-100, 0); // a capture area grown on the left
    // The object's right edge moves from 850 to 950. TranslateLayers refreshes the size text
    // without an UpdateCanvasDimensions call.
    EXPECT_EQ(info.CanvasSizeText(), "950x600");
}

TEST_F(ShotView, FittingNeverZoomsAboveOneAndFitsTheViewport) {
    Shot->ImageFitTo();
    // The expected scale uses the width less the two 20-pixel margins, capped at 1. The checks
    // below confirm that both dimensions fit.
    EXPECT_EQ(Shot->Scale(), 1.0 * std::min(1.0, double(Shot->View()->ViewWidth() - 40) / 800));
    EXPECT_LE(800 * Shot->Scale() + 40, Shot->View()->ViewWidth() + 1e-9);
    EXPECT_LE(600 * Shot->Scale() + 40, Shot->View()->ViewHeight() + 1e-9);
    EXPECT_EQ(Shot->ShotInfoFrame()->ScaleText(),
              QString::number(qRound(Shot->Scale() * 100)) + "%");
}

// The object starts at -30, so flattening grows the canvas to 830 wide. Output pixel (0,20) is the
// shape's fill, and (60,100) is the picture at x 30.
TEST_F(ShotView, CanvasImageDeselectsAndFlattensTheWholeCanvas) {
    TTestTool* t = Add({-30, 10, 20, 40});
    Shot->SetSelection(t);
    Bitmap32 out;
    Shot->GetCanvasImage(out);
    // Taking the canvas image clears the selection first, which brings the shot's frame back.
    EXPECT_EQ(Shot->Selection(), nullptr);
    EXPECT_GT(ShotFrames, 0); // the shot's own frame is back
    EXPECT_EQ(out.BoundsRect(), (TRect{0, 0, 830, 600}));
    EXPECT_EQ(out.Pixel(0, 20), 0xFF00A000u);
    EXPECT_EQ(out.Pixel(60, 100), 0xFF808080u);
    EXPECT_EQ(Shot->GetCanvasRect(), (TRect{-30, 0, 800, 600}));
}

namespace {
// The selection frame's handles are 3 logical pixels around their centre at any
// device pixel ratio: drawn so and grabbed so.
void ExpectHandlesAtPixelRatio(TShot& shot, TTestTool* t) {
    shot.SetSelection(t);
    // Handles measure 3 logical pixels, so at ratio 2 the expected size is 6.
    const int k = qRound(shot.View()->devicePixelRatioF());
    const int s = 3 * k;
    EXPECT_EQ(shot.SelLayer()->HandleSize(), s);
    // The object's box is converted to control pixels and rounded, so the handle pixels can be
    // checked exactly.
    const TRect c = shot.BitmapToControl(t->Location()).Rounded();
    const QImage image = shot.View()->grab().toImage();
    // The grab's width must equal ViewWidth, so grab pixels use the same coordinates that
    // DragStateAt takes.
    ASSERT_EQ(image.width(), shot.View()->ViewWidth());
    EXPECT_EQ(image.pixel(c.Left - s + 1, c.Top - s + 1), 0xFFFFFFFFu); // inside the handle
    EXPECT_EQ(image.pixel(c.Left - s, c.Top), 0xFF000000u);             // its outline
    // The pixel just outside the outline must differ, so the outline is one pixel thick at the
    // handle's edge.
    EXPECT_NE(image.pixel(c.Left - s - 1, c.Top), 0xFF000000u);
    EXPECT_EQ(shot.SelLayer()->DragStateAt(c.Left - s, c.Top - s), TDragState::dsSizeTL);
    // Two pixels beyond the handle's outer corner, nothing is hit.
    EXPECT_EQ(shot.SelLayer()->DragStateAt(c.Left - s - 2, c.Top - s - 2), TDragState::dsNone);
}
} // namespace

TEST_F(ShotView, SelectionHandlesAreThreePixelsAtScaleOne) {
    ExpectHandlesAtPixelRatio(*Shot, Add({100, 100, 200, 180}));
}

// Runs the test below in a child process whose Qt scales by 2.
TEST(ShotViewScaled, SelectionHandlesFollowTheDevicePixelRatio) {
    // The DISABLED_ prefix keeps the scaled test out of ordinary runs; the filter runs it only in
    // the child process at scale 2.
    EXPECT_TRUE(RunOneTestScaledByTwo("ShotView.DISABLED_HiDpi*"));
}

TEST_F(ShotView, DISABLED_HiDpiSelectionHandlesAreSixDevicePixels) {
    // This fails at once if the test runs without the doubled device pixel ratio.
    ASSERT_EQ(Shot->View()->devicePixelRatioF(), 2.0);
    ExpectHandlesAtPixelRatio(*Shot, Add({100, 100, 200, 180}));
}
