/*
 * Builds the E-Mail, Printer and My Program option pages as fixed-position widgets over one shared
 * TConfiguration reference. Each constructor lays out its controls with the optionpage helpers and
 * connects them so that every user edit writes straight into the configuration. Load goes the
 * other way and copies the stored values into the controls. The printer list and the program
 * chooser are reached only through the replaceable function members PrinterNames and
 * ChooseProgram, so Load and the browse button call whatever has been assigned there.
 */
#include "shell/DestinationPages.h"

#include "controls/ToolBtn.h"
#include "shell/FieldFilters.h"
#include "shell/OptionDialogs.h"
#include "shell/OptionPageKit.h"
#include "shell/OptionRules.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QRadioButton>

using namespace optionpage;

TEmailPage::TEmailPage(TConfiguration& AConfig, QWidget* AParent)
    : QWidget(AParent), FConfig(AConfig) {
    cbDstEmailRecipient = new THistoryComboBox(this);
    cbDstEmailRecipient->setGeometry(kLeft, 32, 300, kRowHeight);
    lbDstEmailRecipient =
        AddCaption(this, kLeft, 12, QStringLiteral("Recipient"), cbDstEmailRecipient);
    edDstEmailSubject = AddEdit(this, kLeft, 84, 300);
    lbDstEmailSubject = AddCaption(this, kLeft, 64, QStringLiteral("Subject"), edDstEmailSubject);
    rbDstEmailEmbed = AddRadio(this, kLeft, 116, QStringLiteral("Embed"));
    rbDstEmailAttach = AddRadio(this, kLeft, 138, QStringLiteral("Attach"));
    // Both radios are built and bound but kept hidden, so the user cannot change DstEmailMethod on
    // this page; Load still checks the one matching the stored value.
    rbDstEmailEmbed->hide();
    rbDstEmailAttach->hide();

    // Only the trimmed text is stored: blanks typed around the recipient never reach the
    // configuration, although the field keeps showing them.
    connect(cbDstEmailRecipient, &QComboBox::editTextChanged, this,
            [this](const QString& AText) { FConfig.DstEmailRecipient = AText.trimmed(); });
    cbDstEmailRecipient->OnDropDown = [this] { cbDstEmailRecipientDropDown(); };
    connect(edDstEmailSubject, &QLineEdit::textChanged, this,
            [this](const QString& AText) { FConfig.DstEmailSubject = AText; });
    // The radio's position is cast directly to TEmailMethod, so the order of this list is the
    // order of the enum values it produces.
    BindRadios({rbDstEmailEmbed, rbDstEmailAttach},
               [this](int AIndex) { FConfig.DstEmailMethod = TEmailMethod(AIndex); });
}

// Any stored method other than imageAttach checks the Embed radio.
void TEmailPage::Load() {
    cbDstEmailRecipient->setEditText(FConfig.DstEmailRecipient);
    edDstEmailSubject->setText(FConfig.DstEmailSubject);
    (FConfig.DstEmailMethod == TEmailMethod::imageAttach ? rbDstEmailAttach : rbDstEmailEmbed)
        ->setChecked(true);
}

// Runs from THistoryComboBox::showPopup just before the list opens, so the history already holds
// the recipient typed so far when the list is filled.
void TEmailPage::cbDstEmailRecipientDropDown() {
    AddRecipientToHistory(FConfig);
    cbDstEmailRecipient->SetItems(RecipientHistory(FConfig));
}

