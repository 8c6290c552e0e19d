#include "delivery/UNotify.h"

#include "delivery/UPlacement.h"
#include "platform/DesktopNotice.h"

#include <algorithm>
#include <memory>

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QThread>
#include <QTimer>

TNotifyForm* NotifyForm = nullptr;

namespace {
constexpr int FormWidth = 199;
constexpr int FormHeight = 27;
constexpr int BarHeight = 5;
constexpr int TextMargin = 8; // each side of a text that widens the strip
const QColor Yellow(255, 255, 0);
const QColor ErrorRed(255, 0, 0);
const QColor BarGrey(0x19, 0x19, 0x19);
// A notice stays about as long as the strip would: its rest plus both slides.
constexpr int NoticeSlidesMs = 1500;

QWidget* FilledBox(QWidget* AParent, const QColor& AColor) {
    auto* box = new QWidget(AParent);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, AColor);
    box->setPalette(palette);
    box->setAutoFillBackground(true);
    return box;
}
} // namespace

TNotifyForm::TNotifyForm(QWidget* AParent)
    : QDialog(AParent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus),
      FSlide(Tag, FormHeight) {
    // A tool window stays out of the task bar. It stays managed: the window manager
    // then honours "no input" and leaves the keyboard with the user's work, where an
    // unmanaged strip would be given the focus as the modal window.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(FormWidth, FormHeight);
    setWindowOpacity(200.0 / 255.0);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    setFont(font);
    setAutoFillBackground(true);

    lbInfo = new QLabel(this);
    lbInfo->setObjectName(QStringLiteral("lbInfo"));
    lbInfo->setTextFormat(Qt::PlainText);
    lbInfo->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lbInfo->setGeometry(0, 5, FormWidth, FormHeight - BarHeight - 5);
    lbInfo->installEventFilter(this);

    Shape = FilledBox(this, BarGrey);
    Shape->setGeometry(0, FormHeight - BarHeight, FormWidth, BarHeight);
    shProgress = FilledBox(this, ErrorRed);
    shProgress->setGeometry(1, FormHeight - BarHeight + 1, 0, BarHeight - 2);

    Timer = new QTimer(this);
    Timer->setInterval(10);
    connect(Timer, &QTimer::timeout, this, &TNotifyForm::TimerTimer);

    SetColors(Yellow, Qt::black);
}

void TNotifyForm::Execute(const QString& Info, int Mode, const TNotifyCallback& ACallBack,
                          int ARestMs) {
    auto form = std::make_unique<TNotifyForm>();
    TNotifyForm* outer = NotifyForm;
    NotifyForm = form.get();
    form->FCallBack = ACallBack;
    form->FRestMs = ARestMs;
    if (Mode == 2) form->SetColors(ErrorRed, Qt::white);
    if (form->RunAsNotice(Info, Mode)) {
        NotifyForm = outer;
        return;
    }

    const QScreen* screen = PointerScreen();
    const QRect monitor = screen ? screen->geometry() : QRect();
    form->FOrigin = QPoint(monitor.x() + (monitor.width() - FormWidth) / 2, monitor.y());
    form->SetInfo(Info);
    form->move(form->FOrigin + QPoint(0, form->FSlide.Top()));

    form->Timer->start();
    form->exec();
    // A nested toast hands the reference back to the one around it, never a freed form.
    NotifyForm = outer;
}

// How long the desktop keeps the notice: a failure as long as its strip would rest.
int TNotifyForm::NoticeMs() const {
    return (FNoticeError ? std::max(FRestMs, FailureRestMs) : FRestMs) + NoticeSlidesMs;
}

