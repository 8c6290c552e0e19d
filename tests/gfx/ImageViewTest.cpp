// The image control's frame: placement at scales and offsets, layers, paint stages.
#include "gfx/ImageView.h"
#include "gfx/BitmapLayer.h"

#include <cmath>
#include <string>
#include <vector>

#include <QApplication>
#include <QWheelEvent>

#include <QTest>
#include <gtest/gtest.h>

namespace {
// The colour the frame shows wherever no picture pixel falls.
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
        // The control is 12 x 10, larger than the picture, so scales and offsets leave black
        // margins.
        View.resize(12, 10);
        View.Bitmap() = Numbered();
    }
    const Bitmap32& Frame() {
        // UpdateBuffer builds the frame without a paint event, so the tests read it directly.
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
                // Example: at scale 1.5, view x 2 centres at 2.5, which is 1.67 picture pixels, so
                // column 1. At scale 2 with offset -2, view x 0 gives (0.5+2)/2 = 1.25, also
                // column 1.
                ASSERT_EQ(f.Pixel(x, y), bx >= 0 && by >= 0 && bx < 4 && by < 3 ? want : kBlack)
                    << "scale " << c.Scale << " at " << x << "," << y;
            }
    }
}

TEST_F(ImageViewFrame, ControlAndBitmapCoordinatesConvertBothWays) {
    View.SetScale(4);
    View.SetOffsets(-6, 2);
    // Control to bitmap subtracts the offsets, then divides by the scale: ((10+6)/4, (10-2)/4) =
    // (4,2). The reverse multiplies and adds.
    EXPECT_EQ(View.ControlToBitmap({10, 10}), QPointF(4, 2));
    EXPECT_EQ(View.BitmapToControl(QPointF(4, 2)), QPointF(10, 10));
}

TEST_F(ImageViewFrame, LayersFollowTheScaleAndStagesDrawLast) {
    TBitmapLayer* opaque = View.Layers().Add<TBitmapLayer>();
    opaque->Bitmap().SetSize(1, 1);
    opaque->Bitmap().Clear(0xFFFF0000);
    // Locations are in picture units, so at scale 2 this 1 x 1 layer covers view pixels 2..3 on
    // both axes.
    opaque->SetLocation({1, 1, 2, 2});
    TBitmapLayer* blended = View.Layers().Add<TBitmapLayer>();
    blended->Bitmap().SetSize(2, 1);
    blended->Bitmap().Clear(0x80FFFFFF);
    blended->Bitmap().SetDrawMode(TDrawMode::dmBlend);
    // Covers picture pixels 0..1 of row 0 and, in blend mode, lets the picture show through.
    blended->SetLocation({0, 0, 2, 1});
    TBitmapLayer* hidden = View.Layers().Add<TBitmapLayer>();
    hidden->Bitmap().SetSize(1, 1);
    hidden->Bitmap().Clear(0xFF00FF00);
    hidden->SetLocation({3, 2, 4, 3});
    hidden->SetVisible(false);
    TColor32 seenByStage = 0;
    // The stage sees the buffer after the layers are drawn, hence red at (2,2). Its own write at
    // (11,9), outside the picture, survives into the frame, which shows that stages run last.
    View.AddPaintStage([&](Bitmap32& buffer) {
        seenByStage = buffer.Pixel(2, 2);
        buffer.SetPixel(11, 9, 0xFF0000FF);
    });
    View.SetScale(2);
    const Bitmap32& f = Frame();
    for (int y = 2; y < 4; ++y)
        for (int x = 2; x < 4; ++x)
            EXPECT_EQ(f.Pixel(x, y), 0xFFFF0000u);
    // View (4,2) lies at picture (2,1), which no layer covers.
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
    // Nearest-neighbour sampling would put view x 6 at scale 6 on picture pixel 1, pure white.
    // Smooth resampling must give a grey strictly between black and white.
    View.SetScale(6);
    const Bitmap32& f = Frame();
    const std::uint32_t mid = color32::RedOf(f.Pixel(6, 2));
    EXPECT_GT(mid, 0x10u);
    EXPECT_LT(mid, 0xF0u);
}

TEST_F(ImageViewFrame, BatchedChangesRepaintOnceAtTheEnd) {
    View.show();
    // Waiting for exposure makes paints actually happen, so counting OnPainted means something.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&View));
    int frames = 0;
    View.OnPainted = [&] { ++frames; };
    View.BeginUpdate();
    View.SetScale(2);
    View.SetOffsets(-1, -1);
    // Events are processed while the update is held, yet no frame may be painted.
    QCoreApplication::processEvents();
    EXPECT_EQ(frames, 0);
    View.EndUpdate();
    // QTRY_COMPARE spins the event loop until the count is 1 or it times out.
    QTRY_COMPARE(frames, 1);
}

TEST_F(ImageViewFrame, MovingALayerRepaintsOnlyWhereItWasAndIs) {
    auto* layer = View.Layers().Add<TBitmapLayer>();
    layer->Bitmap().SetSize(1, 1);
    layer->Bitmap().Clear(0xFFFF0000);
    layer->SetLocation({0, 0, 1, 1});
    Frame();
    // Writes straight into the frame buffer at a pixel in the black margin; rebuilding the whole
    // frame would turn it black again.
    View.BufferStorage().SetPixel(11, 9, 0xFF123456); // a pixel far from the layer
    // The move must invalidate only the layer's old and new places.
    layer->SetLocation({2, 1, 3, 2});
    const Bitmap32& f = Frame();
    EXPECT_EQ(f.Pixel(2, 1), 0xFFFF0000u);
    EXPECT_EQ(f.Pixel(0, 0), View.Bitmap().Pixel(0, 0)); // the old place repainted
    EXPECT_EQ(f.Pixel(11, 9), 0xFF123456u);              // not repainted
}

