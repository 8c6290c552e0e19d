// The view's gesture rules: the add-tool gesture's states, the size rule for new
// objects, the wheel, the object menu, the capture-area keys and the keyboard nudges.
#include "editor/view/ViewGesture.h"
#include "editor/window/CaptureStep.h"

#include <gtest/gtest.h>

using TPress = TViewGesture::TPress;

// With a tool armed, a right press is ignored, and the left press at 40,30 becomes the drag's
// fixed corner.
TEST(ViewGesture, AddToolGestureDragsThenEndsAtTheRelease) {
    TViewGesture g;
    g.Arm(int(TToolKind::tkShape));
    EXPECT_TRUE(g.Armed());
    EXPECT_EQ(g.Press(Qt::RightButton, false, false, 5, 5, 5, 5), TPress::prNone);
    EXPECT_EQ(g.Press(Qt::LeftButton, false, true, 40, 30, 0, 0), TPress::prAddTool);
    EXPECT_TRUE(g.Dragging());
    // Any direction gives the rectangle spanning both points.
    EXPECT_EQ(g.DragRect(10, 5), (TFloatRect{10, 5, 40, 30}));
    EXPECT_EQ(g.DragRect(60, 50), (TFloatRect{40, 30, 60, 50}));
    EXPECT_EQ(g.DragRect(60, 5), (TFloatRect{40, 5, 60, 30}));
    EXPECT_FALSE(g.Release(Qt::RightButton)); // the right button does not end it
    EXPECT_TRUE(g.Release(Qt::LeftButton));
    // The left release disarms: the state is idle and the tool id drops to 0.
    EXPECT_EQ(g.State(), TGestureState::gsIdle);
    EXPECT_EQ(g.ToolId(), 0);
}

TEST(ViewGesture, MarkerIsPlacedByTheClickAndStaysArmedUntilTheRelease) {
    TViewGesture g;
    g.Arm(int(TToolKind::tkSequence));
    // A marker is placed by the press alone, with no drag, and stays armed until the left release.
    EXPECT_EQ(g.Press(Qt::LeftButton, false, false, 7, 8, 7, 8), TPress::prAddTool);
    EXPECT_FALSE(g.Dragging());
    EXPECT_TRUE(g.Armed());
    EXPECT_TRUE(g.Release(Qt::LeftButton));
    EXPECT_FALSE(g.Armed());
}

TEST(ViewGesture, PressesWithoutATool) {
    TViewGesture g;
    // With nothing armed, the press's two flags decide between a layer press, deselect-and-reset,
    // and a plain deselect that starts panning from 100,50.
    EXPECT_EQ(g.Press(Qt::LeftButton, false, true, 0, 0, 0, 0), TPress::prLayer);
    EXPECT_EQ(g.Press(Qt::LeftButton, true, false, 0, 0, 0, 0), TPress::prDeselectAndReset);
    EXPECT_EQ(g.Press(Qt::LeftButton, false, false, 0, 0, 100, 50), TPress::prDeselect);
    ASSERT_TRUE(g.Panning());
    int dx = 0, dy = 0;
    // Moving the pointer from 100,50 to 110,45 gives scroll deltas of -10 and +5, opposite to the
    // pointer.
    g.PanBy(110, 45, dx, dy); // the image follows the pointer
    EXPECT_EQ(dx, -10);
    EXPECT_EQ(dy, 5);
    // A second call at the same point gives 0, so each call moves the reference point forward.
    g.PanBy(110, 45, dx, dy);
    EXPECT_EQ(dx, 0);
    EXPECT_FALSE(g.Release(Qt::LeftButton));
    EXPECT_FALSE(g.Panning());
}

