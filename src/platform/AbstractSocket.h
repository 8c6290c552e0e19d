#pragma once
// Unix stream sockets in the abstract namespace (a leading NUL byte): names that are
// no files, dropped by the kernel with their process.

#include <QByteArray>

#include <sys/socket.h>
#include <sys/un.h>

struct TAbstractAddress {
    sockaddr_un Address{};
    socklen_t Length = 0;
    const sockaddr* Raw() const { return reinterpret_cast<const sockaddr*>(&Address); }
};

// The address of name (without its leading NUL), cut to what an address can hold.
TAbstractAddress AbstractAddress(const QByteArray& name);
// A non-blocking stream socket closed on exec, or -1 (errno set).
int StreamSocket();
