/*
 * Tests the edge effect: the margins GetEdgeMargins reports, the torn depth, and what
 * ApplyEdgeEffect draws. EdgeConfig switches on a shadow halo, a border ring or outline, and torn
 * sides, and each test checks the output's size and pixels against the source. Torn sides draw
 * from a TRandomGenerator; FixedRandom makes a run repeat, and ErasedDepths measures each torn
 * line so a test can bound the walk and check that the rest of the line is untouched. The last
 * test pins the generator's draw formula.
 */
#include "enhance/EdgeEffect.h"

#include "enhance/EnhanceTestUtil.h"

#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Side = TEdgeEffectSide;

TConfiguration EdgeConfig(bool shadow, int border, int torn, TEdgeEffectSides sides = {}) {
    TConfiguration c = PlainConfig();
    c.Enhance = {TEnhanceStyle::ehEdgeEffect};
    c.EdgeEfffectShadow = shadow;
    c.EdgeEfffectBorderSize = border;
    // The setting keeps red in its low byte; drawn pixels show it as 0xFFFF0000.
    c.EdgeEfffectBorderColor = 0x000000FF; // red
    c.EdgeEfffectTornEdge = torn;
    c.EdgeEffectSides = sides;
    return c;
}

TRandomGenerator FixedRandom(std::uint32_t seed) {
    // The seed source always returns the same value, so each reseed starts alike and a torn run
    // repeats.
    return TRandomGenerator([seed] { return seed; });
}

int Margin(const TConfiguration& c) {
    int l, r, t, b;
    GetEdgeMargins(c, l, r, t, b);
    // Every case here expects one margin for all four sides, so a side that differs fails at this
    // check.
    EXPECT_TRUE(l == r && r == t && t == b);
    return l;
}

TEST(EdgeEffect, MarginsPerSetting) {
    struct Case {
        bool enabled, shadow;
        int border, torn, margin;
    };
    // Shadow alone adds 5, a border adds its size, and both add 8. With a torn edge a border of 3
    // adds only 1 (6 with the shadow), a negative border adds nothing, and nothing applies while
    // the effect is off.
    const Case cases[] = {
        {false, true, 3, 0, 0},  {true, false, 0, 0, 0},  {true, true, 0, 0, 5},
        {true, false, 3, 0, 3},  {true, true, 3, 0, 8},   {true, true, 3, 10, 6},
        {true, false, 3, 10, 1}, {true, true, -2, 10, 5}, {true, false, 0, 10, 0}};
    for (const Case& k : cases) {
        TConfiguration c = EdgeConfig(k.shadow, k.border, k.torn);
        if (!k.enabled) c.Enhance = {};
        EXPECT_EQ(Margin(c), k.margin)
            << k.enabled << " shadow " << k.shadow << " border " << k.border << " torn " << k.torn;
    }
}

TEST(EdgeEffect, TornDepthFollowsWidthRoundsHalfToEvenAndIsCapped) {
    struct Case {
        int percent, w, h, depth;
    };
    // The depth is a percentage of the width rounded half to even: 0.5 gives 0, 1.5 gives 2, 2.5
    // gives 2, 3.5 gives 4. Half the height caps it, so 200 becomes 50 for height 100 and 6.4
    // becomes 4 for height 9.
    const Case cases[] = {{50, 400, 100, 50}, {1, 50, 50, 0},        {3, 50, 50, 2}, {5, 50, 50, 2},
                          {7, 50, 50, 4},     {10, 3840, 2160, 384}, {10, 64, 9, 4}, {50, 1, 1, 0}};
    for (const Case& k : cases)
        EXPECT_EQ(TornEdgeDepth(k.percent, k.w, k.h), k.depth) << k.percent << "% of " << k.w;
}

TEST(EdgeEffect, OffLeavesTheSizeButStillFollowsItsOwnFields) {
    TConfiguration c = EdgeConfig(true, 2, 0);
    c.Enhance = {};
    Bitmap32 b = RandomBitmap(30, 20, 3, true);
    ApplyEdgeEffect(b, c);
    EXPECT_EQ(b.Width(), 30);
    EXPECT_EQ(b.Height(), 20);
    // With the effect off, the shadow field still switches the picture to blended drawing, though
    // no margin is added.
    EXPECT_EQ(b.DrawMode(), TDrawMode::dmBlend);
}

