// The option pages inside the real options window: every control writes its
// field, the typing rules, histories, corner groups, previews and Reset to default.
#include "shell/ShellTestSupport.h"

#include "controls/ColorBtn.h"
#include "controls/ToolBtn.h"
#include "controls/TreeView32.h"
#include "core/ConfigLayout.h"
#include "delivery/ModalDriver.h"
#include "ocr/TextSettings.h"
#include "shell/AnnotationPage.h"
#include "shell/CapturePage.h"
#include "shell/DestinationPages.h"
#include "shell/EdgeEffectPage.h"
#include "shell/FieldFilters.h"
#include "shell/FilePage.h"
#include "shell/FtpPage.h"
#include "shell/PreviewBox.h"
#include "shell/UMain.h"
#include "shell/WatermarkPage.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTest>

namespace {

class OptionPages : public ShellTest {
protected:
    // Each test builds its own window with fake hot keys, so values a test puts into Config before
    // calling Create are the ones loaded into the controls.
    void Create() { Form = std::make_unique<TMainForm>(std::make_unique<TFakeHotkeys>()); }

    // Keys are sent one click at a time, so per-key input rules and text-changed handlers run as
    // they do for a typing user.
    static void Type(QWidget* AField, const QString& AText) { QTest::keyClicks(AField, AText); }
    // A focus-out event is sent straight to the field, so its leave handling runs without moving
    // the real focus; folder fields add their delimiter only at that point.
    static void Leave(QWidget* AField) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(AField, &out);
    }
    // Select-all followed by Backspace empties the field through the keyboard path, so the change
    // handlers see an empty text, e.g. the FTP port field then storing its empty value.
    static void Clear(QLineEdit* AField) {
        AField->selectAll();
        QTest::keyClick(AField, Qt::Key_Backspace);
    }
    // A colour chosen in the button's drop-down: set, then the drop-down closes.
    static void Choose(TColorBtn* AButton, TColor AColor) {
        // Setting the colour alone is not taken as a choice here; the selection callback is what
        // copies the colour into Config.
        AButton->SetSelectedColor(AColor);
        AButton->OnColorSelected(AButton);
    }

    // Clicks the button of that caption in the question box once it is up.
    static void Answer(const QString& AButton) {
        // The handler must be registered before the action that opens the box, because the box
        // runs modally and the triggering call does not return until it is answered.
        WhenModal<QMessageBox>([AButton](QMessageBox* ABox) {
            for (QAbstractButton* button : ABox->buttons())
                if (button->text() == AButton) QTest::mouseClick(button, Qt::LeftButton);
        });
    }

    std::unique_ptr<TMainForm> Form;
};

// The text reading line and check on the Annotation page write kapto.conf's keys;
// names that are no plain language name are dropped.
TEST_F(OptionPages, TextReadingControlsWriteTheKeyedSettings) {
    Create();
    TAnnotationPage& page = *Form->AnnotationPage;
    EXPECT_EQ(page.edTextLanguages->text(), "eng");
    EXPECT_EQ(page.edTextLanguages->accessibleName(), "Text languages");
    // Ctrl+A selects the loaded text, so the typed text replaces it instead of being appended to
    // it.
    QTest::keyClick(page.edTextLanguages, Qt::Key_A, Qt::ControlModifier);
    // The "../x" part is not a plain language name and should be dropped, leaving two names joined
    // by "+".
    QTest::keyClicks(page.edTextLanguages, "deu+eng ../x");
    QTest::keyClick(page.edTextLanguages, Qt::Key_Return);
    EXPECT_EQ(Form->KeyedSettings().List(kTextLanguagesKey, {}), (QStringList{"deu", "eng"}));
    EXPECT_EQ(page.edTextLanguages->text(), "deu+eng");
    EXPECT_FALSE(page.ckRedactEveryShot->isChecked());
    page.ckRedactEveryShot->click();
    EXPECT_TRUE(Form->KeyedSettings().Bool(kRedactEveryShotKey, false));
    // Written at once: the next shot reads the file.
    TKeyedSettings file;
    // A separate settings object loaded from disk shows the values were saved at once, not only
    // held by the window.
    ASSERT_EQ(LoadKeyedSettings(file), TKeyedLoadState::Loaded);
    EXPECT_TRUE(file.Bool(kRedactEveryShotKey, false));
    EXPECT_EQ(file.List(kTextLanguagesKey, {}), (QStringList{"deu", "eng"}));
}

