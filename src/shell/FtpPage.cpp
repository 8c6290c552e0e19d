/*
 * Builds the FTP option page from four panels stacked in a column and binds every field to DstFTP
 * and the other FTP settings of the shared configuration. Edits write straight into the
 * configuration, while Load and a pick from the server history write back into the fields, which
 * in turn rewrite the record. The keyring check, password reading and writing, and the report
 * shown after a test are replaceable function members. The test link starts a TConnectionTest on
 * the current DstFTP and sets the busy flag it shares with its owner; when the test finishes, the
 * outcome stays on the link for kResetMs before TimerTimer restores the caption.
 */
#include "shell/FtpPage.h"

#include "controls/ToolBtn.h"
#include "delivery/PasswordStore.h"
#include "delivery/UMessage.h"
#include "shell/ConnectionTest.h"
#include "shell/FieldFilters.h"
#include "shell/OptionPageKit.h"
#include "shell/OptionRules.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace optionpage;

namespace {

const QString kTestCaption = QStringLiteral("Test Connection");
const QColor kNavy(0x00, 0x00, 0x80);
// The prefix of a new configuration: no address of the user's yet.
const QString kBarePrefix = QStringLiteral("http://");

// Whether the prefix is one the user wrote rather than one to suggest over.
bool IsOwnPrefix(const QString& APrefix, const QString& ASuggestion) {
    return !APrefix.isEmpty() && APrefix != kBarePrefix && APrefix != ASuggestion;
}

QLineEdit* AddPortEdit(QWidget* AParent, int AX, int AY) {
    QLineEdit* edit = AddEdit(AParent, AX, AY, 60);
    edit->setMaxLength(kPortDigits);
    edit->setValidator(new TPortValidator(edit));
    edit->setToolTip(QStringLiteral("Port"));
    return edit;
}

void ShowUploaderReport(const QStringList& AErrors, const QStringList& AMessages) {
    // All errors go into one message form; each plain message gets its own modal box, shown one
    // after another.
    if (!AErrors.isEmpty()) TMessageForm::Execute(AErrors.join(u'\n'));
    for (const QString& message : AMessages) {
        QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), message,
                        QMessageBox::Ok);
        box.exec();
    }
}

} // namespace

TFtpPage::TFtpPage(TConfiguration& AConfig, bool& ABusy, QWidget* AParent)
    : QWidget(AParent), KeyringAvailable(&TPasswordStore::Available),
      ReadPassword(&TPasswordStore::Read),
      WritePassword([](const QString& AServer, const QString& AUser, const QString& APassword) {
          // Saving an empty password removes the stored entry instead of keeping an empty one.
          if (APassword.isEmpty())
              TPasswordStore::Remove(AServer, AUser);
          else
              TPasswordStore::Write(AServer, AUser, APassword);
      }),
      ShowReport(ShowUploaderReport), FConfig(AConfig), FBusy(ABusy) {
    // A zero-margin column: the panels keep their fixed heights and the stretch at the end takes
    // up the spare room, so hiding the details moves the lower panels up.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    CreateServerLine();
    // The combo box's parent is the panel made by CreateServerLine, so each Create call must come
    // before the addWidget that follows it.
    column->addWidget(cbDstFTPServer->parentWidget());
    CreateServerDetails();
    column->addWidget(pFTPServer);
    bvFTPFileName = new QFrame;
    bvFTPFileName->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    bvFTPFileName->setFixedHeight(6);
    column->addWidget(bvFTPFileName);
    CreateFileName();
    column->addWidget(edDstFTPStub->parentWidget());
    CreateAfterUpload();
    column->addWidget(edDstFTPPrefix->parentWidget());
    column->addStretch();

    Timer = new QTimer(this);
    Timer->setSingleShot(true);
    connect(Timer, &QTimer::timeout, this, &TFtpPage::TimerTimer);
    // Created before Connect, which assigns its OnFinished; Connect also needs every field from
    // the Create calls.
    ConnectionTest = new TConnectionTest(this);
    Connect();
}

TFtpPage::~TFtpPage() = default;

void TFtpPage::CreateServerLine() {
    auto* panel = new QWidget;
    panel->setFixedHeight(58);
    cbDstFTPServer = new THistoryComboBox(panel);
    cbDstFTPServer->setGeometry(kLeft, 30, 300, kRowHeight);
    lbDstFTPServer = AddCaption(panel, kLeft, 10, QStringLiteral("Server"), cbDstFTPServer);
    btDstFTPMore =
        AddToolBtn(panel, kLeft + 306, 28, QStringLiteral("more"), QStringLiteral("More"), 1, true);
}

