// "Redact every shot" without the editor: the shot's sensitive text is covered for
// good before it is delivered (tesseract reads none of it in the written file), and
// with the setting off the shot goes as it was.
#include "core/KeyedSettings.h"
#include "editor/tools/UToolBase.h"
#include "editor/view/UShot.h"
#include "editor/window/UEditor.h"
#include "ocr/TextSettings.h"
#include "support/Ocr.h"
#include "take/TakeFixture.h"
#include "take/UTake.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QUndoStack>

#include <gtest/gtest.h>

namespace {

// The first line holds nothing sensitive and must survive redaction; the second holds an e-mail
// address and the third a password.
constexpr const char* kLines[] = {
    "Invoice total due today",
    "Contact alice.smith@example.com",
    "password: Hunter2Secret",
};

class TakeRedact : public TakeTest {
protected:
    void SetUp() override {
        // The skip comes before the base SetUp, so without tesseract no folder or settings are
        // prepared.
        if (!OcrAvailable()) GTEST_SKIP() << "tesseract is not installed";
        TakeTest::SetUp();
        ASSERT_TRUE(config.isValid());
        oldConfig = qgetenv("XDG_CONFIG_HOME");
        // Settings go to a temporary config folder, so SetRedactEveryShot never writes the user's
        // own; TearDown puts the old value back.
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        Bitmap32 screen(520, 200);
        screen.Clear(0xFFFFFFFF);
        QImage view = screen.View();
        QStringList lines;
        for (const char* line : kLines)
            lines << QString::fromLatin1(line);
        DrawTextLines(view, lines, {20, 50}, 50);
        Bitmap32 cursor(12, 12);
        // The capture is built directly from the drawn bitmap, covering all 520 x 200 pixels, so
        // ProcessShot works without grabbing the real screen.
        last = TCapture(std::move(screen), std::move(cursor), {0, 0}, {0, 0, 520, 200});
    }
    void TearDown() override {
        // qgetenv gives a null array when the variable was unset, which tells "unset" apart from
        // "set to empty".
        if (oldConfig.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", oldConfig);
        TakeTest::TearDown();
    }
    void SetRedactEveryShot(bool on) {
        TKeyedSettings keyed;
        keyed.SetBool(kRedactEveryShotKey, on);
        ASSERT_TRUE(SaveKeyedSettings(keyed));
    }
    QString WrittenText() {
        // File 1 is the first shot; EXPECT rather than ASSERT is used because this helper returns
        // a value.
        const QImage file = Written(1);
        EXPECT_FALSE(file.isNull());
        QString error;
        const QString text = ReadText(file, error);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        return text;
    }

    QTemporaryDir config;
    QByteArray oldConfig;
};

// The harmless line must still be read, so the check shows that only the findings were covered and
// not the whole shot.
TEST_F(TakeRedact, EveryShotRedactedBeforeDelivery) {
    SetRedactEveryShot(true);
    ProcessShot(last, Config, textEngine);
    const QString text = WrittenText();
    EXPECT_TRUE(text.contains(QStringLiteral("Invoice total due today"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("alice.smith"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("@example"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Hunter2"))) << text.toStdString();
}

TEST_F(TakeRedact, TheNextShotsReadWithTheLanguageDataLoadedForTheFirst) {
    SetRedactEveryShot(true);
    ProcessShot(last, Config, textEngine);
    // The load count is taken after the first shot; the engine is shared, so later shots must not
    // load the language data again.
    const int loads = textEngine->Loads();
    EXPECT_GT(loads, 0);
    ProcessShot(last, Config, textEngine);
    ProcessShot(last, Config, textEngine);
    EXPECT_EQ(textEngine->Loads(), loads);
    EXPECT_EQ(FileCount(), 3);
    // WrittenText reads file 1, the first of the three, which must be redacted like the others.
    EXPECT_FALSE(WrittenText().contains(QStringLiteral("Hunter2"))); // the first as the others
}

TEST_F(TakeRedact, OffByDefaultTheShotGoesAsItWas) {
    ProcessShot(last, Config, textEngine);
    const QString text = WrittenText();
    EXPECT_TRUE(text.contains(QStringLiteral("alice.smith@example.com"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Hunter2Secret"))) << text.toStdString();
}

TEST_F(TakeRedact, WithTheEditorTheFindingsAreCoveredWhenItOpens) {
    SetRedactEveryShot(true);
    Config.ShowEditor = true;
    // The -1 values stay if the editor is never seen, which fails every expectation below.
    int blurs = -1, steps = -1;
    QString status;
    QTimer driver;
    // ProcessShot blocks in the editor's modal loop, so a 50 ms timer polls from inside that loop
    // for the open editor.
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto* form = qobject_cast<TEditorForm*>(QApplication::activeModalWidget());
        if (!form || !form->isVisible()) return;
        // Stopping first makes the counts be taken once, from the first visible editor.
        driver.stop();
        blurs = 0;
        for (int i = 0; i < form->Shot()->Layers().Count(); ++i) {
            auto* t = dynamic_cast<TToolBase*>(form->Shot()->Layers().Items(i));
            if (t && t->Kind() == TToolKind::tkBlur) ++blurs;
        }
        steps = form->UndoStack()->count();
        status = form->StatusText();
        // The stack is marked clean just before closing, so the close does not meet unsaved steps.
        form->UndoStack()->setClean();
        form->close();
    });
    driver.start(50);
    ProcessShot(last, Config, textEngine);
    // Two findings, the e-mail and the password, each become one blur layer, added together as a
    // single undo step.
    EXPECT_EQ(blurs, 2);
    EXPECT_EQ(steps, 1) << "one undo step";
    EXPECT_EQ(status, QStringLiteral("2 items redacted"));
    EXPECT_GT(textEngine->Loads(), 0) << "the editor reads with the pipeline's engine";
}

} // namespace
