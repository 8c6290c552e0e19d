#include "delivery/PasswordStore.h"

#include "core/UConfiguration.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMap>
#include <QThread>

#include <qt6keychain/keychain.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace {

const QString kService = QStringLiteral("Kapto");
// How long the first question waits for the keyring to say whether it is there.
constexpr int kProbeWaitMs = 2000;
// How long one read, and the whole load at start-up, wait for answers.
constexpr int kReadWaitMs = 2000;
constexpr int kLoadWaitMs = 5000;
// How long the worker may take to end once the program does.
constexpr int kStopWaitMs = 500;

QString Key(const QString& server, const QString& username) {
    return username + u'@' + server;
}

// One keyring request and, once it has ended, its answer.
struct TTicket {
    std::mutex Lock;
    std::condition_variable Ended;
    bool Finished = false;
    QKeychain::Error Error = QKeychain::OtherError;
    QString Text;

    // Waits for the answer until the deadline; false when it has not come.
    bool Wait(const QDeadlineTimer& deadline) {
        std::unique_lock<std::mutex> lock(Lock);
        return Ended.wait_until(lock, deadline.deadline<std::chrono::steady_clock>(),
                                [this] { return Finished; });
    }
};

enum class TRequest { Read, Write, Remove };

// The thread every keyring request runs on. QtKeychain runs its jobs one after the
// other in the thread that made them; a keyring that never answers holds up only
// the requests behind it here, never the window.
class TKeyringWorker {
public:
    // Null without an application (there is no event loop for the jobs then).
    static TKeyringWorker* Instance() {
        static TKeyringWorker* worker = nullptr;
        if (!worker && QCoreApplication::instance()) {
            // Left running until the application goes: then its loop is ended and the
            // thread is waited for a moment. It is never destroyed while it could run.
            worker = new TKeyringWorker;
            qAddPostRoutine([] { worker->Stop(); });
        }
        return worker;
    }

    std::shared_ptr<TTicket> Submit(TRequest request, const QString& key,
                                    const QString& text = QString()) {
        auto ticket = std::make_shared<TTicket>();
        {
            const std::lock_guard<std::mutex> lock(FLock);
            ++FPending;
        }
        QMetaObject::invokeMethod(
            FHost, [this, request, key, text, ticket] { Start(request, key, text, ticket); },
            Qt::QueuedConnection);
        return ticket;
    }

    bool WaitForAll(const QDeadlineTimer& deadline) {
        std::unique_lock<std::mutex> lock(FLock);
        return FIdle.wait_until(lock, deadline.deadline<std::chrono::steady_clock>(),
                                [this] { return FPending == 0; });
    }

private:
    TKeyringWorker() {
        FThread.setObjectName(QStringLiteral("keyring"));
        FHost = new QObject;
        FHost->moveToThread(&FThread);
        QObject::connect(&FThread, &QThread::finished, FHost, &QObject::deleteLater);
        FThread.start();
    }

    void Stop() {
        FThread.quit();
        FThread.wait(kStopWaitMs);
    }

    // On the worker thread.
    void Start(TRequest request, const QString& key, const QString& text,
               const std::shared_ptr<TTicket>& ticket) {
        QKeychain::Job* job = nullptr;
        switch (request) {
        case TRequest::Read:
            job = new QKeychain::ReadPasswordJob(kService);
            break;
        case TRequest::Write: {
            auto* write = new QKeychain::WritePasswordJob(kService);
            write->setTextData(text);
            job = write;
            break;
        }
        case TRequest::Remove:
            job = new QKeychain::DeletePasswordJob(kService);
            break;
        }
        job->setKey(key);
        job->setAutoDelete(true);
        QObject::connect(job, &QKeychain::Job::finished, FHost, [this, ticket](QKeychain::Job* j) {
            {
                const std::lock_guard<std::mutex> lock(ticket->Lock);
                ticket->Finished = true;
                ticket->Error = j->error();
                if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(j))
                    ticket->Text = read->textData();
            }
            ticket->Ended.notify_all();
            const std::lock_guard<std::mutex> lock(FLock);
            if (--FPending == 0) FIdle.notify_all();
        });
        job->start();
    }

    QThread FThread;
    QObject* FHost = nullptr; // lives in FThread; the jobs' answers arrive here
    std::mutex FLock;
    std::condition_variable FIdle;
    int FPending = 0;
};

// What the keyring is known to hold, by key ("" for no entry): what was read from it
// or queued into it. Used on the user-interface thread only.
QMap<QString, QString>& Known() {
    static QMap<QString, QString> known;
    return known;
}

