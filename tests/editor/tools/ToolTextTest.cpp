// The text box: frame and text rectangles, centring inside the padding, word wrap,
// the text editor's OK, Cancel, close box and placeholder, and text in any script kept
// exactly through editing, rendering, Apply To All and the configuration file.
#include "editor/tools/ToolFixture.h"

#include "core/ConfigFile.h"
#include "editor/drawing/ToolFigure.h"
#include "editor/tools/text/UTextEditor.h"
#include "editor/tools/text/UToolText.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Horizontal extent and centre of the pixels with alpha above 0, and the runs of rows
// that hold any.
struct TInk {
    int Left = 1 << 30, Right = -1;
    int Bands = 0;
    double CentreX() const { return (Left + Right + 1) / 2.0; }
};

TInk InkOf(const Bitmap32& b) {
    TInk ink;
    bool inBand = false;
    for (int y = 0; y < b.Height(); ++y) {
        bool any = false;
        const TColor32* row = b.ScanLine(y);
        for (int x = 0; x < b.Width(); ++x)
            if (row[x] >> 24) {
                any = true;
                ink.Left = std::min(ink.Left, x);
                ink.Right = std::max(ink.Right, x);
            }
        if (any && !inBand) ++ink.Bands;
        inBand = any;
    }
    return ink;
}

class ToolText : public ToolFixture {
protected:
    void SetUp() override {
        ToolFixture::SetUp();
        Config.TextToolFontName = QStringLiteral("DejaVu Sans");
    }
    // Text alone: no fill, no frame line.
    TToolText* Bare(const TFloatRect& r, const QString& text, int padding) {
        Config.TextToolOpacity = 0;
        Config.TextToolBorderSize = 0;
        Config.TextToolPadding = padding;
        auto* t = Add<TToolText>(r);
        t->SetText(text);
        return t;
    }
    // Runs the text editor on t; during runs inside its modal loop.
    void Edit(TToolText* t, const std::function<void(TTextEditorForm&)>& during) {
        TTextEditorForm& form = TextEditorForm();
        QTimer::singleShot(0, &form, [&] {
            during(form);
            if (form.isVisible()) form.btOK->click();
        });
        t->EditText();
    }
};

TEST_F(ToolText, RectanglesLeaveRoomForBorderAndPadding) {
    Config.TextToolBorderSize = 2;
    Config.TextToolPadding = 4;
    auto* t = Add<TToolText>({0, 0, 100, 50});
    EXPECT_EQ(FigureRect(100, 50, 2), QRect(2, 2, 94, 44));
    // The text spans 6 .. 96: the padding moves only the left and top edges in.
    EXPECT_EQ(t->TextRect(100, 50), QRectF(6, 6, 90, 40));
    EXPECT_EQ(t->FTextData, "double click to edit");
    EXPECT_EQ(t->Bitmap().Pixel(1, 25), 0xFFFFFFFFu);            // white frame line
    EXPECT_EQ(color32::AlphaOf(t->Bitmap().Pixel(20, 3)), 230u); // the fill's opacity
}

TEST_F(ToolText, TextCentredInsideThePaddingAndWrapped) {
    TToolText* t = Bare({0, 0, 200, 60}, "IIII", 20);
    // The text box spans 20 .. 198, centred at 109, not at the box's middle 100.
    EXPECT_NEAR(InkOf(t->Bitmap()).CentreX(), 109, 1.5);
    EXPECT_EQ(InkOf(t->Bitmap()).Bands, 1);

    TToolText* wrapped = Bare({0, 100, 120, 300}, "alpha beta gamma delta epsilon", 4);
    const TInk ink = InkOf(wrapped->Bitmap());
    EXPECT_GE(ink.Bands, 3);
    EXPECT_GE(ink.Left, 4);
    EXPECT_LE(ink.Right, 118);
}

TEST_F(ToolText, EmptyTextLeavesFrameAndFill) {
    auto* t = Add<TToolText>({0, 0, 80, 40});
    t->SetText(QString());
    const TColor32 middle = t->Bitmap().Pixel(40, 20); // the fill, nothing over it
    EXPECT_EQ(color32::AlphaOf(middle), 230u);
    EXPECT_NEAR(int(color32::GreenOf(middle)), 0x7F, 1);
    EXPECT_EQ(middle & 0x00FF00FF, 0u);
}

TEST_F(ToolText, PlaceholderIsSelectedSoTypingReplacesIt) {
    auto* t = Add<TToolText>({0, 0, 200, 60});
    QString live;
    Edit(t, [&](TTextEditorForm& form) {
        EXPECT_EQ(form.Memo->textCursor().selectedText(), TToolText::Placeholder());
        QTest::keyClicks(form.Memo, "Hi");
        live = t->FTextData; // the box follows every key
    });
    EXPECT_EQ(live, "Hi");
    EXPECT_EQ(t->FTextData, "Hi");
}

