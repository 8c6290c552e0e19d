#pragma once
// The E-Mail, Printer and My Program pages.

#include "core/UConfiguration.h"

#include <functional>

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class THistoryComboBox;
class TToolBtn;

// Recipient with its history drop-down, subject, and the hidden embed/attach choice.
class TEmailPage : public QWidget {
    Q_OBJECT
public:
    explicit TEmailPage(TConfiguration& AConfig, QWidget* AParent = nullptr);
    void Load();
    // The current recipient moves to the front of the history, which fills the list.
    void cbDstEmailRecipientDropDown();

    QLabel* lbDstEmailRecipient;
    THistoryComboBox* cbDstEmailRecipient;
    QLabel* lbDstEmailSubject;
    QLineEdit* edDstEmailSubject;
    QRadioButton* rbDstEmailEmbed;
    QRadioButton* rbDstEmailAttach;

private:
    TConfiguration& FConfig;
};

// The system's printers, proportional or fit to page, portrait or landscape.
class TPrinterPage : public QWidget {
    Q_OBJECT
public:
    explicit TPrinterPage(TConfiguration& AConfig, QWidget* AParent = nullptr);
    // Lists the printers of the system; the stored one (any case) is selected.
    // Without printers the page says "No printer found" in place of the list.
    void Load();

    QLabel* lbPrinters;
    QComboBox* cbPrinters;
    QLabel* lbNoPrinter;
    QRadioButton* rbDstPrinterProportional;
    QRadioButton* rbDstPrinterFitToPage;
    QRadioButton* rbDstPrinterPortrait;
    QRadioButton* rbDstPrinterLandscape;

    // The printer names of the system.
    std::function<QStringList()> PrinterNames;

private:
    TConfiguration& FConfig;
};

// The program that receives the shot, with a dialog listing executables.
class TProgramPage : public QWidget {
    Q_OBJECT
public:
    explicit TProgramPage(TConfiguration& AConfig, QWidget* AParent = nullptr);
    void Load();
    void btnProgramOpenClick();

    QLabel* lbDstProgramFilename;
    QLineEdit* edDstProgramFilename;
    TToolBtn* btnProgramOpen;

    // Asks for a program starting at the given file; "" when cancelled.
    std::function<QString(QWidget* AParent, const QString& AStart)> ChooseProgram;

private:
    TConfiguration& FConfig;
};
