/*
 * Builds the About dialog from absolutely placed labels, three bevel lines, a banner picture and
 * an OK button; Init then fills the version and year placeholders in the label texts. An event
 * filter makes the web address label act as a link: entering underlines it in blue, leaving
 * restores it, and a left release inside it opens the address. OK only hides the dialog.
 */
#include "shell/UAbout.h"

#include "core/UCommon.h"
#include "shell/WebAddresses.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {

// adjustSize comes after the font is set, so the label fits the bold text.
QLabel* MakeLabel(QWidget* AParent, int ALeft, int ATop, const QString& AText, bool ABold = false) {
    auto* label = new QLabel(AText, AParent);
    QFont font = label->font();
    font.setBold(ABold);
    label->setFont(font);
    label->move(ALeft, ATop);
    label->adjustSize();
    return label;
}

QFrame* MakeBevel(QWidget* AParent, int ATop) {
    auto* bevel = new QFrame(AParent);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    // Each bevel spans x 170 to 521 of the 531-pixel dialog, to the right of the banner.
    bevel->setGeometry(170, ATop, 351, 2);
    return bevel;
}

void SetTextColor(QWidget* AWidget, const QColor& AColor) {
    QPalette palette = AWidget->palette();
    palette.setColor(QPalette::WindowText, AColor);
    AWidget->setPalette(palette);
}

} // namespace

TAboutForm::TAboutForm(QWidget* AParent)
    : TFixedDialog(QStringLiteral("Kapto - About"), 531, 454, AParent) {
    Image32 = AddPicture(QRect(7, 6, 155, 399), QStringLiteral(":/shell/about-banner.svg"),
                         QSize(155, 399));

    Label3 = MakeLabel(this, 172, 13, QStringLiteral("Kapto"), true);
    QFont titleFont = Label3->font();
    // The title gets a 13-pixel font, so adjustSize must run again: MakeLabel sized the label for
    // the old font.
    titleFont.setPixelSize(13);
    Label3->setFont(titleFont);
    Label3->adjustSize();

    // '%s' stays in the text until Init puts the version in its place.
    lbVersion = MakeLabel(this, 172, 35, QStringLiteral("Version : %s"), true);
    lbWebsite = MakeLabel(this, 172, 66, kWebsiteAddress);
    lbWebsite->setCursor(Qt::PointingHandCursor);
    lbWebsite->installEventFilter(this);
    lbNotice = MakeLabel(this, 172, 83, QStringLiteral("Copyright © %d The Kapto authors"));
    for (QLabel* label : {Label3, lbVersion, lbWebsite, lbNotice})
        SetTextColor(label, Qt::black);

    Bevel3 = MakeBevel(this, 112);
    Bevel1 = MakeBevel(this, 314);
    Bevel2 = MakeBevel(this, 404);

    Label1 = new QLabel(QStringLiteral("This program is provided as is, without warranty of any "
                                       "kind. Screen shots may hold personal or confidential "
                                       "information: share them with care."),
                        this);
    Label1->setGeometry(170, 339, 348, 53);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetTextColor(Label1, Qt::gray);

    btOk = new QPushButton(QStringLiteral("OK"), this);
    btOk->setGeometry(430, 420, 90, 25);
    btOk->setDefault(true);
    connect(btOk, &QPushButton::clicked, this, &TAboutForm::btOkClick);
}

void TAboutForm::Init(const QDate& ToDay) {
    const int year = ToDay.year() < 2013 ? 2013 : ToDay.year();
    // Once replaced, the placeholders are gone, so a second Init leaves both labels unchanged.
    lbNotice->setText(lbNotice->text().replace(QStringLiteral("%d"), QString::number(year)));
    lbNotice->adjustSize();
    lbVersion->setText(
        lbVersion->text().replace(QStringLiteral("%s"), GetFileVersionText(ProgramFilePath())));
    lbVersion->adjustSize();
}

void TAboutForm::btOkClick() {
    hide();
}

void TAboutForm::lbWebsiteClick() {
    OpenWithShell(kWebsiteAddress);
}

void TAboutForm::lbWebsiteMouseEnter() {
    QFont font = lbWebsite->font();
    font.setUnderline(true);
    lbWebsite->setFont(font);
    SetTextColor(lbWebsite, Qt::blue);
}

void TAboutForm::lbWebsiteMouseLeave() {
    QFont font = lbWebsite->font();
    font.setUnderline(false);
    lbWebsite->setFont(font);
    SetTextColor(lbWebsite, Qt::black);
}

bool TAboutForm::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AWatched == lbWebsite) {
        switch (AEvent->type()) {
        case QEvent::Enter:
            lbWebsiteMouseEnter();
            break;
        case QEvent::Leave:
            lbWebsiteMouseLeave();
            break;
        case QEvent::MouseButtonRelease:
            // The release must land inside the label, so pressing on it and dragging off does not
            // open the address.
            if (static_cast<QMouseEvent*>(AEvent)->button() == Qt::LeftButton &&
                lbWebsite->rect().contains(static_cast<QMouseEvent*>(AEvent)->position().toPoint()))
                lbWebsiteClick();
            break;
        default:
            break;
        }
    }
    // The events are not consumed here; the base class decides.
    return TFixedDialog::eventFilter(AWatched, AEvent);
}
