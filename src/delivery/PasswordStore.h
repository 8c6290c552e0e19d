#pragma once
// TPasswordStore: FTP passwords in the desktop keyring (Secret Service through
// QtKeychain), one entry per server and user name, so that config.dat never holds
// one. Without a reachable keyring nothing is stored and a password lives for the
// running session only.
//
// Every keyring request runs on a worker thread of its own, in order. Storing and
// removing never wait: a keyring that is locked, shows a prompt or never answers
// cannot hold up the window. Reading waits, with a time limit, on a plain condition:
// the caller's thread runs no event loop meanwhile, so no queued work (a message box,
// say) can run inside the wait.

#include <QString>

struct TConfiguration;

class TPasswordStore {
public:
    // Whether a keyring answers. The first call (at start-up) asks and waits a short
    // while for the answer; later calls never wait, and a keyring that has not
    // answered yet counts as there.
    static bool Available();

    // The stored password of this server and user name; false when there is none,
    // the keyring cannot be reached or does not answer in time.
    static bool Read(const QString& server, const QString& username, QString& password);
    // Queue the change and return at once; false when no keyring is there.
    static bool Write(const QString& server, const QString& username, const QString& password);
    static bool Remove(const QString& server, const QString& username);

    // After the configuration is loaded: every FTP record (DstFTP and DstFTPLast)
    // without a password takes the stored one; a password the record already holds
    // (an older file kept it in the clear) moves into the keyring. Returns true
    // when such a password moved, so the file should be written again at once. The
    // whole load waits a few seconds at most.
    static bool LoadPasswords(TConfiguration& c);
    // Before the program ends: queues every record's password that differs from
    // what the keyring is known to hold, and the removal of a record's entry whose
    // password was cleared. DstFTP wins over older history entries of the same
    // server and user name. Does not wait; see Flush.
    static void SavePasswords(const TConfiguration& c);

    // Waits at most AMaxWaitMs for the queued requests; true when all have ended.
    static bool Flush(int AMaxWaitMs);
};
