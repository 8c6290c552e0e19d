// TMainForm: the option tree, the page switching and loading the controls from
// Config.

#include "shell/UMain.h"

#include "controls/ToolBtn.h"
#include "controls/TreeView32.h"
#include "core/UConfiguration.h"
#include "shell/ActivatePage.h"
#include "shell/AnnotationPage.h"
#include "shell/CapturePage.h"
#include "shell/DestinationPages.h"
#include "shell/EdgeEffectPage.h"
#include "shell/FilePage.h"
#include "shell/FtpPage.h"
#include "shell/HotKeyEdit.h"
#include "shell/OptionPageKit.h"
#include "shell/WatermarkPage.h"

#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>

namespace {

// Absolute indexes of the tree items (depth first), which are also page indexes.
enum : int {
    // The values count from zero in the order FillTree adds the items, depth first. Activate is 0,
    // Capture 1, Enhance 2 and its three checkboxes 3 to 5. Send To is 6, the editor item 7 and
    // the six destinations 8 to 13. Pages in CreatePages must list its widgets in this same order.
    kItemActivate,
    kItemCapture,
    kItemEnhance,
    kItemEdgeEffect,
    kItemAnnotation,
    kItemWatermark,
    kItemSendTo,
    kItemEditor,
    kItemClipboard,
    kItemFile,
    kItemEmail,
    kItemFTP,
    kItemPrinter,
    kItemProgram,
};

constexpr int kGroupImage = 2; // the small triangle of the top-level rows

// Pairs a tree item with the Config.Enhance flag its checkbox mirrors. Loading and storing then
// loop over the same pairs and cannot disagree on which item holds which flag.
struct TEnhanceItem {
    int Index;
    TEnhanceStyle Style;
};
constexpr TEnhanceItem kEnhanceItems[] = {
    {kItemEdgeEffect, TEnhanceStyle::ehEdgeEffect},
    {kItemAnnotation, TEnhanceStyle::ehAnnotation},
    {kItemWatermark, TEnhanceStyle::ehWatermark},
};

// The table order matches the caption loop in FillTree, so Clipboard is item 8 and My Program is
// item 13.
struct TDestinationItem {
    int Index;
    TSendToDestination Destination;
};
constexpr TDestinationItem kDestinationItems[] = {
    {kItemClipboard, TSendToDestination::destClipboard},
    {kItemFile, TSendToDestination::destFile},
    {kItemEmail, TSendToDestination::destEmail},
    {kItemFTP, TSendToDestination::destFTP},
    {kItemPrinter, TSendToDestination::destPrinter},
    {kItemProgram, TSendToDestination::destProgram},
};

} // namespace

// Every page edits Config; the index of a page is the absolute index of its item.
void TMainForm::CreatePages() {
    // ActivatePage is made without Config, and LoadControlsFromConfig never calls a Load on it.
    ActivatePage = new TActivatePage;
    CapturePage = new TCapturePage(Config);
    EdgeEffectPage = new TEdgeEffectPage(Config);
    // Only the annotation page also gets the keyed settings, and its keyed edits are written out
    // at once through SaveKeyedSettings.
    AnnotationPage = new TAnnotationPage(Config, FKeyedSettings);
    // The pipeline and the editor read kapto.conf when a shot starts.
    AnnotationPage->OnKeyedChange = [this] { SaveKeyedSettings(); };
    WatermarkPage = new TWatermarkPage(Config);
    SendToPage = new TSendToPage(Config);
    FilePage = new TFilePage(Config);
    EmailPage = new TEmailPage(Config);
    FtpPage = new TFtpPage(Config, FBusy);
    PrinterPage = new TPrinterPage(Config);
    ProgramPage = new TProgramPage(Config);
    // The position of each entry must equal its item's absolute index, because TreeView32Change
    // picks the page by that index. The three text pages fill index 2 (Enhance), 7 (Annotation
    // Editor) and 8 (Clipboard), which have no settings widgets.
    Pages = {ActivatePage,
             CapturePage,
             optionpage::MakeTextPage(QStringLiteral(
                 "Enhance your screen shots and improve productivity with automatic edge "
                 "effects, annotations and watermarks.")),
             EdgeEffectPage,
             AnnotationPage,
             WatermarkPage,
             SendToPage,
             optionpage::MakeTextPage(QStringLiteral("Annotate your screen shots before sending.")),
             optionpage::MakeTextPage(QStringLiteral("Send the screen shot to clipboard.")),
             FilePage,
             EmailPage,
             FtpPage,
             PrinterPage,
             ProgramPage};
}

// The tree is built in exactly the order the enum above assumes. Top-level rows get the group
// image, and every child is a checkbox item, which CheckItem relies on.
void TMainForm::FillTree() {
    TTreeItems& top = FTreeView32->Items();
    top.Add(QStringLiteral("Activate"))->FImageIndex = kGroupImage;
    top.Add(QStringLiteral("Capture"))->FImageIndex = kGroupImage;
    TTreeItem* enhance = top.Add(QStringLiteral("Enhance"));
    enhance->FImageIndex = kGroupImage;
    enhance->Items().AddCheckbox(QStringLiteral("Edge Effect"));
    enhance->Items().AddCheckbox(QStringLiteral("Annotation"));
    enhance->Items().AddCheckbox(QStringLiteral("Watermark"));
    TTreeItem* sendTo = top.Add(QStringLiteral("Send To"));
    sendTo->FImageIndex = kGroupImage;
    sendTo->Items().AddCheckbox(QStringLiteral("Annotation Editor"))->FLineUp = true;
    // The captions are added in kDestinationItems order, so for example E-Mail lands at absolute
    // index 10, which is kItemEmail.
    for (const char* caption : {"Clipboard", "File", "E-Mail", "FTP", "Printer", "My Program"})
        sendTo->Items().AddCheckbox(QString::fromLatin1(caption));
    // TreeView32Change both switches the page and copies every checkbox into Config, so each
    // change the tree reports leaves Config matching the tree.
    FTreeView32->OnChange = [this](TTreeView32* ASender) { TreeView32Change(ASender); };

    ppmTreeview32 = new QMenu(this);
    itResetToDefault = ppmTreeview32->addAction(QStringLiteral("Reset to default"));
    connect(itResetToDefault, &QAction::triggered, this, &TMainForm::itResetToDefaultClick);
    // The menu pops up where the click was, mapped to screen coordinates; its one action resets
    // the options.
    FTreeView32->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FTreeView32, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& APos) { ppmTreeview32->popup(FTreeView32->mapToGlobal(APos)); });
}

