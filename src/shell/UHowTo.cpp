/*
 * Builds the How To dialog: a guide picture with an accessible description, a bevel below it, a
 * 'Don't show next time' check box and a Close button. The button's handler saves the choice into
 * Config.ShowHowTo and hides the dialog.
 */
#include "shell/UHowTo.h"

#include "core/UConfiguration.h"
#include "platform/ShortCut.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

THowToForm::THowToForm(QWidget* AParent)
    : TFixedDialog(QStringLiteral("Kapto - How To"), 620, 516, AParent) {
    // The guide has 460 rows for a view of 459: its last row is cut.
    Image32 = AddPicture(QRect(0, 0, 620, 459), QStringLiteral(":/shell/howto-guide.svg"),
                         QSize(620, 460));
    // What the picture shows, for those who cannot see it.
    Image32->setAccessibleName(QStringLiteral("How to take a screen shot"));
    // The hotkey's text is read once, here; changing Config.Hotkey later does not update the
    // description.
    Image32->setAccessibleDescription(
        QStringLiteral("1. Press the hotkey %1. 2. Make a selection: drag to select, scroll to "
                       "zoom. 3. Annotate or send the screen shot. The options are reached by "
                       "clicking the Kapto icon in the system tray.")
            .arg(ShortCutToText(Config.Hotkey)));

    Bevel = new QFrame(this);
    Bevel->setFrameShape(QFrame::HLine);
    Bevel->setFrameShadow(QFrame::Sunken);
    Bevel->setGeometry(0, 459, 620, 2);

    ckDontShow = new QCheckBox(QStringLiteral("Don't show next time"), this);
    ckDontShow->move(8, 479);
    ckDontShow->adjustSize();

    btContinue = new QPushButton(QStringLiteral("Close"), this);
    btContinue->setGeometry(499, 477, 113, 28);
    btContinue->setDefault(true);
    connect(btContinue, &QPushButton::clicked, this, &THowToForm::btContinueClick);
}

void THowToForm::btContinueClick() {
    // A checked box stores false, which is what skips the guide in TMainForm's constructor.
    Config.ShowHowTo = !ckDontShow->isChecked();
    hide();
}
