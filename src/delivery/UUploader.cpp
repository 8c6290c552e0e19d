/*
 * Uploads files to an FTP server through libcurl. Each FTP step (log-in, folder change, store,
 * size check, delete) is one request on a single easy handle, run inside the uploader's own multi
 * handle. UploadFiles checks the settings, logs in and changes folder, then for each file deletes
 * any old copy, stores it and compares the server's size with the local one. Cancel and Abort only
 * set flags and wake the multi wait, and the request loop and progress callback turn those flags
 * into an aborted request. Each failure keeps its first short reason through Fail and shows its
 * detail through FReport or a dialog.
 */
#include "delivery/UUploader.h"

#include "delivery/UMessage.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QThread>
#include <QUrl>

#include <chrono>
#include <type_traits>

#include <curl/curl.h>

// TransferInfo takes std::int64_t where libcurl passes curl_off_t, so the callback's signature
// matches only when the two types are the same.
static_assert(std::is_same_v<curl_off_t, std::int64_t>, "curl_off_t must be 64-bit");

namespace {

constexpr long kConnectTimeoutSeconds = 30;
constexpr long kReplyTimeoutSeconds = 60;
// Used with a low-speed limit of one byte per second, so a connection that is open but silent
// still ends.
constexpr long kStalledSeconds = 60; // a transfer that moves no byte for this long fails
// Progress is reported on every change of the byte count; the interval only repeats a report while
// the count stands still.
constexpr std::int64_t kReportIntervalMs = 100;
constexpr long kCleanupMs = 1000; // removing a partly stored file after a cancel
// curl_multi_poll waits at most this long per round, so Stopping is checked at least once a second
// even without a wakeup.
constexpr int kPollMs = 1000;     // Abort wakes the wait at once

// Gates processEvents and the dialogs, which need the application's thread; it is false before a
// QCoreApplication exists.
bool OnApplicationThread() {
    return QCoreApplication::instance() &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

// A monotonic clock, used only for differences between reports, so wall-clock changes cannot delay
// or flood them.
std::int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Returning the full size tells libcurl that everything was consumed; any body a request brings
// back is dropped.
std::size_t Discard(char*, std::size_t size, std::size_t count, void*) {
    return size * count;
}

// Replies that carry the reason for these failures in the server's own words.
bool IsReplyError(CURLcode code) {
    switch (code) {
    case CURLE_LOGIN_DENIED:
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_UPLOAD_FAILED:
    case CURLE_QUOTE_ERROR:
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_REMOTE_DISK_FULL:
    case CURLE_FTP_COULDNT_SET_TYPE:
    case CURLE_FTP_PORT_FAILED:
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_WEIRD_SERVER_REPLY:
        return true;
    default:
        return false;
    }
}

// Explicit TLS when the server offers it. libcurl 7.87 and 7.88 send an active-mode
// data connection unencrypted after agreeing to protect it, which every server
// refuses: with those versions active mode protects the control connection only.
long SslLevel(bool passive) {
    const unsigned version = curl_version_info(CURLVERSION_NOW)->version_num;
    // version_num holds major, minor and patch in one byte each, so this range covers exactly the
    // releases named above.
    const bool activeDataBroken = version >= 0x075700 && version < 0x080000;
    // Passive mode always gets TRY. Active mode on those releases gets CONTROL, which Perform
    // later lowers to NONE when the server has no TLS at all.
    return passive || !activeDataBroken ? CURLUSESSL_TRY : CURLUSESSL_CONTROL;
}

// The user's words for a failed log-in, folder change or store.
QString ConnectFailure(CURLcode code) {
    // Used for both log-in and folder-change failures; any code not listed falls back to the
    // generic log-in text.
    switch (code) {
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("The server refused the password");
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("The server name is not known");
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("The server refused the connection");
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_FTP_ACCEPT_TIMEOUT:
        return QStringLiteral("The server did not answer");
    case CURLE_PEER_FAILED_VERIFICATION:
        return QStringLiteral("The server's certificate is not trusted");
    default:
        return QStringLiteral("Could not log in to the server");
    }
}

QString StoreFailure(CURLcode code) {
    switch (code) {
    case CURLE_REMOTE_DISK_FULL:
        return QStringLiteral("The server's disk is full");
    case CURLE_UPLOAD_FAILED:
    case CURLE_REMOTE_ACCESS_DENIED:
        return QStringLiteral("The server refused the file");
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("The server stopped answering");
    default:
        return QStringLiteral("The connection broke off during the upload");
    }
}

// Removes the first case-sensitive occurrence of what when s begins with it in any case.
void RemovePrefix(QString& s, const QString& what) {
    if (!s.startsWith(what, Qt::CaseInsensitive)) return;
    const qsizetype at = s.indexOf(what);
    if (at >= 0) s.remove(at, what.size());
}

} // namespace

// Checks UTF-16 units below 0x20 and DEL only. CR and LF are among them, so a name holding either
// is refused before it reaches a raw command.
bool HasControlCharacter(const QString& s) {
    for (QChar c : s)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) return true;
    return false;
}

