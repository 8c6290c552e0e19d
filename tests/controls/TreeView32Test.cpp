#include "controls/TreeView32.h"
#include "controls/Glyphs.h"
#include "gfx/Bitmap32List.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {
constexpr TColor32 kWhite = 0xFFFFFFFF;
constexpr TColor32 kSelected = 0xFF0080C0;
constexpr TColor32 kLine = 0xFFE5E5E5;
constexpr int kW = 185;

// The options window's tree: four groups, check boxes under "Enhance" and "Send To".
class TreeView32Test : public ::testing::Test {
protected:
    void SetUp() override {
        tree.resize(kW, 484);
        glyphs::LoadOptionTreeImages(images);
        tree.SetBitmap32List(&images);
        for (const char* caption : {"Activate", "Capture", "Enhance", "Send To"})
            tree.Items().Add(caption)->FImageIndex = 2;
        for (const char* caption : {"Edge Effect", "Annotation", "Watermark"})
            tree.Items().Item(2)->Items().AddCheckbox(caption);
        TTreeItems& send = tree.Items().Item(3)->Items();
        for (const char* caption :
             {"Annotation Editor", "Clipboard", "File", "E-Mail", "FTP", "Printer", "My Program"})
            send.AddCheckbox(caption);
        send.Item(0)->FLineUp = true;
        tree.OnChange = [this](TTreeView32* sender) {
            EXPECT_EQ(sender, &tree);
            ++changes;
        };
    }

    TTreeCheckboxItem* Box(int absoluteIndex) {
        return dynamic_cast<TTreeCheckboxItem*>(tree.GetItemAbsoluteIndex(absoluteIndex));
    }
    void Press(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mousePress(&tree, button, {}, QPoint(x, y));
        QTest::mouseRelease(&tree, button, {}, QPoint(x, y));
    }
    // The events of a real double click: press, release, double-click press, release.
    void DoubleClick(int x, int y) {
        Press(x, y);
        QTest::mouseDClick(&tree, Qt::LeftButton, {}, QPoint(x, y));
        QTest::mouseRelease(&tree, Qt::LeftButton, {}, QPoint(x, y));
    }
    const Bitmap32& Painted() {
        tree.Invalidate();
        tree.UpdateBuffer();
        return tree.Buffer();
    }

    TTreeView32 tree;
    TBitmap32List images;
    int changes = 0;
};
} // namespace

TEST_F(TreeView32Test, AbsoluteIndexesWalkDepthFirst) {
    const char* order[] = {"Activate",  "Capture", "Enhance",           "Edge Effect", "Annotation",
                           "Watermark", "Send To", "Annotation Editor", "Clipboard",   "File",
                           "E-Mail",    "FTP",     "Printer",           "My Program"};
    for (int i = 0; i < 14; ++i) {
        TTreeItem* item = tree.GetItemAbsoluteIndex(i);
        ASSERT_NE(item, nullptr) << i;
        EXPECT_EQ(item->FCaption, order[i]);
        EXPECT_EQ(tree.AbsoluteIndex(item), i);
        EXPECT_EQ(item->Level(), i == 0 || i == 1 || i == 2 || i == 6 ? 0 : 1) << i;
    }
    EXPECT_EQ(tree.GetItemAbsoluteIndex(14), nullptr);
    EXPECT_EQ(tree.GetItemAbsoluteIndex(-1), nullptr);
    TTreeItem stranger(nullptr);
    EXPECT_EQ(tree.AbsoluteIndex(&stranger), -1);

    TTreeItems& send = tree.Items().Item(3)->Items();
    EXPECT_EQ(send.Count(), 7);
    EXPECT_EQ(send.FParent, tree.Items().Item(3));
    EXPECT_EQ(send.Item(7), nullptr);
    EXPECT_EQ(send.Item(-1), nullptr);
    EXPECT_EQ(send.Item(0)->FParent, tree.Items().Item(3));
    EXPECT_FALSE(Box(8)->FChecked);
    EXPECT_EQ(TTreeItem(nullptr).FCaption, "Item");
}

