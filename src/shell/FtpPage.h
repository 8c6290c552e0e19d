#pragma once
// The FTP page: the server with its history drop-down and "More" details (port,
// path, passive mode, user name, password, the hidden proxy fields, the connection
// test), the remote file name and what happens after the upload. The password
// lives in the keyring under the server and user name.

#include "core/UConfiguration.h"

#include <functional>

#include <QWidget>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class TConnectionTest;
class THistoryComboBox;
class TToolBtn;

class TFtpPage : public QWidget {
    Q_OBJECT
public:
    // ABusy is the window's busy flag, which the connection test sets while it runs.
    TFtpPage(TConfiguration& AConfig, bool& ABusy, QWidget* AParent = nullptr);
    ~TFtpPage() override;
    void Load();

    void cbDstFTPServerDropDown();
    // An entry of the history was picked: its details fill the fields.
    void cbDstFTPServerClick();
    void btDstFTPMoreClick();
    // Fills the prefix from the server and path unless the user typed a prefix of
    // their own since the last suggestion.
    void SuggestFTPPrefix();
    void edDstFTPPathExit();
    void lbTestFTPClick();
    void TimerTimer();
    // The keyring entry of the server and user name takes the password.
    void StorePassword();

    // Server line.
    QLabel* lbDstFTPServer;
    THistoryComboBox* cbDstFTPServer;
    TToolBtn* btDstFTPMore;
    // Server details.
    QWidget* pFTPServer;
    QLabel* lbDstFTPPort;
    QLineEdit* edDstFTPPort;
    QLabel* lbDstFTPPath;
    QLineEdit* edDstFTPPath;
    QCheckBox* ckDstFTPPassive;
    QLabel* lbDstFTPUsername;
    QLineEdit* edDstFTPUsername;
    QLabel* lbDstFTPPassword;
    QLineEdit* edDstFTPPassword;
    QLabel* lbPasswordNotKept;
    QLabel* lbDstFTPProxy;
    QLineEdit* edDstFTPProxyServer;
    QLineEdit* edDstFTPProxyPort;
    QPushButton* lbTestFTP;
    QFrame* bvFTPFileName;
    // Remote file name.
    QLabel* lbDstFTPStub;
    QLineEdit* edDstFTPStub;
    QRadioButton* rbDstFTPFilePrompt;
    QRadioButton* rbDstFTPFileFixed;
    QRadioButton* rbDstFTPFileRandomize;
    // After upload.
    QLabel* lbAfterUpload;
    QLabel* lbDstFTPPrefix;
    QLineEdit* edDstFTPPrefix;
    QCheckBox* ckDstFTPCopyClipboard;
    QCheckBox* ckDstFTPOpenBrowser;

    QTimer* Timer;
    TConnectionTest* ConnectionTest;

    // Whether passwords outlive the session (a keyring answers).
    std::function<bool()> KeyringAvailable;
    // The keyring's password of a server and user name; false when it has none.
    std::function<bool(const QString& AServer, const QString& AUser, QString& APassword)>
        ReadPassword;
    // Writes (or, for "", removes) the keyring's password of a server and user name.
    std::function<void(const QString& AServer, const QString& AUser, const QString& APassword)>
        WritePassword;
    // Shows what the connection test reported (errors in the message box).
    std::function<void(const QStringList& AErrors, const QStringList& AMessages)> ShowReport;

    static constexpr int kResetMs = 2000;

private:
    void CreateServerLine();
    void CreateServerDetails();
    void CreateFileName();
    void CreateAfterUpload();
    void Connect();
    void ShowTestState(const QString& AText, const QColor& AColor, bool AUnderline);

    TConfiguration& FConfig;
    bool& FBusy;
    bool FPrefixTyped = false;
};
