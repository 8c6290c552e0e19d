#pragma once
// TTextEditorForm: the modal multi-line editor of a text box ("Edit Text"). The box
// follows every keystroke; OK and the close box keep the text, Cancel and Escape put
// the text back as it was when the editor opened. A box still showing the placeholder
// opens with it selected, so the first key typed replaces it; any other text opens
// with the caret after its last character. One instance serves every edit.

#include <QDialog>
#include <QString>

class QFrame;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class TToolText;

class TTextEditorForm : public QDialog {
    Q_OBJECT
public:
    // The smallest size the window can be given.
    static constexpr int MinWidth = 390;
    static constexpr int MinHeight = 150;

    explicit TTextEditorForm(QWidget* parent = nullptr);

    // Edits the text of textTool until the window closes.
    void Execute(TToolText* textTool);

    QPlainTextEdit* Memo;
    QWidget* Panel1;
    QFrame* Bevel1;
    QPushButton* btCancel;
    QPushButton* btOK;
    TToolText* FTextTool = nullptr;
    QString FOldTextData;

    void reject() override; // Escape: as Cancel

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void MemoChange();
    void btOKClick();
    void btCancelClick();

    int FTag = 0; // 1 while Execute fills the memo
};

// The one text editor of the program, made on first use and freed when it ends.
TTextEditorForm& TextEditorForm();
