// The numbered marker: its size from the number and font, its centre, no resizing,
// its painted badge, and the numbering of a collection.
#include "editor/tools/ToolFixture.h"

#include "editor/drawing/GPDraw.h"
#include "editor/tools/marker/UToolSequence.h"

#include <cmath>

namespace {

class ToolSequence : public ShotFixture {
protected:
    // A marker placed at (x, y) and given number.
    TToolSequence* Marker(int x, int y, int number) {
        auto* m = AddTool<TToolSequence>(TToolKind::tkSequence, x, y);
        m->SetSequenceNumber(number);
        return m;
    }
    TFloatPoint Centre(const TToolBase* t) const {
        const TFloatRect& l = t->Location();
        return {(l.Left + l.Right) / 2, (l.Top + l.Bottom) / 2};
    }
};

TEST_F(ToolSequence, SideFollowsTheNumberAndTheFont) {
    const QFont font = MakeGPFont(Config.SequenceToolFontName, Config.SequenceToolFontSize,
                                  Config.SequenceToolFontStyle);
    const int frame = 2 * Config.SequenceToolBorderSize + 2 * TToolSequence::TextMargin;
    for (int number : {1, 10, 100}) {
        const QSizeF text = MeasureGPString(QString::number(number), font);
        const int side =
            std::max(int(std::ceil(text.width())), int(std::ceil(text.height()))) + frame;
        TToolSequence* m = Marker(200, 150, number);
        EXPECT_EQ(m->Bitmap().Width(), side) << number;
        EXPECT_EQ(m->Bitmap().Height(), side) << number;
        EXPECT_EQ(m->Location().Width(), side) << number;
    }
    // A bigger font grows the badge, a smaller border shrinks it.
    TToolSequence* m = Marker(0, 0, 7);
    const int before = m->Bitmap().Width();
    m->SetFontSize(40);
    EXPECT_GT(m->Bitmap().Width(), before + 20);
    const int big = m->Bitmap().Width();
    const int border = m->FStyle.BorderSize;
    UserChanges(m, [](TSequenceStyle& s) { s.BorderSize = 0; });
    EXPECT_EQ(m->Bitmap().Width(), big - 2 * border);
    EXPECT_EQ(Config.SequenceToolBorderSize, 0); // the default for the next marker
}

TEST_F(ToolSequence, StaysCentredOnItsPointAndCannotBeResized) {
    TToolSequence* m = Marker(200, 150, 1);
    EXPECT_EQ(Centre(m), (TFloatPoint{200, 150}));
    EXPECT_FALSE(m->FAllowResize);
    m->SetFontSize(40);
    EXPECT_EQ(Centre(m), (TFloatPoint{200, 150}));
    // A location forced larger comes back to the badge's size around its centre.
    m->SetLocation({100, 100, 300, 200});
    m->PrepareBitmap();
    EXPECT_EQ(Centre(m), (TFloatPoint{200, 150}));
    EXPECT_EQ(m->Location().Width(), m->BadgeSide());
}

TEST_F(ToolSequence, PaintedBadge) {
    Config.SequenceToolFillColor = 0xFF000000;
    Config.SequenceToolBorderColor = 0xFFFF0000;
    Config.SequenceToolBorderSize = 3;
    Config.SequenceToolFontColor = 0x00FFFFFF; // white
    Config.SequenceToolStyle = 1;
    TToolSequence* square = Marker(100, 100, 8);
    const Bitmap32& s = square->Bitmap();
    const int side = s.Width();
    EXPECT_EQ(s.Pixel(2, 2), 0xFFFF0000u);        // the square's border corner
    EXPECT_EQ(s.Pixel(side / 2, 5), 0xFF000000u); // the fill
    EXPECT_EQ(s.Pixel(side - 1, side - 1), 0u);   // 2 pixels free right and below
    bool white = false;                           // the number, in the middle
    for (int x = side / 2 - 4; x < side / 2 + 4; ++x)
        white = white || s.Pixel(x, side / 2) == 0xFFFFFFFFu;
    EXPECT_TRUE(white);

    Config.SequenceToolStyle = 2;
    TToolSequence* round = Marker(300, 100, 8);
    EXPECT_EQ(round->Bitmap().Pixel(2, 2), 0u); // the circle leaves the corner free
    EXPECT_EQ(round->Bitmap().Pixel(side / 2, 5), 0xFF000000u);
}

TEST_F(ToolSequence, OpacityFadesTheWholeMarkerAndZeroSkipsTheFill) {
    Config.SequenceToolOpacity = 128;
    TToolSequence* m = Marker(100, 100, 3);
    EXPECT_EQ(m->Bitmap().MasterAlpha(), 128);
    EXPECT_EQ(m->FShadow.MasterAlpha(), 128);
    m->SetOpacity(0);
    EXPECT_EQ(m->Bitmap().MasterAlpha(), 0);
    const int side = m->Bitmap().Width();
    EXPECT_EQ(m->Bitmap().Pixel(side / 2, 5), 0u); // no fill drawn
    const TFloatPoint at = Shot->Layers().BitmapToViewport(TFloatPoint{100, 100});
    EXPECT_TRUE(m->HitTest(int(at.X), int(at.Y))); // still selectable
}

TEST_F(ToolSequence, NumberingThroughTheView) {
    const auto place = [&](int x) { return AddTool<TToolSequence>(TToolKind::tkSequence, x, 10); };
    TToolSequence* m1 = place(10);
    TToolSequence* m2 = place(60);
    AddTool<TToolBase>(TToolKind::tkShape, 0, 0); // not a marker: no number
    TToolSequence* m3 = place(110);
    EXPECT_EQ(m1->FNumber, 1);
    EXPECT_EQ(m2->FNumber, 2);
    EXPECT_EQ(m3->FNumber, 3);

    const int side = m3->Bitmap().Width();
    Shot->SetSelection(m2);
    Shot->DeleteSelected();
    EXPECT_EQ(m3->FNumber, 2);
    EXPECT_EQ(m3->Bitmap().Width(), side); // re-rendered, same size for one digit
    EXPECT_EQ(place(160)->FNumber, 3);
}

TEST_F(ToolSequence, ApplyToAllKeepsNumbersAndCentres) {
    TToolSequence* a = Marker(50, 50, 1);
    TToolSequence* b = Marker(150, 50, 2);
    b->SetFontSize(30);
    b->SetFigure(1);
    b->ApplyToAll();
    EXPECT_EQ(a->FNumber, 1);
    EXPECT_EQ(a->FStyle.Font.Size, 30);
    EXPECT_EQ(a->FStyle.Style, 1);
    EXPECT_EQ(Centre(a), (TFloatPoint{50, 50}));
    EXPECT_EQ(a->Bitmap().Width(), a->BadgeSide());
}

} // namespace