TEST_F(OptionPages, EveryControlWritesItsField) {
    Create();
    TMainForm& f = *Form;
    const TConfiguration& c = Config;
    // Each case pairs a control change with a check on the Config field it should write; Name is
    // streamed on failure so the failing control is named. Checks of the form "!field" expect the
    // field to start true, so one click turns it off. Fields that are typed into without clearing
    // expect the typed text appended to the loaded value: stub "shot" plus "2" gives "shot2", and
    // the FTP port field holding 21 plus "0" gives 210. The caption stores line breaks as CR LF,
    // the FTP path gains a leading "/", and server and recipient are trimmed.
    const struct {
        const char* Name;
        std::function<void()> Change;
        std::function<bool()> Written;
    } cases[] = {
        {"ckIncludeCursor", [&] { f.CapturePage->ckIncludeCursor->click(); },
         [&] { return !c.IncludeCursor; }},
        {"ckLargeCrosshair", [&] { f.CapturePage->ckLargeCrosshair->click(); },
         [&] { return !c.LargeCrosshair; }},
        {"ckShowSize", [&] { f.CapturePage->ckShowSize->click(); }, [&] { return !c.ShowSize; }},
        {"ckCameraSound", [&] { f.CapturePage->ckCameraSound->click(); },
         [&] { return !c.CameraSound; }},
        {"btEdgTop", [&] { QTest::mouseClick(f.EdgeEffectPage->btEdgTop, Qt::LeftButton); },
         [&] { return c.EdgeEffectSides.Contains(TEdgeEffectSide::edgTop); }},
        {"btEdgRight", [&] { QTest::mouseClick(f.EdgeEffectPage->btEdgRight, Qt::LeftButton); },
         [&] { return !c.EdgeEffectSides.Contains(TEdgeEffectSide::edgRight); }},
        {"clbEdgBackground", [&] { Choose(f.EdgeEffectPage->clbEdgBackground, 0x123456); },
         [&] { return c.EdgeEfffectBackground == 0x123456; }},
        {"tkEdgTornEdge", [&] { f.EdgeEffectPage->tkEdgTornEdge->setValue(33); },
         [&] { return c.EdgeEfffectTornEdge == 33; }},
        {"tkEdgBorderSize", [&] { f.EdgeEffectPage->tkEdgBorderSize->setValue(7); },
         [&] { return c.EdgeEfffectBorderSize == 7; }},
        {"clbEdgBorder", [&] { Choose(f.EdgeEffectPage->clbEdgBorder, 0x0000FF); },
         [&] { return c.EdgeEfffectBorderColor == 0x0000FF; }},
        {"ckEdgShadow", [&] { f.EdgeEffectPage->ckEdgShadow->click(); },
         [&] { return !c.EdgeEfffectShadow; }},
        {"tkAnnOffset", [&] { f.AnnotationPage->tkAnnOffset->setValue(15); },
         [&] { return c.AnnotationOffset == 15; }},
        {"clbAnnBackground", [&] { Choose(f.AnnotationPage->clbAnnBackground, 0x00FF00); },
         [&] { return c.AnnotationBackground == 0x00FF00; }},
        {"clbAnnFontColor", [&] { Choose(f.AnnotationPage->clbAnnFontColor, 0x000000); },
         [&] { return c.AnnotationFontColor == 0; }},
        {"memoAnnCaption", [&] { f.AnnotationPage->memoAnnCaption->setPlainText("a\nb"); },
         [&] { return c.AnnotationCaption == "a\r\nb"; }},
        {"tkAnnBorderSize", [&] { f.AnnotationPage->tkAnnBorderSize->setValue(9); },
         [&] { return c.AnnotationBorderSize == 9; }},
        {"clbAnnBorder", [&] { Choose(f.AnnotationPage->clbAnnBorder, 0x808080); },
         [&] { return c.AnnotationBorderColor == 0x808080; }},
        {"tkAnnMargins", [&] { f.AnnotationPage->tkAnnMargins->setValue(6); },
         [&] { return c.AnnotationMargins == 6; }},
        {"tkAnnOpacity", [&] { f.AnnotationPage->tkAnnOpacity->setValue(40); },
         [&] { return c.AnnotationOpacity == 40; }},
        {"ckAnnotationShadow", [&] { f.AnnotationPage->ckAnnotationShadow->click(); },
         [&] { return !c.AnnotationShadow; }},
        {"tkWmkOffset", [&] { f.WatermarkPage->tkWmkOffset->setValue(3); },
         [&] { return c.WatermarkOffset == 3; }},
        {"edWmkFilename", [&] { Type(f.WatermarkPage->edWmkFilename, "/tmp/w.png"); },
         [&] { return c.WatermarkFilename == "/tmp/w.png"; }},
        {"tkWmkOpacity", [&] { f.WatermarkPage->tkWmkOpacity->setValue(20); },
         [&] { return c.WatermarkOpacity == 20; }},
        {"ckShowMessage", [&] { f.SendToPage->ckShowMessage->click(); },
         [&] { return !c.ShowMessage; }},
        {"edDstFilePath",
         [&] {
             // The path field starts with a value, so it is emptied first; without this the typed
             // path would be appended to it.
             Clear(f.FilePage->edDstFilePath);
             Type(f.FilePage->edDstFilePath, "/srv/shots");
         },
         [&] { return c.DstFilePath == "/srv/shots"; }},
        {"edDstFileStub", [&] { Type(f.FilePage->edDstFileStub, "2"); },
         [&] { return c.DstFileStub == "shot2"; }},
        {"rbDstFileAutomatic", [&] { f.FilePage->rbDstFileAutomatic->click(); },
         [&] { return c.DstFileMethod == TFileMethod::fileAutomatic; }},
        {"rbDstFileFixed", [&] { f.FilePage->rbDstFileFixed->click(); },
         [&] { return c.DstFileMethod == TFileMethod::fileFixed; }},
        {"cbDstFileExtension", [&] { f.FilePage->cbDstFileExtension->setCurrentIndex(1); },
         [&] { return c.DstFileExtension == TFileExtension::extJPEG; }},
        {"cbDstEmailRecipient", [&] { Type(f.EmailPage->cbDstEmailRecipient, " me@x.org "); },
         [&] { return c.DstEmailRecipient == "me@x.org"; }},
        {"edDstEmailSubject", [&] { Type(f.EmailPage->edDstEmailSubject, "Look"); },
         [&] { return c.DstEmailSubject == "Look"; }},
        {"rbDstEmailEmbed", [&] { f.EmailPage->rbDstEmailEmbed->setChecked(true); },
         [&] { return c.DstEmailMethod == TEmailMethod::imageEmbed; }},
        {"cbDstFTPServer", [&] { Type(f.FtpPage->cbDstFTPServer, "ftp.x.org "); },
         [&] { return c.DstFTP.Server == "ftp.x.org"; }},
        {"edDstFTPPort", [&] { Type(f.FtpPage->edDstFTPPort, "0"); },
         [&] { return c.DstFTP.Port == 210; }},
        {"edDstFTPPath", [&] { Type(f.FtpPage->edDstFTPPath, "pub"); },
         [&] { return c.DstFTP.Path == "/pub"; }},
        {"ckDstFTPPassive", [&] { f.FtpPage->ckDstFTPPassive->click(); },
         [&] { return !c.DstFTP.Passive; }},
        {"edDstFTPUsername", [&] { Type(f.FtpPage->edDstFTPUsername, "web"); },
         [&] { return c.DstFTP.Username == "web"; }},
        {"edDstFTPPassword", [&] { Type(f.FtpPage->edDstFTPPassword, "secret"); },
         [&] { return c.DstFTP.Password == "secret"; }},
        {"edDstFTPProxyServer", [&] { Type(f.FtpPage->edDstFTPProxyServer, "proxy"); },
         [&] { return c.DstFTP.ProxyServer == "proxy"; }},
        {"edDstFTPProxyPort", [&] { Type(f.FtpPage->edDstFTPProxyPort, "8080"); },
         [&] { return c.DstFTP.ProxyPort == 8080; }},
        {"edDstFTPStub", [&] { Type(f.FtpPage->edDstFTPStub, "x"); },
         [&] { return c.DstFTPStub == "shotx"; }},
        {"rbDstFTPFileRandomize", [&] { f.FtpPage->rbDstFTPFileRandomize->click(); },
         [&] { return c.DstFTPFileMethod == TFTPFileMethod::fileFTPRandomize; }},
        {"edDstFTPPrefix",
         [&] {
             // The prefix field is cleared first because the server typed in an earlier case has
             // already put a suggested prefix into it.
             Clear(f.FtpPage->edDstFTPPrefix);
             Type(f.FtpPage->edDstFTPPrefix, "https://cdn/");
         },
         [&] { return c.DstFTPPrefix == "https://cdn/"; }},
        {"ckDstFTPCopyClipboard", [&] { f.FtpPage->ckDstFTPCopyClipboard->click(); },
         [&] { return !c.DstFTPCopyClipboard; }},
        {"ckDstFTPOpenBrowser", [&] { f.FtpPage->ckDstFTPOpenBrowser->click(); },
         [&] { return c.DstFTPOpenBrowser; }},
        {"rbDstPrinterFitToPage", [&] { f.PrinterPage->rbDstPrinterFitToPage->click(); },
         [&] { return c.DstPrinterFitToPage; }},
        {"rbDstPrinterLandscape", [&] { f.PrinterPage->rbDstPrinterLandscape->click(); },
         [&] { return !c.DstPrinterPortrait; }},
        {"edDstProgramFilename",
         [&] {
             Clear(f.ProgramPage->edDstProgramFilename);
             Type(f.ProgramPage->edDstProgramFilename, "/usr/bin/gimp");
         },
         [&] { return c.DstProgramFilename == "/usr/bin/gimp"; }},
    };
    // All cases share one window and run in order, so each case starts from the state the earlier
    // ones left.
    for (const auto& item : cases) {
        item.Change();
        EXPECT_TRUE(item.Written()) << item.Name;
    }

    // Loading the controls again from the record changes nothing in it.
    const TConfiguration written = Config;
    // Reloading the controls must not write changed values back; DifferingFields names every field
    // that differs, so an empty list means the round trip changed nothing.
    Form->LoadControlsFromConfig();
    EXPECT_EQ(configlayout::DifferingFields(Config, written), std::vector<std::string>{});
}