// The TLS level is fixed here from the passive flag and may only be lowered later by Perform. The
// error buffer is zeroed at CURL_ERROR_SIZE, the size libcurl requires.
TUploader::TUploader(const QString& AServer, std::int32_t APort, bool APassive,
                     const QString& APath, const QString& AUsername, const QString& APassword)
    : FServer(AServer), FPort(APort), FPassive(APassive), FPath(APath), FUsername(AUsername),
      FPassword(APassword), FSslLevel(SslLevel(APassive)),
      FErrorBuffer(new char[CURL_ERROR_SIZE]()) {
    // A function-local static, so the global libcurl setup runs once per process on the first
    // construction; its result is not checked.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
}

TUploader::~TUploader() {
    if (FIdFTP) curl_easy_cleanup(FIdFTP);
    if (FMulti) curl_multi_cleanup(FMulti);
}

// Safe to call from another thread: it sets a flag and wakes the poll, and the loop in RunRequest
// does the rest. A removal of a partly stored file still runs after a Cancel.
void TUploader::Cancel() {
    FCancelRequested = true;
    WakeUp();
}

// Like Cancel, but a removal that follows is limited to kCleanupMs, and an unlimited removal
// already running is stopped.
void TUploader::Abort() {
    FAbortRequested = true;
    WakeUp();
}

void TUploader::WakeUp() {
    // The lock keeps CloseConnection and InitHandle from freeing or replacing FMulti while the
    // wakeup uses it.
    const std::lock_guard<std::mutex> lock(FMultiLock);
    if (FMulti) curl_multi_wakeup(FMulti);
}

bool TUploader::Cancelled() {
    // Latches either request into FCancel, which stays set until the next TestConnection or
    // UploadFiles clears it.
    if (FCancelRequested || FAbortRequested) FCancel = true;
    return FCancel;
}

// A removal after a cancel runs on, unless the program ends and the removal has no
// time limit of its own.
bool TUploader::Stopping() const {
    // Example: after Cancel, a cleanup DELE runs to its end; after Abort it runs with the
    // one-second limit, because Perform set FCleanupLimited when it started.
    if (FStage == TStage::Cleanup) return FAbortRequested && !FCleanupLimited;
    return FCancelRequested || FAbortRequested;
}

bool TUploader::TestConnection() {
    // FBusy refuses re-entry, which processEvents during a transfer could otherwise allow.
    if (FBusy) return false;
    FBusy = true;
    // With no progress callback, OpenConnection and ChangeToPath report no steps and cannot be
    // cancelled through it.
    FOnProgress = nullptr;
    FCancel = false;
    FFailure.clear();
    const bool ok = CheckSettings() && OpenConnection() && ChangeToPath(FPath);
    if (ok) CloseConnection();
    FBusy = false;
    return ok;
}