TEST_F(ImageViewFrame, PressesDoubleClicksWheelAndKeysReachLayersAndHandlers) {
    View.SetScale(2);
    auto* layer = View.Layers().Add<TBitmapLayer>();
    // At scale 2, picture units 0..2 are view pixels 0..3. The double click at (1,1) hits the
    // layer; the click at (8,8) does not.
    layer->SetLocation({0, 0, 2, 2}); // view pixels 0..3
    layer->SetMouseEvents(true);
    std::vector<std::string> seen;
    layer->OnMouseDown = [&](TCustomLayer*, const TMouseArgs& a) {
        seen.push_back(a.DoubleClick ? "layer double" : "layer down");
    };
    View.OnMouseDown = [&](const TMouseArgs& a, TCustomLayer* l) {
        seen.push_back(std::string(l ? "view on layer" : "view on canvas") +
                       (a.DoubleClick ? " double" : ""));
    };
    View.OnMouseWheel = [&](const TWheelArgs& a) {
        seen.push_back("wheel " + std::to_string(a.Delta));
        return true;
    };
    View.OnKeyDown = [&](const TKeyArgs& a) {
        seen.push_back("key " + std::to_string(a.Key == Qt::Key_Delete));
        return true;
    };
    QTest::mouseDClick(&View, Qt::LeftButton, {}, QPoint(1, 1));
    QTest::mouseClick(&View, Qt::LeftButton, {}, QPoint(8, 8));
    QWheelEvent wheel(QPointF(2, 2), QPointF(2, 2), {}, QPoint(0, -120), Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&View, &wheel);
    QTest::keyClick(&View, Qt::Key_Delete);
    // On the layer, the layer's handler fires before the view's, and the view's receives that
    // layer; off the layer, the view gets null. The wheel's vertical angle delta arrives as Delta,
    // and the key handler sees Delete.
    EXPECT_EQ(seen, (std::vector<std::string>{"layer double", "view on layer double",
                                              "view on canvas", "wheel -120", "key 1"}));
}

TEST_F(ImageViewFrame, PaintToRendersBitmapAndLayersAtTheTargetsScale) {
    auto* layer = View.Layers().Add<TBitmapLayer>();
    layer->Bitmap().SetSize(1, 1);
    layer->Bitmap().Clear(0xFFFF0000);
    layer->SetLocation({3, 2, 4, 3});
    Bitmap32 dest(8, 6);
    // The 8 x 6 target is twice the picture: dest (1,1) shows picture (0,0), dest (2,0) shows
    // picture (1,0), and the layer at picture (3,2) covers dest 6..7 by 4..5.
    View.PaintTo(dest, {0, 0, 8, 6}); // twice the 4 x 3 picture
    EXPECT_EQ(dest.Pixel(1, 1), View.Bitmap().Pixel(0, 0));
    EXPECT_EQ(dest.Pixel(2, 0), View.Bitmap().Pixel(1, 0));
    EXPECT_EQ(dest.Pixel(7, 5), 0xFFFF0000u);
    EXPECT_EQ(View.Scale(), 1); // the view itself is untouched
}

TEST_F(ImageViewFrame, APictureAndLayersKeptElsewhereAreShownFollowedAndLetGo) {
    Bitmap32 picture(4, 3);
    picture.Clear(0xFF00FF00);
    TLayerCollection layers;
    auto* layer = layers.Add<TBitmapLayer>();
    layer->Bitmap().SetSize(1, 1);
    layer->Bitmap().Clear(0xFFFF0000);
    layer->SetLocation({0, 0, 1, 1});
    View.SetScale(2);
    // Show points the view at a picture and layers it does not own, and the layers take the view's
    // scale.
    View.Show(&picture, &layers);
    EXPECT_EQ(layers.Scale(), 2); // placed by the view's zoom
    // The layer at picture (0,0) covers view pixels 0..1; view (5,5) is picture (2,2) of the green
    // picture.
    EXPECT_EQ(Frame().Pixel(1, 1), 0xFFFF0000u);
    EXPECT_EQ(Frame().Pixel(5, 5), 0xFF00FF00u);
    layer->SetLocation({3, 2, 4, 3}); // a change of theirs repaints the view
    // The old place shows green picture again, and the layer's new place, picture (3,2), is view
    // pixels 6..7 by 4..5.
    EXPECT_EQ(Frame().Pixel(1, 1), 0xFF00FF00u);
    EXPECT_EQ(Frame().Pixel(7, 5), 0xFFFF0000u);

    View.Show(nullptr, nullptr); // its own again; theirs no longer reach it
    // Detaching clears the collection's OnChange hook, so later changes to these layers no longer
    // reach the view.
    EXPECT_FALSE(layers.OnChange);
    // The view's own Numbered picture returns, untouched by the borrowed one.
    EXPECT_EQ(Frame().Pixel(1, 1), Numbered().Pixel(0, 0));
    EXPECT_EQ(layers.Count(), 1); // not the view's to free
}
