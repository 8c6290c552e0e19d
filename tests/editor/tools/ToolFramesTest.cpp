// The properties frames of the five objects and the text editor: every control
// named for assistive technology, changes written to the object and kept as the
// tool's default, nothing written while a frame fills, and the font dialog writing
// only what was confirmed.
#include "editor/tools/ToolFixture.h"

#include "controls/ColorBtn.h"
#include "controls/ToolBtn.h"
#include "editor/tools/blur/UToolBlur.h"
#include "editor/tools/blur/UToolBlurFrame.h"
#include "editor/tools/cursor/UToolCursor.h"
#include "editor/tools/marker/UToolSequence.h"
#include "editor/tools/marker/UToolSequenceFrame.h"
#include "editor/tools/shape/UToolShape.h"
#include "editor/tools/shape/UToolShapeFrame.h"
#include "editor/tools/text/UTextEditor.h"
#include "editor/tools/text/UToolText.h"
#include "editor/tools/text/UToolTextFrame.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFontDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <map>
#include <set>

namespace {

class ToolFrames : public ShotFixture {
protected:
    void SetUp() override {
        ShotFixture::SetUp();
        ShowWhite(300, 200);
    }
    TToolBase* Select(TToolKind kind) {
        TToolBase* t = kind == TToolKind::tkCursor ? Shot->CursorObj()
                                                   : AddTool<TToolBase>(kind, {20, 20, 120, 80});
        Shot->SetSelection(t);
        return t;
    }
    template <class F> F* Frame() const { return Panel.findChild<F*>(); }
};

// The accessible names of the operable controls under root; fails for one without.
std::set<std::string> ControlNames(QWidget* root) {
    std::set<std::string> names;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!qobject_cast<TToolBtn*>(w) && !qobject_cast<TColorBtn*>(w) &&
            !qobject_cast<QSlider*>(w) && !qobject_cast<QAbstractButton*>(w) &&
            !qobject_cast<QPlainTextEdit*>(w) && !qobject_cast<QComboBox*>(w))
            continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        QString name = a ? a->text(QAccessible::Name) : QString();
        // A combo box is named by its caption (its name on this desktop is its value).
        if (a && qobject_cast<QComboBox*>(w)) {
            const auto labels = a->relations(QAccessible::Label);
            name = labels.isEmpty() ? QString() : labels.first().first->text(QAccessible::Name);
        }
        EXPECT_FALSE(name.isEmpty()) << w->metaObject()->className();
        names.insert(name.toStdString());
    }
    return names;
}

TEST_F(ToolFrames, EveryControlHasItsCaptionOrHintAsName) {
    using Names = std::set<std::string>;
    const struct Case {
        TToolKind Kind;
        Names Expected;
    } cases[] = {
        {TToolKind::tkShape,
         {"Border Color", "Fill Color", "Border", "Corner", "Opacity", "Shadow", "Rectangle",
          "Ellipse", "Apply To All Shapes"}},
        {TToolKind::tkSequence,
         {"Border Color", "Fill Color", "Border", "Size", "Opacity", "Shadow", "Rectangle",
          "Ellipse", "Font", "Font Color", "Apply To All Sequences"}},
        {TToolKind::tkText,
         {"Border Color", "Fill Color", "Border", "Padding", "Opacity", "Shadow", "Font",
          "Font Color", "Apply To All Texts"}},
        {TToolKind::tkBlur, {"Style", "Radius", "Block Size", "Color", "Apply To All Blurs"}},
        {TToolKind::tkCursor, {"Arrow Pointer", "Hand Pointer", "Shadow"}},
    };
    for (const Case& c : cases) {
        Select(c.Kind);
        QWidget* frame = Panel.findChild<TToolFrame*>();
        ASSERT_NE(frame, nullptr);
        // The colour buttons' drop-downs add their own named controls.
        const Names names = ControlNames(frame);
        for (const std::string& name : c.Expected)
            EXPECT_TRUE(names.count(name)) << name << " in frame " << int(c.Kind);
        Shot->SetSelection(nullptr);
        QApplication::processEvents(); // the old frame goes
    }
    EXPECT_EQ(ControlNames(&TextEditorForm()), (Names{"Text", "Ok", "Cancel"}));
}

