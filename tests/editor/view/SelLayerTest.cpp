// The selection layer on a real view: drag states and their priorities, point
// handles and painted-pixel grabbing of an arrow, the minimum size, moves from the
// copies taken at the press, and the shadow during and after a resize.
#include "editor/TestTools.h"

#include "editor/view/UShot.h"
#include "editor/tools/arrow/UToolArrow.h"
#include "platform/CursorTable.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {
class SelLayer : public ::testing::Test {
protected:
    void SetUp() override {
        Config.ShapeToolFillColor = 0xFF00A000;
        Config.ShapeToolShadowEnable = true;
        Config.ArrowToolColor = 0xFFFF0000;
        Config.ArrowToolLineSize = 4;
        Config.ArrowToolArrowSize = 4;
        Config.ArrowToolOpacity = 255;
        Config.ArrowToolStyle = 1;
        Config.ArrowToolShadow = true;
        Shot = std::make_unique<TShot>(nullptr, &Panel, Config);
        Shot->resize(700, 500);
        Shot->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Shot.get()));
        Bitmap32 picture(1000, 800);
        picture.Clear(0xFFFFFFFF);
        Shot->ShowShot(picture, {0, 0, 1000, 800});
        Shot->ScrollToCenter(0, 0);
        Sel = Shot->SelLayer();
    }
    // Viewport pixel of a bitmap point.
    QPoint V(double x, double y) const {
        const TFloatPoint v = Shot->BitmapToControl(TFloatPoint{x, y});
        return {RoundHalfEven(v.X), RoundHalfEven(v.Y)};
    }
    TLayerCollection& L() { return Shot->Layers(); }
    void Press(QPoint p, bool dbl = false) {
        L().MouseDown({Qt::LeftButton, Qt::LeftButton, {}, dbl, p.x(), p.y()});
    }
    void Move(QPoint p, bool held = true) {
        L().MouseMove(
            {Qt::NoButton, held ? Qt::LeftButton : Qt::NoButton, {}, false, p.x(), p.y()});
    }
    // A real mouse move event through the view (cursor updates included).
    void Hover(QPoint p) {
        QMouseEvent e(QEvent::MouseMove, QPointF(p), QPointF(Shot->View()->mapToGlobal(p)),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(Shot->View(), &e);
    }
    void Release(QPoint p) { L().MouseUp({Qt::LeftButton, {}, {}, false, p.x(), p.y()}); }
    TTestTool* Shape(const TFloatRect& r) {
        auto* t = Shot->AddObject<TTestTool>();
        t->SetLocation(r);
        t->PrepareBitmap();
        return t;
    }
    TToolArrow* Arrow(TFloatPoint a, TFloatPoint b) {
        auto* arrow = Shot->AddObject<TToolArrow>();
        arrow->FPoints = {a, b};
        arrow->CalculateLocation();
        arrow->PrepareBitmap();
        return arrow;
    }
    TConfiguration Config;
    QWidget Panel;
    std::unique_ptr<TShot> Shot;
    TSelLayer* Sel = nullptr;
};
} // namespace

TEST_F(SelLayer, CornersComeBeforeSidesAndSidesBeforeTheMove) {
    Shot->SetSelection(Shape({100, 100, 200, 160}));
    // The frame's right and bottom lines are the last column and row.
    const QPoint br = V(199, 159), tl = V(100, 100);
    EXPECT_EQ(Sel->DragStateAt(br.x(), br.y()), TDragState::dsSizeBR);
    EXPECT_EQ(Sel->DragStateAt(tl.x(), tl.y()), TDragState::dsSizeTL);
    const QPoint right = V(199 + 4, 130 - 3); // within 4 of the edge and the middle
    EXPECT_EQ(Sel->DragStateAt(right.x(), right.y()), TDragState::dsSizeR);
    const QPoint inside = V(150, 110);
    EXPECT_EQ(Sel->DragStateAt(inside.x(), inside.y()), TDragState::dsMove);
    const QPoint outside = V(199 + 5, 130);
    EXPECT_EQ(Sel->DragStateAt(outside.x(), outside.y()), TDragState::dsNone);

    Hover(right); // hovering shows the sizing cursor
    EXPECT_EQ(Shot->View()->cursor().shape(), Qt::SizeHorCursor);
    Hover(V(600, 400)); // the bare canvas: the pan hand again
    EXPECT_EQ(Shot->View()->cursor().shape(), Qt::BitmapCursor);
}

TEST_F(SelLayer, ResizeStopsAtTenAndLeavesTheShadowOutUntilTheRelease) {
    TTestTool* shape = Shape({100, 100, 200, 160});
    Shot->SetSelection(shape);
    const QPoint right = V(199, 130);
    Press(right);
    EXPECT_TRUE(Sel->GetIgnoreShadow());
    Move(right + QPoint(-30, 0));
    EXPECT_EQ(shape->Location(), (TFloatRect{100, 100, 170, 160}));
    EXPECT_EQ(shape->Bitmap().Width(), 70); // re-rendered at the new size
    EXPECT_EQ(shape->FShadow.Width(), 110); // the shadow was not
    Move(right + QPoint(-500, 0));
    EXPECT_EQ(shape->Location(), (TFloatRect{100, 100, 110, 160})); // minimum width 10
    Release(right + QPoint(-500, 0));
    EXPECT_FALSE(Sel->GetIgnoreShadow());
    EXPECT_EQ(shape->FShadow.Width(), 20); // rebuilt for the final size
    EXPECT_EQ(Sel->Location(), shape->Location());
}