bool TUploader::UploadFiles(const QStringList& AFiles, int A, int B,
                            const TOnProgress& OnProgress) {
    if (FBusy) return false;
    FFailure.clear();
    // Settings are checked before FBusy is set, so an incomplete setup returns without touching
    // the running state.
    if (!CheckSettings()) return false;
    FBusy = true;
    FCancel = false;
    FAborted = false;
    // Progress runs from A to B across all files. Example: A 10, B 90, files of 100 and 300 bytes;
    // with 150 bytes of the second file sent, 10 + (100+150)*80/400 = 60.
    FA = A;
    FB = B;
    FOnProgress = OnProgress;
    FTotalSize = 0;
    FUploadedSize = 0;
    for (const QString& file : AFiles)
        FTotalSize += GetLocalFileSize(file);

    bool ok = OpenConnection() && ChangeToPath(FPath);
    // Stops at the first failing file; each failure path in UploadFile has already recorded its
    // reason.
    for (qsizetype i = 0; ok && i < AFiles.size(); ++i)
        ok = UploadFile(AFiles[i]);
    if (ok) CloseConnection();
    FOnProgress = nullptr;
    FBusy = false;
    return ok;
}

bool TUploader::CheckSettings() {
    QString server = FServer.trimmed();
    RemovePrefix(server, QStringLiteral("ftp://"));
    RemovePrefix(server, QStringLiteral("ftp."));

    QStringList messages;
    if (server.isEmpty()) messages << QStringLiteral("FTP Server is empty");
    if (FPort == 0) messages << QStringLiteral("FTP Port is empty");
    if (FUsername.isEmpty()) messages << QStringLiteral("FTP Username is empty");
    if (FPassword.isEmpty()) messages << QStringLiteral("FTP Password is empty");
    if (messages.isEmpty()) return true;
    Fail(QStringLiteral("The FTP settings are incomplete"));
    // All missing fields are shown together, one per line, while Fail keeps the single short
    // reason.
    ShowError(messages.join(QLatin1Char('\n')));
    return false;
}

bool TUploader::OpenConnection() {
    if (FConnected) CloseConnection();
    if (FOnProgress) {
        // The callback can set FCancel; a cancel here ends the attempt before any network request.
        FOnProgress(QStringLiteral("Logging in..."), FA, FCancel);
        if (FCancel) return false;
    }
    QString error;
    // The log-in is a body-less request on the server's root URL; a successful Perform sets
    // FConnected.
    const std::string url = UrlFor(QString(), QString(), &error);
    if (url.empty()) {
        Fail(QStringLiteral("The server name is not valid"));
        ShowError(error);
    } else if (!Perform(url, TStage::Other) && !Cancelled()) {
        Fail(ConnectFailure(static_cast<CURLcode>(FLastCode)));
        ShowError(ErrorText());
    }
    // Returns FConnected rather than the request's result; it is false after the close above and
    // stays false on an invalid URL.
    return FConnected;
}

bool TUploader::ChangeToPath(const QString& path) {
    if (FOnProgress) {
        FOnProgress(QStringLiteral("Changing path..."), FA, FCancel);
        if (FCancel) return false;
    }
    // With single-CWD mode libcurl changes to the whole folder in one CWD command before the
    // body-less request ends.
    const std::string url = UrlFor(path, QString(), nullptr);
    if (!url.empty() && Perform(url, TStage::Other)) return true;
    if (!Cancelled()) {
        // A refused CWD comes back as remote-access-denied, so that code is read as a missing
        // folder.
        Fail(FLastCode == CURLE_REMOTE_ACCESS_DENIED
                 ? QStringLiteral("The folder %1 does not exist on the server").arg(path)
                 : ConnectFailure(static_cast<CURLcode>(FLastCode)));
        ShowMessage(QStringLiteral("Path does not exist"));
    }
    // Closes on every failure, including a cancel, so the next attempt logs in afresh.
    CloseConnection();
    return false;
}