// The view builds the selection's frame from its tool's descriptor: every tool that
// makes objects has one, of its own class.
TEST_F(ToolFrames, EveryToolShowsItsOwnFrameForItsObject) {
    const std::map<TToolKind, std::string> frames{
        {TToolKind::tkArrow, "TToolArrowFrame"},       {TToolKind::tkShape, "TToolShapeFrame"},
        {TToolKind::tkSequence, "TToolSequenceFrame"}, {TToolKind::tkText, "TToolTextFrame"},
        {TToolKind::tkBlur, "TToolBlurFrame"},         {TToolKind(6), "TToolPenFrame"},
        {TToolKind(7), "TToolHighlighterFrame"},       {TToolKind::tkCursor, "TToolCursorFrame"},
    };
    for (const TToolDescriptor* tool : ToolDescriptors()) {
        if (!tool->Create && tool->Kind != TToolKind::tkCursor) continue; // no objects
        SCOPED_TRACE(tool->Name);
        ASSERT_TRUE(frames.count(tool->Kind));
        Select(tool->Kind);
        const auto shown = Panel.findChildren<TToolFrame*>(Qt::FindDirectChildrenOnly);
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0]->metaObject()->className(), frames.at(tool->Kind));
        EXPECT_FALSE(shown[0]->isHidden());
        Shot->SetSelection(nullptr);
        EXPECT_TRUE(Panel.findChildren<TToolFrame*>(Qt::FindDirectChildrenOnly).isEmpty());
    }
}