void TFtpPage::CreateServerDetails() {
    pFTPServer = new QWidget;
    pFTPServer->setFixedHeight(148);
    edDstFTPPort = AddPortEdit(pFTPServer, kLeft, 20);
    // The defaults shown before the first Load; Load replaces them with the stored port and path.
    edDstFTPPort->setText(QStringLiteral("21"));
    lbDstFTPPort = AddCaption(pFTPServer, kLeft, 0, QStringLiteral("Port"), edDstFTPPort);
    edDstFTPPath = AddEdit(pFTPServer, kLeft + 70, 20, 230);
    edDstFTPPath->setText(QStringLiteral("/"));
    lbDstFTPPath = AddCaption(pFTPServer, kLeft + 70, 0, QStringLiteral("Path"), edDstFTPPath);
    ckDstFTPPassive =
        AddCheck(pFTPServer, kLeft, 48, QStringLiteral("Passive mode (for firewalls)"));
    edDstFTPUsername = AddEdit(pFTPServer, kLeft, 92, 145);
    lbDstFTPUsername =
        AddCaption(pFTPServer, kLeft, 72, QStringLiteral("User name"), edDstFTPUsername);
    edDstFTPPassword = AddEdit(pFTPServer, kLeft + 155, 92, 145);
    edDstFTPPassword->setEchoMode(QLineEdit::Password);
    lbDstFTPPassword =
        AddCaption(pFTPServer, kLeft + 155, 72, QStringLiteral("Password"), edDstFTPPassword);
    lbPasswordNotKept = AddLabel(
        pFTPServer, kLeft, 118,
        QStringLiteral("No keyring is available: the password will not be remembered after exit."));
    lbPasswordNotKept->setWordWrap(true);
    lbPasswordNotKept->setFixedWidth(390);
    lbPasswordNotKept->adjustSize();
    lbPasswordNotKept->hide();

    edDstFTPProxyServer = AddEdit(pFTPServer, kLeft, 150, 230);
    lbDstFTPProxy =
        AddCaption(pFTPServer, kLeft, 130, QStringLiteral("Proxy"), edDstFTPProxyServer);
    edDstFTPProxyPort = AddPortEdit(pFTPServer, kLeft + 240, 150);
    edDstFTPProxyPort->setAccessibleName(QStringLiteral("Proxy Port"));
    // The proxy fields stay hidden but are still bound and loaded, so stored proxy settings
    // survive a visit to the page.
    for (QWidget* proxy :
         std::initializer_list<QWidget*>{edDstFTPProxyServer, lbDstFTPProxy, edDstFTPProxyPort})
        proxy->hide();

    // A flat button drawn as a link: it takes the keyboard and is a button to
    // assistive technology.
    lbTestFTP = new QPushButton(kTestCaption, pFTPServer);
    lbTestFTP->setFlat(true);
    lbTestFTP->setCursor(Qt::PointingHandCursor);
    ShowTestState(kTestCaption, kNavy, true);
}

void TFtpPage::CreateFileName() {
    auto* panel = new QWidget;
    panel->setFixedHeight(126);
    edDstFTPStub = AddEdit(panel, kLeft, 28, 200);
    edDstFTPStub->setValidator(new TFileNameValidator(true, edDstFTPStub));
    lbDstFTPStub = AddCaption(panel, kLeft, 8, QStringLiteral("File Name"), edDstFTPStub);
    rbDstFTPFilePrompt = AddRadio(panel, kLeft, 58, QStringLiteral("Prompt for file name"));
    rbDstFTPFileFixed = AddRadio(panel, kLeft, 80, QStringLiteral("Fixed file name"));
    rbDstFTPFileRandomize = AddRadio(panel, kLeft, 102, QStringLiteral("Randomize file name"));
}

void TFtpPage::CreateAfterUpload() {
    auto* panel = new QWidget;
    panel->setFixedHeight(120);
    lbAfterUpload = AddLabel(panel, kLeft, 6, QStringLiteral("After uploading the file :"), true);
    edDstFTPPrefix = AddEdit(panel, kLeft, 46, 300);
    lbDstFTPPrefix = AddCaption(panel, kLeft, 28, QStringLiteral("Prefix"), edDstFTPPrefix);
    ckDstFTPCopyClipboard = AddCheck(panel, kLeft, 74, QStringLiteral("Copy URL to clipboard"));
    ckDstFTPOpenBrowser = AddCheck(panel, kLeft, 96, QStringLiteral("Open file in browser"));
}