bool TUploader::UploadFile(const QString& localPath) {
    const QString remoteName = QFileInfo(localPath).fileName();
    const std::int64_t localSize = GetLocalFileSize(localPath);
    // A ".html" name is sent in ASCII mode, which may change line endings and therefore the byte
    // count the server stores.
    FTextMode = remoteName.endsWith(QStringLiteral(".html"));
    const std::string url = UrlFor(FPath, remoteName, nullptr);
    // A control character would end the FTP command early and start another one.
    if (url.empty() || HasControlCharacter(remoteName)) {
        Fail(QStringLiteral("The file name cannot be sent"));
        ShowError(QString::fromUtf8(curl_easy_strerror(CURLE_URL_MALFORMAT)));
        CloseConnection();
        return false;
    }

    // Any earlier copy under the same name is removed first; a missing file does not fail this
    // step.
    DeleteRemote(remoteName);

    QFile source(localPath);
    if (!source.open(QIODevice::ReadOnly)) {
        if (!Cancelled()) Fail(QStringLiteral("The picture could not be read"));
        if (!FCancel)
            ShowError(
                QStringLiteral("Cannot open file \"%1\". %2").arg(localPath, source.errorString()));
        CloseConnection();
        return false;
    }
    // FSource points to this stack QFile only during the store, and ReadData reads from it;
    // Perform also takes the upload size from it.
    FSource = &source;
    const bool stored = Perform(url, TStage::Store);
    FSource = nullptr;
    if (!stored) {
        if (!Cancelled()) {
            Fail(StoreFailure(static_cast<CURLcode>(FLastCode)));
            ShowError(ErrorText());
        }
        // Leave no partial file under the final name.
        DeleteRemote(remoteName);
        CloseConnection();
        return false;
    }
    // A cancel that comes after a complete store still removes the file, so a cancelled upload
    // leaves nothing on the server.
    if (Cancelled()) {
        DeleteRemote(remoteName);
        return false;
    }

    FTextMode = false; // SIZE counts the bytes as stored
    FRemoteSize = -1;
    // The body-less request on the file URL makes libcurl ask for its size. FRemoteSize stays -1
    // when none is reported, which never equals a local size, so the file then counts as
    // incomplete.
    if (Perform(url, TStage::Other))
        curl_easy_getinfo(FIdFTP, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &FRemoteSize);
    if (Cancelled()) {
        DeleteRemote(remoteName);
        CloseConnection();
        return false;
    }
    if (FRemoteSize == localSize) {
        // Counted only after the size check, so the next file's progress starts from the bytes
        // verified so far.
        FUploadedSize += localSize;
        return true;
    }
    Fail(QStringLiteral("%1 arrived incomplete on the server").arg(remoteName));
    ShowError(QStringLiteral("%1 could not be uploaded.").arg(remoteName));
    DeleteRemote(remoteName);
    CloseConnection();
    return false;
}

void TUploader::CloseConnection() {
    // Only a successful request sets FConnected. Handles left by a failed log-in stay until the
    // destructor or the next CloseConnection after a success.
    if (!FConnected) return;
    // Dropping the handles closes their cached connection with QUIT.
    curl_easy_cleanup(FIdFTP);
    FIdFTP = nullptr;
    {
        const std::lock_guard<std::mutex> lock(FMultiLock);
        // Held under the lock because WakeUp may be reading FMulti from another thread.
        curl_multi_cleanup(FMulti);
        FMulti = nullptr;
    }
    FConnected = false;
}

std::int64_t TUploader::GetLocalFileSize(const QString& path) {
    const QFileInfo info(path);
    // Zero for a missing path or one that is not a regular file.
    return info.isFile() ? info.size() : 0;
}

bool TUploader::FTPWork(std::int64_t count) {
    if (FOnProgress) {
        const std::int64_t now = NowMs();
        // Example: a report at time 1000 with count unchanged makes the next one due at 1100; a
        // changed count is reported at once.
        if (count != FLastReported || now - FLastReportMs >= kReportIntervalMs) {
            const std::int64_t percent =
                FTotalSize > 0 ? FA + (FUploadedSize + count) * (FB - FA) / FTotalSize : FA;
            FLastReported = count;
            FLastReportMs = now;
            FOnProgress(QStringLiteral("Uploading..."), static_cast<int>(percent), FCancel);
        }
    }
    bool abort = false;
    // FAborted makes this ask libcurl to abort only once per upload; a request already aborted is
    // not asked again.
    if (FCancel && !FAborted) {
        FAborted = true;
        abort = true;
    }
    // Keeps the interface running during the transfer, which is how a click on the toast can reach
    // Cancel.
    if (OnApplicationThread()) QCoreApplication::processEvents();
    return abort;
}