TEST_F(OptionPages, TrackBarsShowTheirValueWithItsUnit) {
    Create();
    // Each slider is paired with its value label; the expected texts use two unit styles, "25%"
    // with no space for the torn depth and "50 %" with a space for the opacities.
    const struct {
        QSlider* Slider;
        QLabel* Label;
        int Value;
        QString Shown;
    } cases[] = {
        {Form->EdgeEffectPage->tkEdgTornEdge, Form->EdgeEffectPage->lbDepth, 25, "25%"},
        {Form->EdgeEffectPage->tkEdgBorderSize, Form->EdgeEffectPage->lbBorderSize, 3, "3 px"},
        {Form->AnnotationPage->tkAnnOffset, Form->AnnotationPage->lbAnnotationOffset, 12, "12 px"},
        {Form->AnnotationPage->tkAnnBorderSize, Form->AnnotationPage->lbAnnotationBorderSize, 4,
         "4 px"},
        {Form->AnnotationPage->tkAnnMargins, Form->AnnotationPage->lbAnnMargins, 5, "5 px"},
        {Form->AnnotationPage->tkAnnOpacity, Form->AnnotationPage->lbAnnotationOpacity, 50, "50 %"},
        {Form->WatermarkPage->tkWmkOffset, Form->WatermarkPage->lbWatermarkOffset, 20, "20 px"},
        {Form->WatermarkPage->tkWmkOpacity, Form->WatermarkPage->lbWatermakOpacity, 0, "0 %"},
    };
    for (const auto& c : cases) {
        c.Slider->setValue(c.Value);
        EXPECT_EQ(c.Label->text(), c.Shown);
    }
    // The maxima of the track bars.
    EXPECT_EQ(Form->EdgeEffectPage->tkEdgTornEdge->maximum(), 50);
    EXPECT_EQ(Form->EdgeEffectPage->tkEdgBorderSize->maximum(), 10);
    EXPECT_EQ(Form->AnnotationPage->tkAnnOffset->maximum(), 20);
    EXPECT_EQ(Form->AnnotationPage->tkAnnOpacity->maximum(), 100);
    // Loaded values are shown before anything moves.
    Config.EdgeEfffectTornEdge = 0;
    // The label is checked after a load with no slider movement, so it must be set by the load
    // itself.
    Form->LoadControlsFromConfig();
    EXPECT_EQ(Form->EdgeEffectPage->lbDepth->text(), "0%");
}

