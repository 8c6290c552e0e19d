/*
 * A fixed-size modal prompt for a file name. Execute presets and selects the text, runs the
 * dialog, and copies the text back only when btOkClick has set Tag to 1. An event filter on the
 * edit hands each key press to edFilenameKeyPress, which turns Enter into OK and rewrites typed
 * characters. edFilenameChange keeps OK disabled while the text is blank.
 */
#include "delivery/UAskFilename.h"

#include "delivery/UPlacement.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Characters no file name may hold on any system the file may travel to.
bool IsForbidden(QChar c) {
    return QStringView(u"\"*/:<>?\\|").contains(c);
}
} // namespace

TAskFilenameForm::TAskFilenameForm(QWidget* AParent)
    : QDialog(AParent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(QStringLiteral("Enter file name"));
    setFixedSize(383, 131);

    lbFilename = new QLabel(QStringLiteral("File name"), this);
    lbFilename->setGeometry(16, 16, 351, 16);

    edFilename = new QLineEdit(this);
    edFilename->setGeometry(16, 36, 351, 23);
    // The filter sees key presses before the edit does, so a refused character never reaches it.
    edFilename->installEventFilter(this);
    lbFilename->setBuddy(edFilename);
    connect(edFilename, &QLineEdit::textChanged, this, &TAskFilenameForm::edFilenameChange);

    btOk = new QPushButton(QStringLiteral("Ok"), this);
    btOk->setGeometry(211, 92, 75, 25);
    connect(btOk, &QPushButton::clicked, this, &TAskFilenameForm::btOkClick);
    btCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btCancel->setGeometry(292, 92, 75, 25);
    connect(btCancel, &QPushButton::clicked, this, &TAskFilenameForm::btCancelClick);

    // Runs once so that OK starts disabled for the empty edit; Execute's setText fires textChanged
    // again with the preset name.
    edFilenameChange();
}

bool TAskFilenameForm::Execute(QString& AFilename) {
    TAskFilenameForm form;
    form.edFilename->setText(AFilename);
    form.edFilename->selectAll();
    CenterOnScreen(&form);
    form.exec();
    // Tag stays 0 on Cancel, on close and on Escape, since only btOkClick sets it.
    if (form.Tag != 1) return false;
    AFilename = form.edFilename->text();
    return true;
}

void TAskFilenameForm::edFilenameChange() {
    btOk->setEnabled(!edFilename->text().trimmed().isEmpty());
}

// Returns true when the key was dealt with here and must not reach the edit.
bool TAskFilenameForm::edFilenameKeyPress(const QKeyEvent* AKey) {
    if (AKey->key() == Qt::Key_Return || AKey->key() == Qt::Key_Enter) {
        if (btOk->isEnabled()) btOkClick();
        // Enter is swallowed even while OK is disabled, so the key goes no further than here.
        return true;
    }
    // Whatever the modifiers: the edit inserts Alt+ and Meta+ characters too, and
    // shortcuts such as Ctrl+V carry harmless letters.
    const QString typed = AKey->text();
    QString kept;
    for (QChar c : typed) {
        // Only characters up to 255 are checked; anything above that passes as typed.
        if (c.unicode() > 255)
            kept += c;
        else if (IsForbidden(c))
            continue;
        else if (c == u' ')
            kept += u'_';
        else
            kept += c;
    }
    // Unchanged text lets the key press reach the edit as usual. Otherwise the rewritten text is
    // inserted instead: a typed space inserts "_", and a typed "?" inserts nothing.
    if (kept == typed) return false;
    if (!kept.isEmpty()) edFilename->insert(kept);
    return true;
}

void TAskFilenameForm::btOkClick() {
    Tag = 1;
    accept();
}

void TAskFilenameForm::btCancelClick() {
    reject();
}

bool TAskFilenameForm::eventFilter(QObject* AObject, QEvent* AEvent) {
    if (AObject == edFilename && AEvent->type() == QEvent::KeyPress &&
        edFilenameKeyPress(static_cast<QKeyEvent*>(AEvent)))
        return true;
    return QDialog::eventFilter(AObject, AEvent);
}