// The toast as the desktop's notice, its callback run while the notice shows; false
// (nothing shown) where the strip is placed by the program or no service answers.
bool TNotifyForm::RunAsNotice(const QString& Info, int Mode) {
    if (!DesktopPlacesWindows()) return false;
    TDesktopNotice notice;
    notice.OnCancel = [this] { Tag = 1; };
    FNoticeError = Mode == 2;
    if (!notice.Show(Info, FNoticeError, NoticeMs(), -1, bool(FCallBack))) return false;
    FNotice = &notice;
    if (FCallBack) FCallBack();
    FNotice = nullptr;
    Tag = 2;
    return true;
}

void TNotifyForm::UpdateInfo(const QString& Info, int Percent) {
    if (FNotice) {
        FNoticeError = FNoticeError || Percent < 0;
        FNotice->Show(Info, FNoticeError, NoticeMs(), FNoticeError ? -1 : Percent, bool(FCallBack));
        return;
    }
    SetInfo(Info);
    if (Percent < 0)
        SetColors(ErrorRed, Qt::white);
    else
        shProgress->resize(std::min(Percent, 100) * (Shape->width() - 2) / 100,
                           shProgress->height());
    repaint();
}

void TNotifyForm::TimerTimer() {
    QCoreApplication::processEvents();
    switch (FSlide.Tick()) {
    case TNotifySlide::TStep::Moved:
        move(FOrigin + QPoint(0, FSlide.Top()));
        break;
    case TNotifySlide::TStep::Arrived:
        Rest();
        break;
    case TNotifySlide::TStep::Closed:
        Timer->stop();
        close();
        break;
    case TNotifySlide::TStep::Idle:
        break;
    }
    update();
}

// The text, widening the strip (about its centre) when it does not fit.
void TNotifyForm::SetInfo(const QString& Info) {
    lbInfo->setText(Info);
    const QScreen* screen = this->screen();
    const int most = screen ? screen->geometry().width() : FormWidth;
    const int wanted = lbInfo->fontMetrics().horizontalAdvance(Info) + 2 * TextMargin;
    const int width = std::clamp(wanted, FormWidth, std::max(FormWidth, most));
    if (width == this->width()) return;
    const int centre = FOrigin.x() + this->width() / 2;
    setFixedSize(width, FormHeight);
    lbInfo->setGeometry(0, 5, width, FormHeight - BarHeight - 5);
    Shape->setGeometry(0, FormHeight - BarHeight, width, BarHeight);
    FOrigin.setX(centre - width / 2);
    if (isVisible()) move(FOrigin.x(), y());
}

// At rest for FRestMs (a click ends it early), staying responsive, then the callback
// with the timer off so that it cannot run twice, then the slide-out.
void TNotifyForm::Rest() {
    Timer->stop();
    for (int waited = 0; waited < FRestMs && Tag == 0; waited += 10) {
        QThread::msleep(10);
        QCoreApplication::processEvents();
    }
    if (FCallBack) FCallBack();
    Tag = 1;
    Timer->start();
}

void TNotifyForm::lbInfoClick() {
    if (Tag == 2) return;
    Tag = 1;
    QCoreApplication::processEvents();
}

// Every close request (the window's close command, Escape) comes through here: it
// is refused while Tag is 0 so that the toast shows its text before it can go.
void TNotifyForm::reject() {
    if (Tag != 0) QDialog::reject();
}

bool TNotifyForm::eventFilter(QObject* AObject, QEvent* AEvent) {
    if (AObject == lbInfo) {
        if (AEvent->type() == QEvent::MouseButtonPress)
            return static_cast<QMouseEvent*>(AEvent)->button() == Qt::LeftButton;
        if (AEvent->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(AEvent);
            if (mouse->button() == Qt::LeftButton &&
                lbInfo->rect().contains(mouse->position().toPoint())) {
                lbInfoClick();
                return true;
            }
        }
    }
    return QDialog::eventFilter(AObject, AEvent);
}

void TNotifyForm::SetColors(const QColor& AWindow, const QColor& AText) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, AWindow);
    setPalette(palette);
    QPalette text = lbInfo->palette();
    text.setColor(QPalette::WindowText, AText);
    lbInfo->setPalette(text);
}
