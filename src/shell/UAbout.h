#pragma once
// TAboutForm: the About box with the banner picture, the product's name, version and
// web address. Made once with the main window, filled once by Init and shown
// without waiting; OK only hides it.

#include "shell/FixedDialog.h"

#include <QDate>

class QFrame;
class QLabel;
class QPushButton;

class TAboutForm : public TFixedDialog {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget* AParent = nullptr);

    // Puts the version of this program and the year of today (2013 at the least) into
    // their labels' placeholders.
    void Init(const QDate& ToDay = QDate::currentDate());

    QLabel* Image32;
    QLabel* Label3;
    QLabel* lbVersion;
    QLabel* lbWebsite;
    QLabel* lbNotice;
    QFrame* Bevel3;
    QFrame* Bevel1;
    QFrame* Bevel2;
    QLabel* Label1;
    QPushButton* btOk;

    void btOkClick();
    void lbWebsiteClick();
    void lbWebsiteMouseEnter();
    void lbWebsiteMouseLeave();

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
};