void TUploader::InitHandle() {
    {
        const std::lock_guard<std::mutex> lock(FMultiLock);
        // The multi handle survives between requests and is freed only by CloseConnection or the
        // destructor.
        if (!FMulti) FMulti = curl_multi_init();
    }
    FIdFTP = curl_easy_init();
    CURL* h = FIdFTP;
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, FErrorBuffer.get());
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // libcurl copies string options, so the temporary UTF-8 buffers may end with the statement.
    curl_easy_setopt(h, CURLOPT_USERNAME, FUsername.toUtf8().constData());
    curl_easy_setopt(h, CURLOPT_PASSWORD, FPassword.toUtf8().constData());
    // A null port means passive mode; "-" asks for active mode on the default address.
    curl_easy_setopt(h, CURLOPT_FTPPORT, FPassive ? nullptr : "-");
    // One CWD with the whole path rather than one per folder level.
    curl_easy_setopt(h, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
    curl_easy_setopt(h, CURLOPT_USE_SSL, FSslLevel);
    curl_easy_setopt(h, CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_TLS));
    // Uploads over TLS 1.3 data connections lose their end with several servers
    // (the close_notify races the server's read), so stay at TLS 1.2.
    curl_easy_setopt(h, CURLOPT_SSLVERSION,
                     static_cast<long>(CURL_SSLVERSION_TLSv1_2) |
                         static_cast<long>(CURL_SSLVERSION_MAX_TLSv1_2));
    if (!FCaFile.isEmpty())
        curl_easy_setopt(h, CURLOPT_CAINFO, QFile::encodeName(FCaFile).constData());
    // No proxy from the environment: the upload connects to the server itself.
    curl_easy_setopt(h, CURLOPT_PROXY, "");
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, kReplyTimeoutSeconds);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, kStalledSeconds);
    // Must be off, or the transfer callback below is never called and neither progress nor
    // cancelling works.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &TUploader::TransferInfo);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, this);
    // FTP control replies arrive through the header callback, which keeps the last one for
    // ErrorText.
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &TUploader::ServerReply);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &Discard);
    curl_easy_setopt(h, CURLOPT_READFUNCTION, &TUploader::ReadData);
    curl_easy_setopt(h, CURLOPT_READDATA, this);
}

bool TUploader::Perform(const std::string& url, TStage stage) {
    if (!FIdFTP) InitHandle();
    CURL* h = FIdFTP;
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    // A set FSource makes this request a store; otherwise it is body-less, a log-in, CWD, SIZE or
    // a carrier for quote commands.
    if (FSource) {
        curl_easy_setopt(h, CURLOPT_NOBODY, 0L);
        curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(FSource->size()));
    } else {
        curl_easy_setopt(h, CURLOPT_UPLOAD, 0L);
        curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
    }
    // Set on every request because the handle is reused and keeps the setting of the previous one.
    curl_easy_setopt(h, CURLOPT_TRANSFERTEXT, FTextMode ? 1L : 0L);
    // Cleared per request, so ErrorText describes only this request.
    FErrorBuffer[0] = '\0';
    FLastReply.clear();
    FReplyLine.clear();
    // -1 matches no byte count, so the first progress call of a request always reports.
    FLastReported = -1;
    FLastReportMs = 0;
    FStage = stage;
    // Removing a partly stored file must not hold up an ending program for long.
    FCleanupLimited = stage == TStage::Cleanup && FAbortRequested;
    // Zero removes the overall limit again for requests after a limited cleanup.
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, FCleanupLimited ? kCleanupMs : 0L);
    auto code = static_cast<CURLcode>(RunRequest());
    // CONTROL insists on TLS, and a server that has none fails with this code. Falling back to
    // NONE lasts for the rest of this uploader's life, since InitHandle also reads FSslLevel.
    if (code == CURLE_USE_SSL_FAILED && FSslLevel == CURLUSESSL_CONTROL) {
        // The server offers no TLS: go on in the clear, as TRY would.
        FSslLevel = CURLUSESSL_NONE;
        curl_easy_setopt(h, CURLOPT_USE_SSL, FSslLevel);
        FErrorBuffer[0] = '\0';
        FLastReply.clear();
        code = static_cast<CURLcode>(RunRequest());
    }
    FStage = TStage::Other;
    FLastCode = code;
    // Set by any successful request and never cleared here; only CloseConnection clears it.
    if (code == CURLE_OK) FConnected = true;
    return code == CURLE_OK;
}

