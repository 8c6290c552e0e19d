/*
 * Drives TToolBtn with synthetic mouse, enter and accessibility events to check push, toggle and
 * radio behaviour, painting by state, caption fitting and the accessible name. The fixture gives
 * every button one parent with a fixed grey background, so painted pixels can be compared with
 * exact colours. It also records each OnClick sender and counts OnMouseDown calls. Buttons made by
 * Make belong to that parent and are destroyed with it. Painting is checked by calling
 * UpdateBuffer and reading Buffer, without showing any window.
 */
#include "controls/ToolBtn.h"

#include <QAccessible>
#include <QApplication>
#include <QEnterEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {
constexpr TColor32 kParent = 0xFF808080;
// Each channel is 0x80 plus 20, giving 0x94, which is the background expected while hovered or
// down.
constexpr TColor32 kLight = 0xFF949494; // parent + 20
constexpr TColor32 kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kGreen = 0xFF00FF00;

// At scale 1, the painting cases below expect this 4 x 4 picture at (13,10) to (16,13) in a 30 x
// 24 button.
Bitmap32 Square(TColor32 c) {
    Bitmap32 b(4, 4);
    b.Clear(c);
    return b;
}

// A parent with a known background and click/press counters for its buttons.
class ToolBtnTest : public ::testing::Test {
protected:
    // Setting the parent's background role makes the button's unpainted pixels equal kParent.
    void SetUp() override {
        QPalette pal = parent.palette();
        pal.setColor(parent.backgroundRole(), QColor::fromRgba(kParent));
        parent.setPalette(pal);
    }

    // Group -1 gives a push button, and any other group gives a toggle. With allowAllUp false, the
    // buttons of one group act as a radio set.
    TToolBtn* Make(int group = -1, bool allowAllUp = true) {
        auto* b = new TToolBtn(&parent);
        b->resize(30, 24);
        b->SetGroupIndex(group);
        b->SetAllowAllUp(allowAllUp);
        b->OnClick = [this](TToolBtn* sender) { clicks.push_back(sender); };
        b->OnMouseDown = [this](QWidget*, const TMouseArgs&) { ++presses; };
        return b;
    }

    static void Click(TToolBtn* b, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mousePress(b, button, {}, QPoint(5, 5));
        QTest::mouseRelease(b, button, {}, QPoint(5, 5));
    }

    // The enter event is sent directly, so the button counts as hovered without a real cursor.
    static void Hover(TToolBtn* b) {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(b, &enter);
    }

    QWidget parent;
    std::vector<TToolBtn*> clicks;
    int presses = 0;
};
} // namespace

TEST_F(ToolBtnTest, PushButtonIsDownOnlyWhilePressedAndClicksOnReleaseAnywhere) {
    TToolBtn* b = Make();
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(b->Down());
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(clicks.empty());
    // Releasing far outside the button still raises the click.
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(300, 200)); // dragged off
    EXPECT_FALSE(b->Down());
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], b);

    // The middle button clicks just like the left one.
    Click(b, Qt::MiddleButton);
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(ToolBtnTest, RightButtonChangesNothing) {
    TToolBtn* push = Make();
    TToolBtn* toggle = Make(3);
    int ups = 0;
    // The chained assignment gives both buttons the same counting handler.
    push->OnMouseUp = toggle->OnMouseUp = [&](QWidget*, const TMouseArgs&) { ++ups; };
    for (TToolBtn* b : {push, toggle}) {
        QTest::mousePress(b, Qt::RightButton, {}, QPoint(5, 5));
        EXPECT_FALSE(b->Down());
        Click(b, Qt::RightButton);
        EXPECT_FALSE(b->Down());
    }
    // The right button fires neither the down nor the up handler.
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(ups, 0);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ToolBtnTest, ToggleGoesDownAndUpOnAlternateClicks) {
    TToolBtn* b = Make(2, true);
    TToolBtn* other = Make(4, true); // another group under the same parent
    other->SetDown(true);
    Click(b);
    EXPECT_TRUE(b->Down());
    // A down button in another group is not released.
    EXPECT_TRUE(other->Down());
    Click(b);
    EXPECT_FALSE(b->Down());
    EXPECT_EQ(clicks.size(), 2u);
    // Each of the two clicks also produced one press.
    EXPECT_EQ(presses, 2);
}

