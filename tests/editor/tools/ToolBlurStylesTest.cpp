// The redacted area's style chosen in its properties frame with the real pointer and
// keyboard: each choice changes the picture, is one undo step and becomes the default
// of the next area drawn.
#include "editor/EditorWindowFixture.h"

#include "controls/ColorBtn.h"
#include "core/KeyedSettings.h"
#include "editor/tools/blur/UToolBlur.h"
#include "editor/tools/blur/UToolBlurFrame.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPointer>
#include <QSlider>

namespace {

class ToolBlurStyles : public EditorWindow {
protected:
    void SetUp() override {
        EditorWindow::SetUp();
        View().SetToolSettings(&Settings);
    }
    void TearDown() override {
        View().SetToolSettings(nullptr);
        EditorWindow::TearDown();
    }
    // Presses B in the view and drags an area out from a to b.
    void DrawArea(TFloatPoint a, TFloatPoint b) {
        View().View()->setFocus();
        Xdo({"key", "b"});
        Drag(a, b);
    }
    TToolBlur* Selected() { return dynamic_cast<TToolBlur*>(View().Selection()); }
    TToolBlurFrame* Frame() { return Form->pShotProp->findChild<TToolBlurFrame*>(); }
    static void XdoClick(QWidget* w, QPoint at) {
        const QPoint g = w->mapToGlobal(at);
        Xdo({"mousemove", QString::number(g.x()), QString::number(g.y()), "click", "1"});
    }
    // Opens the combo's list with a click and clicks the item text.
    // The frame shows anew after each change, so the combo may be gone afterwards.
    static bool Choose(QComboBox* combo, const QString& text) {
        const int index = combo->findText(text);
        if (index < 0) return false;
        XdoClick(combo, combo->rect().center());
        QPointer<QAbstractItemView> list = combo->view();
        if (!WaitFor([&] { return list && list->isVisible(); }, 3000)) return false;
        const auto closed = [&] { return !list || !list->isVisible(); };
        // A release right after the list opened may be taken as the end of the opening
        // press: click again until the list closes.
        for (int attempt = 0; attempt < 3 && !closed(); ++attempt) {
            XdoClick(list->viewport(), list->visualRect(list->model()->index(index, 0)).center());
            WaitFor(closed, 1500);
        }
        return closed();
    }
    // The control of style's setting in the frame shown now.
    QWidget* StyleControl(TRedactStyle style) {
        TToolBlurFrame* f = Frame();
        if (!f) return nullptr;
        switch (style) {
        case TRedactStyle::rsBlur:
            return f->tkRadius;
        case TRedactStyle::rsPixelate:
            return f->tkBlockSize;
        case TRedactStyle::rsSolid:
            return f->clbColor;
        }
        return nullptr;
    }
    TKeyedSettings Settings;
};

bool SamePixels(const Bitmap32& a, const Bitmap32& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
    return true;
}

// Each choice is undone before the next: a choice soon after another of the same
// object may join its undo step, as a track bar's steps do.
TEST_F(ToolBlurStyles, EachStyleChosenInTheComboRendersAndIsOneUndoStep) {
    DrawArea({100, 100}, {220, 180});
    ASSERT_TRUE(WaitFor([&] { return Selected() != nullptr; }, 3000));
    TToolBlur* area = Selected();
    TToolBlurFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    // Fresh settings pixelate.
    EXPECT_EQ(area->FStyle.Style, TRedactStyle::rsPixelate);
    EXPECT_EQ(area->FStyle.BlockSize, 16);
    EXPECT_EQ(frame->cbStyle->currentText(), "Pixelate");
    EXPECT_EQ(frame->cbStyle->accessibleName(), "Style");
    EXPECT_TRUE(frame->tkBlockSize->isVisible());
    EXPECT_FALSE(frame->tkRadius->isVisible());

    // Chooses text in the area's frame: the picture changes by one undo step, the
    // style becomes the default and its control shows; the undo brings back the
    // picture and the style before.
    const auto choose = [&](TToolBlur* object, const char* text, TRedactStyle style) {
        const Bitmap32 before = object->Bitmap();
        const TRedactStyle was = object->FStyle.Style;
        const int steps = Form->UndoStack()->index();
        ASSERT_TRUE(Choose(Frame()->cbStyle, text)) << text;
        EXPECT_EQ(object->FStyle.Style, style) << text;
        EXPECT_FALSE(SamePixels(before, object->Bitmap())) << text;
        EXPECT_EQ(Form->UndoStack()->index(), steps + 1) << text;
        EXPECT_EQ(Settings.Text("BlurTool/Style", ""), text);
        ASSERT_NE(StyleControl(style), nullptr);
        EXPECT_TRUE(StyleControl(style)->isVisible()) << text;
        const Bitmap32 after = object->Bitmap();
        Form->UndoStack()->undo();
        EXPECT_EQ(object->FStyle.Style, was) << text;
        EXPECT_TRUE(SamePixels(before, object->Bitmap())) << text;
        Form->UndoStack()->redo();
        EXPECT_TRUE(SamePixels(after, object->Bitmap())) << text;
        Form->UndoStack()->undo();
    };
    choose(area, "Blur", TRedactStyle::rsBlur);
    choose(area, "Solid", TRedactStyle::rsSolid);

    // The next area takes the style last chosen.
    DrawArea({300, 100}, {400, 160});
    ASSERT_TRUE(WaitFor([&] { return Selected() && Selected() != area; }, 3000));
    TToolBlur* second = Selected();
    EXPECT_EQ(second->FStyle.Style, TRedactStyle::rsSolid);
    ASSERT_NE(Frame(), nullptr);
    EXPECT_EQ(Frame()->cbStyle->currentText(), "Solid");
    choose(second, "Pixelate", TRedactStyle::rsPixelate);

    // By the keyboard in the combo: up from Solid is Pixelate.
    const int steps = Form->UndoStack()->index();
    Frame()->cbStyle->setFocus();
    QTest::keyClick(Frame()->cbStyle, Qt::Key_Up);
    EXPECT_EQ(second->FStyle.Style, TRedactStyle::rsPixelate);
    EXPECT_EQ(Form->UndoStack()->index(), steps + 1);

    // The block size by the keyboard is kept too, and the next area takes it all.
    Frame()->tkBlockSize->setFocus();
    QTest::keyClick(Frame()->tkBlockSize, Qt::Key_Right);
    EXPECT_EQ(second->FStyle.BlockSize, 17);
    EXPECT_EQ(Settings.Int("BlurTool/BlockSize", 0, 0, 100), 17);
    DrawArea({300, 200}, {400, 260});
    ASSERT_TRUE(WaitFor([&] { return Selected() && Selected() != second; }, 3000));
    EXPECT_EQ(Selected()->FStyle.Style, TRedactStyle::rsPixelate);
    EXPECT_EQ(Selected()->FStyle.BlockSize, 17);
}

} // namespace
