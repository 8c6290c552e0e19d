// The crop with real key and mouse input: the canvas becomes the dragged rectangle in
// one step of the history, the objects outside it stay, Escape and an empty Enter
// change nothing.
#include "editor/EditorWindowFixture.h"

#include "controls/ToolBtn.h"
#include "editor/document/ShotDocument.h"
#include "editor/tools/crop/CropMode.h"

namespace {

const TToolDescriptor& Crop() {
    return *FindTool(8);
}

class ToolCrop : public EditorWindow {
protected:
    void SetUp() override {
        EditorWindow::SetUp();
        if (HasFatalFailure()) return;
        // One object inside the rectangle cropped to, one outside it.
        Inside = AddTool(int(TToolKind::tkShape), 120, 100);
        View().SetObjectGeometry(Inside, {120, 100, 200, 160}, {});
        Outside = AddTool(int(TToolKind::tkShape), 400, 250);
        View().SetObjectGeometry(Outside, {400, 250, 480, 300}, {});
        View().SetSelection(nullptr);
    }
    TToolBtn* CropButton() {
        for (TToolBtn* b : Form->ToolBtn)
            if (b->Tag == int(Crop().Kind)) return b;
        return nullptr;
    }
    void Key(const char* name) {
        View().View()->setFocus();
        Xdo({"key", QString::fromLatin1(name)});
    }
    const TCropMode* Mode() { return dynamic_cast<const TCropMode*>(Form->Interaction()->Mode()); }
    // Arms the crop by its key and drags the rectangle out; returns it as shown.
    TFloatRect DragOut(TFloatPoint from, TFloatPoint to) {
        Key("r");
        EXPECT_NE(Mode(), nullptr);
        Drag(from, to);
        EXPECT_TRUE(WaitFor([&] { return Mode() && Mode()->Frame(); }, 3000));
        return Mode() && Mode()->Frame() ? Mode()->Frame()->Location() : TFloatRect{};
    }
    Bitmap32 Canvas() {
        Bitmap32 b;
        View().GetCanvasImage(b);
        return b;
    }
    static bool SamePixels(const Bitmap32& a, const Bitmap32& b, int dx = 0, int dy = 0) {
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x)
                if (a.ScanLine(y)[x] != b.ScanLine(y + dy)[x + dx]) return false;
        return true;
    }

    TToolBase* Inside = nullptr;
    TToolBase* Outside = nullptr;
};

TEST_F(ToolCrop, EnterCropsToTheRectangleInOneStepAndUndoBringsItAllBack) {
    ASSERT_NE(CropButton(), nullptr);
    EXPECT_EQ(CropButton()->toolTip(), "Crop (R)");
    const Bitmap32 whole = Canvas();
    const TRect wholeRect = View().GetCanvasRect();
    const int objects = ObjectCount();
    const int steps = Form->UndoStack()->count();

    const TFloatRect shown = DragOut({80, 60}, {300, 220});
    EXPECT_TRUE(CropButton()->Down());
    EXPECT_NEAR(shown.Left, 80, 1);
    EXPECT_NEAR(shown.Bottom, 220, 1);
    Key("Return");
    ASSERT_TRUE(WaitFor([&] { return View().Crop().has_value(); }, 3000));
    const TRect cut = shown.Rounded();
    EXPECT_EQ(*View().Crop(), cut);
    EXPECT_EQ(View().GetCanvasRect(), cut);
    EXPECT_EQ(Mode(), nullptr);
    EXPECT_FALSE(CropButton()->Down());
    EXPECT_EQ(Form->UndoStack()->count(), steps + 1);
    // The object outside is kept, not flattened; the frame is gone.
    EXPECT_EQ(ObjectCount(), objects);
    EXPECT_GE(Outside->Index(), 0);

    // Flattened: exactly the cut rectangle of the picture before.
    const Bitmap32 out = Canvas();
    ASSERT_EQ(out.Width(), cut.Width());
    ASSERT_EQ(out.Height(), cut.Height());
    EXPECT_TRUE(SamePixels(out, whole, cut.Left - wholeRect.Left, cut.Top - wholeRect.Top));

    Form->UndoStack()->undo();
    EXPECT_FALSE(View().Crop().has_value());
    EXPECT_EQ(View().GetCanvasRect(), wholeRect);
    const Bitmap32 back = Canvas();
    ASSERT_EQ(back.Width(), whole.Width());
    EXPECT_TRUE(SamePixels(back, whole));
    Form->UndoStack()->redo();
    EXPECT_EQ(View().GetCanvasRect(), cut);
}

