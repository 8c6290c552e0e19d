/*
 * Checks Convolve3x3 and ClampByte against hand-worked pixels and against ReferenceConvolve, a
 * direct per-pixel loop that each case must match bit for bit. A kernel is nine row-major weights
 * plus a divisor. The tests pin that the one-pixel frame is kept, that inner pixels come out
 * opaque, and that pictures under three pixels in either direction are untouched. Thread-count
 * guards check that splitting the work does not change the result.
 */
#include "enhance/G32_WConvolution.h"

#include "enhance/EnhanceTestUtil.h"

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

// The weights sum to 16, so with divisor 16 a uniform area keeps its colour.
const TConvolutionKernel kSoften{1, 2, 1, 2, 4, 2, 1, 2, 1};

// The filter written as plainly as possible: a full copy, signed 32-bit sums that
// wrap, division truncating toward zero.
void ReferenceConvolve(const TConvolutionKernel& k, std::uint16_t divisor, Bitmap32& b) {
    if (b.Width() < 3 || b.Height() < 3) return;
    // Reading from the copy means each output sees only original neighbours, never ones already
    // filtered in this pass.
    const Bitmap32 copy(b);
    for (int y = 1; y < b.Height() - 1; ++y)
        for (int x = 1; x < b.Width() - 1; ++x) {
            std::uint32_t rgb[3];
            for (int ch = 0; ch < 3; ++ch) {
                std::uint32_t s = 0;
                for (int i = 0; i < 9; ++i) {
                    // i % 3 picks the column and i / 3 the row, so weight i sits row-major around
                    // (x, y).
                    const TColor32 p = copy.Pixel(x - 1 + i % 3, y - 1 + i / 3);
                    // Shifts of 16, 8 and 0 select red, green and blue; alpha is never summed.
                    // Weights convert to unsigned, so negative ones wrap modulo 2^32 and so can
                    // the sum.
                    s += std::uint32_t(k[std::size_t(i)]) * ((p >> (16 - 8 * ch)) & 0xFF);
                }
                // The signed cast turns a wrapped sum back into a negative one, e.g. -40 stays
                // -40, and the division truncates toward zero before clamping.
                rgb[ch] = std::uint32_t(ClampByte(std::int32_t(s) / std::int32_t(divisor)));
            }
            b.SetPixel(x, y, color32::Make(rgb[0], rgb[1], rgb[2]));
        }
}

TEST(ClampByte, LimitsToByteRange) {
    // The minimum int is written as -2147483647 - 1 because 2147483648 does not fit in an int.
    const std::pair<int, int> cases[] = {{-2147483647 - 1, 0}, {-1, 0},    {0, 0},     {1, 1},
                                         {128, 128},           {254, 254}, {255, 255}, {256, 255},
                                         {2147483647, 255}};
    for (auto [value, expected] : cases)
        EXPECT_EQ(ClampByte(value), expected) << value;
}

TEST(Convolve3x3, UniformAreaKeepsColourFrameKeepsPixelsInnerBecomesOpaque) {
    Bitmap32 b = SolidBitmap(6, 5, color32::Make(10, 120, 250, 90));
    b.SetPixel(0, 2, 0x11223344); // frame pixels stay as they are, alpha included
    b.SetPixel(5, 4, 0x00ABCDEF);
    const Bitmap32 before(b);
    Convolve3x3(kSoften, 16, b);
    auto seesOddPixel = [](int x, int y) {
        // True for inner pixels whose 3x3 window reaches (0, 2) or (5, 4); their colour is mixed,
        // so only their alpha is checked.
        return (x <= 1 && std::abs(y - 2) <= 1) || (x >= 4 && y >= 3);
    };
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            const bool frame = x == 0 || y == 0 || x == 5 || y == 4;
            if (frame)
                EXPECT_EQ(b.Pixel(x, y), before.Pixel(x, y)) << x << "," << y;
            else if (!seesOddPixel(x, y))
                EXPECT_EQ(b.Pixel(x, y), color32::Make(10, 120, 250)) << x << "," << y;
            else
                EXPECT_EQ(b.Pixel(x, y) >> 24, 255u);
        }
}