TEST_F(ToolBtnTest, RadioSetKeepsExactlyOneDownAmongItsSiblingsOnly) {
    TToolBtn* a1 = Make(1, false);
    TToolBtn* a2 = Make(1, false);
    TToolBtn* a3 = Make(1, false);
    // b1 has the same group number but a different parent, and it must stay down throughout, so
    // grouping only spans siblings.
    QWidget elsewhere(&parent);
    auto* b1 = new TToolBtn(&elsewhere);
    b1->SetGroupIndex(1);
    b1->SetDown(true);

    Click(a2);
    EXPECT_TRUE(a2->Down());
    Click(a1);
    EXPECT_TRUE(a1->Down());
    EXPECT_FALSE(a2->Down());
    EXPECT_TRUE(b1->Down()); // same group number, other parent

    // Clicking the down button keeps it down, raises the click but no press.
    const int pressesBefore = presses;
    Click(a1);
    EXPECT_TRUE(a1->Down());
    EXPECT_EQ(presses, pressesBefore);
    EXPECT_EQ(clicks.size(), 3u);
    EXPECT_EQ(clicks.back(), a1);

    // Setting Down releases the group without a click.
    a3->SetDown(true);
    EXPECT_TRUE(a3->Down());
    EXPECT_FALSE(a1->Down());
    EXPECT_FALSE(a2->Down());
    EXPECT_TRUE(b1->Down());
    EXPECT_EQ(clicks.size(), 3u);
}

TEST_F(ToolBtnTest, PaintsFrameBackgroundAndPictureByState) {
    TToolBtn probe(&parent);
    if (probe.devicePixelRatioF() != 1.0) GTEST_SKIP() << "pixel positions assume scale 1";
    // The raised frame draws its top-left edge as 0x66 white over kLight and its bottom-right edge
    // as 0x33 black; the sunken frame swaps the two.
    const TColor32 raisedTL = color32::Blend(0x66FFFFFF, kLight);
    const TColor32 raisedBR = color32::Blend(0x33000000, kLight);
    const TColor32 sunkenTL = raisedBR, sunkenBR = raisedTL;
    struct Case {
        const char* name;
        bool enabled, down, flat, hover, hot, disableGlyph;
        TColor32 topLeft, bottomRight, inside; // (0,0), (29,23), (1,1)
        // (17,14) lies just outside the 4 x 4 picture unless the picture is shifted by one pixel.
        // A pressed picture sits at (14,11) to (17,14), so there (13,10) shows background and
        // (17,14) shows the picture.
        TColor32 at13_10, at17_14;             // picture 4 x 4 centred at (13,10), +1 when pressed
    } cases[] = {
        {"up", true, false, false, false, false, false, kParent, kParent, kParent, kRed, kParent},
        {"hover", true, false, false, true, false, false, raisedTL, raisedBR, kLight, kRed, kLight},
        {"hover, hot picture", true, false, false, true, true, false, raisedTL, raisedBR, kLight,
         kBlue, kLight},
        {"down", true, true, false, false, false, false, sunkenTL, sunkenBR, kLight, kLight, kRed},
        {"down and hovered", true, true, false, true, false, false, sunkenTL, sunkenBR, kLight,
         kLight, kRed},
        {"down, hot picture", true, true, false, false, true, false, sunkenTL, sunkenBR, kLight,
         kLight, kBlue},
        {"flat hover, hot picture", true, false, true, true, true, false, kParent, kParent, kParent,
         kBlue, kParent},
        {"flat down, hot picture", true, true, true, false, true, false, kParent, kParent, kParent,
         kBlue, kParent},
        {"flat down, no hot picture", true, true, true, false, false, false, kParent, kParent,
         kParent, kParent, kRed},
        {"disabled", false, false, false, false, true, true, kParent, kParent, kParent, kGreen,
         kParent},
        {"disabled and down", false, true, false, false, false, true, kParent, kParent, kParent,
         kParent, kGreen},
        {"disabled, no picture", false, false, false, false, false, false, kParent, kParent,
         kParent, kParent, kParent},
    };
    // A flat button never draws a frame or light background. A disabled button draws only its
    // disabled picture, ignoring any hot one, and draws no picture when it has none.
    for (const Case& c : cases) {
        TToolBtn* b = Make(5);
        b->SetGlyph(Square(kRed));
        if (c.hot) b->SetHotGlyph(Square(kBlue));
        if (c.disableGlyph) b->SetDisableGlyph(Square(kGreen));
        b->SetUltraFlat(c.flat);
        b->SetDown(c.down);
        b->setEnabled(c.enabled);
        if (c.hover) Hover(b);
        // UpdateBuffer repaints the off-screen buffer at once, so its pixels can be read directly.
        b->UpdateBuffer();
        const Bitmap32& buf = b->Buffer();
        EXPECT_EQ(buf.Pixel(0, 0), c.topLeft) << c.name;
        EXPECT_EQ(buf.Pixel(29, 23), c.bottomRight) << c.name;
        EXPECT_EQ(buf.Pixel(1, 1), c.inside) << c.name;
        EXPECT_EQ(buf.Pixel(13, 10), c.at13_10) << c.name;
        EXPECT_EQ(buf.Pixel(17, 14), c.at17_14) << c.name;
        // Deleting the button removes it from the parent, so each case starts alone in group 5.
        delete b;
    }
}

