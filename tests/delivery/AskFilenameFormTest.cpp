/*
 * Drives the file-name prompt with real key, clipboard and mouse events. The tests check which
 * typed characters the edit drops or rewrites, when OK is enabled, and which ways of closing hand
 * a name back. WhenModal registers a handler that acts on the form once Execute shows it modally.
 * In these tests Execute returns true and writes the edited text into the name only when the form
 * is accepted; every other way out leaves the name as passed in.
 */
#include "delivery/UAskFilename.h"

#include "delivery/ModalDriver.h"

#include <functional>

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Types text key by key; characters without an ASCII key arrive as text only, the
// way an input method or a dead key delivers them.
void Type(QWidget* w, const QString& text) {
    // ASCII characters go through keyClick, so a key code comes with them. Other characters carry
    // only text, so the filter is tested on the character itself. For example, "é" arrives as
    // Key_unknown with text "é".
    for (QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(w, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}
} // namespace

TEST(AskFilenameForm, TypedCharactersAreFiltered) {
    TAskFilenameForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const struct {
        QString typed;
        QString want;
    } cases[] = {
        // clang-format off
        {"a?b:c.png",   "abc.png"},
        {"my shot",     "my_shot"},
        {"\"*/:<>?\\|", ""},
        {"x<y>|z",      "xyz"},
        {"café crème",  "café_crème"}, // Latin-1 letters pass
        {"画像／2",     "画像／2"},    // beyond code 255 all passes, a full-width slash too
        // clang-format on
    };
    for (const auto& c : cases) {
        // Clearing the edit first keeps one case's leftovers out of the next.
        form.edFilename->clear();
        Type(form.edFilename, c.typed);
        EXPECT_EQ(form.edFilename->text(), c.want) << c.typed.toStdString();
    }

    // With a modifier that the edit still inserts the character for.
    form.edFilename->clear();
    // Alt and Meta do not let ':' or '|' through, while Alt+'x' still inserts "x". The filter
    // judges the character, whatever modifiers are held.
    QTest::keyClick(form.edFilename, ':', Qt::AltModifier);
    QTest::keyClick(form.edFilename, '|', Qt::MetaModifier);
    QTest::keyClick(form.edFilename, 'x', Qt::AltModifier);
    EXPECT_EQ(form.edFilename->text(), QStringLiteral("x"));
}

TEST(AskFilenameForm, OkIsEnabledOnlyWhileTheTrimmedNameIsNotEmpty) {
    TAskFilenameForm form;
    // A new form has an empty edit, so OK starts disabled.
    EXPECT_FALSE(form.btOk->isEnabled());
    const struct {
        const char* text;
        bool enabled;
    } cases[] = {{"shot", true}, {"  ", false}, {" a ", true}, {"", false}, {"\t", false}};
    for (const auto& c : cases) {
        form.edFilename->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(form.btOk->isEnabled(), c.enabled) << '"' << c.text << '"';
    }
}

TEST(AskFilenameForm, EnterAcceptsTheTypedName) {
    QString name = QStringLiteral("shot");
    WhenModal<TAskFilenameForm>([](TAskFilenameForm* form) {
        // The passed name is preset and selected, so the typed text replaces it rather than
        // appending to it.
        EXPECT_EQ(form->edFilename->text(), QStringLiteral("shot"));
        QTest::keyClicks(form->edFilename, QStringLiteral("my shot")); // replaces the selection
        QTest::keyClick(form->edFilename, Qt::Key_Return);
    });
    EXPECT_TRUE(TAskFilenameForm::Execute(name));
    // The space typed into "my shot" became an underscore, and Enter accepted the form as OK does.
    EXPECT_EQ(name, QStringLiteral("my_shot"));
}

TEST(AskFilenameForm, PastedBlanksAreKept) {
    // A paste bypasses the typing filter, and the returned name is not trimmed. Both spaces inside
    // the name and at its ends survive.
    QGuiApplication::clipboard()->setText(QStringLiteral("  my shot  "));
    QString name = QStringLiteral("shot");
    WhenModal<TAskFilenameForm>([](TAskFilenameForm* form) {
        QTest::keyClick(form->edFilename, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(form->edFilename, Qt::Key_V, Qt::ControlModifier);
        QTest::mouseClick(form->btOk, Qt::LeftButton);
    });
    EXPECT_TRUE(TAskFilenameForm::Execute(name));
    EXPECT_EQ(name, QStringLiteral("  my shot  "));
}

TEST(AskFilenameForm, CancelCloseAndEscapeLeaveTheNameAlone) {
    const struct {
        const char* how;
        std::function<void(TAskFilenameForm*)> finish;
    } cases[] = {
        {"Cancel", [](TAskFilenameForm* f) { QTest::mouseClick(f->btCancel, Qt::LeftButton); }},
        {"close box", [](TAskFilenameForm* f) { f->close(); }},
        {"Escape", [](TAskFilenameForm* f) { QTest::keyClick(f->edFilename, Qt::Key_Escape); }},
    };
    for (const auto& c : cases) {
        QString name = QStringLiteral("shot");
        WhenModal<TAskFilenameForm>([&c](TAskFilenameForm* form) {
            // Text is typed before each way of closing, so there is a change that each of them
            // must throw away.
            QTest::keyClicks(form->edFilename, QStringLiteral("other"));
            c.finish(form);
        });
        EXPECT_FALSE(TAskFilenameForm::Execute(name)) << c.how;
        EXPECT_EQ(name, QStringLiteral("shot")) << c.how;
    }
}

TEST(AskFilenameForm, EnterDoesNothingWhileTheNameIsEmpty) {
    QString name = QStringLiteral("shot");
    bool okEnabled = true;
    bool openAfterEnter = false;
    WhenModal<TAskFilenameForm>([&](TAskFilenameForm* form) {
        QTest::keyClick(form->edFilename, Qt::Key_Delete); // the preset name is selected
        okEnabled = form->btOk->isEnabled();
        QTest::keyClick(form->edFilename, Qt::Key_Return);
        // After Return with an empty name, the form is still shown and its Tag is still 0, so
        // Return did not close it.
        openAfterEnter = form->isVisible() && form->Tag == 0;
        // Cancel ends the modal loop, so Execute can return and the test can finish.
        QTest::mouseClick(form->btCancel, Qt::LeftButton);
    });
    EXPECT_FALSE(TAskFilenameForm::Execute(name));
    EXPECT_FALSE(okEnabled);
    EXPECT_TRUE(openAfterEnter);
    EXPECT_EQ(name, QStringLiteral("shot"));
}
