// The colour button in a real X server: opening and closing the drop-down, choosing
// from the palette, "Transparent", the system colour dialog with its custom colours,
// the screen picker, and accessibility.
#include "controls/ColorBtn.h"
#include "controls/ColorBtnFrame.h"
#include "controls/ColorDropDown.h"
#include "controls/ColorPaletteView.h"
#include "controls/ColorPickOverlay.h"
#include "controls/ColorSwatch.h"
#include "controls/CustomColors.h"
#include "controls/Frame.h"
#include "controls/ToolBtn.h"
#include "support/TestWindows.h"

#include <QAccessible>
#include <QApplication>
#include <QColorDialog>
#include <QCursor>
#include <QMouseEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// A pointer move over w at p, as the server would report it.
void MoveOver(QWidget* w, QPoint p) {
    QMouseEvent e(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

bool OnX11() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// A window with a frame holding one colour button, and a count of OnColorSelected.
class ColorBtnTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!OnX11()) GTEST_SKIP() << "needs the test X server";
        ASSERT_TRUE(config.isValid());
        oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        QCursor::setPos(5, 5); // away from the button
        window.setGeometry(200, 200, 400, 300);
        frame = new TFrame(&window);
        frame->setGeometry(0, 0, 400, 300);
        btn = new TColorBtn(frame);
        btn->setGeometry(20, 20, 57, 25);
        btn->SetHint(QStringLiteral("Border Color"));
        btn->OnColorSelected = [this](TColorBtn* sender) {
            EXPECT_EQ(sender, btn);
            ++selected;
        };
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void TearDown() override {
        if (!OnX11()) return;
        if (oldConfig.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", oldConfig);
    }

    TColorBtnFrame& Frame() const { return *btn->ColorFrame(); }
    TColorDropDown& DropDown() const { return *btn->ColorForm(); }

    // Presses the button and waits until the drop-down has the focus.
    void Open() {
        // The pointer's arrival gives the program a fresh server time, which the focus
        // request of the drop-down carries, as a real press would.
        PointerOverButton(true);
        QTest::mouseClick(btn, Qt::LeftButton, {}, QPoint(10, 10));
        PointerOverButton(false);
        ASSERT_TRUE(btn->Down());
        ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == &DropDown(); }));
    }
    void PointerOverButton(bool over) {
        QCursor::setPos(over ? btn->mapToGlobal(QPoint(10, 10)) : QPoint(5, 5));
        ASSERT_TRUE(WaitFor([&] { return btn->MouseInControl() == over; }));
    }
    // Moves over and presses a palette cell.
    void ClickCell(int column, int row) {
        const QPoint p(12 * column + 6, 12 * row + 6);
        MoveOver(Frame().Image, p);
        QTest::mouseClick(Frame().Image, Qt::LeftButton, {}, p);
    }

    QTemporaryDir config;
    QByteArray oldConfig;
    QWidget window;
    TFrame* frame = nullptr;
    TColorBtn* btn = nullptr;
    int selected = 0;
};
} // namespace

TEST_F(ColorBtnTest, PaletteChoiceClosesAndReports) {
    btn->SetSelectedColor(0x000000);
    frame->Tag = 0;
    PointerOverButton(true);
    QTest::mousePress(btn, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(frame->Tag, 1); // from the press until the drop-down is active
    QTest::mouseRelease(btn, Qt::LeftButton, {}, QPoint(10, 10));
    PointerOverButton(false);
    ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == &DropDown(); }));
    EXPECT_EQ(frame->Tag, 0);

    // Below the button, left edges aligned; palette and swatch as designed.
    const QPoint corner = btn->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(DropDown().pos(), QPoint(corner.x(), corner.y() + btn->height()));
    EXPECT_EQ(Frame().height(), 25 + 145 + 2);
    EXPECT_EQ(Frame().PreviewColor(), 0x000000u);
    EXPECT_EQ(Frame().LastR(), (colorpalette::TCell{1, 0})); // black marks the grey column
    EXPECT_FALSE(Frame().btNone->isVisible());

    // Hovering shows the cell in the preview and moves the highlight.
    MoveOver(Frame().Image, QPoint(12 * 15 + 6, 12 * 7 + 6));
    EXPECT_EQ(Frame().PreviewColor(), 0x3300FFu); // 0x00BBGGRR of FF0033
    EXPECT_EQ(Frame().LastR(), (colorpalette::TCell{15, 7}));
    EXPECT_EQ(Frame().Image->Picture().Pixel(12 * 15, 12 * 7), 0xFFFFFFFFu);
    EXPECT_EQ(Frame().Image->Picture().Pixel(12 * 1, 0), 0xFF000000u);
    EXPECT_EQ(selected, 0);

    frame->Tag = 1;  // as if the drop-down had never become active
    ClickCell(4, 2); // 0x00BBGGRR: blue 66, green 33
    EXPECT_EQ(frame->Tag, 0);
    EXPECT_EQ(btn->SelectedColor(), 0x663300u);
    EXPECT_EQ(selected, 1);
    EXPECT_FALSE(DropDown().isVisible());
    EXPECT_FALSE(btn->Down());
}

