// The link's socket calls over POSIX sockets.
#include "platform/hio/SO.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Reads errno, so call it straight after the failed call, before anything else can overwrite the
// value.
s32 ErrorCode()
{
    switch (errno) {
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    // Where both names have the same value, a second case label would not compile.
    case EWOULDBLOCK:
#endif
    case EINTR:
    // A non-blocking connect that has only started lands here, so SOConnect answers SO_EAGAIN
    // while the connection is still being made.
    case EINPROGRESS:
        return SO_EAGAIN;
    case ECONNRESET:
    case ECONNABORTED:
    case EPIPE:
        return SO_ECONNRESET;
    default:
        return SO_EFAIL;
    }
}

sockaddr_in ToHost(const SOSockAddrIn& a)
{
    // Zeroes the padding too. The caller's len and family are not looked at: the result is an
    // AF_INET address whatever they hold.
    sockaddr_in out{};
    out.sin_family = AF_INET;
    out.sin_port = htons(a.port);
    // Network order puts the high byte first: 0x7F000001 is stored as the bytes 7F 00 00 01.
    out.sin_addr.s_addr = htonl(a.addr);
    return out;
}

void FromHost(const sockaddr_in& a, SOSockAddrIn* out)
{
    out->len = sizeof(SOSockAddrIn);
    out->family = SO_PF_INET;
    out->port = ntohs(a.sin_port);
    out->addr = ntohl(a.sin_addr.s_addr);
}

} // namespace

s32 SOInit()
{
    return 0;
}

s32 SOStartup(const SOConfig*)
{
    return 0;
}

s32 SOCleanup()
{
    return 0;
}

s32 IPGetConfigError(void*)
{
    return 0;
}

s32 SOSocket(s32 family, s32 type, s32 protocol)
{
    if (family != SO_PF_INET || type != SO_SOCK_STREAM)
        return SO_EFAIL;
    // SOCK_CLOEXEC keeps the descriptor from leaking into programs this process starts. `protocol`
    // goes to the host untranslated.
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, protocol);
    if (s < 0)
        return ErrorCode();
    // A restarted game rebinds its port at once instead of failing while old connections linger.
    const int on = 1;
    // The result is not checked: if the option cannot be set, the socket is still handed out.
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    return s;
}

s32 SOBind(s32 socket, const SOSockAddrIn* addr)
{
    if (addr == nullptr)
        return SO_EFAIL;
    const sockaddr_in a = ToHost(*addr);
    return bind(socket, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0 ? 0 : ErrorCode();
}

s32 SOListen(s32 socket, s32 backlog)
{
    return listen(socket, backlog) == 0 ? 0 : ErrorCode();
}

s32 SOFcntl(s32 socket, s32 cmd, s32 arg)
{
    // Both commands need the current flags, so a bad descriptor is reported before an unknown
    // command is.
    const int flags = fcntl(socket, F_GETFL, 0);
    if (flags < 0)
        return ErrorCode();
    if (cmd == SO_F_GETFL)
        return (flags & O_NONBLOCK) != 0 ? SO_O_NONBLOCK : 0;
    if (cmd != SO_F_SETFL)
        return SO_EFAIL;
    // Changes the one bit and carries the descriptor's other status flags over, since F_SETFL
    // replaces the whole set. The link's 4 is only tested here, never passed to the host.
    const int want = (arg & SO_O_NONBLOCK) != 0 ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    return fcntl(socket, F_SETFL, want) == 0 ? 0 : ErrorCode();
}

s32 SOAccept(s32 socket, SOSockAddrIn* addr)
{
    sockaddr_in a{};
    socklen_t len = sizeof a;
    // The new socket starts out blocking even when the listening one is not, so a caller that must
    // not wait sets SO_O_NONBLOCK on it as well.
    const int s = accept4(socket, reinterpret_cast<sockaddr*>(&a), &len, SOCK_CLOEXEC);
    if (s < 0)
        return ErrorCode();
    if (addr != nullptr)
        FromHost(a, addr);
    return s;
}

s32 SOConnect(s32 socket, const SOSockAddrIn* addr)
{
    if (addr == nullptr)
        return SO_EFAIL;
    const sockaddr_in a = ToHost(*addr);
    return connect(socket, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0 ? 0 : ErrorCode();
}

s32 SORecv(s32 socket, void* buf, s32 len, s32 flags)
{
    if (buf == nullptr || len < 0)
        return SO_EFAIL;
    // Only SO_MSG_DONTWAIT is translated; other flag bits are dropped. The count never exceeds
    // `len`, so it fits s32.
    const ssize_t n = recv(socket, buf, static_cast<size_t>(len), (flags & SO_MSG_DONTWAIT) != 0 ? MSG_DONTWAIT : 0);
    return n < 0 ? ErrorCode() : static_cast<s32>(n);
}

s32 SOSend(s32 socket, const void* buf, s32 len, s32)
{
    if (buf == nullptr || len < 0)
        return SO_EFAIL;
    // MSG_NOSIGNAL turns the SIGPIPE of a closed connection, which would end the program by
    // default, into EPIPE, and ErrorCode makes that SO_ECONNRESET.
    const ssize_t n = send(socket, buf, static_cast<size_t>(len), MSG_NOSIGNAL);
    return n < 0 ? ErrorCode() : static_cast<s32>(n);
}

s32 SOClose(s32 socket)
{
    return close(socket) == 0 ? 0 : ErrorCode();
}

s32 SOGetSockName(s32 socket, SOSockAddrIn* addr)
{
    if (addr == nullptr)
        return SO_EFAIL;
    sockaddr_in a{};
    socklen_t len = sizeof a;
    if (getsockname(socket, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        return ErrorCode();
    FromHost(a, addr);
    return 0;
}
