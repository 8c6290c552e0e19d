#include "gfx/ScrollModel.h"

#include <gtest/gtest.h>

TEST(ScrollModel, RangesOverSizeCentringAndScrollToCenter) {
    TScrollModel m{1000, 500, 400, 600, 20};
    EXPECT_EQ(m.RangeX(), 1000 + 40 - 400);
    EXPECT_EQ(m.RangeY(), 0);
    EXPECT_EQ(m.OffsetY(), 50); // smaller than the viewport: centred
    m.ScrollToCenter(0, 0, 1);  // the top-left corner, with the margin
    EXPECT_EQ(m.ScrollX, 0);
    EXPECT_EQ(m.OffsetX(), 20);
    m.ScrollToCenter(500, 0, 1);
    EXPECT_EQ(m.ScrollX, 500 + 20 - 200);
    EXPECT_EQ(m.OffsetX(), 20 - 320); // bitmap x 500 at the middle
    m.ScrollToCenter(5000, 0, 1);
    EXPECT_EQ(m.ScrollX, m.RangeX()); // clamped: right edge plus margin at the right
    EXPECT_EQ(m.OffsetX() + 1000 + 20, 400);
    m.Scroll(-30, 7);
    EXPECT_EQ(m.ScrollX, m.RangeX() - 30);
    EXPECT_EQ(m.ScrollY, 0);
}