// An arrow is kept when either endpoint difference reaches 10, in either direction: 9 by 30 is
// kept, 9 by 9 dropped, -10 by -10 kept.
TEST(ViewGesture, TooSmallObjectsAreRemoved) {
    const struct {
        TToolKind Kind;
        TFloatRect Location;
        std::vector<TFloatPoint> Points;
        bool Kept;
    } cases[] = {
        {TToolKind::tkArrow, {}, {{0, 0}, {9, 30}}, true},
        {TToolKind::tkArrow, {}, {{0, 0}, {9, 9}}, false},
        {TToolKind::tkArrow, {}, {{20, 20}, {10, 10}}, true},
        {TToolKind::tkShape, {0, 0, 50, 9}, {}, false},
        {TToolKind::tkShape, {0, 0, 10, 10}, {}, true},
        {TToolKind::tkText, {0, 0, 9, 100}, {}, false},
        {TToolKind::tkBlur, {0, 0, 10, 10}, {}, true},
        {TToolKind::tkSequence, {0, 0, 0, 0}, {}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeepsNewObject(c.Kind, c.Location, c.Points), c.Kept) << int(c.Kind);
}

TEST(ViewGesture, WheelZoomStepsAndLimits) {
    double s = 1.0;
    for (int i = 0; i < 10; ++i)
        s = WheelZoom(s, -120);
    // Ten steps down stop at 0.2, thirty steps up stop at 6.0, and one step up from 1 gives 1.2.
    EXPECT_DOUBLE_EQ(s, 0.2);
    for (int i = 0; i < 30; ++i)
        s = WheelZoom(s, 120);
    EXPECT_DOUBLE_EQ(s, 6.0);
    EXPECT_DOUBLE_EQ(WheelZoom(1.0, 120), 1.2);
}

TEST(ViewGesture, ObjectMenuEnabling) {
    // With no object there is nothing to delete. The cursor object can be arranged but not
    // deleted; a blurred area can be deleted but not arranged.
    EXPECT_FALSE(ObjectMenuRules(nullptr, false).Delete);
    const TObjectMenuRules cursor = ObjectMenuRules(FindTool(TToolKind::tkCursor), false);
    EXPECT_FALSE(cursor.Delete);
    EXPECT_TRUE(cursor.Arrange);
    const TObjectMenuRules blur = ObjectMenuRules(FindTool(TToolKind::tkBlur), true);
    EXPECT_TRUE(blur.Delete);
    EXPECT_FALSE(blur.Arrange);
}

TEST(ViewGesture, CaptureAreaKeys) {
    using V = std::vector<int>;
    // Ctrl with an arrow key gives steps 1 to 4 and Shift gives 5 to 8. Both modifiers give both
    // steps, Ctrl's first; no modifier or a non-arrow key gives none.
    EXPECT_EQ(CaptureStepsForKey(Qt::Key_Left, Qt::ControlModifier), V{3});
    EXPECT_EQ(CaptureStepsForKey(Qt::Key_Up, Qt::ControlModifier), V{1});
    EXPECT_EQ(CaptureStepsForKey(Qt::Key_Right, Qt::ControlModifier), V{4});
    EXPECT_EQ(CaptureStepsForKey(Qt::Key_Down, Qt::ControlModifier), V{2});
    EXPECT_EQ(CaptureStepsForKey(Qt::Key_Left, Qt::ShiftModifier), V{8});
    EXPECT_EQ(CaptureStepsForKey(Qt::Key_Up, Qt::ShiftModifier), V{6});
    EXPECT_EQ(CaptureStepsForKey(Qt::Key_Right, Qt::ShiftModifier), V{7});
    EXPECT_EQ(CaptureStepsForKey(Qt::Key_Down, Qt::ShiftModifier), V{5});
    EXPECT_EQ(CaptureStepsForKey(Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier), (V{2, 5}));
    EXPECT_TRUE(CaptureStepsForKey(Qt::Key_Down, Qt::NoModifier).empty());
    EXPECT_TRUE(CaptureStepsForKey(Qt::Key_A, Qt::ControlModifier).empty());
}

TEST(ViewGesture, KeyboardNudgeAndResize) {
    TFloatPoint shift;
    TFloatRect l{10, 10, 22, 30}; // 12 wide
    for (double width : {11.0, 10.0, 10.0}) {
        // Shift+Left takes one pixel off the width but not below the minimum of 10: 12 goes to 11,
        // then 10, then stays at 10.
        l = NudgeForKey(l, Qt::Key_Left, Qt::ShiftModifier, 10, 10, shift);
        EXPECT_DOUBLE_EQ(l.Width(), width);
    }
    EXPECT_EQ(NudgeForKey({0, 0, 20, 20}, Qt::Key_Down, Qt::ShiftModifier, 10, 10, shift),
              (TFloatRect{0, 0, 20, 21}));
    EXPECT_EQ(NudgeForKey({0, 0, 20, 20}, Qt::Key_Right, Qt::ControlModifier, 10, 10, shift),
              (TFloatRect{1, 0, 21, 20}));
    // Ctrl+Right moves the box by one pixel and reports that move in shift. Arrow keys without a
    // modifier change nothing.
    EXPECT_EQ(shift, (TFloatPoint{1, 0}));
    EXPECT_EQ(NudgeForKey({5, 5, 20, 20}, Qt::Key_Up, Qt::ControlModifier, 10, 10, shift),
              (TFloatRect{5, 4, 20, 19}));
    EXPECT_EQ(NudgeForKey({5, 5, 20, 20}, Qt::Key_Up, Qt::NoModifier, 10, 10, shift),
              (TFloatRect{5, 5, 20, 20}));
}

TEST(CaptureStep, LimitsEdgesTranslationAndScrollTargets) {
    TRect r{0, 0, 100, 50};
    // A step is refused when its edge is already at the limit: top or left at 0, a height of 1,
    // right at W or bottom at H. A refused step leaves the rectangle unchanged.
    EXPECT_FALSE(StepCaptureArea(6, r, 200, 100).Moved); // Top = 0
    EXPECT_FALSE(StepCaptureArea(8, r, 200, 100).Moved); // Left = 0
    r = {10, 20, 100, 21};
    EXPECT_FALSE(StepCaptureArea(1, r, 200, 100).Moved); // Bottom = Top + 1
    EXPECT_FALSE(StepCaptureArea(5, r, 200, 100).Moved);
    EXPECT_EQ(r, (TRect{10, 20, 100, 21}));
    r = {10, 20, 200, 100};
    EXPECT_FALSE(StepCaptureArea(4, r, 200, 100).Moved); // Right = W
    EXPECT_FALSE(StepCaptureArea(2, r, 200, 100).Moved); // Bottom = H

    r = {10, 20, 150, 80};
    TCaptureStep s = StepCaptureArea(6, r, 200, 100);
    // Growing the top or left edge outward moves the origin, so the step reports a translation for
    // the objects.
    EXPECT_TRUE(s.Moved);
    EXPECT_EQ(r.Top, 19);
    EXPECT_EQ(s.TranslateY, -1); // objects one pixel down
    EXPECT_EQ(s.ScrollX, 100);
    EXPECT_EQ(s.ScrollY, 0);
    s = StepCaptureArea(7, r, 200, 100);
    EXPECT_EQ(r.Left, 11);
    EXPECT_EQ(s.TranslateX, 1);
    // Moving the bottom or right edge keeps the origin, so no translation is reported. The scroll
    // target follows the edge: bottom gives ScrollY 100, and right at 149 gives 200,50.
    s = StepCaptureArea(2, r, 200, 100);
    EXPECT_EQ(r.Bottom, 81);
    EXPECT_EQ(s.TranslateX, 0);
    EXPECT_EQ(s.TranslateY, 0);
    EXPECT_EQ(s.ScrollY, 100);
    s = StepCaptureArea(3, r, 200, 100);
    EXPECT_EQ(r.Right, 149);
    EXPECT_EQ(s.ScrollX, 200);
    EXPECT_EQ(s.ScrollY, 50);
}

TEST(ViewGesture, ToolKeysWithoutCtrlAltOrMeta) {
    // The letters A, S, N, T and B pick tools 1 to 5, and Shift is allowed. The cursor key, Ctrl
    // or Alt gives 0.
    EXPECT_EQ(ToolForKey(Qt::Key_A, Qt::NoModifier), 1);
    EXPECT_EQ(ToolForKey(Qt::Key_S, Qt::NoModifier), 2);
    EXPECT_EQ(ToolForKey(Qt::Key_N, Qt::NoModifier), 3);
    EXPECT_EQ(ToolForKey(Qt::Key_T, Qt::ShiftModifier), 4);
    EXPECT_EQ(ToolForKey(Qt::Key_B, Qt::NoModifier), 5);
    EXPECT_EQ(ToolForKey(CursorKey, Qt::NoModifier), 0);
    EXPECT_EQ(ToolForKey(Qt::Key_S, Qt::ControlModifier), 0); // Send to File
    EXPECT_EQ(ToolForKey(Qt::Key_A, Qt::AltModifier), 0);
}
