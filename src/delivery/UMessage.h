#pragma once
// TMessageForm: the program's own message box with one OK button, used for every
// error and notice text.

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

class TMessageForm : public QDialog {
    Q_OBJECT
public:
    explicit TMessageForm(QWidget* AParent = nullptr);

    // Shows Info modally, centred on the active window (or the screen), and returns
    // when the user has closed the box.
    static void Execute(const QString& Info);

    // Info as plain text: markup in outside texts (server replies) is shown, not
    // interpreted; CR LF and lone CR become line breaks.
    void SetMessage(const QString& Info);

    QLabel* imgInfo;
    QLabel* lbMessage;
    QFrame* Bevel1;
    QPushButton* BitBtn1;

private:
    void BitBtn1Click();
};