TPrinterPage::TPrinterPage(TConfiguration& AConfig, QWidget* AParent)
    : QWidget(AParent), PrinterNames(&QPrinterInfo::availablePrinterNames), FConfig(AConfig) {
    cbPrinters = new QComboBox(this);
    cbPrinters->setGeometry(kLeft, 32, 300, kRowHeight);
    lbPrinters = AddCaption(this, kLeft, 12, QStringLiteral("Printer"), cbPrinters);
    lbNoPrinter = AddLabel(this, kLeft, 35, QStringLiteral("No printer found"));
    lbNoPrinter->hide();
    rbDstPrinterProportional = AddRadio(this, kLeft, 72, QStringLiteral("Proportional"));
    rbDstPrinterFitToPage = AddRadio(this, kLeft, 94, QStringLiteral("Fit To Page"));
    // The orientation is a choice of its own.
    auto* orientation = new QWidget(this);
    orientation->setGeometry(0, 124, 300, 50);
    rbDstPrinterPortrait = AddRadio(orientation, kLeft, 0, QStringLiteral("Portrait"));
    rbDstPrinterLandscape = AddRadio(orientation, kLeft, 22, QStringLiteral("Landscape"));

    // activated fires only on a pick by the user, not on setCurrentIndex in Load, so loading never
    // overwrites DstPrinterName; a printer that has gone keeps its stored name.
    connect(cbPrinters, &QComboBox::activated, this,
            [this](int AIndex) { FConfig.DstPrinterName = cbPrinters->itemText(AIndex); });
    BindRadios({rbDstPrinterProportional, rbDstPrinterFitToPage},
               [this](int AIndex) { FConfig.DstPrinterFitToPage = AIndex == 1; });
    BindRadios({rbDstPrinterPortrait, rbDstPrinterLandscape},
               [this](int AIndex) { FConfig.DstPrinterPortrait = AIndex == 0; });
}

void TPrinterPage::Load() {
    (FConfig.DstPrinterFitToPage ? rbDstPrinterFitToPage : rbDstPrinterProportional)
        ->setChecked(true);
    (FConfig.DstPrinterPortrait ? rbDstPrinterPortrait : rbDstPrinterLandscape)->setChecked(true);
    // The list is fetched again on every Load, so printers added since the page was built show up.
    const QStringList names = PrinterNames();
    cbPrinters->clear();
    cbPrinters->addItems(names);
    // A stored printer that is gone leaves no selection; its name is kept.
    int selected = -1;
    // The first case-insensitive match wins; a stored "office" selects "Office". With no match,
    // selected stays -1.
    for (qsizetype i = 0; i < names.size() && selected < 0; ++i)
        if (names[i].compare(FConfig.DstPrinterName, Qt::CaseInsensitive) == 0) selected = int(i);
    // Index -1 leaves the combo box showing no entry.
    cbPrinters->setCurrentIndex(selected);
    // An empty list would look broken: the page says why there is nothing to pick.
    cbPrinters->setVisible(!names.isEmpty());
    lbNoPrinter->setVisible(names.isEmpty());
}

TProgramPage::TProgramPage(TConfiguration& AConfig, QWidget* AParent)
    : QWidget(AParent), ChooseProgram(&TProgramDialog::Choose), FConfig(AConfig) {
    edDstProgramFilename = AddEdit(this, kLeft, 32, 330);
    lbDstProgramFilename =
        AddCaption(this, kLeft, 12, QStringLiteral("Program"), edDstProgramFilename);
    btnProgramOpen =
        AddToolBtn(this, kLeft + 336, 30, QStringLiteral("browse"), QStringLiteral("Browse"));
    connect(edDstProgramFilename, &QLineEdit::textChanged, this,
            [this](const QString& AText) { FConfig.DstProgramFilename = AText; });
    btnProgramOpen->OnClick = [this](TToolBtn*) { btnProgramOpenClick(); };
}

void TProgramPage::Load() {
    edDstProgramFilename->setText(FConfig.DstProgramFilename);
}

void TProgramPage::btnProgramOpenClick() {
    const QString program = ChooseProgram(this, edDstProgramFilename->text());
    // An empty result means cancelled and leaves the field alone; otherwise setText triggers
    // textChanged, which stores the new file name.
    if (!program.isEmpty()) edDstProgramFilename->setText(program);
}