// The cast is unchecked, so the index must name a checkbox item: 3 to 5 or 7 to 13. Passing 0, 1,
// 2 or 6 would treat a plain row as a checkbox.
TTreeCheckboxItem* TMainForm::CheckItem(int AAbsoluteIndex) const {
    return static_cast<TTreeCheckboxItem*>(FTreeView32->GetItemAbsoluteIndex(AAbsoluteIndex));
}

// Config is pushed into the tree checks first. UpdateDestinationItems then greys the destinations
// if the editor is checked, and after that the hotkey editor and each page's Load run.
void TMainForm::LoadControlsFromConfig() {
    for (const TEnhanceItem& item : kEnhanceItems)
        CheckItem(item.Index)->FChecked = Config.Enhance.Contains(item.Style);
    CheckItem(kItemEditor)->FChecked = Config.ShowEditor;
    for (const TDestinationItem& item : kDestinationItems)
        CheckItem(item.Index)->FChecked = Config.Destinations.Contains(item.Destination);
    UpdateDestinationItems();
    FTreeView32->Invalidate();

    HotKey->SetValue(Config.Hotkey);
    HotKey->Tag = Config.Hotkey;
    btRefreshHotkey->hide();
    CapturePage->Load();
    EdgeEffectPage->Load();
    AnnotationPage->Load();
    WatermarkPage->Load();
    SendToPage->Load();
    FilePage->Load();
    EmailPage->Load();
    FtpPage->Load();
    PrinterPage->Load();
    ProgramPage->Load();
}

void TMainForm::UpdateEdgeEffectPreview() {
    EdgeEffectPage->UpdateEdgeEffectPreview();
}

void TMainForm::UpdateAnnotationPreview() {
    AnnotationPage->UpdateAnnotationPreview();
}

void TMainForm::UpdateWatermarkPreview() {
    WatermarkPage->UpdateWatermarkPreview();
}

// With no selection the page stays as it is, but the checks are still written back below.
// Config.AbsoluteIndex is read back from PageControl, so it holds the page actually shown.
void TMainForm::TreeView32Change(TTreeView32* ASender) {
    if (TTreeItem* item = ASender->Selected()) {
        PageControl->setCurrentIndex(ASender->AbsoluteIndex(item));
        pTitle->setText(QStringLiteral("  ") + item->FCaption);
        Config.AbsoluteIndex = PageControl->currentIndex();
    }
    // Every flag is set from its checkbox on each change, not just the one that was toggled.
    for (const TEnhanceItem& item : kEnhanceItems)
        Config.Enhance.Set(item.Style, CheckItem(item.Index)->FChecked);
    Config.ShowEditor = CheckItem(kItemEditor)->FChecked;
    for (const TDestinationItem& item : kDestinationItems)
        Config.Destinations.Set(item.Destination, CheckItem(item.Index)->FChecked);
    UpdateDestinationItems();
}

// With the editor on, shots are sent from the editor's own buttons: the destination
// items are greyed but keep their checks, which still make up Config.Destinations.
void TMainForm::UpdateDestinationItems() {
    // The destinations are enabled only while the editor item is unchecked. Checking the editor
    // greys all six but leaves their FChecked as it was.
    const bool enabled = !CheckItem(kItemEditor)->FChecked;
    for (const TDestinationItem& item : kDestinationItems)
        CheckItem(item.Index)->FEnabled = enabled;
    FTreeView32->Invalidate();
}

// Every option but the editor's goes back to its default, so the user is asked first.
bool TMainForm::ConfirmReset() {
    // The box has only a custom Reset button and a default Cancel. Enter, Escape or closing the
    // window all leave clickedButton different from reset, so the result is false.
    QMessageBox box(QMessageBox::Question, windowTitle(),
                    QStringLiteral("Reset all options to their defaults?"), QMessageBox::NoButton,
                    this);
    QPushButton* reset = box.addButton(QStringLiteral("Reset"), QMessageBox::AcceptRole);
    box.setDefaultButton(box.addButton(QMessageBox::Cancel));
    box.exec();
    return box.clickedButton() == reset;
}

// The order matters: defaults into Config, Config into the controls, reselect the page stored in
// Config.AbsoluteIndex, then sync page, title and Config from the tree.
void TMainForm::itResetToDefaultClick() {
    if (!ConfirmReset()) return;
    SetGeneralDefaults(Config);
    LoadControlsFromConfig();
    FTreeView32->SetSelected(FTreeView32->GetItemAbsoluteIndex(Config.AbsoluteIndex));
    FTreeView32->Invalidate();
    // This is called directly so the page, title and Config follow the new selection whether or
    // not SetSelected raises OnChange.
    TreeView32Change(FTreeView32);
    // The old hotkey is released before the possibly different default is registered.
    UnregisterHotkeys();
    RegisterHotkeys();
}