std::optional<QString> ReadEntry(const QString& key, const QDeadlineTimer& deadline) {
    TKeyringWorker* worker = TKeyringWorker::Instance();
    if (!worker) return std::nullopt;
    const std::shared_ptr<TTicket> ticket = worker->Submit(TRequest::Read, key);
    if (!ticket->Wait(deadline)) return std::nullopt;
    const std::lock_guard<std::mutex> lock(ticket->Lock);
    if (ticket->Error == QKeychain::EntryNotFound) return QString();
    if (ticket->Error != QKeychain::NoError) return std::nullopt;
    return ticket->Text;
}

// The records that carry FTP log-ins, most important first.
template <class Config> auto Records(Config& c) {
    std::vector<decltype(&c.DstFTP)> records{&c.DstFTP};
    for (auto& f : c.DstFTPLast)
        records.push_back(&f);
    return records;
}

bool HasKey(const TFTP& f) {
    return !f.Server.isEmpty() && !f.Username.isEmpty();
}

} // namespace

bool TPasswordStore::Available() {
    static std::shared_ptr<TTicket> probe;
    TKeyringWorker* worker = TKeyringWorker::Instance();
    if (!worker) return false; // no event loop to run the request in yet: ask again later
    if (!probe) {
        probe = worker->Submit(TRequest::Read, QStringLiteral("availability check"));
        probe->Wait(QDeadlineTimer(kProbeWaitMs));
    }
    const std::lock_guard<std::mutex> lock(probe->Lock);
    if (!probe->Finished) return true; // slow, locked or prompting: it may still answer
    return probe->Error == QKeychain::NoError || probe->Error == QKeychain::EntryNotFound;
}

bool TPasswordStore::Read(const QString& server, const QString& username, QString& password) {
    if (!Available()) return false;
    const std::optional<QString> stored =
        ReadEntry(Key(server, username), QDeadlineTimer(kReadWaitMs));
    if (!stored) return false;
    Known().insert(Key(server, username), *stored);
    if (stored->isEmpty()) return false;
    password = *stored;
    return true;
}

bool TPasswordStore::Write(const QString& server, const QString& username,
                           const QString& password) {
    if (!Available()) return false;
    TKeyringWorker::Instance()->Submit(TRequest::Write, Key(server, username), password);
    Known().insert(Key(server, username), password);
    return true;
}

bool TPasswordStore::Remove(const QString& server, const QString& username) {
    if (!Available()) return false;
    TKeyringWorker::Instance()->Submit(TRequest::Remove, Key(server, username));
    Known().insert(Key(server, username), QString());
    return true;
}

bool TPasswordStore::LoadPasswords(TConfiguration& c) {
    if (!Available()) return false;
    const QDeadlineTimer deadline(kLoadWaitMs);
    // One keyring request per server and user name; the most important record
    // holding a password in the clear decides what moves into the keyring.
    QMap<QString, QString> known;
    bool moved = false;
    for (const TFTP* f : Records(c)) {
        if (!HasKey(*f) || f->Password.isEmpty() || known.contains(Key(f->Server, f->Username)))
            continue;
        moved = Write(f->Server, f->Username, f->Password) || moved;
        known.insert(Key(f->Server, f->Username), f->Password);
    }
    for (TFTP* f : Records(c)) {
        if (!HasKey(*f) || !f->Password.isEmpty()) continue;
        const QString key = Key(f->Server, f->Username);
        if (!known.contains(key)) {
            const std::optional<QString> stored = ReadEntry(key, deadline);
            if (stored) Known().insert(key, *stored);
            known.insert(key, stored.value_or(QString()));
        }
        f->Password = known.value(key);
    }
    return moved;
}

void TPasswordStore::SavePasswords(const TConfiguration& c) {
    if (!Available()) return;
    QMap<QString, const TFTP*> decided;
    for (const TFTP* f : Records(c))
        if (HasKey(*f) && !decided.contains(Key(f->Server, f->Username)))
            decided.insert(Key(f->Server, f->Username), f);
    for (auto it = decided.cbegin(); it != decided.cend(); ++it) {
        const TFTP* f = it.value();
        const auto known = Known().constFind(it.key());
        if (known != Known().cend() && *known == f->Password) continue;
        if (f->Password.isEmpty())
            Remove(f->Server, f->Username);
        else
            Write(f->Server, f->Username, f->Password);
    }
}

bool TPasswordStore::Flush(int AMaxWaitMs) {
    TKeyringWorker* worker = TKeyringWorker::Instance();
    return !worker || worker->WaitForAll(QDeadlineTimer(AMaxWaitMs));
}
