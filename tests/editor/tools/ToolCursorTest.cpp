// The cursor object: swapping in the standard arrow and hand keeps the top-left
// corner, the grey shadow toggle, and it cannot be deleted or resized.
#include "editor/tools/ToolFixture.h"

#include "controls/ToolBtn.h"
#include "editor/tools/cursor/UToolCursor.h"
#include "editor/tools/cursor/UToolCursorFrame.h"
#include "platform/CursorTable.h"
#include "platform/UScreenGrab.h"

namespace {

class ToolCursor : public ShotFixture {
protected:
    void SetUp() override {
        ShotFixture::SetUp();
        Config.CursorToolShadowEnable = false; // as the editor opens
        // Replaces the view that ShotFixture::SetUp built, so the new one is made after the shadow
        // default above has been switched off.
        Shot = std::make_unique<TShot>(nullptr, &Panel, Config);
        Bitmap32 shot(200, 200);
        shot.Clear(0xFFFFFFFF);
        Shot->ShowShot(shot, shot.BoundsRect());
        Config.IncludeCursor = true;
        Bitmap32 grabbed(32, 32);
        grabbed.Clear(0xFF000000);
        // A 32x32 black picture placed at (40, 50); the first test expects the object at 40,50 to
        // 72,82 from exactly these numbers.
        Shot->SetCursorParams(grabbed, 40, 50);
        Cursor = Shot->CursorObj();
    }
    TToolCursor* Cursor = nullptr;
};

// Each button swaps in the platform picture for its Tag. Left 40 and Top 50 stay, width and height
// follow the new picture, and the pixel at its hot spot matches.
TEST_F(ToolCursor, ArrowAndHandButtonsKeepTheTopLeftCorner) {
    EXPECT_EQ(Cursor->Location(), (TFloatRect{40, 50, 72, 82}));
    Shot->SetSelection(Cursor);
    auto* frame = Panel.findChild<TToolCursorFrame*>();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->btArrowPointer->Tag, crArrow);
    EXPECT_EQ(frame->btHandPointer->Tag, crHandPoint);
    for (TToolBtn* button : {frame->btArrowPointer, frame->btHandPointer}) {
        Bitmap32 expected;
        int hx = 0, hy = 0;
        GetScreenCursorImage(button->Tag, expected, hx, hy);
        // The handler is called directly, with no mouse event.
        button->OnClick(button);
        EXPECT_EQ(Cursor->Bitmap().Width(), expected.Width());
        EXPECT_EQ(Cursor->Location().Left, 40);
        EXPECT_EQ(Cursor->Location().Top, 50);
        EXPECT_EQ(Cursor->Location().Width(), expected.Width());
        EXPECT_EQ(Cursor->Location().Height(), expected.Height());
        EXPECT_EQ(Cursor->Bitmap().Pixel(hx, hy), expected.Pixel(hx, hy));
    }
    // The two pictures differ.
    Bitmap32 arrow, hand;
    // The hot spot is not used below; only the two pictures are compared.
    int hx = 0, hy = 0;
    GetScreenCursorImage(crArrow, arrow, hx, hy);
    GetScreenCursorImage(crHandPoint, hand, hx, hy);
    EXPECT_NE(arrow.ToQImage(), hand.ToQImage());
}

TEST_F(ToolCursor, ShadowToggleShowsAGreyShadowAtOnce) {
    EXPECT_FALSE(Cursor->FShadowEnable);
    EXPECT_EQ(Cursor->FShadowColor, 0xFF7F7F7Fu);
    Shot->SetSelection(Cursor);
    auto* frame = Panel.findChild<TToolCursorFrame*>();
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->btShadow->Down());
    // The button is put down first and its handler then called, as a real click would leave it.
    frame->btShadow->SetDown(true);
    frame->btShadow->OnClick(frame->btShadow);
    EXPECT_TRUE(Cursor->FShadowEnable);
    EXPECT_TRUE(Config.CursorToolShadowEnable);
    // A 32-wide cursor gives a 42-wide shadow; its middle pixel must have some alpha and exactly
    // the grey colour.
    ASSERT_EQ(Cursor->FShadow.Width(), 42);
    const TColor32 s = Cursor->FShadow.Pixel(21, 21);
    EXPECT_GT(color32::AlphaOf(s), 0u);
    EXPECT_EQ(s & 0x00FFFFFF, 0x007F7F7Fu);
}

TEST_F(ToolCursor, NeitherDeletableNorResizable) {
    Shot->SetSelection(Cursor);
    EXPECT_FALSE(Shot->CanDeleteSelected());
    // Deleting is tried anyway: the same object must stay the view's cursor and keep a
    // non-negative index among the layers.
    Shot->DeleteSelected();
    EXPECT_EQ(Shot->CursorObj(), Cursor);
    EXPECT_GE(Cursor->Index(), 0);
    EXPECT_FALSE(Cursor->FAllowResize);
}

} // namespace
