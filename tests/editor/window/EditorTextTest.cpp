// Copy Text and Redact Sensitive in the editor window, driven by clicks and keys: the
// shot's text on the clipboard (all of it, or the selected object's area), the
// findings covered by blurred areas in one undo step, and a flattened output in which
// tesseract reads none of them.
#include "editor/EditorWindowFixture.h"

#include "editor/tools/ToolDescriptor.h"
#include "editor/tools/UToolBase.h"
#include "support/Ocr.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>

#include <utility>

namespace {

// The lines of the screen, at 18 px, dark on light; the shot starts at (40, 30).
struct TScreenLine {
    const char* Text;
    const char* Secret; // the part that must not be shared; empty: none
};
constexpr TScreenLine kLines[] = {
    {"Invoice total due today", ""},
    {"Contact alice.smith@example.com", "alice.smith@example.com"},
    {"Server address 192.168.10.42", "192.168.10.42"},
    {"password: Hunter2Secret", "Hunter2Secret"},
    {"Thank you for your order", ""},
};
constexpr int kFirstBaseline = 80, kLineStep = 48, kLeft = 70;

class EditorText : public EditorWindow {
protected:
    void SetUp() override {
        if (!OcrAvailable()) GTEST_SKIP() << "tesseract is not installed";
        EditorWindow::SetUp();
    }
    void FillScreen() override {
        Screen.Clear(0xFFFFFFFF);
        QStringList lines;
        for (const TScreenLine& line : kLines)
            lines << QString::fromLatin1(line.Text);
        QImage view = Screen.View();
        DrawTextLines(view, lines, {kLeft, kFirstBaseline}, kLineStep);
    }
    void ClickButton(QWidget* button) {
        const QPoint at = button->mapToGlobal(button->rect().center());
        Xdo({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
    }
    // Waits for the reading to end and gives the status it left.
    QString StatusAfterReading() {
        WaitFor(
            [&] {
                const QString s = Form->StatusText();
                return !s.isEmpty() && !s.startsWith(QStringLiteral("Reading"));
            },
            60000);
        return Form->StatusText();
    }
    int BlurCount() {
        int count = 0;
        for (int i = 0; i < View().Layers().Count(); ++i) {
            auto* t = dynamic_cast<TToolBase*>(View().Layers().Items(i));
            if (t && t->Kind() == TToolKind::tkBlur) ++count;
        }
        return count;
    }
};

TEST_F(EditorText, CopyTextPutsTheShotsLinesOnTheClipboard) {
    QGuiApplication::clipboard()->clear();
    for (auto [button, name] : {std::pair{Form->btCopyText, "Copy Text"},
                                std::pair{Form->btRedactSensitive, "Redact Sensitive"}}) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(QAccessible::Name), QString::fromLatin1(name));
        EXPECT_EQ(a->role(), QAccessible::Button);
    }
    ClickButton(Form->btCopyText);
    EXPECT_EQ(StatusAfterReading(), QStringLiteral("Text copied"));
    const QString text = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(text.contains(QStringLiteral("Invoice total due today"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Thank you for your order"))) << text.toStdString();
    EXPECT_GE(text.count(QLatin1Char('\n')), 4) << "one line per line";
}

TEST_F(EditorText, CtrlShiftCWithASelectionCopiesOnlyItsArea) {
    QGuiApplication::clipboard()->clear();
    // A rectangle around the last line (baseline 30 px above the shot's own top).
    TToolBase* box = AddTool(int(TToolKind::tkShape), 20, 200);
    ASSERT_NE(box, nullptr);
    const double top = kFirstBaseline + kLineStep * 4 - 30 - 24;
    View().SetObjectGeometry(box, {20, top, 400, top + 34}, {});
    View().SetSelection(box);
    View().View()->setFocus();
    Xdo({"key", "ctrl+shift+c"});
    EXPECT_EQ(StatusAfterReading(), QStringLiteral("Text copied"));
    const QString text = QGuiApplication::clipboard()->text().trimmed();
    EXPECT_TRUE(text.contains(QStringLiteral("Thank you"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Invoice"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1Char('\n'))) << text.toStdString();
}

TEST_F(EditorText, EscapeCancelsAReading) {
    ClickButton(Form->btCopyText);
    WaitFor([&] { return Form->StatusText().startsWith(QStringLiteral("Reading")); }, 5000);
    Xdo({"key", "Escape"});
    const QString status = StatusAfterReading();
    // A small shot may be read before the key arrives; then its text was copied.
    EXPECT_TRUE(status == QStringLiteral("Cancelled") || status == QStringLiteral("Text copied"))
        << status.toStdString();
}

TEST_F(EditorText, RedactSensitiveCoversEveryFindingInOneUndoStep) {
    const int before = ObjectCount();
    ClickButton(Form->btRedactSensitive);
    const QString status = StatusAfterReading();
    EXPECT_EQ(status, QStringLiteral("3 items redacted"));
    EXPECT_EQ(BlurCount(), 3);
    EXPECT_EQ(Form->UndoStack()->count(), 1);

    // The flattened output, as a send makes it: tesseract reads none of the secrets,
    // and the rest of the shot stays legible.
    Form->Shot()->GetCanvasImage(Output);
    QString error;
    const QString read = ReadText(Output.ToQImage(), error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    for (const TScreenLine& line : kLines) {
        if (*line.Secret) {
            EXPECT_FALSE(read.contains(QString::fromLatin1(line.Secret))) << read.toStdString();
        }
    }
    EXPECT_TRUE(read.contains(QStringLiteral("Invoice total due today"))) << read.toStdString();
    EXPECT_FALSE(read.contains(QStringLiteral("Hunter2"))) << read.toStdString();
    EXPECT_FALSE(read.contains(QStringLiteral("@example"))) << read.toStdString();

    View().View()->setFocus();
    Xdo({"key", "ctrl+z"});
    EXPECT_TRUE(WaitFor([&] { return ObjectCount() == before; }, 3000));
    EXPECT_EQ(BlurCount(), 0);
}

} // namespace
