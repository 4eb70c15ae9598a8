// Stream sockets for the host debug link, over the host's POSIX sockets. Descriptors are s32; every call answers a
// negative SO_E* code on failure instead of setting errno. Single-threaded: call from the frame loop only.
#pragma once

#include "platform/base/PlatformTypes.h"

// Arguments, in the link's own numbering (translated to the host's values inside).
constexpr s32 SO_PF_INET = 2;
constexpr s32 SO_SOCK_STREAM = 1;
constexpr s32 SO_F_GETFL = 3;
constexpr s32 SO_F_SETFL = 4;
constexpr s32 SO_O_NONBLOCK = 4;   // SOFcntl flag: calls return SO_EAGAIN instead of waiting
constexpr s32 SO_MSG_DONTWAIT = 4; // SORecv flag: this call does not wait

// Results.
constexpr s32 SO_EAGAIN = -6;      // nothing to accept, receive or send yet; try again later
constexpr s32 SO_ECONNRESET = -15; // the peer reset or abandoned the connection
constexpr s32 SO_EFAIL = -1;        // any other failure (bad descriptor, address in use, ...)

constexpr u32 SO_INADDR_ANY = 0;
constexpr u32 SO_INADDR_LOOPBACK = 0x7F000001u; // 127.0.0.1

// An internet address; port and addr are in host byte order (the calls convert).
struct SOSockAddrIn {
    u8 len = sizeof(SOSockAddrIn);
    u8 family = SO_PF_INET;
    u16 port = 0;
    u32 addr = SO_INADDR_ANY;
};

// Start-up record. The host's stack needs no memory of ours: the hooks are kept but never called.
struct SOConfig {
    u16 vendor = 0;
    u16 version = 0;
    void* (*alloc)(u32 name, s32 size) = nullptr;
    void (*free)(u32 name, void* p, s32 size) = nullptr;
    u32 flag = 0;
    s32 timeWaitBuffer = 0;
    s32 reassemblyBuffer = 0;
};

// Library start-up and shut-down; the host stack is always up, so these answer 0.
s32 SOInit();
s32 SOStartup(const SOConfig* config);
s32 SOCleanup();
// The interface configuration's error: 0 (the host configures its own interfaces).
s32 IPGetConfigError(void* unused);

// A new socket (SO_PF_INET, SO_SOCK_STREAM, 0); its address may be reused at once after a close.
s32 SOSocket(s32 family, s32 type, s32 protocol);
s32 SOBind(s32 socket, const SOSockAddrIn* addr);
s32 SOListen(s32 socket, s32 backlog);
// SO_F_GETFL answers the socket's SO_O_NONBLOCK flag; SO_F_SETFL sets it from `arg`.
s32 SOFcntl(s32 socket, s32 cmd, s32 arg);
// A connected socket, or SO_EAGAIN on a non-blocking socket with nobody waiting. `addr` may be null.
s32 SOAccept(s32 socket, SOSockAddrIn* addr);
// Connects (waiting) to `addr`; 0 on success.
s32 SOConnect(s32 socket, const SOSockAddrIn* addr);
// Bytes received (at most `len`), 0 when the peer has closed, or a negative SO_E* code.
s32 SORecv(s32 socket, void* buf, s32 len, s32 flags);
// Bytes sent (possibly fewer than `len`) or a negative SO_E* code; a vanished peer gives SO_ECONNRESET, never a
// signal.
s32 SOSend(s32 socket, const void* buf, s32 len, s32 flags);
s32 SOClose(s32 socket);
// The address the socket is bound to (the port chosen by the host when it was bound to port 0).
s32 SOGetSockName(s32 socket, SOSockAddrIn* addr);