TEST_F(SelLayer, PlainMoveKeepsTheShadowAndNeedsNoRerender) {
    TTestTool* shape = Shape({100, 100, 200, 160});
    Shot->SetSelection(shape);
    const int renders = shape->Renders;
    Press(V(150, 130));
    EXPECT_FALSE(Sel->GetIgnoreShadow());
    Move(V(150 + 37, 130 - 12));
    Release(V(150 + 37, 130 - 12));
    EXPECT_EQ(shape->Location(), (TFloatRect{137, 88, 237, 148}));
    EXPECT_EQ(shape->Renders, renders);
}

TEST_F(SelLayer, ArrowPointsHaveHotSquaresAndTheBoxIsGrabbedOnItsPixelsOnly) {
    TToolArrow* arrow = Arrow({100, 100}, {300, 200});
    Shot->SetSelection(arrow);
    EXPECT_EQ(Sel->Handles(), unsigned(rhCenter));
    // Within 6 pixels of an end point (even on the painted line): that point.
    const QPoint start = V(100, 100);
    EXPECT_EQ(Sel->DragStateAt(start.x() + 5, start.y() - 6), TDragState::dsPoint);
    EXPECT_EQ(Sel->FDragPoint, 0);
    const QPoint end = V(300, 200);
    EXPECT_EQ(Sel->DragStateAt(end.x() - 6, end.y() + 5), TDragState::dsPoint);
    EXPECT_EQ(Sel->FDragPoint, 1);
    EXPECT_EQ(Sel->DragStateAt(end.x() + 6, end.y()), TDragState::dsNone); // right edge excluded
    const QPoint onLine = V(200, 150);
    EXPECT_EQ(Sel->DragStateAt(onLine.x(), onLine.y()), TDragState::dsMove);
    const QPoint empty = V(120, 180); // inside the box, off the line
    EXPECT_EQ(Sel->DragStateAt(empty.x(), empty.y()), TDragState::dsNone);

    // A press there starts nothing: the arrow stays where it is.
    const TFloatRect before = arrow->Location();
    Press(empty);
    EXPECT_FALSE(Sel->IsDragging());
    Move(empty + QPoint(40, 40));
    Release(empty + QPoint(40, 40));
    EXPECT_EQ(arrow->Location(), before);

    Move(start, false);
    ASSERT_TRUE(Sel->Cursor());
    EXPECT_EQ(Sel->Cursor()->pixmap().toImage(),
              ScreenCursor(TSelLayer::PointCursor).pixmap().toImage());
    EXPECT_FALSE(Sel->Cursor()->pixmap().isNull()); // our own picture
}

TEST_F(SelLayer, PointAndWholeArrowMovesFollowThePressCopies) {
    Shot->SetScale(2);
    Shot->ScrollToCenter(0, 0);
    TToolArrow* arrow = Arrow({100, 100}, {300, 200});
    Shot->SetSelection(arrow);
    const QPoint end = V(300, 200);
    Press(end);
    EXPECT_EQ(Sel->DragState(), TDragState::dsPoint);
    EXPECT_TRUE(arrow->GetIgnoreShadow());
    for (int step = 1; step <= 7; ++step) // many small moves: no rounding piles up
        Move(end + QPoint(3 * step, step));
    Release(end + QPoint(21, 7));
    EXPECT_EQ(arrow->FPoints[1], (TFloatPoint{310.5, 203.5}));
    EXPECT_EQ(arrow->FPoints[0], (TFloatPoint{100, 100}));
    EXPECT_EQ(arrow->Location(), (TFloatRect{60, 60, 350.5, 243.5}));
    EXPECT_EQ(Sel->Location(), arrow->Location());
    EXPECT_FALSE(arrow->FShadow.Empty());

    const QPoint mid = V(205, 151.75);
    ASSERT_EQ(Sel->DragStateAt(mid.x(), mid.y()), TDragState::dsMove);
    Press(mid);
    Move(mid + QPoint(-9, 5));
    Move(mid + QPoint(-11, 3));
    Release(mid + QPoint(-11, 3));
    EXPECT_EQ(arrow->FPoints[0], (TFloatPoint{94.5, 101.5}));
    EXPECT_EQ(arrow->FPoints[1], (TFloatPoint{305, 205}));
    EXPECT_TRUE(Sel->FOldPoints.empty());
}

TEST_F(SelLayer, DoubleClickOnATextOpensItsEditorWithoutADrag) {
    auto* text = Shot->Layers().Add<TTestTool>(Config, TToolKind::tkText);
    text->SetLocation({100, 100, 200, 150});
    text->PrepareBitmap();
    Shot->SetSelection(text);
    TToolBase* edited = nullptr;
    Sel->OnEditText = [&](TToolBase* t) { edited = t; };
    Press(V(150, 120), true);
    EXPECT_EQ(edited, text);
    EXPECT_FALSE(Sel->IsDragging());
}
