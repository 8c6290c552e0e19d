// Text pasted into the options' fields is cut to the longest text a setting holds, so
// that the settings file written at exit always loads again.
#include "shell/ShellTestSupport.h"

#include "core/SettingRanges.h"
#include "shell/AnnotationPage.h"
#include "shell/UMain.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace {

class TextLimits : public ShellTest {};

TEST_F(TextLimits, APasteIntoTheCaptionIsCut) {
    TMainForm form(std::make_unique<TFakeHotkeys>());
    QPlainTextEdit* memo = form.AnnotationPage->memoAnnCaption;
    memo->clear();
    // Line breaks count twice: the setting ends its lines in CR LF.
    QGuiApplication::clipboard()->setText(QString(100, u'\n') + QString(100000, u'x'));
    QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Config.AnnotationCaption.size(), kMaxSettingTextLength);
    EXPECT_TRUE(Config.AnnotationCaption.startsWith(QStringLiteral("\r\n")));
    EXPECT_EQ(memo->toPlainText().size(), kMaxSettingTextLength - 100);
}

TEST_F(TextLimits, EveryTextFieldTakesNoMoreThanASettingHolds) {
    TMainForm form(std::make_unique<TFakeHotkeys>());
    const QList<QLineEdit*> edits = form.findChildren<QLineEdit*>();
    ASSERT_FALSE(edits.isEmpty());
    for (const QLineEdit* edit : edits)
        EXPECT_LE(edit->maxLength(), kMaxSettingTextLength) << edit->accessibleName().toStdString();
}

} // namespace