TEST(EdgeEffect, HaloOnlyGrowsByTenAndSpreadsEvenly) {
    const Bitmap32 source = RandomBitmap(40, 30, 4, true);
    Bitmap32 b(source);
    ApplyEdgeEffect(b, EdgeConfig(true, 0, 0));
    // A 5-pixel halo on each side: 40 + 10 by 30 + 10.
    ASSERT_EQ(b.Width(), 50);
    ASSERT_EQ(b.Height(), 40);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(b.Pixel(x + 5, y + 5), source.Pixel(x, y));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 50; ++x) {
            if (x >= 5 && x < 45 && y >= 5 && y < 35) continue;
            const TColor32 p = b.Pixel(x, y);
            // The halo must mirror both ways, so it is centred on the picture and not shifted like
            // a drop shadow.
            ASSERT_EQ(p, b.Pixel(49 - x, y)) << "not offset sideways at " << x << "," << y;
            ASSERT_EQ(p, b.Pixel(x, 39 - y)) << "not offset vertically at " << x << "," << y;
            // Any visible margin pixel must be black; only its alpha may vary.
            if (p >> 24) {
                ASSERT_EQ(p & 0x00FFFFFF, 0u) << "dark halo";
            }
        }
    // Along row 20 the alpha rises toward the picture and is still above zero at the outer edge.
    EXPECT_GT(b.Pixel(4, 20) >> 24, b.Pixel(2, 20) >> 24);
    EXPECT_GT(b.Pixel(2, 20) >> 24, b.Pixel(0, 20) >> 24);
    EXPECT_GT(b.Pixel(0, 20) >> 24, 0u);
}

TEST(EdgeEffect, RectangularBorderFillsItsRingAndKeepsTheImage) {
    const Bitmap32 source = RandomBitmap(40, 30, 5, true);
    Bitmap32 b(source);
    ApplyEdgeEffect(b, EdgeConfig(false, 3, 0));
    // A 3-pixel ring on each side: 40 + 6 by 30 + 6.
    ASSERT_EQ(b.Width(), 46);
    ASSERT_EQ(b.Height(), 36);
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 46; ++x) {
            if (x >= 3 && x < 43 && y >= 3 && y < 33)
                ASSERT_EQ(b.Pixel(x, y), source.Pixel(x - 3, y - 3));
            else
                ASSERT_EQ(b.Pixel(x, y), 0xFFFF0000u) << x << "," << y;
        }
}

TEST(EdgeEffect, EnlargingInAKeptBufferGivesTheSamePicture) {
    // Half-transparent pixels drawn in blended mode with a master alpha onto the
    // margin colour; the second picture reuses a buffer that is large enough.
    for (TDrawMode mode : {TDrawMode::dmBlend, TDrawMode::dmOpaque}) {
        Bitmap32 source = RandomBitmap(40, 30, 13);
        source.SetDrawMode(mode);
        source.SetMasterAlpha(200);
        TConfiguration c = EdgeConfig(false, 4, 0);
        c.EdgeEfffectBackground = 0x00336699;
        Bitmap32 fresh(source);
        ApplyEdgeEffect(fresh, c);
        Bitmap32 reused(100, 100);
        reused = source;
        // 48 by 38 is 40 + 8 by 30 + 8, so the enlarged picture fits inside the kept buffer.
        ASSERT_GE(reused.Capacity(), 48u * 38u);
        ApplyEdgeEffect(reused, c);
        EXPECT_TRUE(SamePixels(reused, fresh)) << int(mode);
        EXPECT_EQ(reused.MasterAlpha(), 200);
        // (0, 0) lies in the 4-pixel ring and shows the border colour.
        EXPECT_EQ(fresh.Pixel(0, 0), 0xFFFF0000u);
        const TColor32 corner = source.Pixel(0, 0);
        // (4, 4) holds the source corner. Opaque mode copies it; blended mode mixes it at master
        // alpha 200 over the background, whose setting 0x00336699 reads as 0x00996633 in pixel
        // order.
        EXPECT_EQ(fresh.Pixel(4, 4),
                  mode == TDrawMode::dmOpaque ? corner : color32::BlendEx(corner, 0x00996633, 200))
            << int(mode);
    }
}

TEST(EdgeEffect, SizesWithTornEdges) {
    const TEdgeEffectSides all{Side::edgTop, Side::edgRight, Side::edgBottom, Side::edgLeft};
    struct Case {
        bool shadow;
        int border, w, h;
    };
    // Sizes follow the margins table: a torn border of 3 adds 1 per side and the shadow adds 5
    // more.
    for (const Case& k : {Case{false, 3, 42, 32}, Case{true, 3, 52, 42}, Case{true, 0, 50, 40},
                          Case{false, 0, 40, 30}}) {
        Bitmap32 b = RandomBitmap(40, 30, 6, true);
        auto rnd = FixedRandom(11);
        ApplyEdgeEffect(b, EdgeConfig(k.shadow, k.border, 10, all), rnd);
        EXPECT_EQ(b.Width(), k.w) << k.shadow << " " << k.border;
        EXPECT_EQ(b.Height(), k.h) << k.shadow << " " << k.border;
    }
}

