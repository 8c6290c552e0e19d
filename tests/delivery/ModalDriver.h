#pragma once
// Drives a modal dialog from inside its own exec(): polls until a visible widget
// of type T is the active modal widget, then runs the action on it once. A dialog
// the action failed to close is failed and closed after a few seconds, so that a
// broken close path fails the test instead of hanging it.

#include <functional>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <gtest/gtest.h>

template <class T> void WhenModal(std::function<void(T*)> AAction) {
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, AAction] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        AAction(dialog);
        QTimer::singleShot(5000, dialog, [dialog] {
            ADD_FAILURE() << "the dialog is still open";
            dialog->done(QDialog::Rejected);
        });
    });
    poll->start();
}