void TFtpPage::Connect() {
    TFTP& ftp = FConfig.DstFTP;
    // These lambdas capture a reference into FConfig, so they depend on the configuration
    // outliving the page.
    connect(cbDstFTPServer, &QComboBox::editTextChanged, this,
            [&ftp](const QString& AText) { ftp.Server = AText.trimmed(); });
    cbDstFTPServer->OnDropDown = [this] { cbDstFTPServerDropDown(); };
    connect(cbDstFTPServer, &QComboBox::activated, this, [this] { cbDstFTPServerClick(); });
    // The drop-down keeps the focus and hands typed keys to its line edit directly,
    // so the release is seen on the drop-down itself.
    OnEvent(cbDstFTPServer, QEvent::KeyRelease, [this] { SuggestFTPPrefix(); });
    btDstFTPMore->OnClick = [this](TToolBtn*) { btDstFTPMoreClick(); };

    connect(edDstFTPPort, &QLineEdit::textChanged, this,
            [&ftp](const QString& AText) { ftp.Port = ParsePort(AText, 21); });
    connect(edDstFTPPath, &QLineEdit::textChanged, this,
            [&ftp](const QString& AText) { ftp.Path = AText; });
    OnEvent(edDstFTPPath, QEvent::KeyRelease, [this] { SuggestFTPPrefix(); });
    OnEvent(edDstFTPPath, QEvent::FocusOut, [this] { edDstFTPPathExit(); });
    BindCheck(ckDstFTPPassive, ftp.Passive);
    connect(edDstFTPUsername, &QLineEdit::textChanged, this,
            [&ftp](const QString& AText) { ftp.Username = AText; });
    connect(edDstFTPPassword, &QLineEdit::textChanged, this,
            [&ftp](const QString& AText) { ftp.Password = AText; });
    // The password goes to the keyring when the field loses focus, not on every keystroke.
    OnEvent(edDstFTPPassword, QEvent::FocusOut, [this] { StorePassword(); });
    connect(edDstFTPProxyServer, &QLineEdit::textChanged, this,
            [&ftp](const QString& AText) { ftp.ProxyServer = AText; });
    connect(edDstFTPProxyPort, &QLineEdit::textChanged, this,
            [&ftp](const QString& AText) { ftp.ProxyPort = ParsePort(AText, 0); });
    connect(lbTestFTP, &QPushButton::clicked, this, &TFtpPage::lbTestFTPClick);
    // Runs on the page's thread once the test ends: it shows the outcome in green or red, starts
    // the reset timer, releases the busy flag, and only then shows the uploader's report.
    ConnectionTest->OnFinished = [this](const TConnectionTest::TResult& AResult) {
        ShowTestState(AResult.Ok ? QStringLiteral("Ok !")
                                 : QStringLiteral("Could not connect to your server."),
                      AResult.Ok ? QColor(0x00, 0x80, 0x00) : QColor(0xFF, 0x00, 0x00), false);
        Timer->start(kResetMs);
        FBusy = false;
        if (ShowReport) ShowReport(AResult.Errors, AResult.Messages);
    };

    connect(edDstFTPStub, &QLineEdit::textChanged, this,
            [this](const QString& AText) { FConfig.DstFTPStub = AText; });
    BindRadios({rbDstFTPFilePrompt, rbDstFTPFileFixed, rbDstFTPFileRandomize},
               [this](int AIndex) { FConfig.DstFTPFileMethod = TFTPFileMethod(AIndex); });
    connect(edDstFTPPrefix, &QLineEdit::textChanged, this,
            [this](const QString& AText) { FConfig.DstFTPPrefix = AText; });
    // A prefix the user typed is kept; clearing it (or leaving the bare "http://")
    // lets the suggestion back in.
    connect(edDstFTPPrefix, &QLineEdit::textEdited, this,
            [this](const QString& AText) { FPrefixTyped = IsOwnPrefix(AText, QString()); });
    BindCheck(ckDstFTPCopyClipboard, FConfig.DstFTPCopyClipboard);
    BindCheck(ckDstFTPOpenBrowser, FConfig.DstFTPOpenBrowser);
}

void TFtpPage::Load() {
    btDstFTPMore->SetDown(FConfig.DstFTPMore);
    // Applies the stored state to the panels; it also writes DstFTPMore back unchanged.
    btDstFTPMoreClick();
    // Copied first: each field's change rule writes into the record while it loads.
    const TFTP ftp = FConfig.DstFTP;
    cbDstFTPServer->setEditText(ftp.Server);
    edDstFTPPort->setText(QString::number(ftp.Port));
    edDstFTPPath->setText(ftp.Path);
    ckDstFTPPassive->setChecked(ftp.Passive);
    edDstFTPUsername->setText(ftp.Username);
    edDstFTPPassword->setText(ftp.Password);
    edDstFTPProxyServer->setText(ftp.ProxyServer);
    edDstFTPProxyPort->setText(PortText(ftp.ProxyPort, true));
    edDstFTPStub->setText(FConfig.DstFTPStub);
    CheckRadio({rbDstFTPFilePrompt, rbDstFTPFileFixed, rbDstFTPFileRandomize},
               int(FConfig.DstFTPFileMethod));
    edDstFTPPrefix->setText(FConfig.DstFTPPrefix);
    // Compared with the suggestion for the stored server and path, so a saved prefix that merely
    // equals the suggestion can still be replaced as the server or path changes.
    FPrefixTyped = IsOwnPrefix(FConfig.DstFTPPrefix, ::SuggestFTPPrefix(ftp.Server, ftp.Path));
    ckDstFTPCopyClipboard->setChecked(FConfig.DstFTPCopyClipboard);
    ckDstFTPOpenBrowser->setChecked(FConfig.DstFTPOpenBrowser);
    // The notice is shown whenever no keyring is available.
    lbPasswordNotKept->setVisible(!KeyringAvailable());
}