// The request runs in the uploader's own multi handle, whose wait Abort can wake:
// an abort takes effect at once, not at libcurl's next progress call.
int TUploader::RunRequest() {
    // A request asked to stop before it starts is never added to the multi handle.
    if (Stopping()) return CURLE_ABORTED_BY_CALLBACK;
    curl_multi_add_handle(FMulti, FIdFTP);
    CURLcode code = CURLE_ABORTED_BY_CALLBACK;
    for (bool done = false; !done;) {
        // Leaving the loop without a done message keeps the code as aborted-by-callback.
        if (Stopping()) break; // removing the handle drops its connection
        int running = 0;
        if (curl_multi_perform(FMulti, &running) != CURLM_OK) {
            // A failure of the multi interface itself is reported as out of memory.
            code = CURLE_OUT_OF_MEMORY;
            break;
        }
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(FMulti, &left)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == FIdFTP) {
                code = message->data.result;
                done = true;
            }
        }
        // Returns early when a socket is ready or when WakeUp is called.
        if (!done) curl_multi_poll(FMulti, nullptr, 0, kPollMs, nullptr);
    }
    // Removed on every way out, so the easy handle can be reused or freed.
    curl_multi_remove_handle(FMulti, FIdFTP);
    return code;
}

void TUploader::DeleteRemote(const QString& name) {
    // The request goes to the folder's URL, and the DELE runs after it in that folder, so the bare
    // name is enough.
    const std::string url = UrlFor(FPath, QString(), nullptr);
    // The name goes raw into the command line, unlike the percent-encoded URL, hence the
    // control-character check.
    if (url.empty() || HasControlCharacter(name)) return;
    // "*": the command may fail (no such file) without failing the request.
    curl_slist* commands = curl_slist_append(nullptr, ("*DELE " + name.toUtf8()).constData());
    if (!FIdFTP) InitHandle();
    curl_easy_setopt(FIdFTP, CURLOPT_POSTQUOTE, commands);
    const bool textMode = FTextMode;
    FTextMode = false;
    // Marked as cleanup after a cancel, so Stopping lets the removal run instead of aborting it at
    // once.
    Perform(url, FCancel ? TStage::Cleanup : TStage::Other);
    FTextMode = textMode;
    // Cleared again, or every later request on the handle would also delete the file.
    curl_easy_setopt(FIdFTP, CURLOPT_POSTQUOTE, nullptr);
    curl_slist_free_all(commands);
}

std::string TUploader::UrlFor(const QString& folder, const QString& file, QString* error) const {
    QString host = FServer;
    // A colon without a bracket is read as an IPv6 address, which a URL needs bracketed.
    if (host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('[')))
        host = QLatin1Char('[') + host + QLatin1Char(']'); // an IPv6 address
    // Relative folders start at the log-in folder, "/..." at the server's root.
    QByteArray path = "/" + QUrl::toPercentEncoding(folder, "/");
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/'))) path += '/';
    path += QUrl::toPercentEncoding(file);

    CURLU* u = curl_url();
    CURLUcode rc = curl_url_set(u, CURLUPART_SCHEME, "ftp", 0);
    if (rc == CURLUE_OK) rc = curl_url_set(u, CURLUPART_HOST, host.toUtf8().constData(), 0);
    // Masked to 16 bits. 0 leaves the scheme's default port, and so does 65536, which the settings
    // check lets through as non-zero.
    const int port = FPort & 0xffff;
    if (rc == CURLUE_OK && port != 0)
        rc = curl_url_set(u, CURLUPART_PORT, QByteArray::number(port).constData(), 0);
    if (rc == CURLUE_OK) rc = curl_url_set(u, CURLUPART_PATH, path.constData(), 0);
    std::string result;
    char* text = nullptr;
    if (rc == CURLUE_OK) rc = curl_url_get(u, CURLUPART_URL, &text, 0);
    if (rc == CURLUE_OK)
        result = text;
    else if (error)
        *error = QString::fromUtf8(curl_url_strerror(rc));
    curl_free(text);
    curl_url_cleanup(u);
    return result;
}

