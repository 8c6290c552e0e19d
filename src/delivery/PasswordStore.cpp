#include "delivery/PasswordStore.h"

#include "core/UConfiguration.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMap>
#include <QTimer>

#include <qt6keychain/keychain.h>

#include <optional>
#include <vector>

namespace {

const QString kService = QStringLiteral("Kapto");
// Long enough for the user to answer the keyring's unlock prompt.
constexpr int kTimeoutMs = 30000;

QString Key(const QString& server, const QString& username) {
    return username + u'@' + server;
}

struct TJobResult {
    bool finished = false;
    QKeychain::Error error = QKeychain::OtherError;
    QString text;
};

// Runs a keyring job to its end or the time-out. A job still running then is left
// to finish and delete itself; its result is dropped.
TJobResult Run(QKeychain::Job* job) {
    TJobResult result;
    if (!QCoreApplication::instance()) {
        delete job;
        return result;
    }
    job->setAutoDelete(true);
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job* j) {
        result.finished = true;
        result.error = j->error();
        if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(j))
            result.text = read->textData();
        loop.quit();
    });
    QTimer::singleShot(kTimeoutMs, &loop, &QEventLoop::quit);
    job->start();
    if (!result.finished) loop.exec(QEventLoop::ExcludeUserInputEvents);
    return result; // leaving scope drops the connection along with the loop
}

TJobResult ReadEntry(const QString& key) {
    auto* job = new QKeychain::ReadPasswordJob(kService);
    job->setKey(key);
    return Run(job);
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
    static std::optional<bool> available;
    if (!QCoreApplication::instance())
        return false; // no event loop to wait in yet: ask again later
    if (!available) {
        const TJobResult r = ReadEntry(QStringLiteral("availability check"));
        available =
            r.finished && (r.error == QKeychain::NoError || r.error == QKeychain::EntryNotFound);
    }
    return *available;
}

bool TPasswordStore::Read(const QString& server, const QString& username, QString& password) {
    if (!Available()) return false;
    const TJobResult r = ReadEntry(Key(server, username));
    if (!r.finished || r.error != QKeychain::NoError) return false;
    password = r.text;
    return true;
}

bool TPasswordStore::Write(const QString& server, const QString& username,
                           const QString& password) {
    if (!Available()) return false;
    auto* job = new QKeychain::WritePasswordJob(kService);
    job->setKey(Key(server, username));
    job->setTextData(password);
    const TJobResult r = Run(job);
    return r.finished && r.error == QKeychain::NoError;
}

bool TPasswordStore::Remove(const QString& server, const QString& username) {
    if (!Available()) return false;
    auto* job = new QKeychain::DeletePasswordJob(kService);
    job->setKey(Key(server, username));
    const TJobResult r = Run(job);
    return r.finished && (r.error == QKeychain::NoError || r.error == QKeychain::EntryNotFound);
}

bool TPasswordStore::LoadPasswords(TConfiguration& c) {
    if (!Available()) return false;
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
            QString stored;
            Read(f->Server, f->Username, stored);
            known.insert(key, stored);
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
    for (const TFTP* f : decided) {
        if (f->Password.isEmpty())
            Remove(f->Server, f->Username);
        else
            Write(f->Server, f->Username, f->Password);
    }
}
