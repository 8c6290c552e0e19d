#pragma once
// The File page: output folder (with a trailing "/" once the field is left), the
// file name without the refused characters, the naming method and the format.

#include "core/UConfiguration.h"

#include <functional>

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class TToolBtn;

class TFilePage : public QWidget {
    Q_OBJECT
public:
    explicit TFilePage(TConfiguration& AConfig, QWidget* AParent = nullptr);
    void Load();
    // What a shot may change: folder, name and format.
    void LoadAfterShot();

    void btDstPathBrowseClick();
    void edDstFilePathExit();

    QLabel* lbDstFilePath;
    QLineEdit* edDstFilePath;
    TToolBtn* btDstPathBrowse;
    QLabel* lbDstFileStub;
    QLineEdit* edDstFileStub;
    QRadioButton* rbDstFilePrompt;
    QRadioButton* rbDstFileFixed;
    QRadioButton* rbDstFileAutomatic;
    QLabel* lbDstFileExtension;
    QComboBox* cbDstFileExtension;

    // Asks for a folder starting at the given one; "" when cancelled.
    std::function<QString(QWidget* AParent, const QString& AStart)> ChooseFolder;

private:
    TConfiguration& FConfig;
};