TEST_F(ToolCrop, HandlesAdjustTheRectangleBeforeItIsApplied) {
    const TFloatRect shown = DragOut({80, 60}, {300, 220});
    // The bottom-right handle dragged further out.
    Drag({shown.Right, shown.Bottom}, {shown.Right + 40, shown.Bottom + 30});
    ASSERT_TRUE(WaitFor(
        [&] { return Mode() && Mode()->Frame()->Location().Right > shown.Right + 20; }, 3000));
    const TFloatRect adjusted = Mode()->Frame()->Location();
    EXPECT_NEAR(adjusted.Left, shown.Left, 1);
    EXPECT_NEAR(adjusted.Bottom, shown.Bottom + 30, 2);
    Key("Return");
    ASSERT_TRUE(WaitFor([&] { return View().Crop().has_value(); }, 3000));
    EXPECT_EQ(*View().Crop(), adjusted.Rounded());
}

TEST_F(ToolCrop, EscapeLeavesEverythingAsItWas) {
    const Bitmap32 whole = Canvas();
    const TRect wholeRect = View().GetCanvasRect();
    const int objects = ObjectCount();
    const int steps = Form->UndoStack()->count();
    DragOut({80, 60}, {300, 220});
    EXPECT_EQ(ObjectCount(), objects + 1); // the rectangle on the view
    Key("Escape");
    ASSERT_TRUE(WaitFor([&] { return Mode() == nullptr; }, 3000));
    EXPECT_TRUE(Form->isVisible()); // the key was the crop's, not the window's
    EXPECT_FALSE(View().Crop().has_value());
    EXPECT_EQ(View().GetCanvasRect(), wholeRect);
    EXPECT_EQ(ObjectCount(), objects);
    EXPECT_EQ(Form->UndoStack()->count(), steps);
    EXPECT_FALSE(CropButton()->Down());
    EXPECT_TRUE(SamePixels(Canvas(), whole));
}

TEST_F(ToolCrop, EnterWithoutARectangleDoesNothing) {
    const TRect wholeRect = View().GetCanvasRect();
    const int steps = Form->UndoStack()->count();
    Key("r");
    ASSERT_NE(Mode(), nullptr);
    Key("Return");
    // A click is no rectangle either.
    Click({150, 150});
    Key("Return");
    // Still armed after both: a drag shows a rectangle (and the keys came before it).
    Drag({80, 60}, {200, 160});
    ASSERT_TRUE(WaitFor([&] { return Mode() && Mode()->Frame(); }, 3000));
    EXPECT_TRUE(Form->isVisible());
    EXPECT_FALSE(View().Crop().has_value());
    EXPECT_EQ(View().GetCanvasRect(), wholeRect);
    EXPECT_EQ(Form->UndoStack()->count(), steps);
}

} // namespace

// The rectangle a crop leaves: within the canvas, fractions rounded, nothing when it
// misses the canvas.
TEST(CropRectRule, ClipsToTheCanvas) {
    const TRect canvas{-20, 0, 560, 340};
    const struct {
        TFloatRect Dragged;
        TRect Expected;
    } cases[] = {
        {{10, 20, 110, 80}, {10, 20, 110, 80}},         {{-50, -10, 100, 50}, {-20, 0, 100, 50}},
        {{500, 300, 700, 400}, {500, 300, 560, 340}},   {{600, 10, 700, 50}, {}},
        {{10.4, 20.6, 110.4, 80.6}, {10, 21, 110, 81}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CropRect(canvas, c.Dragged), c.Expected);
}