TEST_F(TreeView32Test, HitTestFollowsRowsGapsAndCheckCells) {
    tree.GetItemAbsoluteIndex(12)->FEnabled = false; // "Printer"
    struct Case {
        int x, y, index;
        bool checkCell;
    } cases[] = {
        {2, 2, 0, true},      {30, 21, 0, false},   {30, 22, -1, false}, // gap before "Capture"
        {30, 25, -1, false},  {30, 26, 1, false},   {1, 30, -1, false},  // left of the rows
        {180, 30, 1, false},  {181, 30, -1, false}, {21, 30, 1, true},    {22, 30, 1, false},
        {30, 50, 2, false},   {40, 70, 3, false},   {17, 80, 3, false},   {18, 80, 3, true},
        {37, 89, 3, true},    {38, 80, 3, false},   {30, 133, -1, false}, {30, 134, 6, false},
        {40, 160, 7, false},  {20, 260, 12, false}, // disabled: no check cell
        {40, 293, 13, false}, {40, 294, -1, false}, {40, 470, -1, false},
    };
    for (const Case& c : cases) {
        const TTreeView32::THit hit = tree.HitTest(c.x, c.y);
        EXPECT_EQ(hit.Item, tree.GetItemAbsoluteIndex(c.index)) << c.x << "," << c.y;
        EXPECT_EQ(hit.CheckCell, c.checkCell) << c.x << "," << c.y;
    }
}

TEST_F(TreeView32Test, PressesToggleSelectAndReport) {
    // Check cell: toggles, keeps the selection.
    Press(25, 180); // "Clipboard"
    EXPECT_TRUE(Box(8)->FChecked);
    EXPECT_EQ(tree.Selected(), nullptr);
    EXPECT_EQ(changes, 1);

    // Disabled item: its check cell selects instead.
    Box(12)->FEnabled = false;
    Press(25, 260);
    EXPECT_FALSE(Box(12)->FChecked);
    EXPECT_EQ(tree.Selected(), Box(12));
    EXPECT_EQ(changes, 2);

    // Picture cell of a plain item: reported, nothing else.
    Press(10, 30); // "Capture"
    EXPECT_EQ(tree.Selected(), Box(12));
    EXPECT_EQ(changes, 3);

    // Any button on a row selects it.
    Press(60, 30, Qt::RightButton);
    EXPECT_EQ(tree.Selected(), tree.GetItemAbsoluteIndex(1));
    EXPECT_EQ(changes, 4);

    // Gaps and the space below the rows report nothing.
    Press(60, 24);
    Press(60, 300);
    Press(183, 30);
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(tree.Selected(), tree.GetItemAbsoluteIndex(1));
}

TEST_F(TreeView32Test, DoubleClickLeavesTheItemTheOnlyCheckedAmongItsSiblings) {
    for (int i : {3, 7, 8, 9, 12})
        Box(i)->FChecked = true;
    DoubleClick(80, 240); // the caption of "FTP"
    for (int i = 7; i <= 13; ++i)
        EXPECT_EQ(Box(i)->FChecked, i == 11) << i;
    EXPECT_TRUE(Box(3)->FChecked); // other lists untouched
    EXPECT_EQ(tree.Selected(), Box(11));
    EXPECT_EQ(changes, 2);

    // On the check cell the two presses toggle twice.
    DoubleClick(25, 200); // "File"
    EXPECT_FALSE(Box(9)->FChecked);
    EXPECT_TRUE(Box(11)->FChecked);
    EXPECT_EQ(tree.Selected(), Box(11));
}

