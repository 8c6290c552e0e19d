#pragma once
// The file dialogs of the option pages that need more than a plain file dialog: one
// that lists only folders and executable programs, and one for pictures that shows
// the picture under the cursor beside the list.

#include <QFileDialog>

class QLabel;

class TProgramDialog : public QFileDialog {
    Q_OBJECT
public:
    TProgramDialog(QWidget* AParent, const QString& AStart);
    // Runs the dialog; the chosen program, or "" when cancelled.
    static QString Choose(QWidget* AParent, const QString& AStart);
};

class TPictureDialog : public QFileDialog {
    Q_OBJECT
public:
    TPictureDialog(QWidget* AParent, const QString& AStart);
    static QString Choose(QWidget* AParent, const QString& AStart);

    // Shows the picture of that file (and its size) in the preview, or nothing.
    void ShowPreview(const QString& AFile);
    QLabel* Preview() const { return FPreview; }

private:
    QLabel* FPreview;
    QLabel* FSize;
};
