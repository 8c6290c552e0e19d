/*
 * Implements the text editor dialog: a frameless memo above a sunken line and an OK/Cancel row.
 * Execute remembers the tool and its text, fills the memo and runs the dialog modally. MemoChange
 * pushes every edit to the tool, while Cancel, or Escape through reject, puts the remembered text
 * back. TextEditorForm hands out the single shared instance.
 */
#include "editor/tools/text/UTextEditor.h"

#include "editor/tools/text/UToolText.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

TTextEditorForm::TTextEditorForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Edit Text"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setMinimumSize(MinWidth, MinHeight);
    resize(MinWidth, 257);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    Memo = new QPlainTextEdit(this);
    Memo->setFrameShape(QFrame::NoFrame);
    Memo->setAccessibleName(QStringLiteral("Text"));
    QFont memoFont = Memo->font();
    memoFont.setPointSize(9);
    Memo->setFont(memoFont);
    connect(Memo, &QPlainTextEdit::textChanged, this, [this] { MemoChange(); });
    column->addWidget(Memo, 1);
    column->addSpacing(6);

    Bevel1 = new QFrame(this);
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    column->addWidget(Bevel1);

    Panel1 = new QWidget(this);
    Panel1->setFixedHeight(41);
    auto* buttons = new QHBoxLayout(Panel1);
    buttons->setContentsMargins(8, 8, 8, 7);
    buttons->addStretch(1);
    btOK = new QPushButton(QStringLiteral("&Ok"), Panel1);
    btCancel = new QPushButton(QStringLiteral("&Cancel"), Panel1);
    for (QPushButton* b : {btOK, btCancel}) {
        b->setFixedSize(75, 26);
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    btOK->setAccessibleName(QStringLiteral("Ok"));
    btCancel->setAccessibleName(QStringLiteral("Cancel"));
    connect(btOK, &QPushButton::clicked, this, [this] { btOKClick(); });
    connect(btCancel, &QPushButton::clicked, this, [this] { btCancelClick(); });
    column->addWidget(Panel1);
}

void TTextEditorForm::Execute(TToolText* textTool) {
    FTextTool = textTool;
    FOldTextData = textTool->FTextData;
    // FTag is 1 while the memo is filled, so MemoChange does not write the unchanged text back to
    // the tool.
    FTag = 1;
    Memo->setPlainText(FOldTextData);
    if (FOldTextData == TToolText::Placeholder()) {
        Memo->selectAll();
    } else {
        QTextCursor end = Memo->textCursor();
        end.movePosition(QTextCursor::End);
        Memo->setTextCursor(end);
    }
    FTag = 0;
    // exec blocks until the dialog closes. FTextTool is then cleared, so later memo changes reach
    // no tool.
    exec();
    FTextTool = nullptr;
}

void TTextEditorForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Memo->setFocus();
}

void TTextEditorForm::MemoChange() {
    if (FTag == 1 || !FTextTool) return;
    FTextTool->SetText(Memo->toPlainText());
}

void TTextEditorForm::btOKClick() {
    accept();
}

void TTextEditorForm::btCancelClick() {
    if (FTextTool) FTextTool->SetText(FOldTextData);
    // The base reject is called directly, because the override below routes here and calling it
    // would loop.
    QDialog::reject();
}

void TTextEditorForm::reject() {
    btCancelClick();
}

void TTextEditorForm::closeEvent(QCloseEvent* event) {
    // The close box keeps the text, as OK does.
    if (isVisible()) accept();
    event->accept();
}

TTextEditorForm& TextEditorForm() {
    // QPointer turns null if the form is deleted elsewhere, so a new one is made on the next call.
    // The post routine deletes it when QCoreApplication is destroyed.
    static QPointer<TTextEditorForm> form;
    if (!form) {
        form = new TTextEditorForm;
        qAddPostRoutine([] { delete form.data(); });
    }
    return *form;
}
