#pragma once
// THowToForm: the one-page picture guide shown at start while Config.ShowHowTo is
// set. "Close" stores whether to show it next time; the title bar's close button
// leaves the setting alone.

#include "shell/FixedDialog.h"

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;

class THowToForm : public TFixedDialog {
    Q_OBJECT
public:
    explicit THowToForm(QWidget* AParent = nullptr);

    QLabel* Image32;
    QFrame* Bevel;
    QCheckBox* ckDontShow;
    QPushButton* btContinue;

    void btContinueClick();
};