void TUploader::Fail(const QString& AReason) {
    // The first reason wins, so a later, vaguer failure (a failed cleanup, say) does not replace
    // it; nothing is recorded after a cancel.
    if (!FCancel && FFailure.isEmpty()) FFailure = AReason;
}

QString TUploader::ErrorText() const {
    const auto code = static_cast<CURLcode>(FLastCode);
    // Example: for a refused store with the reply "550 Permission denied\r\n", the text shown is
    // "Permission denied". Without such a reply, libcurl's detailed buffer, then its generic text,
    // is used.
    if (IsReplyError(code) && FLastReply.size() > 4 &&
        (FLastReply[0] == '4' || FLastReply[0] == '5'))
        return QString::fromUtf8(FLastReply.substr(4)).trimmed();
    if (FErrorBuffer[0]) return QString::fromUtf8(FErrorBuffer.get());
    return QString::fromUtf8(curl_easy_strerror(code));
}

// Called by libcurl for the upload body; 0 at the file's end completes the store, and a read error
// aborts the transfer.
std::size_t TUploader::ReadData(char* buffer, std::size_t size, std::size_t count, void* self) {
    QFile* source = static_cast<TUploader*>(self)->FSource;
    if (!source) return 0;
    const qint64 n = source->read(buffer, static_cast<qint64>(size * count));
    return n < 0 ? CURL_READFUNC_ABORT : static_cast<std::size_t>(n);
}

std::size_t TUploader::ServerReply(char* buffer, std::size_t size, std::size_t count, void* self) {
    auto* uploader = static_cast<TUploader*>(self);
    const std::size_t n = size * count;
    std::string& line = uploader->FReplyLine;
    line.append(buffer, n);
    // Pieces are gathered until a line ends. Example: "230-Welcome\r\n" is dropped and "230 Logged
    // in\r\n" is kept, so FLastReply holds the request's last final reply.
    if (!line.empty() && line.back() == '\n') {
        // The last line of a reply is "NNN text"; "NNN-text" lines continue it.
        if (line.size() > 3 && line[3] == ' ') uploader->FLastReply = line;
        line.clear();
    }
    return n;
}

int TUploader::TransferInfo(void* self, std::int64_t, std::int64_t, std::int64_t,
                            std::int64_t ulnow) {
    auto* uploader = static_cast<TUploader*>(self);
    // A nonzero return makes libcurl abort the transfer; stopping applies in every stage, progress
    // only in stores.
    if (uploader->Stopping()) return 1;
    if (uploader->FStage != TStage::Store) return 0;
    return uploader->FTPWork(ulnow) ? 1 : 0;
}

void TUploader::ShowError(const QString& text) {
    // Without a report hook, text raised off the application's thread is not shown; its short
    // reason still stays in FFailure.
    if (FReport)
        FReport(TUploaderText::Error, text);
    else if (OnApplicationThread())
        ShowText(TUploaderText::Error, text);
}

void TUploader::ShowMessage(const QString& text) {
    if (FReport)
        FReport(TUploaderText::Message, text);
    else if (OnApplicationThread())
        ShowText(TUploaderText::Message, text);
}

void TUploader::ShowText(TUploaderText AKind, const QString& AText) {
    if (AKind == TUploaderText::Error) {
        TMessageForm::Execute(AText);
        return;
    }
    // Messages get a plain modal box titled with the application's name; errors go to TMessageForm
    // above.
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), AText,
                    QMessageBox::Ok);
    box.exec();
}