TEST_F(OptionPages, FileNameAndPortFieldsRefuseWhatTheyCannotHold) {
    Create();
    TFilePage& file = *Form->FilePage;
    TFtpPage& ftp = *Form->FtpPage;
    Clear(file.edDstFileStub);
    // The file stub drops ':' and '?', so "my:shot?" is stored as "myshot".
    Type(file.edDstFileStub, "my:shot?");
    EXPECT_EQ(Config.DstFileStub, "myshot");
    Clear(ftp.edDstFTPStub);
    // The FTP stub turns the space into '_' and drops '|', so "my shot|1" becomes "my_shot1" in
    // both the field and Config.
    Type(ftp.edDstFTPStub, "my shot|1");
    EXPECT_EQ(ftp.edDstFTPStub->text(), "my_shot1");
    EXPECT_EQ(Config.DstFTPStub, "my_shot1");
    // Pasting goes through the same rule.
    ftp.edDstFTPStub->insert("a b");
    EXPECT_EQ(Config.DstFTPStub, "my_shot1a_b");

    Clear(ftp.edDstFTPPort);
    EXPECT_EQ(Config.DstFTP.Port, 21); // empty stores 21
    // Every character but a digit is refused: "2x1a2-1" keeps only 2, 1, 2, 1, giving 2121.
    Type(ftp.edDstFTPPort, "2x1a2-1");
    EXPECT_EQ(ftp.edDstFTPPort->text(), "2121");
    EXPECT_EQ(Config.DstFTP.Port, 2121);
    Type(ftp.edDstFTPProxyPort, "80");
    Clear(ftp.edDstFTPProxyPort);
    EXPECT_EQ(Config.DstFTP.ProxyPort, 0); // empty stores 0
    // A digit that would take the number beyond the highest port is refused: the
    // field shows what is stored.
    for (QLineEdit* port : {ftp.edDstFTPPort, ftp.edDstFTPProxyPort}) {
        // A fifth digit would take both "9999" and "7000" past 65535, so the field stops at four
        // characters, while "65535" still fits and is kept whole.
        for (const char* typed : {"99999", "70000"}) {
            Clear(port);
            Type(port, typed);
            EXPECT_EQ(port->text(), QString::fromLatin1(typed).left(4)) << typed;
        }
        Clear(port);
        Type(port, "65535");
        EXPECT_EQ(port->text(), "65535");
    }
    EXPECT_EQ(Config.DstFTP.Port, 65535);
    EXPECT_EQ(Config.DstFTP.ProxyPort, 65535);
    Clear(ftp.edDstFTPPort);
    Type(ftp.edDstFTPPort, "7000");
    // Pasting "0" after "7000" would make 70000, above 65535, so the field and Config keep 7000.
    ftp.edDstFTPPort->insert("0"); // pasted
    EXPECT_EQ(ftp.edDstFTPPort->text(), "7000");
    EXPECT_EQ(Config.DstFTP.Port, 7000);
}

TEST_F(OptionPages, LeavingAFolderFieldAddsTheTrailingDelimiter) {
    Create();
    const struct {
        QLineEdit* Field;
        QString Typed;
        QString After;
        QString* Field2;
    } cases[] = {
        {Form->FilePage->edDstFilePath, "/srv/shots", "/srv/shots/", &Config.DstFilePath},
        {Form->FilePage->edDstFilePath, "/srv/shots/", "/srv/shots/", &Config.DstFilePath},
        {Form->FilePage->edDstFilePath, "", "", &Config.DstFilePath},
        {Form->FtpPage->edDstFTPPath, "/www/pub", "/www/pub/", &Config.DstFTP.Path},
        {Form->FtpPage->edDstFTPPath, "", "", &Config.DstFTP.Path},
    };
    for (const auto& c : cases) {
        Clear(c.Field);
        Type(c.Field, c.Typed);
        // While typing, Config follows the text unchanged; the trailing "/" is added only when the
        // field loses the focus, and an empty field stays empty.
        EXPECT_EQ(*c.Field2, c.Typed); // not while typing
        Leave(c.Field);
        EXPECT_EQ(c.Field->text(), c.After);
        EXPECT_EQ(*c.Field2, c.After);
    }
}

TEST_F(OptionPages, CornerGroupsKeepExactlyOneButtonDown) {
    // A corner other than the default is set before Create, so the check below shows the loaded
    // corner's button is the one down.
    Config.AnnotationCorner = TCorner::cornerRightBottom;
    Create();
    for (const auto& [buttons, field] :
         {std::pair{Form->AnnotationPage->btAnnCorners, &Config.AnnotationCorner},
          std::pair{Form->WatermarkPage->btWmkCorners, &Config.WatermarkCorner}}) {
        const auto downs = [&buttons] {
            int n = 0;
            for (TToolBtn* b : buttons)
                n += b->Down();
            return n;
        };
        EXPECT_EQ(downs(), 1);
        // The button list is indexed by the corner's enum value, so buttons[int(corner)] is that
        // corner's button.
        EXPECT_TRUE(buttons[int(*field)]->Down());
        // The clicks move from one button to another each time, checking after each that the field
        // follows and exactly one button is down.
        for (int corner : {1, 3, 0, 2}) {
            QTest::mouseClick(buttons[corner], Qt::LeftButton);
            EXPECT_EQ(*field, TCorner(corner));
            EXPECT_TRUE(buttons[corner]->Down());
            EXPECT_EQ(downs(), 1);
        }
        // Clicking the button that is already down must not release it, so the group never ends up
        // with none down.
        QTest::mouseClick(buttons[2], Qt::LeftButton); // a down button stays down
        EXPECT_TRUE(buttons[2]->Down());
    }
}