// How deep the erasure reaches into the image from one edge, per row (left and
// right) or column (top and bottom); the rest of that line must be untouched.
std::vector<int> ErasedDepths(const Bitmap32& b, const Bitmap32& source, int m, Side side) {
    // The tests pass opaque sources, so a zero pixel in b can only come from erasure; m is the
    // margin offset of b.
    const int w = source.Width(), h = source.Height();
    const bool rows = side == Side::edgLeft || side == Side::edgRight;
    std::vector<int> depths;
    for (int line = 0; line < (rows ? h : w); ++line) {
        const int length = rows ? w : h;
        auto at = [&](int i) {
            int x = rows ? i : line, y = rows ? line : i;
            // Right and bottom count from the far edge, so index 0 is always the outermost pixel
            // on that side.
            if (side == Side::edgRight) x = w - 1 - i;
            if (side == Side::edgBottom) y = h - 1 - i;
            return std::pair{b.Pixel(x + m, y + m), source.Pixel(x, y)};
        };
        int depth = 0;
        // The erased run is the number of leading pixels that are fully zero.
        while (depth < length && at(depth).first == 0)
            ++depth;
        for (int i = depth; i < length; ++i) {
            const auto [now, before] = at(i);
            EXPECT_EQ(now, before) << "line " << line << " pixel " << i;
            // Stops at the first mismatch so a broken line reports only once.
            if (now != before) break;
        }
        depths.push_back(depth);
    }
    return depths;
}

TEST(EdgeEffect, EachTornSideIsAWalkWithinItsBand) {
    // Left and top always lose the outermost line; right and bottom start in the
    // margin. Beyond each line's erased run the picture is untouched, so the other
    // sides are too.
    struct Case {
        Side side;
        int least;
    };
    const int D = 6; // 10 % of 60
    for (const Case& k : {Case{Side::edgLeft, 1}, Case{Side::edgTop, 1}, Case{Side::edgRight, 0},
                          Case{Side::edgBottom, 0}}) {
        for (std::uint32_t seed : {1u, 2u, 77u}) {
            const Bitmap32 source = RandomBitmap(60, 50, 7, true);
            Bitmap32 b(source);
            auto rnd = FixedRandom(seed);
            ApplyEdgeEffect(b, EdgeConfig(false, 0, 10, {k.side}), rnd);
            const std::vector<int> depths = ErasedDepths(b, source, 0, k.side);
            bool varies = false;
            for (std::size_t i = 0; i < depths.size(); ++i) {
                // The lower bound is 1 for left and top and 0 for right and bottom; the band is D
                // pixels past it.
                EXPECT_GE(depths[i], k.least) << int(k.side) << " line " << i;
                EXPECT_LE(depths[i], k.least + D) << int(k.side) << " line " << i;
                if (i > 0) {
                    // Neighbouring lines may differ by at most one pixel of depth.
                    EXPECT_LE(std::abs(depths[i] - depths[i - 1]), 1) << "line " << i;
                }
                // Any line whose depth differs from the first shows the cut is not straight.
                if (i > 0 && depths[i] != depths[0]) varies = true;
            }
            EXPECT_TRUE(varies) << "a walk, not a straight cut";
        }
    }
}

TEST(EdgeEffect, AllSidesTornKeepTheInsideAndRepeatForOneSeed) {
    const TEdgeEffectSides all{Side::edgTop, Side::edgRight, Side::edgBottom, Side::edgLeft};
    const Bitmap32 source = RandomBitmap(80, 60, 8, true);
    const TConfiguration c = EdgeConfig(false, 0, 10, all); // D = 8, no margin
    auto run = [&](std::uint32_t seed) {
        Bitmap32 b(source);
        auto rnd = FixedRandom(seed);
        ApplyEdgeEffect(b, c, rnd);
        return b;
    };
    // The same seed must give identical pixels, and another seed a different tear.
    const Bitmap32 b = run(5);
    EXPECT_TRUE(SamePixels(b, run(5)));
    EXPECT_FALSE(SamePixels(b, run(6)));
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x) {
            // Inside means more than D = 8 pixels from every edge, beyond any tear.
            const bool inside = x > 8 && x < 80 - 8 && y > 8 && y < 60 - 8;
            const TColor32 p = b.Pixel(x, y);
            if (inside) {
                ASSERT_EQ(p, source.Pixel(x, y)) << x << "," << y;
            } else {
                // In the band each pixel is either erased to zero or left as in the source, never
                // blended.
                ASSERT_TRUE(p == 0 || p == source.Pixel(x, y)) << x << "," << y;
            }
            if (x == 0 || y == 0) {
                ASSERT_EQ(p, 0u) << "outermost left column and top row";
            }
        }
}

