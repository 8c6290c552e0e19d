#pragma once
// TPasswordStore: FTP passwords in the desktop keyring (Secret Service through
// QtKeychain), one entry per server and user name, so that config.dat never holds
// one. Without a reachable keyring nothing is stored and a password lives for the
// running session only. Every call waits for the keyring (with a time-out) in a
// local event loop that leaves user input queued.

#include <QString>

struct TConfiguration;

class TPasswordStore {
public:
    // Whether a keyring answers; asked once per process, once the application exists.
    static bool Available();

    // The stored password of this server and user name; false when there is none
    // or the keyring cannot be reached.
    static bool Read(const QString& server, const QString& username, QString& password);
    static bool Write(const QString& server, const QString& username, const QString& password);
    static bool Remove(const QString& server, const QString& username);

    // After the configuration is loaded: every FTP record (DstFTP and DstFTPLast)
    // without a password takes the stored one; a password the record already holds
    // (an older file kept it in the clear) moves into the keyring. Returns true
    // when such a password moved, so the file should be written again at once.
    static bool LoadPasswords(TConfiguration& c);
    // Before the configuration is saved: stores every record's password, and
    // removes the entry of a record whose password was cleared. DstFTP wins over
    // older history entries of the same server and user name.
    static void SavePasswords(const TConfiguration& c);
};