TEST_F(ToolFrames, ChangesReachObjectAndDefaultsButNotWhileFilling) {
    Config.ShapeToolBorderSize = 3;
    auto* shape = static_cast<TToolShape*>(Select(TToolKind::tkShape));
    auto* frame = Frame<TToolShapeFrame>();
    // Another shape's values fill the frame without becoming defaults.
    shape->FStyle.BorderSize = 8;
    shape->FStyle.Opacity = 128;
    frame->Fill();
    EXPECT_EQ(Config.ShapeToolBorderSize, 3);
    EXPECT_EQ(frame->lbBorderSize->text(), "8");
    EXPECT_EQ(frame->lbOpacity->text(), "50%");

    frame->tkBorderSize->setValue(5);
    EXPECT_EQ(shape->FStyle.BorderSize, 5);
    EXPECT_EQ(Config.ShapeToolBorderSize, 5);
    EXPECT_EQ(frame->lbBorderSize->text(), "5");
    frame->btStyle2->OnClick(frame->btStyle2);
    EXPECT_EQ(shape->FStyle.Style, 2);
    EXPECT_EQ(Config.ShapeToolStyle, 2);
    EXPECT_FALSE(frame->tkRadius->isEnabled()); // no corners on an ellipse

    auto* blur = static_cast<TToolBlur*>(Select(TToolKind::tkBlur));
    Frame<TToolBlurFrame>()->tkRadius->setValue(7);
    EXPECT_EQ(blur->FStyle.Radius, 7);
    EXPECT_EQ(Config.BlurToolRadius, 7);

    auto* marker = static_cast<TToolSequence*>(Select(TToolKind::tkSequence));
    const int side = marker->Bitmap().Width();
    Frame<TToolSequenceFrame>()->tkFontSize->setValue(30);
    EXPECT_GT(marker->Bitmap().Width(), side);
    EXPECT_EQ(Config.SequenceToolFontSize, 30);

    // A colour button guards its frame from the press until its drop-down is up; the
    // colour chosen there still reaches the object.
    auto* text = static_cast<TToolText*>(Select(TToolKind::tkText));
    TColorBtn* fill = Frame<TToolTextFrame>()->clbFillColor;
    QTest::mousePress(fill, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(Frame<TToolTextFrame>()->Filling());
    QTest::mouseRelease(fill, Qt::LeftButton, {}, QPoint(10, 10));
    fill->SetSelectedColor(0x0000FF); // TColor: red
    fill->CloseDropDown();
    EXPECT_FALSE(Frame<TToolTextFrame>()->Filling());
    EXPECT_EQ(text->FStyle.FillColor, 0xFFFF0000u);
}

// Runs act on the font dialog once it is open, then confirms or cancels it.
void OnFontDialog(const std::function<void(QFontDialog&)>& act, bool confirm) {
    QTimer::singleShot(0, [=] {
        auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(*dialog);
        confirm ? dialog->accept() : dialog->reject();
    });
}

TEST_F(ToolFrames, FontDialogWritesOnlyConfirmedValues) {
    auto* text = static_cast<TToolText*>(Select(TToolKind::tkText));
    auto* frame = Frame<TToolTextFrame>();
    const TToolFont before = text->Font();
    QFont chosen("DejaVu Serif");
    chosen.setPointSize(20);
    chosen.setItalic(true);

    OnFontDialog([&](QFontDialog& d) { d.setCurrentFont(chosen); }, false);
    frame->btFontClick();
    EXPECT_EQ(text->Font(), before);

    OnFontDialog(
        [&](QFontDialog& d) {
            EXPECT_EQ(d.currentFont().pointSize(), before.Size); // preset from the text
            d.setCurrentFont(chosen);
        },
        true);
    frame->btFontClick();
    EXPECT_EQ(text->FStyle.Font.Name, "DejaVu Serif");
    EXPECT_EQ(text->FStyle.Font.Size, 20);
    EXPECT_TRUE(text->FStyle.Font.Style.Contains(TFontStyle::fsItalic));
    EXPECT_EQ(Config.TextToolFontName, "DejaVu Serif");
    EXPECT_EQ(Config.TextToolFontSize, 20);

    auto* marker = static_cast<TToolSequence*>(Select(TToolKind::tkSequence));
    OnFontDialog([&](QFontDialog& d) { d.setCurrentFont(chosen); }, true);
    Frame<TToolSequenceFrame>()->btFontClick();
    EXPECT_EQ(marker->FStyle.Font.Size, 20);
    EXPECT_EQ(Frame<TToolSequenceFrame>()->lbFontSize->text(), "20");
    EXPECT_EQ(Config.SequenceToolFontName, "DejaVu Serif");
}

// The defaults' Verdana is seldom installed: OK in the font dialog without a change,
// as the user gives it (a click on the font button, Return in the dialog), keeps the
// stored name, size and every style of a text box and a marker.
TEST_F(ToolFrames, FontDialogConfirmedUnchangedKeepsTheFont) {
    for (const TToolKind kind : {TToolKind::tkText, TToolKind::tkSequence}) {
        Config.TextToolFontName = Config.SequenceToolFontName = "Verdana";
        Config.TextToolFontStyle = {TFontStyle::fsBold, TFontStyle::fsUnderline};
        Config.SequenceToolFontStyle = {TFontStyle::fsBold, TFontStyle::fsItalic};
        Config.TextToolFontSize = Config.SequenceToolFontSize = 12;
        TToolBase* tool = Select(kind);
        TToolBtn* button = kind == TToolKind::tkText ? Frame<TToolTextFrame>()->btFont
                                                     : Frame<TToolSequenceFrame>()->btFont;
        const auto font = [&] {
            return kind == TToolKind::tkText ? static_cast<TToolText*>(tool)->Font()
                                             : static_cast<TToolSequence*>(tool)->Font();
        };
        const TToolFont before = font();
        ASSERT_EQ(before.Name, "Verdana");
        bool shown = false;
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(qobject_cast<QFontDialog*>(dialog), nullptr);
            shown = true;
            QTest::keyClick(dialog, Qt::Key_Return);
        });
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_TRUE(shown);
        EXPECT_EQ(font(), before) << int(kind);
    }
}

} // namespace
