/*
 * Checks PrintRect, which places an image on a page. Without fit it scales the image by the
 * limiting side, keeps the aspect ratio and anchors it at the top-left corner; with fit it covers
 * the whole page. Any zero dimension gives an empty rectangle.
 */
#include "delivery/PrintLayout.h"

#include <gtest/gtest.h>

TEST(PrintLayout, ScalesToTheLimitingSideAtTheTopLeftOrStretchesOverThePage) {
    // For 100x50 on 4000x6000 the width limits: the scale is 40, giving 4000x2000. For 4x10 on
    // 10x5 the height limits: the scale is 0.5, giving 2x5. Halves round to even, so 1.5 becomes 2
    // and 2.5 also becomes 2.
    const struct {
        int iw, ih, pw, ph;
        bool fit;
        TRect want;
    } cases[] = {
        {100, 50, 4000, 6000, false, {0, 0, 4000, 2000}},
        {100, 50, 4000, 6000, true, {0, 0, 4000, 6000}},
        {50, 100, 6000, 4000, false, {0, 0, 2000, 4000}},
        {8000, 1000, 4000, 6000, false, {0, 0, 4000, 500}}, // reduced as well
        {4, 10, 10, 5, false, {0, 0, 2, 5}},
        {3, 10, 5, 5, false, {0, 0, 2, 5}}, // 1.5 rounds to even: 2
        {5, 10, 5, 5, false, {0, 0, 2, 5}}, // 2.5 rounds to even: 2
        {7, 10, 5, 5, false, {0, 0, 4, 5}}, // 3.5 rounds to even: 4
        {0, 10, 5, 5, false, {}},
        {10, 10, 0, 5, true, {}},
    };
    for (const auto& c : cases) {
        const TRect r = PrintRect(c.iw, c.ih, c.pw, c.ph, c.fit);
        EXPECT_EQ(r.Left, c.want.Left);
        EXPECT_EQ(r.Top, c.want.Top);
        EXPECT_EQ(r.Right, c.want.Right) << c.iw << "x" << c.ih << " on " << c.pw << "x" << c.ph;
        EXPECT_EQ(r.Bottom, c.want.Bottom) << c.iw << "x" << c.ih << " on " << c.pw << "x" << c.ph;
    }
}
