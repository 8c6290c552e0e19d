#include "enhance/BlurBitmap.h"

#include "enhance/BlurLines.h"
#include "enhance/EnhanceTestUtil.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The blur written as plainly as possible: one running-sum array per call, every
// pass of every row, then every pass of every column, integer divisions.
void ReferenceBlur(Bitmap32& b, int radius, int passes) {
    if (radius <= 0 || b.Empty()) return;
    const int w = b.Width(), h = b.Height(), n = 2 * radius + 1;
    std::vector<TSumRecord> s;
    auto line = [&](int length, auto get, auto set) {
        for (int p = 0; p < passes; ++p) {
            s[0] = {};
            for (int k = 1; k <= length + 2 * radius; ++k) {
                const TColor32 c = get(std::clamp(k - radius - 1, 0, length - 1));
                const std::uint32_t a = c >> 24;
                s[k].A = s[k - 1].A + a;
                s[k].R = s[k - 1].R + a * ((c >> 16) & 0xFF) / 255;
                s[k].G = s[k - 1].G + a * ((c >> 8) & 0xFF) / 255;
                s[k].B = s[k - 1].B + a * (c & 0xFF) / 255;
            }
            for (int i = 0; i < length; ++i) {
                const TSumRecord& hi = s[i + n];
                const TSumRecord& lo = s[i];
                const std::uint32_t sa = hi.A - lo.A;
                if (sa == 0) {
                    set(i, 0);
                    continue;
                }
                set(i, color32::Make((hi.R - lo.R) * 255 / sa, (hi.G - lo.G) * 255 / sa,
                                     (hi.B - lo.B) * 255 / sa, sa / n));
            }
        }
    };
    s.resize(std::size_t(w + 2 * radius + 1));
    for (int y = 0; y < h; ++y)
        line(
            w, [&](int x) { return b.Pixel(x, y); },
            [&](int x, TColor32 c) { b.SetPixel(x, y, c); });
    s.resize(std::size_t(h + 2 * radius + 1));
    for (int x = 0; x < w; ++x)
        line(
            h, [&](int y) { return b.Pixel(x, y); },
            [&](int y, TColor32 c) { b.SetPixel(x, y, c); });
}

std::vector<std::uint32_t> Alphas(const Bitmap32& b, int y, int count) {
    std::vector<std::uint32_t> a;
    for (int x = 0; x < count; ++x)
        a.push_back(b.Pixel(x, y) >> 24);
    return a;
}

TEST(BlurBitmap, NoRadiusNoPassesOrEmptyLeavesPictureUntouched) {
    for (auto [radius, passes] : {std::pair{0, 3}, {-2, 3}, {2, 0}}) {
        Bitmap32 b = RandomBitmap(9, 7, 1);
        const Bitmap32 before(b);
        BlurBitmap(b, radius, passes);
        EXPECT_TRUE(SamePixels(b, before)) << radius << " " << passes;
    }
    Bitmap32 empty;
    BlurBitmap(empty, 2, 3);
    EXPECT_TRUE(empty.Empty());
}

TEST(BlurBitmap, EdgePixelCountsTwiceInTheFirstWindow) {
    // One opaque black pixel at the left of transparent rows; the vertical stage
    // leaves identical rows as they are.
    struct Case {
        int radius;
        std::vector<std::uint32_t> alphas;
    };
    for (const Case& c : {Case{1, {170, 85, 0, 0, 0}}, Case{2, {153, 102, 51, 0, 0}}}) {
        Bitmap32 b = SolidBitmap(8, 3, 0x00FFFFFF);
        for (int y = 0; y < 3; ++y)
            b.SetPixel(0, y, 0xFF000000);
        BlurBitmap(b, c.radius, 1);
        for (int y = 0; y < 3; ++y)
            EXPECT_EQ(Alphas(b, y, 5), c.alphas) << c.radius;
        EXPECT_EQ(b.Pixel(1, 1) & 0x00FFFFFF, 0u) << "colour of the visible pixel only";
        EXPECT_EQ(b.Pixel(7, 1), 0u) << "transparent window gives 0";
    }
}

TEST(BlurBitmap, WeightedMeanTruncatesOncePerStage) {
    // Uniform alpha 128, channel 200: a * c div 255 = 100, then 100 * 255 div 128 =
    // 199 after the horizontal stage; the vertical stage truncates 199 again to 197.
    Bitmap32 b = SolidBitmap(12, 10, color32::Make(200, 200, 200, 128));
    BlurBitmap(b, 1, 1);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x)
            ASSERT_EQ(b.Pixel(x, y), color32::Make(197, 197, 197, 128));
    // A single row still runs both stages.
    Bitmap32 row = SolidBitmap(12, 1, color32::Make(200, 200, 200, 128));
    Bitmap32 expected(row);
    ReferenceBlur(expected, 1, 1);
    BlurBitmap(row, 1, 1);
    EXPECT_TRUE(SamePixels(row, expected));
}

