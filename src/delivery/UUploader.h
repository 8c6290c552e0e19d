#pragma once
// TUploader: stores files in one folder of an FTP server through libcurl. One
// uploader holds one control connection (one easy handle) that is reused for every
// step; explicit TLS is used when the server offers it. Progress and cancelling go
// through a TOnProgress callback, so a window can drive it without the uploader
// knowing about the window. On the application's thread the callback runs the event
// loop during a store; an operation started from there is refused, and the uploader
// must not be destroyed from there. On any other thread the uploader opens no window:
// what it would show goes to its report (SetReport).

#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

class QFile;
using CURL = void;  // libcurl's handle type
using CURLM = void; // libcurl's multi handle type

// Whether s holds a control character (below 0x20, or DEL): one in a remote name
// would end the FTP command it is sent in early and start another one.
bool HasControlCharacter(const QString& s);

// Status text and percentage of a running upload; the callee sets Cancel to ask
// for the transfer to be aborted.
using TOnProgress = std::function<void(const QString& Info, int Percent, bool& Cancel)>;

// A text the uploader would show: in the program's message box (an error) or in the
// platform's standard one.
enum class TUploaderText { Error, Message };
using TUploaderReport = std::function<void(TUploaderText AKind, const QString& AText)>;

class TUploader {
public:
    TUploader(const QString& AServer, std::int32_t APort, bool APassive, const QString& APath,
              const QString& AUsername, const QString& APassword);
    virtual ~TUploader();
    TUploader(const TUploader&) = delete;
    TUploader& operator=(const TUploader&) = delete;

    // Checks the settings, logs in and enters the remote folder, then disconnects.
    bool TestConnection();
    // Uploads every file into the remote folder under its own name; progress runs
    // from A to B percent over all files. False on the first failure or a cancel.
    bool UploadFiles(const QStringList& AFiles, int A, int B, const TOnProgress& OnProgress);

    // Cancel ends the running operation and refuses every later one, as the progress
    // callback's cancel does: no error is reported, and a partly stored file is
    // removed. Abort does the same for a program that ends: the removal then gets a
    // second at most. Both are callable from any thread and take effect at once,
    // also while the server is silent.
    void Cancel();
    void Abort();

    // Why the last operation failed, in a few words for the user ("The server refused
    // the password"); empty after a success or a cancel.
    QString FailureReason() const { return FFailure; }

    // Where the texts go instead of message boxes; empty: they are shown.
    void SetReport(TUploaderReport AReport) { FReport = std::move(AReport); }
    // Shows a text the way the uploader shows it, on the application's thread.
    static void ShowText(TUploaderText AKind, const QString& AText);

    // A PEM file of certificates to trust besides the system's (self-signed servers).
    void SetCaFile(const QString& path) { FCaFile = path; }

protected:
    // Shows an error text in the program's message box.
    virtual void ShowError(const QString& text);
    // Shows a text in the platform's standard message box.
    virtual void ShowMessage(const QString& text);

private:
    // Cleanup: removing a partly stored file after a cancel, within a time limit.
    enum class TStage { Other, Store, Cleanup };

    bool CheckSettings();
    bool OpenConnection();
    bool ChangeToPath(const QString& path);
    bool UploadFile(const QString& localPath);
    void CloseConnection();
    static std::int64_t GetLocalFileSize(const QString& path);
    // The transfer's progress event; returns true to abort the transfer.
    bool FTPWork(std::int64_t count);

    void InitHandle();
    // Runs the prepared request to its end, an abort, or a failure.
    int RunRequest();
    // Whether a cancel was asked for, through the callback, Cancel or Abort.
    bool Cancelled();
    // Whether the running request is to end now.
    bool Stopping() const;
    void WakeUp();
    // Runs one request on the connection: an upload from FSource when it is set,
    // otherwise a request without data (log-in, folder change, SIZE, commands).
    bool Perform(const std::string& url, TStage stage);
    // Removes a remote file of the current folder, ignoring every failure.
    void DeleteRemote(const QString& name);
    std::string UrlFor(const QString& folder, const QString& file, QString* error) const;
    // The reason for the last failed request, as the server or libcurl gives it.
    QString ErrorText() const;
    // Notes why the operation failed, unless it was cancelled or a reason is noted.
    void Fail(const QString& AReason);

    static std::size_t ReadData(char* buffer, std::size_t size, std::size_t count, void* self);
    static std::size_t ServerReply(char* buffer, std::size_t size, std::size_t count, void* self);
    static int TransferInfo(void* self, std::int64_t dltotal, std::int64_t dlnow,
                            std::int64_t ultotal, std::int64_t ulnow);

    QString FServer;
    std::int32_t FPort;
    bool FPassive;
    QString FPath;
    QString FUsername;
    QString FPassword;
    CURL* FIdFTP = nullptr;
    CURLM* FMulti = nullptr; // holds the connection between requests
    std::mutex FMultiLock;   // FMulti against Abort from another thread
    TUploaderReport FReport;
    QString FFailure;
    std::int64_t FTotalSize = 0;
    std::int64_t FUploadedSize = 0;
    std::int32_t FA = 0;
    std::int32_t FB = 100;
    TOnProgress FOnProgress;
    bool FCancel = false;
    bool FAborted = false;
    std::atomic<bool> FCancelRequested{false};
    std::atomic<bool> FAbortRequested{false};
    bool FCleanupLimited = false; // this removal runs under Abort's time limit

    // libcurl plumbing
    bool FConnected = false;
    bool FBusy = false; // inside a public operation: refuses re-entry from the callback
    TStage FStage = TStage::Other;
    QFile* FSource = nullptr;
    bool FTextMode = false;
    std::int64_t FLastReported = -1;
    std::int64_t FLastReportMs = 0;
    long FSslLevel; // CURLOPT_USE_SSL
    QString FCaFile;
    std::string FLastReply;
    std::string FReplyLine;
    std::unique_ptr<char[]> FErrorBuffer;
    std::int64_t FRemoteSize = -1;
    int FLastCode = 0;
};
