/*
 * Builds abstract Unix socket addresses and the stream sockets used with them.
 */
#include "platform/AbstractSocket.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

TAbstractAddress AbstractAddress(const QByteArray& name) {
    TAbstractAddress a;
    a.Address.sun_family = AF_UNIX;
    // sun_path[0] stays NUL: the name lives in the abstract namespace.
    const std::size_t n = std::min(std::size_t(name.size()), sizeof a.Address.sun_path - 1);
    std::memcpy(a.Address.sun_path + 1, name.constData(), n);
    // The length counts the leading NUL and the n name bytes but no terminator, so the kernel's
    // name is exactly those bytes.
    a.Length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + n);
    return a;
}

int StreamSocket() {
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
}
