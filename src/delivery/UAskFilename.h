#pragma once
// TAskFilenameForm: asks for a file name. Typed characters that file names cannot
// hold are refused and a typed space becomes "_"; pasted text is taken as it is.

#include <QDialog>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

class TAskFilenameForm : public QDialog {
    Q_OBJECT
public:
    explicit TAskFilenameForm(QWidget* AParent = nullptr);

    // Shows the prompt preset with AFilename. On OK stores the text as entered (not
    // trimmed) into AFilename and returns true; on Cancel or close returns false and
    // leaves AFilename alone.
    static bool Execute(QString& AFilename);

    int Tag = 0; // 1 once OK was chosen

    QLabel* lbFilename;
    QLineEdit* edFilename;
    QPushButton* btOk;
    QPushButton* btCancel;

protected:
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
    void edFilenameChange();
    bool edFilenameKeyPress(const QKeyEvent* AKey);
    void btOkClick();
    void btCancelClick();
};