TEST_F(ToolText, OtherTextOpensWithTheCaretAtTheEnd) {
    auto* t = Add<TToolText>({0, 0, 200, 60});
    t->SetText("abc");
    Edit(t, [&](TTextEditorForm& form) {
        EXPECT_FALSE(form.Memo->textCursor().hasSelection());
        QTest::keyClicks(form.Memo, "d");
    });
    EXPECT_EQ(t->FTextData, "abcd");
}

TEST_F(ToolText, CancelAndEscapeRestoreCloseBoxKeeps) {
    auto* t = Add<TToolText>({0, 0, 200, 60});
    t->SetText("old");
    const struct Case {
        const char* Name;
        std::function<void(TTextEditorForm&)> Close;
        QString Expected;
    } cases[] = {
        {"cancel", [](TTextEditorForm& f) { f.btCancel->click(); }, "old"},
        {"escape", [](TTextEditorForm& f) { QTest::keyClick(f.Memo, Qt::Key_Escape); }, "old"},
        {"close box", [](TTextEditorForm& f) { f.close(); }, "old new"},
    };
    for (const Case& c : cases) {
        t->SetText("old");
        QString live;
        Edit(t, [&](TTextEditorForm& form) {
            QTest::keyClicks(form.Memo, " new");
            live = t->FTextData;
            c.Close(form);
        });
        EXPECT_EQ(live, "old new") << c.Name;
        EXPECT_EQ(t->FTextData, c.Expected) << c.Name;
    }
}

TEST_F(ToolText, EditorCannotBeMadeSmallerThanItsMinimum) {
    TTextEditorForm& form = TextEditorForm();
    form.resize(100, 50);
    EXPECT_EQ(form.width(), TTextEditorForm::MinWidth);
    EXPECT_EQ(form.height(), TTextEditorForm::MinHeight);
    EXPECT_EQ(form.windowTitle(), "Edit Text");
}

TEST_F(ToolText, TextInAnyScriptKeptByteForByte) {
    const QByteArray utf8 = "Привет, мир\nΓειά σου κόσμε\n你好世界 😀🚀";
    const QString text = QString::fromUtf8(utf8);
    auto* t = Add<TToolText>({0, 0, 300, 120});
    Edit(t, [&](TTextEditorForm& form) { form.Memo->insertPlainText(text); });
    EXPECT_EQ(t->FTextData.toUtf8(), utf8);
    EXPECT_GE(InkOf(t->Bitmap()).Bands, 1); // rendered

    // Apply To All from a box with a non-Latin font name: the other keeps its words.
    auto* source = Add<TToolText>({0, 200, 100, 250});
    Host.UserChanges(source, [](TTextStyle& s) {
        s.Font = {QString::fromUtf8("Шрифт 字体"), {}, 14};
    });
    source->ApplyToAll();
    EXPECT_EQ(t->FTextData.toUtf8(), utf8);
    EXPECT_EQ(t->FStyle.Font.Name.toUtf8(), QByteArray("Шрифт 字体"));

    // The font name, now the default, survives config.dat.
    QTemporaryDir dir;
    const QString path = dir.filePath("config.dat");
    ASSERT_TRUE(SaveConfigurationFile(path, Config));
    TConfiguration loaded;
    ASSERT_TRUE(LoadConfigurationFile(path, loaded));
    EXPECT_EQ(loaded.TextToolFontName.toUtf8(), QByteArray("Шрифт 字体"));
    EXPECT_EQ(loaded.TextToolFontSize, 14);
}

TEST_F(ToolText, ApplyToAllCopiesStyleNotWords) {
    auto* a = Add<TToolText>({0, 0, 100, 50});
    a->SetText("first");
    auto* b = Add<TToolText>({0, 100, 100, 150});
    Host.UserChanges(b, [](TTextStyle& s) {
        s.Padding = 9;
        s.BorderSize = 5;
        s.Shadow = false;
    });
    b->ApplyToAll();
    EXPECT_EQ(a->FTextData, "first");
    EXPECT_EQ(a->FStyle.Padding, 9);
    EXPECT_EQ(a->FStyle.BorderSize, 5);
    EXPECT_FALSE(a->FShadowEnable);
    EXPECT_EQ(Config.TextToolPadding, 9); // the frame's values are the defaults
    auto* c = Add<TToolText>({0, 200, 100, 250});
    EXPECT_EQ(c->FStyle.Padding, 9);
    EXPECT_EQ(c->FStyle.BorderSize, 5);
}

} // namespace
