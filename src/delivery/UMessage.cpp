/*
 * The program's fixed-size message box. Execute builds a form, puts the text in through SetMessage
 * and runs it modally, placed by CenterOnOwner. The single OK button only accepts.
 */
#include "delivery/UMessage.h"

#include "delivery/UPlacement.h"

#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

TMessageForm::TMessageForm(QWidget* AParent)
    : QDialog(AParent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(QStringLiteral("Kapto"));
    setFixedSize(454, 222);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    setFont(font);

    imgInfo = new QLabel(this);
    imgInfo->setGeometry(10, 13, 53, 48);
    imgInfo->setPixmap(QPixmap(QStringLiteral(":/delivery/message.png")));

    lbMessage = new QLabel(this);
    // The label's size is fixed, so the box never grows with a long text; wrapping keeps lines
    // within its width.
    lbMessage->setGeometry(104, 16, 342, 150);
    lbMessage->setTextFormat(Qt::PlainText);
    lbMessage->setWordWrap(true);
    lbMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Bevel1 = new QFrame(this);
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setGeometry(8, 176, 438, 2);

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setGeometry(371, 188, 75, 25);
    // As the default button, OK is pressed by Enter.
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &TMessageForm::BitBtn1Click);
}

void TMessageForm::Execute(const QString& Info) {
    TMessageForm form;
    form.SetMessage(Info);
    CenterOnOwner(&form);
    form.exec();
}

void TMessageForm::SetMessage(const QString& Info) {
    QString text = Info;
    // CR LF is replaced first so each pair gives one break, not two; "a\r\nb\rc" becomes three
    // lines.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    lbMessage->setText(text);
}

void TMessageForm::BitBtn1Click() {
    accept();
}