TEST_F(TreeView32Test, PaintsRowsLinesAndPictures) {
    if (tree.devicePixelRatioF() != 1.0) GTEST_SKIP() << "pixel positions assume scale 1";
    tree.SetSelected(tree.GetItemAbsoluteIndex(1)); // "Capture", rows 26..45
    Box(7)->FChecked = true;                        // "Annotation Editor": the cross
    Box(8)->FChecked = true;                        // "Clipboard": the red square
    Box(3)->FChecked = true;                        // "Edge Effect" (3 siblings): the cross
    Box(12)->FChecked = true;
    Box(12)->FEnabled = false; // "Printer": an empty box, faded
    const Bitmap32& buf = Painted();

    EXPECT_EQ(buf.Pixel(0, 0), kWhite);
    EXPECT_EQ(buf.Pixel(184, 483), kWhite);
    // Separator 2 pixels above "Capture", from x = 3 to W - 5.
    EXPECT_EQ(buf.Pixel(2, 24), kWhite);
    EXPECT_EQ(buf.Pixel(3, 24), kLine);
    EXPECT_EQ(buf.Pixel(180, 24), kLine);
    EXPECT_EQ(buf.Pixel(181, 24), kWhite);
    EXPECT_EQ(buf.Pixel(50, 48), kLine); // above "Enhance"
    EXPECT_EQ(buf.Pixel(50, 0), kWhite); // none above the first row
    // Selected row from (2, 26) to (180, 45), with white text only.
    EXPECT_EQ(buf.Pixel(2, 26), kSelected);
    EXPECT_EQ(buf.Pixel(180, 45), kSelected);
    EXPECT_EQ(buf.Pixel(1, 30), kWhite);
    EXPECT_EQ(buf.Pixel(181, 30), kWhite);
    EXPECT_EQ(buf.Pixel(2, 46), kWhite);
    int whiteInk = 0;
    for (int y = 26; y < 46; ++y)
        for (int x = 22; x < 181; ++x) {
            const TColor32 p = buf.Pixel(x, y);
            EXPECT_GE(color32::BlueOf(p), 0xC0u) << x << "," << y; // never dark text
            whiteInk += p == kWhite;
        }
    EXPECT_GT(whiteInk, 10);
    // Line under "Annotation Editor" at y = 174 from x = 18 to W - 5.
    EXPECT_EQ(buf.Pixel(17, 174), kWhite);
    EXPECT_EQ(buf.Pixel(18, 174), kLine);
    EXPECT_EQ(buf.Pixel(180, 174), kLine);
    EXPECT_EQ(buf.Pixel(181, 174), kWhite);

    // Triangle centred in the first picture cell (4 x 7 at 10, 8), caption from x = 22.
    EXPECT_LT(color32::RedOf(buf.Pixel(10, 11)), 0x80u);
    for (int y = 2; y < 22; ++y)
        for (int x = 15; x < 22; ++x)
            EXPECT_EQ(buf.Pixel(x, y), kWhite) << x << "," << y;
    bool captionInk = false;
    for (int y = 2; y < 22; ++y)
        captionInk |= buf.Pixel(23, y) != kWhite || buf.Pixel(24, y) != kWhite;
    EXPECT_TRUE(captionInk);

    // Check boxes: 10 x 10 at x = 23 in each level-1 row, centre at (28, top + 10).
    const TColor32 redSquare = 0xFFD9412B;
    EXPECT_EQ(buf.Pixel(28, 184), redSquare);             // "Clipboard": alternative box
    EXPECT_LT(color32::RedOf(buf.Pixel(28, 164)), 0x80u); // "Annotation Editor": cross
    EXPECT_LT(color32::RedOf(buf.Pixel(28, 80)), 0x80u);  // "Edge Effect": cross
    EXPECT_EQ(buf.Pixel(28, 204), kWhite);                // "File": unchecked
    EXPECT_EQ(buf.Pixel(28, 264), kWhite);                // "Printer": disabled, empty
    EXPECT_GT(color32::RedOf(buf.Pixel(23, 259)), color32::RedOf(buf.Pixel(23, 199))); // faded
    EXPECT_EQ(images.Bitmap(0)->MasterAlpha(), 255); // the shared picture is left as it was

    // The selected item's line is not drawn.
    tree.SetSelected(Box(7));
    EXPECT_EQ(Painted().Pixel(18, 174), kWhite);
}

TEST_F(TreeView32Test, ClearingTheItemsDropsTheSelection) {
    tree.SetSelected(Box(11));
    tree.Items().Item(3)->Items().Clear();
    EXPECT_EQ(tree.Selected(), nullptr);
    EXPECT_EQ(tree.GetItemAbsoluteIndex(7), nullptr);
    tree.SetSelected(tree.Items().Item(0));
    tree.Items().Clear();
    EXPECT_EQ(tree.Selected(), nullptr);
    EXPECT_EQ(Painted().Pixel(30, 10), kWhite);
}
