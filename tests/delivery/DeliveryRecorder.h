#pragma once
// Watches the windows a delivery opens while a test runs: message boxes are
// recorded and closed at once, every state a toast paints is recorded, and the
// file-name prompt and the save dialog are answered by the test's handlers
// (cancelled when there is none). A failure toast, which rests for seconds so that
// it can be read, is clicked away once painted unless a test wants to watch it.

#include "delivery/UAskFilename.h"
#include "delivery/UMessage.h"
#include "delivery/UNotify.h"

#include <functional>
#include <vector>

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

struct ToastState {
    QString text;
    bool error = false; // red error style
    int bar = 0;        // progress bar width in pixels, 197 at 100 percent
};

class DeliveryRecorder : public QObject {
public:
    DeliveryRecorder() { qApp->installEventFilter(this); }
    ~DeliveryRecorder() override { qApp->removeEventFilter(this); }

    QStringList messages;           // the program's message box and the standard one
    std::vector<ToastState> toasts; // each distinct state, in order
    std::function<void(TAskFilenameForm*)> onAskFilename;
    std::function<void(QFileDialog*)> onSaveDialog;
    std::function<void(TNotifyForm*, const ToastState&)> onToast;
    bool dismissFailures = true;

    QStringList ToastTexts() const {
        QStringList texts;
        for (const ToastState& t : toasts)
            texts << t.text;
        return texts;
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show) Shown(o);
        if (e->type() == QEvent::Paint && o->objectName() == QLatin1String("lbInfo"))
            if (auto* form = qobject_cast<TNotifyForm*>(static_cast<QWidget*>(o)->window()))
                Painted(form);
        return false;
    }

private:
    template <class D> static void Later(D* dialog, std::function<void(D*)> action) {
        QTimer::singleShot(0, dialog, [dialog, action] { action(dialog); });
    }

    void Shown(QObject* o) {
        if (auto* m = qobject_cast<TMessageForm*>(o)) {
            messages << m->lbMessage->text();
            Later<QDialog>(m, [](QDialog* d) { d->accept(); });
        } else if (auto* b = qobject_cast<QMessageBox*>(o)) {
            messages << b->text();
            Later<QDialog>(b, [](QDialog* d) { d->accept(); });
        } else if (auto* a = qobject_cast<TAskFilenameForm*>(o)) {
            Later<TAskFilenameForm>(
                a, onAskFilename ? onAskFilename : [](TAskFilenameForm* d) { d->reject(); });
        } else if (auto* f = qobject_cast<QFileDialog*>(o)) {
            Later<QFileDialog>(
                f, onSaveDialog ? onSaveDialog : [](QFileDialog* d) { d->reject(); });
        }
    }

    void Painted(TNotifyForm* form) {
        const ToastState state{form->lbInfo->text(),
                               form->palette().color(QPalette::Window) == QColor(255, 0, 0),
                               form->shProgress->width()};
        if (!toasts.empty() && toasts.back().text == state.text &&
            toasts.back().error == state.error && toasts.back().bar == state.bar)
            return;
        toasts.push_back(state);
        if (onToast) onToast(form, state);
        if (state.error && dismissFailures)
            QTimer::singleShot(0, form,
                               [form] { QTest::mouseClick(form->lbInfo, Qt::LeftButton); });
    }
};
