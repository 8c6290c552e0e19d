// The image control's frame: placement at scales and offsets, layers, paint stages.
#include "gfx/ImageView.h"

#include <cmath>

#include <QTest>
#include <gtest/gtest.h>

namespace {
constexpr TColor32 kBlack = 0xFF000000;

// A 4 x 3 picture whose every pixel is distinct.
Bitmap32 Numbered() {
    Bitmap32 b(4, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            b.SetPixel(x, y, 0xFF000000u | TColor32(0x10 * (y * 4 + x + 1)));
    return b;
}

class ImageViewFrame : public ::testing::Test {
protected:
    void SetUp() override {
        View.resize(12, 10);
        View.Bitmap() = Numbered();
    }
    const Bitmap32& Frame() {
        View.UpdateBuffer();
        return View.Buffer();
    }
    TImageView View;
};
} // namespace

TEST_F(ImageViewFrame, ScalesAndOffsetsPlaceThePictureOnBlack) {
    const struct {
        double Scale, OH, OV;
    } cases[] = {{1, 0, 0}, {1, 3, 2}, {2, -2, -1}, {3, 1, 0}, {1.5, 0, 0}, {8, -20, -9}};
    for (const auto& c : cases) {
        View.SetScale(c.Scale);
        View.SetOffsets(c.OH, c.OV);
        const Bitmap32& f = Frame();
        ASSERT_EQ(f.Width(), 12);
        ASSERT_EQ(f.Height(), 10);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 12; ++x) {
                // The view pixel's centre decides which picture pixel it shows.
                const int bx = int(std::floor((x + 0.5 - c.OH) / c.Scale));
                const int by = int(std::floor((y + 0.5 - c.OV) / c.Scale));
                const TColor32 want = View.Bitmap().PixelS(bx, by);
                ASSERT_EQ(f.Pixel(x, y), bx >= 0 && by >= 0 && bx < 4 && by < 3 ? want : kBlack)
                    << "scale " << c.Scale << " at " << x << "," << y;
            }
    }
}

TEST_F(ImageViewFrame, ControlAndBitmapCoordinatesConvertBothWays) {
    View.SetScale(4);
    View.SetOffsets(-6, 2);
    EXPECT_EQ(View.ControlToBitmap({10, 10}), QPointF(4, 2));
    EXPECT_EQ(View.BitmapToControl(QPointF(4, 2)), QPointF(10, 10));
}

TEST_F(ImageViewFrame, LayersFollowTheScaleAndStagesDrawLast) {
    TBitmapLayer* opaque = View.AddLayer();
    opaque->Bitmap.SetSize(1, 1);
    opaque->Bitmap.Clear(0xFFFF0000);
    opaque->Location = {1, 1, 2, 2};
    TBitmapLayer* blended = View.AddLayer();
    blended->Bitmap.SetSize(2, 1);
    blended->Bitmap.Clear(0x80FFFFFF);
    blended->Bitmap.SetDrawMode(TDrawMode::dmBlend);
    blended->Location = {0, 0, 2, 1};
    TBitmapLayer* hidden = View.AddLayer();
    hidden->Bitmap.SetSize(1, 1);
    hidden->Bitmap.Clear(0xFF00FF00);
    hidden->Location = {3, 2, 4, 3};
    hidden->Visible = false;
    TColor32 seenByStage = 0;
    View.AddPaintStage([&](Bitmap32& buffer) {
        seenByStage = buffer.Pixel(2, 2);
        buffer.SetPixel(11, 9, 0xFF0000FF);
    });
    View.SetScale(2);
    const Bitmap32& f = Frame();
    for (int y = 2; y < 4; ++y)
        for (int x = 2; x < 4; ++x)
            EXPECT_EQ(f.Pixel(x, y), 0xFFFF0000u);
    EXPECT_EQ(f.Pixel(4, 2), View.Bitmap().Pixel(2, 1));
    EXPECT_EQ(f.Pixel(0, 0), color32::Blend(0x80FFFFFF, View.Bitmap().Pixel(0, 0)));
    EXPECT_EQ(f.Pixel(6, 4), View.Bitmap().Pixel(3, 2)); // hidden layer not drawn
    EXPECT_EQ(seenByStage, 0xFFFF0000u);
    EXPECT_EQ(f.Pixel(11, 9), 0xFF0000FFu);
}

TEST_F(ImageViewFrame, SmoothResamplingMixesNeighbours) {
    View.Bitmap().SetSize(2, 1);
    View.Bitmap().SetPixel(0, 0, 0xFF000000);
    View.Bitmap().SetPixel(1, 0, 0xFFFFFFFF);
    View.SetResampler(TResampler::rsSmooth);
    View.SetScale(6);
    const Bitmap32& f = Frame();
    const std::uint32_t mid = color32::RedOf(f.Pixel(6, 2));
    EXPECT_GT(mid, 0x10u);
    EXPECT_LT(mid, 0xF0u);
}

TEST_F(ImageViewFrame, BatchedChangesRepaintOnceAtTheEnd) {
    View.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&View));
    int frames = 0;
    View.OnPainted = [&] { ++frames; };
    View.BeginUpdate();
    View.SetScale(2);
    View.SetOffsets(-1, -1);
    QCoreApplication::processEvents();
    EXPECT_EQ(frames, 0);
    View.EndUpdate();
    QTRY_COMPARE(frames, 1);
}
