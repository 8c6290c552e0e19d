#include "gfx/PaintBox32.h"

#include <QApplication>
#include <QEnterEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace {
// Counts buffer paints and fills the buffer with one colour.
class TCountingBox : public TPaintBox32 {
public:
    int Paints = 0;
    TColor32 Fill = 0xFF336699;

protected:
    void DoPaintBuffer() override {
        ++Paints;
        Buffer().Clear(Fill);
    }
};
} // namespace

TEST(PaintBox32, BufferFollowsTheWidgetAndRepaintsOnlyWhenInvalid) {
    TCountingBox box;
    box.resize(30, 20);
    box.UpdateBuffer();
    EXPECT_EQ(box.Buffer().Width(), qRound(30 * box.devicePixelRatioF()));
    EXPECT_EQ(box.Buffer().Height(), qRound(20 * box.devicePixelRatioF()));
    EXPECT_EQ(box.Paints, 1);
    EXPECT_EQ(box.Buffer().Pixel(0, 0), 0xFF336699u);

    box.UpdateBuffer(); // nothing changed
    EXPECT_EQ(box.Paints, 1);
    box.Fill = 0xFF000000;
    box.Invalidate();
    box.UpdateBuffer();
    EXPECT_EQ(box.Paints, 2);
    EXPECT_EQ(box.Buffer().Pixel(5, 5), 0xFF000000u);

    // Oversize only reserves memory: the buffer keeps the widget's size.
    box.SetBufferOversize(40);
    box.resize(50, 10);
    box.UpdateBuffer();
    EXPECT_EQ(box.Paints, 3);
    EXPECT_EQ(box.Buffer().Width(), qRound(50 * box.devicePixelRatioF()));
    EXPECT_EQ(box.Buffer().Height(), qRound(10 * box.devicePixelRatioF()));

    box.setEnabled(false); // the look may depend on the state
    box.UpdateBuffer();
    EXPECT_EQ(box.Paints, 4);
}

TEST(PaintBox32, WidgetShowsTheBuffer) {
    TCountingBox box;
    box.resize(12, 8);
    const QImage shot = box.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.pixel(3, 3), 0xFF336699u);
}

TEST(PaintBox32, MouseEventsReachTheCallbacksWithTheirDetails) {
    TCountingBox box;
    box.resize(40, 40);
    std::vector<std::pair<char, TMouseArgs>> seen;
    box.OnMouseDown = [&](QWidget* sender, const TMouseArgs& a) {
        EXPECT_EQ(sender, &box);
        seen.push_back({'d', a});
    };
    box.OnMouseUp = [&](QWidget*, const TMouseArgs& a) { seen.push_back({'u', a}); };

    QTest::mousePress(&box, Qt::LeftButton, Qt::ShiftModifier, QPoint(7, 9));
    QTest::mouseRelease(&box, Qt::LeftButton, {}, QPoint(70, 90)); // released outside
    QTest::mouseDClick(&box, Qt::RightButton, {}, QPoint(3, 4));

    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].first, 'd');
    EXPECT_EQ(seen[0].second.Button, Qt::LeftButton);
    EXPECT_EQ(seen[0].second.Shift, Qt::ShiftModifier);
    EXPECT_FALSE(seen[0].second.DoubleClick);
    EXPECT_EQ(seen[0].second.X, 7);
    EXPECT_EQ(seen[0].second.Y, 9);
    EXPECT_EQ(seen[1].first, 'u');
    EXPECT_EQ(seen[1].second.X, 70);
    EXPECT_EQ(seen[2].first, 'd');
    EXPECT_EQ(seen[2].second.Button, Qt::RightButton);
    EXPECT_TRUE(seen[2].second.DoubleClick);
}

TEST(PaintBox32, EnterAndLeaveSetTheMouseInControlFlag) {
    TCountingBox box;
    int enters = 0, leaves = 0;
    box.OnMouseEnter = [&](QWidget*) { ++enters; };
    box.OnMouseLeave = [&](QWidget*) { ++leaves; };
    EXPECT_FALSE(box.MouseInControl());
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(&box, &enter);
    EXPECT_TRUE(box.MouseInControl());
    EXPECT_EQ(enters, 1);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&box, &leave);
    EXPECT_FALSE(box.MouseInControl());
    EXPECT_EQ(leaves, 1);
}

TEST(Bitmap32, RaiseRectLightensTopLeftAndDarkensBottomRight) {
    Bitmap32 b(6, 5);
    b.Clear(0xFF808080);
    b.RaiseRectTS({0, 0, 6, 5}, 20);
    const TColor32 light = color32::Blend(0x66FFFFFF, 0xFF808080); // alpha 20 * 512 / 100
    const TColor32 dark = color32::Blend(0x33000000, 0xFF808080);  // alpha 20 * 255 / 100
    EXPECT_EQ(b.Pixel(0, 0), light);
    EXPECT_EQ(b.Pixel(5, 0), light); // the top row runs to the corner
    EXPECT_EQ(b.Pixel(0, 3), light);
    EXPECT_EQ(b.Pixel(0, 4), dark); // the bottom row runs from the corner
    EXPECT_EQ(b.Pixel(5, 4), dark);
    EXPECT_EQ(b.Pixel(5, 2), dark);
    EXPECT_EQ(b.Pixel(2, 2), 0xFF808080u);

    b.Clear(0xFF808080);
    b.RaiseRectTS({1, 1, 5, 4}, -20); // sunken
    EXPECT_EQ(b.Pixel(1, 1), dark);
    EXPECT_EQ(b.Pixel(4, 3), light);
    EXPECT_EQ(b.Pixel(0, 0), 0xFF808080u);
}