TEST(EdgeEffect, DepthRoundingToZeroErasesOnlyLeftColumnAndTopRow) {
    const TEdgeEffectSides all{Side::edgTop, Side::edgRight, Side::edgBottom, Side::edgLeft};
    const Bitmap32 source = RandomBitmap(50, 40, 9, true);
    Bitmap32 b(source);
    ApplyEdgeEffect(b, EdgeConfig(false, 0, 1, all)); // 0.5 rounds to 0
    // With no border or shadow the width stays 50, even though the outer line is still cut.
    ASSERT_EQ(b.Width(), 50);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 50; ++x)
            ASSERT_EQ(b.Pixel(x, y), x == 0 || y == 0 ? 0u : source.Pixel(x, y)) << x << "," << y;
}

TEST(EdgeEffect, NoTornSideErasesNothingAndTheOutlineFollowsTheRectangle) {
    const Bitmap32 source = RandomBitmap(40, 30, 10, true);
    Bitmap32 plain(source);
    // A torn percentage with no sides erases nothing, and with no border or shadow it adds no
    // margin.
    ApplyEdgeEffect(plain, EdgeConfig(false, 0, 10));
    EXPECT_TRUE(SamePixels(plain, source));

    Bitmap32 b(source);
    ApplyEdgeEffect(b, EdgeConfig(false, 2, 10)); // margin 1
    ASSERT_EQ(b.Width(), 42);
    // The one-pixel outline runs through columns 1 and 41 and rows 1 and 31 (its
    // corners are anti-aliased).
    for (int y = 2; y < 31; ++y) {
        EXPECT_EQ(b.Pixel(1, y), 0xFFFF0000u) << y;
        EXPECT_EQ(b.Pixel(41, y), 0xFFFF0000u) << y;
    }
    for (int x = 2; x < 41; ++x) {
        EXPECT_EQ(b.Pixel(x, 1), 0xFFFF0000u) << x;
        EXPECT_EQ(b.Pixel(x, 31), 0xFFFF0000u) << x;
    }
    for (int y = 2; y < 31; ++y)
        for (int x = 2; x < 41; ++x)
            ASSERT_EQ(b.Pixel(x, y), source.Pixel(x - 1, y - 1));
}

TEST(EdgeEffect, TornOutlineTracesTheWalk) {
    // Pure green, so any pixel where red exceeds green must carry outline colour.
    const Bitmap32 source = SolidBitmap(60, 40, 0xFF00FF00);
    Bitmap32 b(source);
    auto rnd = FixedRandom(3);
    ApplyEdgeEffect(b, EdgeConfig(false, 1, 10, {Side::edgLeft}), rnd);
    // Every image row has outline colour (red over green or transparent) in its band.
    for (int y = 2; y < 40; ++y) {
        bool red = false;
        // Scans columns 1 to 8 on row y + 1: the band of D = 6 (10 % of 60) plus one pixel on each
        // side.
        for (int x = 1; x <= 1 + 6 + 1; ++x) {
            const TColor32 p = b.Pixel(x, y + 1);
            // Red above green shows the outline colour was drawn there, either alone or blended
            // over the green.
            red |= (p >> 24) > 0 && color32::RedOf(p) > color32::GreenOf(p);
        }
        EXPECT_TRUE(red) << "row " << y;
    }
}

TEST(EdgeEffect, SuccessiveShotsTearDifferently) {
    const TConfiguration c = EdgeConfig(false, 0, 20, {Side::edgBottom});
    const Bitmap32 source = RandomBitmap(200, 100, 12, true);
    Bitmap32 first(source), second(source);
    // No generator is passed, so the two calls must still tear the edge differently.
    ApplyEdgeEffect(first, c);
    ApplyEdgeEffect(second, c);
    EXPECT_FALSE(SamePixels(first, second));
}

TEST(RandomGenerator, LinearCongruentialDraws) {
    TRandomGenerator g([] { return 0u; });
    // The seed source returns 0.
    g.Reseed();
    EXPECT_EQ(g.Random(0), 0u);
    // Each draw sets state to state × 134775813 + 1 modulo 2^32, so from 0 it becomes 1, and a
    // range of 0 yields 0.
    EXPECT_EQ(g.State(), 1u);
    // state 1 * 134775813 + 1 = 134775814; high half of 134775814 * 1000
    EXPECT_EQ(g.Random(1000), std::uint32_t((134775814ull * 1000) >> 32));
    // Starting at 0xFFFFFFFF checks that the multiply wraps in 32 bits before the high half is
    // taken.
    g.SetState(0xFFFFFFFF);
    EXPECT_EQ(
        g.Random(10),
        std::uint32_t((std::uint64_t(std::uint32_t(0xFFFFFFFFu * 134775813u + 1u)) * 10) >> 32));
    for (int i = 0; i < 1000; ++i)
        ASSERT_LT(g.Random(3), 3u);
}

} // namespace
