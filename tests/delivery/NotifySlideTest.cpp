/*
 * Tests TNotifySlide, the window-free position model behind the toast. It holds a reference to the
 * form's Tag and the strip's height. Each Tick moves the top 4 pixels and reports Moved, Arrived,
 * Closed or Idle. The top starts at minus the height and rests at 9. Setting Tag to 1 sends the
 * strip back up, and when it is gone Tick writes 2 into Tag.
 */
#include "delivery/UNotifySlide.h"

#include <vector>

#include <gtest/gtest.h>

using TStep = TNotifySlide::TStep;

namespace {
// Ticks until the slide reports something other than a move; returns the tops moved to.
std::vector<int> MovesUntil(TNotifySlide& slide, TStep expected) {
    std::vector<int> tops;
    TStep step;
    // Each move is recorded; the first step that is not Moved ends the loop and is checked against
    // expected.
    while ((step = slide.Tick()) == TStep::Moved)
        tops.push_back(slide.Top());
    EXPECT_EQ(step, expected);
    return tops;
}
} // namespace

TEST(NotifySlide, ComesToRestAtNineAndLeavesInNineSteps) {
    int tag = 0;
    // A height of 27 puts the starting top at -27, just out of view.
    TNotifySlide slide(tag, 27);
    EXPECT_EQ(slide.Top(), -27);

    EXPECT_EQ(MovesUntil(slide, TStep::Arrived),
              (std::vector<int>{-23, -19, -15, -11, -7, -3, 1, 5, 9}));
    EXPECT_EQ(tag, 0);
    EXPECT_EQ(slide.Tick(), TStep::Arrived) << "stays at rest until the form sets Tag 1";
    EXPECT_EQ(slide.Top(), 9);

    tag = 1;
    EXPECT_EQ(MovesUntil(slide, TStep::Closed),
              (std::vector<int>{5, 1, -3, -7, -11, -15, -19, -23, -27}));
    EXPECT_EQ(tag, 2);
    EXPECT_EQ(slide.Tick(), TStep::Idle);
    EXPECT_EQ(slide.Top(), -27);
}

TEST(NotifySlide, ClickWhileComingInTurnsItBackWithoutResting) {
    int tag = 0;
    TNotifySlide slide(tag, 27);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(slide.Tick(), TStep::Moved);
    ASSERT_EQ(slide.Top(), -15);

    // From -15 the strip reverses on the next tick and never reaches 9.
    tag = 1; // the click
    EXPECT_EQ(MovesUntil(slide, TStep::Closed), (std::vector<int>{-19, -23, -27}));
    EXPECT_EQ(tag, 2);
}