TEST_F(OptionPages, TheMacroMenuAppendsAtTheEnd) {
    Create();
    TAnnotationPage& page = *Form->AnnotationPage;
    page.memoAnnCaption->setPlainText("Shot ");
    // The cursor is put at the start, yet each macro is expected at the end of the caption, as the
    // captions below show.
    page.memoAnnCaption->moveCursor(QTextCursor::Start);
    page.ItTime->trigger();
    page.ItUserName->trigger();
    EXPECT_EQ(Config.AnnotationCaption, "Shot <TIME><USER NAME>");
    page.ItDate->trigger();
    page.ItComputerName->trigger();
    EXPECT_EQ(Config.AnnotationCaption, "Shot <TIME><USER NAME><DATE><COMPUTER NAME>");
    QStringList items;
    // Separators are listed as "-", so the menu's order and the gap between the time and date
    // items and the name items are compared as one list.
    for (QAction* a : page.ppmAnnotationAdd->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(items, (QStringList{"Time", "Date", "-", "Computer Name", "User Name"}));
}

TEST_F(OptionPages, TheRecipientHistoryListsTheEnteredRecipientFirstAndOnce) {
    Create();
    THistoryComboBox* box = Form->EmailPage->cbDstEmailRecipient;
    const auto listed = [box] {
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        return items;
    };
    box->setEditText("one@x.org");
    // Calling the drop-down handler is what files the typed text into the history.
    Form->EmailPage->cbDstEmailRecipientDropDown();
    box->setEditText("two@x.org");
    Form->EmailPage->cbDstEmailRecipientDropDown();
    EXPECT_EQ(listed(), (QStringList{"two@x.org", "one@x.org"}));
    EXPECT_EQ(box->currentText(), "two@x.org"); // the typed text stays
    // A recipient that differs from an entry only in case counts as the same: the old spelling is
    // replaced, the new one goes first, and the list stays at two.
    box->setEditText("ONE@X.ORG");
    Form->EmailPage->cbDstEmailRecipientDropDown();
    EXPECT_EQ(listed(), (QStringList{"ONE@X.ORG", "two@x.org"}));
    // Two entries plus twelve more would make fourteen, so the history is expected to hold at most
    // ten, newest first.
    for (int i = 0; i < 12; ++i) {
        box->setEditText(QStringLiteral("r%1@x.org").arg(i));
        Form->EmailPage->cbDstEmailRecipientDropDown();
    }
    EXPECT_EQ(box->count(), 10);
    EXPECT_EQ(box->itemText(0), "r11@x.org");
}

TEST_F(OptionPages, PickingAServerFromTheHistoryFillsItsDetails) {
    Create();
    TFtpPage& page = *Form->FtpPage;
    TFTP saved;
    SetFTPDefaults(saved);
    saved.Server = "ftp.one.org";
    saved.Port = 2121;
    saved.Path = "/www/";
    saved.Passive = false;
    saved.Username = "web";
    saved.Password = "pw";
    saved.ProxyServer = "proxy";
    saved.ProxyPort = 0;
    // Both history slots get the saved details; the second gets another server and an empty
    // password, so its password can only come from ReadPassword.
    Config.DstFTPLast[0] = saved;
    Config.DstFTPLast[1] = saved;
    Config.DstFTPLast[1].Server = "ftp.two.org";
    Config.DstFTPLast[1].Password.clear(); // only in the keyring
    // The stub reader returns the server, a "/" and the user, so the expected password shows it
    // was called with the second server and the user "web".
    page.ReadPassword = [](const QString& AServer, const QString& AUser, QString& APassword) {
        APassword = AServer + u'/' + AUser;
        return true;
    };

    page.cbDstFTPServerDropDown();
    ASSERT_EQ(page.cbDstFTPServer->count(), 2);
    page.cbDstFTPServer->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, so the signal is emitted by hand, as a user's pick
    // would send it.
    emit page.cbDstFTPServer->activated(0);
    EXPECT_EQ(Config.DstFTP, saved);
    EXPECT_EQ(page.edDstFTPProxyPort->text(), ""); // proxy port 0 shows empty
    EXPECT_EQ(page.edDstFTPPort->text(), "2121");
    EXPECT_FALSE(page.ckDstFTPPassive->isChecked());

    page.cbDstFTPServer->setCurrentIndex(1);
    emit page.cbDstFTPServer->activated(1);
    EXPECT_EQ(Config.DstFTP.Server, "ftp.two.org");
    EXPECT_EQ(Config.DstFTP.Password, "ftp.two.org/web");

    // Nothing matches a typed server that is not in the history.
    page.cbDstFTPServer->setEditText("ftp.none.org");
    // A typed server with no match in the history leaves the details of the last pick, so the port
    // stays 2121.
    page.cbDstFTPServerClick();
    EXPECT_EQ(Config.DstFTP.Port, 2121);
}

TEST_F(OptionPages, KeyReleasesSuggestThePrefix) {
    Create();
    TFtpPage& page = *Form->FtpPage;
    // Keys go to the drop-down the user types into, not to its inner line edit.
    Type(page.cbDstFTPServer, "example.org");
    // Typing the server is enough for the prefix to be suggested as the scheme, the server and a
    // trailing slash, in both the field and Config.
    EXPECT_EQ(page.edDstFTPPrefix->text(), "http://example.org/");
    EXPECT_EQ(Config.DstFTPPrefix, "http://example.org/");
    Clear(page.edDstFTPPath);
    // With this path the suggestion keeps only the part after the first folder, "images/".
    Type(page.edDstFTPPath, "/httpdocs/images/");
    EXPECT_EQ(page.edDstFTPPrefix->text(), "http://example.org/images/");
    EXPECT_EQ(Config.DstFTPPrefix, "http://example.org/images/");
}

TEST_F(OptionPages, APrefixTheUserTypedIsKeptUntilCleared) {
    Create();
    TFtpPage& page = *Form->FtpPage;
    Type(page.cbDstFTPServer, "example.org");
    Clear(page.edDstFTPPrefix);
    Type(page.edDstFTPPrefix, "https://cdn.example.org/");
    // Once the user has typed a prefix, later changes to server and path leave it as typed.
    Type(page.cbDstFTPServer, "x");
    Type(page.edDstFTPPath, "shots");
    EXPECT_EQ(page.edDstFTPPrefix->text(), "https://cdn.example.org/");
    EXPECT_EQ(Config.DstFTPPrefix, "https://cdn.example.org/");
    // An emptied prefix is suggested again.
    Clear(page.edDstFTPPrefix);
    Type(page.edDstFTPPath, "/");
    // After clearing, the suggestion comes back with the server as it now reads, with its added
    // "x", and the path "shots" between slashes.
    EXPECT_EQ(page.edDstFTPPrefix->text(), "http://example.orgx/shots/");

    // A loaded prefix that is not the suggestion counts as typed.
    Config.DstFTP.Server = "ftp.a.org";
    Config.DstFTP.Path = "/";
    Config.DstFTPPrefix = "https://a.org/pics/";
    // On Load, a stored prefix that differs from the suggestion for the stored server and path is
    // treated as typed by the user, so further typing leaves it alone.
    page.Load();
    Type(page.cbDstFTPServer, "u");
    EXPECT_EQ(Config.DstFTPPrefix, "https://a.org/pics/");
    Config.DstFTP.Server = "ftp.a.org";
    Config.DstFTPPrefix = "http://ftp.a.org/";
    page.Load();
    Type(page.cbDstFTPServer, "u");
    // Here the stored prefix equals the suggestion for the stored server, so typing in the server
    // changes the prefix with it.
    EXPECT_EQ(Config.DstFTPPrefix, "http://ftp.a.orgu/");
}

TEST_F(OptionPages, MoreShowsTheServerDetailsAndIsKept) {
    Config.DstFTPMore = false;
    Create();
    Form->show();
    TFtpPage& page = *Form->FtpPage;
    EXPECT_FALSE(page.pFTPServer->isVisibleTo(&page));
    QTest::mouseClick(page.btDstFTPMore, Qt::LeftButton);
    EXPECT_TRUE(page.pFTPServer->isVisibleTo(&page));
    EXPECT_TRUE(page.bvFTPFileName->isVisibleTo(&page));
    // The expanded state is written to Config, so the next opening shows the details in the same
    // state.
    EXPECT_TRUE(Config.DstFTPMore);
    EXPECT_FALSE(page.edDstFTPProxyServer->isVisibleTo(&page)); // the proxy stays hidden
    QTest::mouseClick(page.btDstFTPMore, Qt::LeftButton);
    EXPECT_FALSE(page.pFTPServer->isVisibleTo(&page));
}

TEST_F(OptionPages, WithoutAKeyringThePageSaysThePasswordIsNotKept) {
    Create();
    TFtpPage& page = *Form->FtpPage;
    QStringList written;
    page.WritePassword = [&](const QString& AServer, const QString& AUser, const QString& APw) {
        written << AServer + u'|' + AUser + u'|' + APw;
    };
    // Each pass replaces the keyring probe and reloads, because the note's visibility is decided
    // on Load.
    for (bool available : {false, true}) {
        page.KeyringAvailable = [available] { return available; };
        page.Load();
        EXPECT_EQ(!page.lbPasswordNotKept->isHidden(), !available);
    }
    Type(page.cbDstFTPServer, "ftp.x.org");
    Type(page.edDstFTPUsername, "web");
    Type(page.edDstFTPPassword, "pw");
    // The password is written once, on leaving its field, with the server and user typed before
    // it.
    Leave(page.edDstFTPPassword);
    EXPECT_EQ(written, QStringList{"ftp.x.org|web|pw"});
}

TEST_F(OptionPages, PrintersAreListedAndAMissingOneLeavesNoSelection) {
    // The stored name differs from the listed "Office" only in case, and the test expects that
    // entry to be selected.
    Config.DstPrinterName = "office";
    Create();
    TPrinterPage& page = *Form->PrinterPage;
    page.PrinterNames = [] { return QStringList{"Lab", "Office"}; };
    page.Load();
    EXPECT_EQ(page.cbPrinters->count(), 2);
    EXPECT_EQ(page.cbPrinters->currentText(), "Office");
    Config.DstPrinterName = "gone";
    page.Load();
    // A stored name that is not listed leaves the box with no current item, index -1.
    EXPECT_EQ(page.cbPrinters->currentIndex(), -1);
    EXPECT_EQ(Config.DstPrinterName, "gone"); // kept until another is picked
    page.cbPrinters->setCurrentIndex(0);
    // The activated signal is emitted by hand, since changing the index alone does not write the
    // name.
    emit page.cbPrinters->activated(0);
    EXPECT_EQ(Config.DstPrinterName, "Lab");
}

TEST_F(OptionPages, WithoutPrintersThePageSaysSo) {
    Config.DstPrinterName = "office";
    Create();
    Form->show();
    TPrinterPage& page = *Form->PrinterPage;
    // The empty list comes both first and after a non-empty one, so every Load must set the note
    // and the box again, not only the first.
    for (const QStringList& names : {QStringList{}, QStringList{"Lab"}, QStringList{}}) {
        page.PrinterNames = [names] { return names; };
        page.Load();
        EXPECT_EQ(page.lbNoPrinter->isVisibleTo(&page), names.isEmpty());
        EXPECT_EQ(page.cbPrinters->isVisibleTo(&page), !names.isEmpty());
    }
    EXPECT_EQ(page.lbNoPrinter->text(), "No printer found");
    EXPECT_EQ(Config.DstPrinterName, "office");
}

TEST_F(OptionPages, BrowseButtonsPutTheChosenFileIntoTheirField) {
    Create();
    // The choosers are replaced by stubs that return fixed paths, so no real dialog opens; the
    // chosen folder gains its trailing "/".
    Form->FilePage->ChooseFolder = [](QWidget*, const QString&) { return QString("/srv/pics"); };
    QTest::mouseClick(Form->FilePage->btDstPathBrowse, Qt::LeftButton);
    EXPECT_EQ(Config.DstFilePath, "/srv/pics/");
    Form->ProgramPage->ChooseProgram = [](QWidget*, const QString&) { return QString("/bin/x"); };
    QTest::mouseClick(Form->ProgramPage->btnProgramOpen, Qt::LeftButton);
    EXPECT_EQ(Config.DstProgramFilename, "/bin/x");
    int asked = 0;
    Form->WatermarkPage->ChoosePicture = [&](QWidget*, const QString&) {
        ++asked;
        return QString(); // cancelled: nothing changes
    };
    QTest::mouseClick(Form->WatermarkPage->btWmkOpen, Qt::LeftButton);
    // Clicking the preview picture opens the same chooser as the button, as the count of two asks
    // shows.
    QTest::mouseClick(Form->WatermarkPage->imgWatermark, Qt::LeftButton);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(Config.WatermarkFilename, "");
    // The font dialog writes name, size and style.
    Form->AnnotationPage->ChooseFont = [](QWidget*, const QFont& AStart) {
        // The stub starts from the font it is given and changes family, size and italic, so all
        // three Config fields must follow.
        QFont font = AStart;
        font.setFamily("DejaVu Serif");
        font.setPointSize(14);
        font.setItalic(true);
        return std::optional<QFont>(font);
    };
    QTest::mouseClick(Form->AnnotationPage->btnAnnotationFont, Qt::LeftButton);
    EXPECT_EQ(Config.AnnotationFontName, "DejaVu Serif");
    EXPECT_EQ(Config.AnnotationFontSize, 14);
    EXPECT_EQ(Config.AnnotationFontStyle, TFontStyles{TFontStyle::fsItalic});
}

// A few pixels of a preview, to tell whether it changed.
QList<TColor32> Sample(TPreviewBox* APreview) {
    // The buffer is refreshed first, so the sample shows the latest settings rather than an
    // earlier paint.
    APreview->UpdateBuffer();
    const Bitmap32& b = APreview->Buffer();
    QList<TColor32> pixels;
    // Every seventh row and fifth column are read, enough to notice a change in the picture
    // without comparing every pixel.
    for (int y = 0; y < b.Height(); y += 7)
        for (int x = 0; x < b.Width(); x += 5)
            pixels << b.Pixel(x, y);
    return pixels;
}

TEST_F(OptionPages, PreviewsFollowTheirSettings) {
    Create();
    Form->resize(635, 530);
    TPreviewBox* edge = Form->EdgeEffectPage->imgEdgeEffect;
    // Torn depth 0 gives the flat reference; depth 40 must change the sampled pixels, and then
    // toggling the left side must change them again.
    Form->EdgeEffectPage->tkEdgTornEdge->setValue(0);
    const auto flat = Sample(edge);
    Form->EdgeEffectPage->tkEdgTornEdge->setValue(40);
    EXPECT_NE(Sample(edge), flat);
    const auto torn = Sample(edge);
    QTest::mouseClick(Form->EdgeEffectPage->btEdgLeft, Qt::LeftButton);
    EXPECT_NE(Sample(edge), torn);

    TPreviewBox* caption = Form->AnnotationPage->imgAnnotation;
    Form->AnnotationPage->memoAnnCaption->setPlainText("<DATE>");
    const auto date = Sample(caption);
    EXPECT_FALSE(caption->Picture().Empty()); // the macro alone previews today's date
    Form->AnnotationPage->memoAnnCaption->setPlainText("A much longer caption than the date");
    EXPECT_NE(Sample(caption), date);
    Form->AnnotationPage->tkAnnOpacity->setValue(50);
    // Opacity 50 out of 100 gives a master alpha of 127, which matches 50 * 255 / 100 in integer
    // division.
    EXPECT_EQ(caption->Picture().MasterAlpha(), 127);

    // A picture that exists previews in black text; a missing one is red and empty.
    QTemporaryDir dir;
    const QString file = dir.filePath("mark.png");
    QImage mark(40, 20, QImage::Format_ARGB32);
    mark.fill(QColor(0, 0, 255));
    ASSERT_TRUE(mark.save(file));
    TWatermarkPage& wmk = *Form->WatermarkPage;
    wmk.edWmkFilename->setText(file);
    // A width of 40, the width of the saved mark, shows the preview holds the file that was just
    // written.
    EXPECT_EQ(wmk.imgWatermark->Picture().Width(), 40);
    EXPECT_EQ(wmk.edWmkFilename->palette().color(QPalette::Text), QColor(Qt::black));
    wmk.tkWmkOpacity->setValue(50);
    EXPECT_EQ(wmk.imgWatermark->Picture().MasterAlpha(), 127);
    const auto shown = Sample(wmk.imgWatermark);
    wmk.edWmkFilename->setText(file + ".missing");
    // A missing file empties the picture and turns the field's text red, and the sample differs
    // from the one with the picture shown.
    EXPECT_TRUE(wmk.imgWatermark->Picture().Empty());
    EXPECT_EQ(wmk.edWmkFilename->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_NE(Sample(wmk.imgWatermark), shown);
}

TEST_F(OptionPages, TheCheckerboardStartsGreyAndAlternates) {
    Bitmap32 buffer(30, 26);
    // Squares are 12 pixels and begin grey at the origin, so x = 12 starts a white square, and
    // (13, 13) is one square right and one down, grey again.
    PaintCheckerboard(buffer, 12);
    EXPECT_EQ(buffer.Pixel(0, 0), TPreviewBox::kGrey);
    EXPECT_EQ(buffer.Pixel(12, 0), TPreviewBox::kWhite);
    EXPECT_EQ(buffer.Pixel(0, 12), TPreviewBox::kWhite);
    EXPECT_EQ(buffer.Pixel(13, 13), TPreviewBox::kGrey);
    // A 30 by 26 buffer holds two full squares each way and a clipped third; (29, 25) lies in
    // square (2, 2), whose indices sum to an even number, so it is grey.
    EXPECT_EQ(buffer.Pixel(29, 25), TPreviewBox::kGrey); // the clipped last square
}

TEST_F(OptionPages, AShotReloadsTheControlsItMayHaveChanged) {
    Create();
    Config.DstFilePath = "/srv/new/";
    Config.DstFileStub = "prompted";
    Config.DstFileExtension = TFileExtension::extGIF;
    Config.IncludeCursor = false;
    // Config is changed as a shot may change it, and only UpdateAfterShot brings the controls up
    // to date; index 2 of the extension box is the GIF entry.
    Form->UpdateAfterShot();
    EXPECT_EQ(Form->FilePage->edDstFilePath->text(), "/srv/new/");
    EXPECT_EQ(Form->FilePage->edDstFileStub->text(), "prompted");
    EXPECT_EQ(Form->FilePage->cbDstFileExtension->currentIndex(), 2);
    EXPECT_FALSE(Form->CapturePage->ckIncludeCursor->isChecked());
}

TEST_F(OptionPages, ResetToDefaultReloadsEveryPage) {
    Config.AbsoluteIndex = 4;
    Create();
    Form->CapturePage->ckShowSize->click();
    Form->EdgeEffectPage->tkEdgTornEdge->setValue(44);
    Choose(Form->EdgeEffectPage->clbEdgBackground, 0x00FF00);
    Choose(Form->AnnotationPage->clbAnnBackground, 0x00FF00);
    Type(Form->FtpPage->cbDstFTPServer, "ftp.x.org");
    // This editor setting is changed before the reset, which is expected to leave it alone.
    Config.ArrowToolLineSize = 3; // an editor setting, which the reset keeps
    // The answer is queued before the trigger, because the question box blocks the trigger call
    // until one of its buttons is clicked.
    Answer(QStringLiteral("Reset"));
    Form->itResetToDefault->trigger();
    // ShowSize was clicked off, so finding it checked shows the default was reloaded; the expected
    // defaults are torn depth 10, a white edge background and a 0x0000FF annotation background.
    EXPECT_TRUE(Form->CapturePage->ckShowSize->isChecked());
    EXPECT_EQ(Form->EdgeEffectPage->tkEdgTornEdge->value(), 10);
    EXPECT_EQ(Form->EdgeEffectPage->lbDepth->text(), "10%");
    EXPECT_EQ(Form->EdgeEffectPage->clbEdgBackground->SelectedColor(), 0xFFFFFF);
    EXPECT_EQ(Form->AnnotationPage->clbAnnBackground->SelectedColor(), 0x0000FF);
    EXPECT_EQ(Form->FtpPage->cbDstFTPServer->currentText(), "");
    // The reset also goes back to page 0 from the page 4 set before Create.
    EXPECT_EQ(Form->PageControl->currentIndex(), 0);
    EXPECT_EQ(Config.ArrowToolLineSize, 3);
    TConfiguration defaults;
    SetGeneralDefaults(defaults);
    SetEditorDefaults(defaults);
    defaults.ArrowToolLineSize = 3;
    // The expected record is the general and editor defaults with the kept arrow size and the
    // printer name copied from Config, so only those two may differ from a plain default.
    defaults.DstPrinterName = Config.DstPrinterName;
    EXPECT_EQ(configlayout::DifferingFields(Config, defaults), std::vector<std::string>{});
}

// Reset to default asks first; Cancel, Escape or closing the box keep every option.
TEST_F(OptionPages, ResetToDefaultAsksFirst) {
    Config.AbsoluteIndex = 4;
    Create();
    Form->show();
    Form->CapturePage->ckShowSize->click();
    // Two ways of refusing are tried in turn: clicking Cancel, and pressing Escape in the box.
    const std::function<void(QMessageBox*)> answers[] = {
        [](QMessageBox* ABox) {
            for (QAbstractButton* button : ABox->buttons())
                if (button->text() == "Cancel") QTest::mouseClick(button, Qt::LeftButton);
        },
        [](QMessageBox* ABox) { QTest::keyClick(ABox, Qt::Key_Escape); },
    };
    for (const auto& answer : answers) {
        QString question;
        QStringList buttons;
        // The handler records the question and the button captions before it answers, so the same
        // text and choices are checked for each way of refusing.
        WhenModal<QMessageBox>([&](QMessageBox* ABox) {
            question = ABox->text();
            for (QAbstractButton* button : ABox->buttons())
                buttons << button->text();
            answer(ABox);
        });
        Form->itResetToDefault->trigger();
        EXPECT_EQ(question, "Reset all options to their defaults?");
        // The captions are sorted because the order of a message box's buttons depends on the
        // platform's style.
        buttons.sort();
        EXPECT_EQ(buttons, (QStringList{"Cancel", "Reset"}));
        // The earlier click on ShowSize must survive the refusal in both Config and the check box,
        // and the window must stay on page 4.
        EXPECT_FALSE(Config.ShowSize);
        EXPECT_FALSE(Form->CapturePage->ckShowSize->isChecked());
        EXPECT_EQ(Form->PageControl->currentIndex(), 4);
    }
}

} // namespace