// Escape from the keyboard closes the open drop-down and keeps the colour it had, even
// after hovering over other cells.
TEST_F(ColorBtnTest, EscapeClosesWithTheColourItHad) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "needs xdotool";
    btn->SetSelectedColor(0x123456);
    Open();
    MoveOver(Frame().Image, QPoint(12 * 15 + 6, 12 * 7 + 6));
    EXPECT_EQ(Frame().PreviewColor(), 0x3300FFu);
    EXPECT_EQ(QProcess::execute(QStringLiteral("xdotool"), {"key", "Escape"}), 0);
    ASSERT_TRUE(WaitFor([&] { return !DropDown().isVisible(); }));
    EXPECT_EQ(btn->SelectedColor(), 0x123456u);
    EXPECT_FALSE(btn->Down());
    EXPECT_EQ(selected, 1);
    // The button's window has the keyboard again.
    EXPECT_TRUE(WaitFor([&] { return QApplication::activeWindow() == &window; }));
}

TEST_F(ColorBtnTest, ClickingElsewhereClosesWithTheColourUnchangedButOtherKeysDoNot) {
    btn->SetSelectedColor(0x123456);
    Open();
    EXPECT_FALSE(Frame().LastR()); // not in the palette
    QTest::keyClick(&DropDown(), Qt::Key_Return);
    QTest::keyClick(&DropDown(), Qt::Key_F4, Qt::AltModifier);
    DropDown().close();
    EXPECT_TRUE(DropDown().isVisible());
    EXPECT_EQ(selected, 0);

    // A press in another of the program's windows closes it.
    QWidget other;
    other.setGeometry(700, 200, 100, 100);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    QTest::mouseClick(&other, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_FALSE(DropDown().isVisible());
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(btn->SelectedColor(), 0x123456u);
    EXPECT_FALSE(btn->Down());

    // Losing the focus to another window closes it too, once.
    Open();
    other.activateWindow();
    ASSERT_TRUE(WaitFor([&] { return !DropDown().isVisible(); }));
    QTest::qWait(50);
    EXPECT_EQ(selected, 2);
}

TEST_F(ColorBtnTest, PressOnTheOpenButtonClosesWithoutReopening) {
    Open();
    PointerOverButton(true);
    QTest::mouseClick(btn, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(DropDown().isVisible());
    EXPECT_FALSE(btn->Down());
    EXPECT_EQ(selected, 1);
}

TEST_F(ColorBtnTest, TransparentOnlyWhenAllowed) {
    Open();
    EXPECT_FALSE(Frame().btNone->isVisible());
    ClickCell(1, 5);
    btn->SetAllowTransparent(true);
    Open();
    ASSERT_TRUE(Frame().btNone->isVisible());
    QTest::mouseClick(Frame().btNone, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(btn->SelectedColor(), clNone);
    EXPECT_FALSE(DropDown().isVisible());
    EXPECT_EQ(selected, 2);
    // The face shows white with a red diagonal.
    btn->UpdateBuffer();
    const Bitmap32& b = btn->Buffer();
    const int s = qRound(btn->Scale());
    EXPECT_EQ(b.Pixel((2 + 4) * s, (2 + 3) * s), 0xFFFFFFFFu);
    EXPECT_EQ(b.Pixel((2 + 2) * s, (2 + 1) * s), 0xFF7F7F7Fu);
}

TEST_F(ColorBtnTest, SystemDialogUsesAndKeepsTheCustomColours) {
    const QString path = CustomColorsFilePath();
    ASSERT_TRUE(path.startsWith(config.path()));
    TCustomColors stored = NoCustomColors();
    stored[0] = 0x0000FF;
    ASSERT_TRUE(SaveCustomColors(path, stored));
    btn->SetSelectedColor(0x00FF00);
    Open();

    // Cancel: nothing changes, the drop-down stays open.
    QColor seenCustom, seenCurrent;
    QTimer::singleShot(0, [&] {
        QColorDialog* d = nullptr;
        WaitFor(
            [&] { return (d = qobject_cast<QColorDialog*>(QApplication::activeModalWidget())); });
        if (!d) return;
        seenCustom = QColorDialog::customColor(0);
        seenCurrent = d->currentColor();
        d->reject();
    });
    QTest::mouseClick(Frame().btCustom, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(seenCustom, QColor(255, 0, 0));
    EXPECT_EQ(seenCurrent, QColor(0, 255, 0));
    EXPECT_TRUE(DropDown().isVisible());
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(btn->SelectedColor(), 0x00FF00u);

    // OK: the colour is taken, the custom colours written, the drop-down closed.
    QTimer::singleShot(0, [&] {
        QColorDialog* d = nullptr;
        WaitFor(
            [&] { return (d = qobject_cast<QColorDialog*>(QApplication::activeModalWidget())); });
        if (!d) return;
        QColorDialog::setCustomColor(1, QColor(0x12, 0x34, 0x56));
        d->setCurrentColor(QColor(0xAB, 0xCD, 0xEF));
        d->accept();
    });
    QTest::mouseClick(Frame().btCustom, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(btn->SelectedColor(), 0xEFCDABu);
    EXPECT_FALSE(DropDown().isVisible());
    EXPECT_EQ(selected, 1);
    const TCustomColors saved = LoadCustomColors(path);
    EXPECT_EQ(saved[0], 0x0000FF);
    EXPECT_EQ(saved[1], 0x563412);
}

TEST_F(ColorBtnTest, ScreenPickerTakesAPixelOfTheScreen) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "needs xdotool";
    const QColor known(0x2B, 0x8C, 0x4D);
    const QRect place(650, 100, 150, 100); // clear of the window, on screen at 2x too
    TColorWindow target(known, place);
    ASSERT_TRUE(target.ShowAndWait());
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    btn->SetSelectedColor(0x0000FF);
    Open();

    QTest::mouseClick(Frame().btPick, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(btn->PickMode());
    TColorPickOverlay& overlay = *btn->PickForm();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&overlay));
    // The grab and xdotool count device pixels; Qt's geometry logical ones.
    const int dpr = qRound(overlay.devicePixelRatioF());
    EXPECT_EQ(overlay.Grab().PixelS((place.x() + 10) * dpr, (place.y() + 10) * dpr), known.rgba());
    // The window goes away: the overlay still shows the screen as it was.
    target.hide();
    const auto xdotool = [](const QStringList& args) {
        return QProcess::execute(QStringLiteral("xdotool"), args);
    };
    // The preview follows the pointer over the frozen screen.
    const auto moveTo = [&](QPoint p) {
        p *= dpr;
        return xdotool({"mousemove", QString::number(p.x()), QString::number(p.y())}) == 0;
    };
    ASSERT_TRUE(moveTo(place.topLeft() - QPoint(50, 50)));
    ASSERT_TRUE(WaitFor([&] { return Frame().PreviewColor() != 0x0000FFu; }));
    ASSERT_TRUE(moveTo(place.center()));
    ASSERT_TRUE(WaitFor([&] { return Frame().PreviewColor() == TColor(0x4D8C2B); }));
    EXPECT_EQ(btn->SelectedColor(), 0x0000FFu);
    EXPECT_EQ(selected, 0);
    ASSERT_EQ(xdotool({"click", "1"}), 0);
    ASSERT_TRUE(WaitFor([&] { return selected == 1; }));
    EXPECT_EQ(btn->SelectedColor(), 0x4D8C2Bu);
    EXPECT_FALSE(btn->PickMode());
    EXPECT_FALSE(overlay.isVisible());
    EXPECT_FALSE(DropDown().isVisible());
}

TEST_F(ColorBtnTest, EscapeCancelsPickingAndTheDropDownStays) {
    btn->SetSelectedColor(0x0000FF);
    Open();
    QTest::mouseClick(Frame().btPick, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(btn->PickMode());
    Frame().SetPreviewColor(0x00FF00); // as a hover over the screen would
    // Not even a loss of focus closes the drop-down while picking.
    btn->CloseDropDown();
    EXPECT_TRUE(DropDown().isVisible());
    // A real Escape from the keyboard, which the overlay holds while picking.
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QTest::keyClick(&DropDown(), Qt::Key_Escape);
    else
        EXPECT_EQ(QProcess::execute(QStringLiteral("xdotool"), {"key", "Escape"}), 0);
    ASSERT_TRUE(WaitFor([&] { return !btn->PickMode(); }));
    EXPECT_FALSE(btn->PickForm()->isVisible());
    EXPECT_FALSE(Frame().btPick->Down());
    EXPECT_EQ(Frame().PreviewColor(), 0x0000FFu);
    EXPECT_TRUE(DropDown().isVisible());
    EXPECT_EQ(selected, 0);

    // The pick button up again ends picking the same way.
    QTest::mouseClick(Frame().btPick, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(btn->PickMode());
    QTest::mouseClick(Frame().btPick, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(btn->PickMode());
    EXPECT_FALSE(btn->PickForm()->isVisible());
    // A palette choice while picking ends picking and closes.
    QTest::mouseClick(Frame().btPick, Qt::LeftButton, {}, QPoint(5, 5));
    ClickCell(1, 6);
    EXPECT_FALSE(btn->PickMode());
    EXPECT_EQ(btn->SelectedColor(), 0x0000FFu);
    EXPECT_EQ(selected, 1);
}

TEST_F(ColorBtnTest, HidingTheWindowClosesTheDropDown) {
    Open();
    QTest::mouseClick(Frame().btPick, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(btn->PickMode());
    window.hide();
    EXPECT_FALSE(btn->PickMode());
    EXPECT_FALSE(btn->PickForm()->isVisible());
    EXPECT_FALSE(DropDown().isVisible());
    EXPECT_TRUE(WaitFor([&] { return selected == 1; }));

    // A window destroyed with its drop-down open calls no owner code on the way.
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    Open();
    auto* gone = new QWidget;
    gone->setGeometry(200, 200, 200, 100);
    auto* inner = new TColorBtn(gone);
    inner->setGeometry(10, 10, 57, 25);
    int calls = 0;
    inner->OnColorSelected = [&](TColorBtn*) { ++calls; };
    gone->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(gone));
    QTest::mouseClick(inner, Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_TRUE(inner->Down());
    delete gone;
    QTest::qWait(20);
    EXPECT_EQ(calls, 0);

    // The same for a button deleted by itself while it picks from the screen.
    Open();
    QTest::mouseClick(Frame().btPick, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(btn->PickMode());
    const int before = selected;
    delete btn;
    btn = nullptr;
    QTest::qWait(20);
    EXPECT_EQ(selected, before);
}

TEST_F(ColorBtnTest, AccessibleButtonsAndPaletteCells) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(btn);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->role(), QAccessible::Button);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Border Color"));
    btn->SetSelectedColor(0x0080FF);
    EXPECT_EQ(a->text(QAccessible::Description), QStringLiteral("#FF8000"));

    // The press action opens the drop-down.
    ASSERT_TRUE(a->actionInterface());
    a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(WaitFor([&] { return DropDown().isVisible(); }));

    for (TToolBtn* b : {Frame().btCustom, Frame().btPick}) {
        QAccessibleInterface* t = QAccessible::queryAccessibleInterface(b);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->role(), QAccessible::Button);
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Frame().btCustom)->text(QAccessible::Name),
              QStringLiteral("Sys Color Picker"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Frame().btPick)->text(QAccessible::Name),
              QStringLiteral("Color Picker"));

    QAccessibleInterface* p = QAccessible::queryAccessibleInterface(Frame().Image);
    ASSERT_TRUE(p);
    ASSERT_EQ(p->childCount(), 252);
    // Columns in order, rows within each column.
    QAccessibleInterface* cell = p->child(15 * 12 + 7);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->role(), QAccessible::Button);
    EXPECT_EQ(cell->text(QAccessible::Name), QStringLiteral("#FF0033"));
    EXPECT_EQ(cell->parent(), p);
    EXPECT_EQ(p->indexOfChild(cell), 15 * 12 + 7);
    EXPECT_EQ(p->child(0)->text(QAccessible::Name), QStringLiteral("#000000"));
    EXPECT_EQ(cell->rect().topLeft(), Frame().Image->mapToGlobal(QPoint(12 * 15, 12 * 7)));
    EXPECT_EQ(p->childAt(cell->rect().center().x(), cell->rect().center().y()), cell);

    ASSERT_TRUE(cell->actionInterface());
    cell->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(btn->SelectedColor(), 0x3300FFu);
    EXPECT_FALSE(DropDown().isVisible());
    EXPECT_EQ(selected, 1);
}

TEST_F(ColorBtnTest, DisabledFaceIsFaint) {
    QPalette pal = frame->palette();
    pal.setColor(frame->backgroundRole(), QColor(0x80, 0x80, 0x80));
    frame->setPalette(pal);
    btn->SetSelectedColor(0x00FF00);
    btn->setEnabled(false);
    btn->UpdateBuffer();
    const int s = qRound(btn->Scale());
    const TColor32 c = btn->Buffer().Pixel((2 + 5) * s, (2 + 5) * s);
    EXPECT_NEAR(int(color32::GreenOf(c)), 0x80 + (0xFF - 0x80) * 70 / 255, 2);
}