TEST(BlurBitmap, UniformOpaqueAreaAndFarTransparencyStayExact) {
    // Opaque magenta beside transparent green: the opaque inside keeps its colour,
    // partly covered windows take only the visible colour (0 and 255 channels
    // survive the truncations exactly), and windows of alpha 0 give 0.
    Bitmap32 b = SolidBitmap(40, 30, 0x0000FF00);
    b.FillRect({0, 0, 10, 30}, 0xFFFF00FF);
    BlurBitmap(b, 2, 3);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 4; ++x)
            ASSERT_EQ(b.Pixel(x, y), 0xFFFF00FFu) << x << "," << y;
        for (int x = 4; x < 16; ++x) {
            ASSERT_EQ(b.Pixel(x, y) & 0x00FFFFFF, 0xFF00FFu) << x << "," << y;
            if (x >= 10) {
                ASSERT_GT(b.Pixel(x, y) >> 24, 0u);
                ASSERT_LT(b.Pixel(x, y) >> 24, 255u);
            }
        }
        for (int x = 16; x < 40; ++x)
            ASSERT_EQ(b.Pixel(x, y), 0u) << x << "," << y;
    }
    // Draw mode and master alpha stay.
    Bitmap32 m = SolidBitmap(4, 4, 0xFF000000);
    m.SetDrawMode(TDrawMode::dmBlend);
    m.SetMasterAlpha(77);
    BlurBitmap(m, 1, 1);
    EXPECT_EQ(m.DrawMode(), TDrawMode::dmBlend);
    EXPECT_EQ(m.MasterAlpha(), 77);
}

struct TBlurCase {
    int w, h, radius, passes;
};

// Each case's picture (made from its size and a seed) blurred as the reference
// does it, on the wide and on the narrow vector paths.
template <class MakePicture>
void ExpectReferenceResults(const std::vector<TBlurCase>& cases, std::uint32_t seed,
                            MakePicture make) {
    for (bool wide : {true, false}) {
        AllowWideBlur(wide);
        std::uint32_t s = seed;
        for (const TBlurCase& c : cases) {
            Bitmap32 b = make(c.w, c.h, ++s);
            Bitmap32 expected(b);
            ReferenceBlur(expected, c.radius, c.passes);
            BlurBitmap(b, c.radius, c.passes);
            EXPECT_TRUE(SamePixels(b, expected)) << c.w << "x" << c.h << " radius " << c.radius
                                                 << " passes " << c.passes << " wide " << wide;
        }
    }
    AllowWideBlur(true);
}

TEST(BlurBitmap, MatchesPlainRunningSumsOnMixedAlpha) {
    // Windows up to 129 take the vector paths (AVX2 for pairs of lines where the
    // processor has it, SSE2 otherwise), larger ones the plain integer path. Odd
    // line counts leave one line to the narrow path.
    ExpectReferenceResults(
        {{37, 23, 1, 1},
         {37, 23, 2, 3},
         {1, 9, 3, 2},
         {9, 1, 2, 2},
         {40, 33, 7, 2},
         {20, 17, 50, 1},
         {30, 21, 64, 2},
         {30, 21, 65, 2},
         {16, 40, 19, 3},
         {131, 67, 2, 4},
         {3, 2, 5, 7},
         {70, 50, 300, 2}},
        10, [](int w, int h, std::uint32_t seed) { return RandomBitmap(w, h, seed); });
}

TEST(BlurBitmap, MostlyTransparentPicturesMatchToo) {
    // Content in a few places of a cleared picture, as in a shadow: the blur skips
    // what stays 0, at every distance from the content and the edges.
    ExpectReferenceResults({{90, 70, 1, 2}, {130, 40, 3, 3}, {40, 130, 2, 1}, {70, 70, 20, 2}}, 40,
                           [](int w, int h, std::uint32_t seed) {
                               Bitmap32 b(w, h);
                               b.Clear(0);
                               const Bitmap32 noise = RandomBitmap(w, h, seed);
                               for (int i = 0; i < std::min(w, h); ++i) // a diagonal band
                                   for (int d = 0; d < 3 && i + d < w; ++d)
                                       b.SetPixel(i + d, i, noise.Pixel(i + d, i));
                               b.SetPixel(w - 1, 0, 0xFF102030);     // a corner pixel
                               b.SetPixel(w / 2, h - 1, 0x00FFFFFF); // no alpha but a colour
                               b.FillRect({1, h - 6, 7, h - 4}, 0x80FF0000); // a small block
                               return b;
                           });
    Bitmap32 empty(50, 50);
    empty.Clear(0);
    BlurBitmap(empty, 2, 2);
    EXPECT_TRUE(SamePixels(empty, SolidBitmap(50, 50, 0)));
}

TEST(BlurBitmap, TwoThreadsGiveTheSingleThreadedResult) {
    const Bitmap32 source = RandomBitmap(700, 450, 99);
    Bitmap32 one(source), two(source), expected(source);
    {
        TThreadCountGuard guard(1);
        BlurBitmap(one, 2, 3);
    }
    {
        TThreadCountGuard guard(2);
        BlurBitmap(two, 2, 3);
    }
    ReferenceBlur(expected, 2, 3);
    EXPECT_TRUE(SamePixels(one, expected));
    EXPECT_TRUE(SamePixels(two, expected));
}

} // namespace
