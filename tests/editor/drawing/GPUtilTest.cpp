/*
 * Checks the path helpers used for drawing. A capsule turns a rectangle's short sides into half
 * circles. A rounded rectangle becomes that capsule once its radius reaches half the short side,
 * and a plain rectangle at zero or below. Figures added to one path stay separate.
 */
#include "editor/drawing/GPUtil.h"

#include <gtest/gtest.h>

namespace {

// Each closed figure gives one polygon from toSubpathPolygons, so the count shows whether separate
// figures were joined into one.
int Figures(const QPainterPath& path) {
    return int(path.toSubpathPolygons().size());
}

} // namespace

TEST(GPUtil, SmallHelpers) {
    EXPECT_EQ(MinInt(3, -2), -2);
    EXPECT_EQ(MakeGPRect(1, 2, 30, 40), QRect(1, 2, 30, 40));
    EXPECT_EQ(GPRectToRectF(QRect(1, 2, 30, 40)), QRectF(1, 2, 30, 40));
}

// The 16 px side gives an 8 px radius. (10.5, 28) is 7.5 from the centre (18, 28) and lies inside,
// while (10.5, 20.5) is about 10.6 away and falls outside.
TEST(GPUtil, CapsuleRoundsTheShortSides) {
    QPainterPath wide;
    AddCapsulePath(wide, QRect(10, 20, 100, 16));
    EXPECT_EQ(wide.boundingRect(), QRectF(10, 20, 100, 16));
    EXPECT_TRUE(wide.contains(QPointF(60, 28)));
    EXPECT_TRUE(wide.contains(QPointF(10.5, 28)));    // left end of the half circle
    EXPECT_TRUE(wide.contains(QPointF(60, 20.5)));    // the straight top edge
    EXPECT_FALSE(wide.contains(QPointF(10.5, 20.5))); // no corner
    EXPECT_FALSE(wide.contains(QPointF(109.5, 35.5)));

    QPainterPath tall;
    AddCapsulePath(tall, QRect(10, 20, 16, 100));
    EXPECT_EQ(tall.boundingRect(), QRectF(10, 20, 16, 100));
    EXPECT_TRUE(tall.contains(QPointF(18, 20.5)));
    EXPECT_TRUE(tall.contains(QPointF(10.5, 70)));
    EXPECT_FALSE(tall.contains(QPointF(10.5, 20.5)));
    EXPECT_FALSE(tall.contains(QPointF(25.5, 119.5)));

    // Equal sides leave no straight edge, so the capsule must match the ellipse element for
    // element.
    QPainterPath square;
    AddCapsulePath(square, QRect(0, 0, 40, 40));
    QPainterPath ellipse;
    ellipse.addEllipse(QRectF(0, 0, 40, 40));
    EXPECT_EQ(square, ellipse);
}

TEST(GPUtil, RoundRectByRadius) {
    const QRect r(10, 20, 100, 15);
    QPainterPath capsule;
    AddCapsulePath(capsule, r);
    QPainterPath radius10; // 10 >= 15 / 2
    AddRoundRectPath(radius10, r, 10);
    EXPECT_EQ(radius10, capsule);

    QPainterPath radius5;
    AddRoundRectPath(radius5, r, 5);
    EXPECT_EQ(radius5.boundingRect(), QRectF(r));
    EXPECT_FALSE(radius5.contains(QPointF(11, 21))); // outside the 10 x 10 corner's arc
    // (13, 23) is about 2.8 from the corner centre (15, 25), inside the 5 px arc, while (11, 21)
    // is about 5.7 away.
    EXPECT_TRUE(radius5.contains(QPointF(13, 23)));
    EXPECT_TRUE(radius5.contains(QPointF(60, 20.2)));
    EXPECT_FALSE(radius5.contains(QPointF(109, 34)));
    EXPECT_NE(radius5, capsule);

    for (int radius : {0, -3}) {
        QPainterPath plain;
        AddRoundRectPath(plain, r, radius);
        QPainterPath rect;
        rect.addRect(QRectF(r));
        EXPECT_EQ(plain, rect) << radius;
    }
}

TEST(GPUtil, FiguresStayApart) {
    QPainterPath path;
    AddRoundRectPath(path, QRect(0, 0, 50, 30), 5);
    AddCapsulePath(path, QRect(100, 0, 60, 20));
    AddRoundRectPath(path, QRect(0, 100, 50, 30), 40);
    EXPECT_EQ(Figures(path), 3);
    EXPECT_FALSE(path.contains(QPointF(75, 10))); // nothing joins the first two
}
