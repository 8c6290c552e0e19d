/*
 * Tests for TMessageForm, the modal message box. WhenModal inspects and closes the dialog from
 * inside Execute's own loop, so each test copies what it sees into locals and checks them after
 * Execute returns. The tests cover the title, the line endings, the fixed size and picture,
 * plain-text display, and centring, both with no active window and when the box is opened from a
 * toast's callback.
 */
#include "delivery/UMessage.h"

#include "delivery/ModalDriver.h"
#include "delivery/UNotify.h"
#include "delivery/UPlacement.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

TEST(MessageForm, ShowsTheTextAsPlainLinesAndOkClosesIt) {
    QString title, text;
    QSize size, picture;
    QRect frame;
    WhenModal<TMessageForm>([&](TMessageForm* form) {
        title = form->windowTitle();
        text = form->lbMessage->text();
        size = form->size();
        picture = form->imgInfo->pixmap().size();
        frame = form->frameGeometry();
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    });
    // Each CR LF pair in the input is expected to come out as a single LF in the label, and the
    // markup is kept as literal characters.
    TMessageForm::Execute(QStringLiteral("The hotkey(Ctrl+F1) is not available.\r\n\r\n<b>x</b>"));

    EXPECT_EQ(title, QStringLiteral("Kapto"));
    EXPECT_EQ(text, QStringLiteral("The hotkey(Ctrl+F1) is not available.\n\n<b>x</b>"));
    EXPECT_EQ(size, QSize(454, 222));
    EXPECT_EQ(picture, QSize(53, 48)) << "the picture comes from the resources";
    EXPECT_TRUE(frame.contains(PointerScreen()->availableGeometry().center()))
        << "centred on the screen when no window is active";
}

TEST(MessageForm, MarkupInTheTextIsNotInterpreted) {
    TMessageForm form;
    // A lone CR also becomes a line break. The image tag must stay as literal text in the label
    // and is never loaded.
    form.SetMessage(QStringLiteral("550 <img src=\"/etc/passwd\">\rdenied"));
    EXPECT_EQ(form.lbMessage->textFormat(), Qt::PlainText);
    EXPECT_EQ(form.lbMessage->text(), QStringLiteral("550 <img src=\"/etc/passwd\">\ndenied"));
}

// An upload error is shown from inside the toast's callback, while the toast is the
// modal window: the box must not be centred on that strip at the screen's edge.
TEST(MessageForm, ShownFromTheToastStaysOnScreenAndCentred) {
    QRect frame;
    WhenModal<TMessageForm>([&](TMessageForm* form) {
        frame = form->frameGeometry();
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    });
    // The callback opens the message box while the toast is still the active modal window, which
    // is the case the placement must handle.
    TNotifyForm::Execute(QStringLiteral("Sending to FTP..."), 1,
                         [] { TMessageForm::Execute(QStringLiteral("Login incorrect.")); });
    const QRect screen = PointerScreen()->availableGeometry();
    // On failure frame.y() is printed, to show how far the box landed from the screen.
    EXPECT_TRUE(screen.contains(frame)) << frame.y();
    EXPECT_TRUE(frame.contains(screen.center()));
}
