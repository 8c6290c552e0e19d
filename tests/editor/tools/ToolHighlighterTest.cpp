// The highlighter: drawn with real key and mouse input, freehand or straight
// with Shift; it multiplies, so what lies under it is tinted and never darkened
// beyond the marker's colour; its frame offers the marker colours, one undo
// step each.
#include "editor/EditorWindowFixture.h"

#include "core/KeyedSettings.h"
#include "editor/tools/highlighter/UToolHighlighter.h"
#include "editor/tools/highlighter/UToolHighlighterFrame.h"

#include <QToolButton>

namespace {

// Drives the editor window with real input sent through Xdo. The tests read the drawn stroke back
// as the view's selection, so each check assumes that a new stroke ends up selected.
class ToolHighlighter : public EditorWindow {
protected:
    // Focuses the view so that the "h" key reaches it and picks the highlighter. It then presses
    // the button at the first point, moves through the rest and releases. The point list must not
    // be empty, since front() is read. Shift is held from before the press until after the
    // release, so the whole drag counts as straight.
    void DrawStroke(const std::vector<TFloatPoint>& points, bool shift) {
        View().View()->setFocus();
        Xdo({"key", "h"});
        if (shift) Xdo({"keydown", "shift"});
        const QPoint a = Global(points.front());
        Xdo({"mousemove", QString::number(a.x()), QString::number(a.y()), "mousedown", "1"});
        for (size_t i = 1; i < points.size(); ++i) {
            const QPoint p = Global(points[i]);
            Xdo({"mousemove", QString::number(p.x()), QString::number(p.y())});
        }
        Xdo({"mouseup", "1"});
        if (shift) Xdo({"keyup", "shift"});
    }
    // Null when nothing is selected or when the selection is another kind of object.
    TToolHighlighter* Highlighter() { return dynamic_cast<TToolHighlighter*>(View().Selection()); }
};

TEST_F(ToolHighlighter, FreehandOrStraightWithShiftOneUndoStepEach) {
    const int count = ObjectCount();
    DrawStroke({{100, 100}, {140, 130}, {180, 100}, {220, 130}}, false);
    // The input is handled asynchronously, so the test waits up to 3000 ms for exactly one new
    // object.
    ASSERT_TRUE(WaitFor([&] { return ObjectCount() == count + 1; }, 3000));
    ASSERT_NE(Highlighter(), nullptr);
    // A freehand stroke keeps at least the four points it was dragged through.
    EXPECT_GE(Highlighter()->Stroke().size(), 4u);
    DrawStroke({{100, 250}, {140, 280}, {180, 250}, {220, 280}}, true);
    ASSERT_TRUE(WaitFor([&] { return ObjectCount() == count + 2; }, 3000));
    ASSERT_NE(Highlighter(), nullptr);
    EXPECT_EQ(Highlighter()->Stroke().size(), 2u); // from the start to the end
    // One undo per stroke takes both objects away again.
    Form->UndoStack()->undo();
    Form->UndoStack()->undo();
    EXPECT_EQ(ObjectCount(), count);
}

TEST_F(ToolHighlighter, MultipliesWhatLiesUnder) {
    TToolBase* object = AddTool(int(HighlighterTool().Kind), 50, 150);
    auto* h = dynamic_cast<TToolHighlighter*>(object);
    ASSERT_NE(h, nullptr);
    h->SetPoints({{50, 150}, {400, 150}});
    h->PrepareBitmap();
    Bitmap32 out;
    View().GetCanvasImage(out);
    const TColor32 marker = h->FStyle.Color;
    // Samples x = 60, 97 … 393 along the stroke. For the blue, green and red bytes (shifts 0, 8,
    // 16), each result must equal under times marker over 255, within 1: under 200 and marker 128
    // give 100. The alpha byte is not compared.
    for (int x = 60; x < 400; x += 37) {
        const TColor32 under = Shot.Pixel(x, 150), got = out.Pixel(x, 150);
        for (int shift = 0; shift <= 16; shift += 8) {
            const unsigned u = under >> shift & 0xFF, m = marker >> shift & 0xFF;
            EXPECT_NEAR(int(got >> shift & 0xFF), int(u * m / 255), 1) << x;
        }
    }
    // Away from the stroke the shot is as it was.
    EXPECT_EQ(out.Pixel(60, 200), Shot.Pixel(60, 200));
}

TEST_F(ToolHighlighter, FrameColoursAreOneUndoStepAndTheDefault) {
    TKeyedSettings settings;
    // The view gets its own settings object and is given nullptr again at the end, before the
    // local object is destroyed.
    View().SetToolSettings(&settings);
    DrawStroke({{100, 200}, {200, 230}}, false);
    ASSERT_TRUE(WaitFor([&] { return Highlighter() != nullptr; }, 3000));
    TToolHighlighter* h = Highlighter();
    auto* frame = Form->pShotProp->findChild<TToolHighlighterFrame*>();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->btColors.size(), std::size(kHighlighterColors));
    EXPECT_TRUE(frame->btColors[0]->isChecked());
    QTest::mouseClick(frame->btColors[1], Qt::LeftButton); // green
    EXPECT_EQ(h->FStyle.Color, kHighlighterColors[1].Color);
    EXPECT_TRUE(frame->btColors[1]->isChecked());
    EXPECT_FALSE(frame->btColors[0]->isChecked());
    // The chosen colour is stored as its low 24 bits, read back with default 0 and range 0 ..
    // 0xFFFFFF. So the alpha byte is masked off before comparing.
    EXPECT_EQ(settings.Int("Highlighter/Color", 0, 0, 0xFFFFFF),
              int(kHighlighterColors[1].Color & 0xFFFFFF));
    Form->UndoStack()->undo();
    EXPECT_EQ(h->FStyle.Color, kHighlighterColors[0].Color);
    View().SetToolSettings(nullptr);
}

} // namespace