TEST(Convolve3x3, StepEdgeBecomesAQuarterAndThreeQuarterRamp) {
    Bitmap32 b = SolidBitmap(8, 5, 0xFF000000);
    b.FillRect({4, 0, 8, 5}, 0xFFFFFFFF);
    Convolve3x3(kSoften, 16, b);
    for (int y = 1; y < 4; ++y) {
        EXPECT_EQ(b.Pixel(2, y), 0xFF000000u);
        // At x = 3 only column 4 is white, with weights 1 + 2 + 1 = 4, so the sum is 4 × 255.
        EXPECT_EQ(b.Pixel(3, y), color32::Make(63, 63, 63)) << "1020 div 16";
        // At x = 4 white covers columns 4 and 5 with weights 8 + 4 = 12; 12 × 255 / 16 truncates
        // to 191.
        EXPECT_EQ(b.Pixel(4, y), color32::Make(191, 191, 191)) << "3060 div 16";
        EXPECT_EQ(b.Pixel(5, y), 0xFFFFFFFFu);
    }
}

TEST(Convolve3x3, PicturesUnderThreePixelsAreUnchanged) {
    for (auto [w, h] : {std::pair{2, 9}, {9, 2}, {1, 1}, {2, 2}}) {
        Bitmap32 b = RandomBitmap(w, h, 5);
        const Bitmap32 before(b);
        Convolve3x3(kSoften, 16, b);
        EXPECT_TRUE(SamePixels(b, before)) << w << "x" << h;
    }
}

TEST(Convolve3x3, ResultsAreClampedToByteRange) {
    Bitmap32 dark = SolidBitmap(4, 4, color32::Make(40, 200, 0));
    Convolve3x3({0, 0, 0, 0, -1, 0, 0, 0, 0}, 1, dark);
    // -1 × 40 and -1 × 200 are negative and clamp to 0, leaving opaque black.
    EXPECT_EQ(dark.Pixel(1, 1), 0xFF000000u);
    Bitmap32 bright = SolidBitmap(4, 4, color32::Make(40, 200, 0));
    Convolve3x3({1, 1, 1, 1, 1, 1, 1, 1, 1}, 1, bright);
    // Nine times 40 is 360 and nine times 200 is 1800, both clamped to 255; blue stays 0.
    EXPECT_EQ(bright.Pixel(2, 2), color32::Make(255, 255, 0));
}

TEST(Convolve3x3, MatchesPlainIntegerFilter) {
    // Small weights take the vector path (separable ones with a power-of-two divisor
    // the 16-bit one, clamping included); huge ones the integer path, where the
    // 32-bit sums wrap.
    struct Case {
        TConvolutionKernel k;
        std::uint16_t divisor;
    };
    const Case cases[] = {{kSoften, 16},
                          {{1, 1, 1, 1, 1, 1, 1, 1, 1}, 8},
                          {{0, 0, 0, 1, 2, 1, 0, 0, 0}, 4},
                          {{3, 0, 6, 1, 0, 2, 0, 0, 0}, 2},
                          {{-1, -1, -1, -1, 9, -1, -1, -1, -1}, 1},
                          {{0, -3, 5, 7, -2, 1, 4, 0, -6}, 3},
                          {{-7, 2, 1, 0, 3, 0, 1, 2, -7}, 65535},
                          {{1000000, -3, 5, 7, -2000000, 1, 4, 0, 300000}, 7},
                          {{2000000000, 2000000000, 0, 0, 1, 0, 0, 0, 0}, 5}};
    // Pre-increment gives each case its own picture, from seeds 41 to 49.
    std::uint32_t seed = 40;
    for (const Case& c : cases) {
        Bitmap32 b = RandomBitmap(23, 19, ++seed);
        Bitmap32 expected(b);
        ReferenceConvolve(c.k, c.divisor, expected);
        Convolve3x3(c.k, c.divisor, b);
        EXPECT_TRUE(SamePixels(b, expected)) << "divisor " << c.divisor << " k0 " << c.k[0];
    }
}

TEST(Convolve3x3, TwoThreadsGiveTheSingleThreadedResult) {
    const Bitmap32 source = RandomBitmap(600, 500, 7);
    for (const TConvolutionKernel& k :
         {kSoften, TConvolutionKernel{9, 0, 0, 0, 0, 0, 0, 0, 2000000}}) {
        Bitmap32 one(source), two(source), expected(source);
        {
            // Each guard is scoped, so its thread count holds only for one call and the previous
            // count comes back afterwards.
            TThreadCountGuard guard(1);
            Convolve3x3(k, 16, one);
        }
        {
            TThreadCountGuard guard(2);
            Convolve3x3(k, 16, two);
        }
        ReferenceConvolve(k, 16, expected);
        EXPECT_TRUE(SamePixels(one, expected));
        EXPECT_TRUE(SamePixels(two, expected));
    }
}

} // namespace
