/*
 * Builds the File option page and binds its fields to the file settings of the shared
 * configuration. Edits write straight into the configuration. Load fills every control, while
 * LoadAfterShot refreshes only folder, name and format. The folder field gets a trailing delimiter
 * when it loses focus and after a browse. The folder dialog is reached through the replaceable
 * ChooseFolder member.
 */
#include "shell/FilePage.h"

#include "controls/ToolBtn.h"
#include "shell/FieldFilters.h"
#include "shell/OptionPageKit.h"
#include "shell/OptionRules.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using namespace optionpage;

namespace {

QString AskForFolder(QWidget* AParent, const QString& AStart) {
    // Returns an empty string when the user cancels the dialog.
    return QFileDialog::getExistingDirectory(AParent, QStringLiteral("Select a directory"), AStart);
}

} // namespace

TFilePage::TFilePage(TConfiguration& AConfig, QWidget* AParent)
    : QWidget(AParent), ChooseFolder(AskForFolder), FConfig(AConfig) {
    edDstFilePath = AddEdit(this, kLeft, 32, 330);
    edDstFilePath->setToolTip(QStringLiteral("Output Folder"));
    lbDstFilePath = AddCaption(this, kLeft, 12, QStringLiteral("Output folder"), edDstFilePath);
    btDstPathBrowse =
        AddToolBtn(this, kLeft + 336, 30, QStringLiteral("browse"), QStringLiteral("Browse"));

    edDstFileStub = AddEdit(this, kLeft, 84, 200);
    // false: blanks in the file name are kept, unlike the FTP file name, which turns them into
    // underscores.
    edDstFileStub->setValidator(new TFileNameValidator(false, edDstFileStub));
    lbDstFileStub = AddCaption(this, kLeft, 64, QStringLiteral("File Name"), edDstFileStub);
    rbDstFilePrompt = AddRadio(this, kLeft, 116, QStringLiteral("Prompt for file name"));
    rbDstFileFixed = AddRadio(this, kLeft, 138, QStringLiteral("Fixed file name"));
    rbDstFileAutomatic =
        AddRadio(this, kLeft, 160, QStringLiteral("Automatic file name generation"));

    cbDstFileExtension = new QComboBox(this);
    cbDstFileExtension->setGeometry(kLeft, 212, 80, kRowHeight);
    cbDstFileExtension->addItems({QStringLiteral("BMP"), QStringLiteral("JPG"),
                                  QStringLiteral("GIF"), QStringLiteral("PNG")});
    lbDstFileExtension = AddCaption(this, kLeft, 192, QStringLiteral("Format"), cbDstFileExtension);

    connect(edDstFilePath, &QLineEdit::textChanged, this,
            [this](const QString& AText) { FConfig.DstFilePath = AText; });
    // Leaving the field, not each keystroke, adds the delimiter, so the user can still type a path
    // in the middle of the text.
    OnEvent(edDstFilePath, QEvent::FocusOut, [this] { edDstFilePathExit(); });
    btDstPathBrowse->OnClick = [this](TToolBtn*) { btDstPathBrowseClick(); };
    connect(edDstFileStub, &QLineEdit::textChanged, this,
            [this](const QString& AText) { FConfig.DstFileStub = AText; });
    BindRadios({rbDstFilePrompt, rbDstFileFixed, rbDstFileAutomatic},
               [this](int AIndex) { FConfig.DstFileMethod = TFileMethod(AIndex); });
    // Clearing the combo box or setting index -1 emits -1; the guard keeps that from being cast
    // into TFileExtension.
    connect(cbDstFileExtension, &QComboBox::currentIndexChanged, this, [this](int AIndex) {
        // The item's position is the enum value, so the order BMP, JPG, GIF, PNG must match
        // TFileExtension.
        if (AIndex >= 0) FConfig.DstFileExtension = TFileExtension(AIndex);
    });
}

// The radios are set here rather than in LoadAfterShot, so refreshing after a shot never touches
// the naming method.
void TFilePage::Load() {
    LoadAfterShot();
    CheckRadio({rbDstFilePrompt, rbDstFileFixed, rbDstFileAutomatic}, int(FConfig.DstFileMethod));
}

void TFilePage::LoadAfterShot() {
    edDstFilePath->setText(FConfig.DstFilePath);
    edDstFileStub->setText(FConfig.DstFileStub);
    cbDstFileExtension->setCurrentIndex(int(FConfig.DstFileExtension));
}

void TFilePage::edDstFilePathExit() {
    // setText runs only if the text really changed, so leaving the field without adding anything
    // fires no textChanged.
    const QString text = WithTrailingDelimiter(edDstFilePath->text(), u'/');
    if (text != edDstFilePath->text()) edDstFilePath->setText(text);
}

void TFilePage::btDstPathBrowseClick() {
    const QString folder = ChooseFolder(this, edDstFilePath->text());
    // A cancelled dialog leaves the field unchanged; a chosen folder gets the delimiter right away
    // instead of waiting for focus to leave.
    if (!folder.isEmpty()) edDstFilePath->setText(WithTrailingDelimiter(folder, u'/'));
}