TEST_F(ToolBtnTest, PictureIsBlendedOverTheBackground) {
    TToolBtn* b = Make();
    if (b->devicePixelRatioF() != 1.0) GTEST_SKIP() << "pixel positions assume scale 1";
    b->SetGlyph(Square(0x80FFFFFF));
    b->UpdateBuffer();
    // A half-transparent white picture is blended over the parent's grey instead of replacing it.
    EXPECT_EQ(b->Buffer().Pixel(13, 10), color32::Blend(0x80FFFFFF, kParent));
}

TEST_F(ToolBtnTest, CaptionSitsRightOfThePictureAndKeepsItsReserve) {
    TToolBtn* b = Make();
    if (b->devicePixelRatioF() != 1.0) GTEST_SKIP() << "pixel positions assume scale 1";
    // At width 60 the long caption has to be shortened to keep clear of the right reserve.
    b->resize(60, 24);
    b->SetGlyph(Square(kRed));
    b->SetCaption("A caption far too long for this button");
    b->UpdateBuffer();
    const Bitmap32& buf = b->Buffer();
    EXPECT_EQ(buf.Pixel(5, 10), kRed); // picture at the left margin
    EXPECT_EQ(buf.Pixel(4, 10), kParent);
    int inkLeft = 60, inkRight = -1;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 60; ++x)
            if (buf.Pixel(x, y) != kParent && !(x >= 5 && x < 9 && y >= 10 && y < 14)) {
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x);
            }
    EXPECT_GE(inkLeft, 14); // picture + gap + margin
    EXPECT_GT(inkRight, inkLeft);
    EXPECT_LT(inkRight, 55); // the 5-pixel right reserve stays clear
}

TEST(ToolBtnCaption, FitCaptionShortensWithAnEllipsis) {
    // A fixed font and pixel size make the measured widths repeatable.
    QFont font("Tahoma");
    font.setPixelSize(11);
    const QString caption = "Send the picture to every destination";
    const int full = Bitmap32::TextWidth(caption, font);
    // A width equal to the caption's own width leaves it unchanged.
    EXPECT_EQ(TToolBtn::FitCaption(caption, font, full), caption);

    const QString shortened = TToolBtn::FitCaption(caption, font, full / 2);
    ASSERT_TRUE(shortened.endsWith("..."));
    EXPECT_TRUE(caption.startsWith(shortened.chopped(3)));
    EXPECT_LE(Bitmap32::TextWidth(shortened, font), full / 2);
    // One more character would not have fitted.
    const QString longer = caption.left(shortened.size() - 2) + "...";
    EXPECT_GT(Bitmap32::TextWidth(longer, font), full / 2);

    const int dots = Bitmap32::TextWidth("...", font);
    EXPECT_EQ(TToolBtn::FitCaption(caption, font, dots), "...");
    // With one pixel less than the dots need, the result is empty rather than partial dots.
    EXPECT_EQ(TToolBtn::FitCaption(caption, font, dots - 1), "");
}

TEST_F(ToolBtnTest, AccessibleAsAButtonNamedByHintOrCaption) {
    TToolBtn* hinted = Make(3);
    hinted->SetHint("Shadow");
    hinted->SetShowHint(false); // the name does not depend on the tool tip
    TToolBtn* captioned = Make();
    captioned->SetCaption("Apply To All");
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(hinted);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->role(), QAccessible::Button);
    EXPECT_EQ(a->text(QAccessible::Name), "Shadow");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(captioned)->text(QAccessible::Name),
              "Apply To All");

    // The press action is a click: a toggle goes down and reports it.
    ASSERT_TRUE(a->actionInterface());
    // The press action acts as a click: the group-3 toggle goes down and OnClick fires once with
    // it as sender.
    a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(hinted->Down());
    // The accessible pressed state mirrors Down.
    EXPECT_TRUE(a->state().pressed);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], hinted);
}