void TFtpPage::cbDstFTPServerDropDown() {
    AddServerToHistory(FConfig);
    cbDstFTPServer->SetItems(ServerHistory(FConfig));
}

void TFtpPage::cbDstFTPServerClick() {
    // Looks up the trimmed text; a name with no history entry leaves the fields as they are.
    const TFTP* found = FindServerInHistory(FConfig, cbDstFTPServer->currentText().trimmed());
    if (!found) return;
    const TFTP entry = *found; // the fields below write into the record
    QString password = entry.Password;
    // The keyring is asked only when the history entry holds no password but has a user name;
    // ReadPassword fills password through its reference argument.
    if (password.isEmpty() && !entry.Username.isEmpty())
        ReadPassword(entry.Server, entry.Username, password);
    cbDstFTPServer->setEditText(entry.Server);
    edDstFTPPort->setText(QString::number(entry.Port));
    edDstFTPPath->setText(entry.Path);
    ckDstFTPPassive->setChecked(entry.Passive);
    edDstFTPUsername->setText(entry.Username);
    edDstFTPPassword->setText(password);
    edDstFTPProxyServer->setText(entry.ProxyServer);
    edDstFTPProxyPort->setText(PortText(entry.ProxyPort, true));
}

// The details stay as the button leaves them, also after a restart.
void TFtpPage::btDstFTPMoreClick() {
    // The toggle's down state shows or hides the details and the separator below them, and is
    // stored so the page reopens the same way.
    const bool more = btDstFTPMore->Down();
    pFTPServer->setVisible(more);
    bvFTPFileName->setVisible(more);
    FConfig.DstFTPMore = more;
}

void TFtpPage::SuggestFTPPrefix() {
    // A prefix the user typed is never overwritten.
    if (FPrefixTyped) return;
    edDstFTPPrefix->setText(
        ::SuggestFTPPrefix(cbDstFTPServer->currentText(), edDstFTPPath->text()));
}

void TFtpPage::edDstFTPPathExit() {
    // Same rule as the File page: the delimiter is added on leaving the field, and setText runs
    // only if the text changed.
    const QString text = WithTrailingDelimiter(edDstFTPPath->text(), u'/');
    if (text != edDstFTPPath->text()) edDstFTPPath->setText(text);
}

void TFtpPage::StorePassword() {
    const TFTP& ftp = FConfig.DstFTP;
    // Without a server, a user name or a keyring nothing is written; with an empty password, the
    // default WritePassword removes the stored entry.
    if (!ftp.Server.isEmpty() && !ftp.Username.isEmpty() && KeyringAvailable())
        WritePassword(ftp.Server, ftp.Username, ftp.Password);
}

void TFtpPage::lbTestFTPClick() {
    // Ignored while the owner is busy or a test is still running, so repeated clicks start only
    // one test.
    if (FBusy || ConnectionTest->Running()) return;
    FBusy = true;
    Timer->stop();
    ShowTestState(QStringLiteral("Connecting..."), kNavy, false);
    // Repainted at once so that "Connecting..." is visible before Start returns.
    lbTestFTP->repaint();
    ConnectionTest->Start(FConfig.DstFTP);
}

void TFtpPage::TimerTimer() {
    // Resets the link to its idle caption, in black rather than the navy used at creation.
    Timer->stop();
    ShowTestState(kTestCaption, Qt::black, true);
}

void TFtpPage::ShowTestState(const QString& AText, const QColor& AColor, bool AUnderline) {
    lbTestFTP->setText(AText);
    QPalette palette = lbTestFTP->palette();
    palette.setColor(QPalette::ButtonText, AColor);
    lbTestFTP->setPalette(palette);
    QFont font = lbTestFTP->font();
    font.setUnderline(AUnderline);
    lbTestFTP->setFont(font);
    // adjustSize comes before move, because the x position is computed from the new width.
    lbTestFTP->adjustSize();
    // Ends at the page's right margin, so that the longest state text fits.
    lbTestFTP->move(kPageWidth - kLeft - lbTestFTP->width(), 46);
}
