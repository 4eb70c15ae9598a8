// Socket calls of the host debug link, on the loopback address with ports the host chooses.
#include "platform/hio/SO.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// A listening socket on 127.0.0.1 and a port of the host's choosing.
s32 Listen(u16* port)
{
    const s32 s = SOSocket(SO_PF_INET, SO_SOCK_STREAM, 0);
    SOSockAddrIn addr;
    addr.addr = SO_INADDR_LOOPBACK;
    // No port is given, so the host picks a free one here and SOGetSockName tells which.
    EXPECT_EQ(0, SOBind(s, &addr));
    EXPECT_EQ(0, SOListen(s, 4));
    // The flags are read first and the new one is added, so that others already set are kept.
    EXPECT_EQ(0, SOFcntl(s, SO_F_SETFL, SOFcntl(s, SO_F_GETFL, 0) | SO_O_NONBLOCK));
    SOSockAddrIn bound;
    EXPECT_EQ(0, SOGetSockName(s, &bound));
    *port = bound.port;
    return s;
}

s32 Connect(u16 port)
{
    const s32 s = SOSocket(SO_PF_INET, SO_SOCK_STREAM, 0);
    SOSockAddrIn addr;
    addr.addr = SO_INADDR_LOOPBACK;
    addr.port = port;
    // This can complete before anyone accepts, because the host queues connections for a listening
    // socket. One thread can therefore play both ends.
    EXPECT_EQ(0, SOConnect(s, &addr));
    return s;
}

// Retries a non-blocking call for up to a second while it answers SO_EAGAIN.
template <typename F>
s32 Retry(F call)
{
    // Starts as SO_EAGAIN so that the loop runs at least once. If the time runs out this is also
    // the result, so the caller's check fails instead of hanging.
    s32 r = SO_EAGAIN;
    for (int i = 0; i < 1000 && r == SO_EAGAIN; ++i) {
        r = call();
        if (r == SO_EAGAIN)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return r;
}

} // namespace

TEST(SOSocket, LoopbackConnectionCarriesDataAndReportsClose)
{
    u16 port = 0;
    const s32 listener = Listen(&port);
    ASSERT_GE(listener, 0);
    ASSERT_NE(0, port);
    EXPECT_EQ(SO_EAGAIN, SOAccept(listener, nullptr));

    const s32 client = Connect(port);
    SOSockAddrIn peer;
    const s32 server = Retry([&] { return SOAccept(listener, &peer); });
    ASSERT_GE(server, 0);
    EXPECT_EQ(SO_INADDR_LOOPBACK, peer.addr);

    // Zeroed, so the three bytes received later are followed by a terminator for the string
    // comparison.
    char buf[8] = {};
    EXPECT_EQ(SO_EAGAIN, SORecv(server, buf, sizeof buf, SO_MSG_DONTWAIT));
    EXPECT_EQ(3, SOSend(client, "abc", 3, 0));
    EXPECT_EQ(3, Retry([&] { return SORecv(server, buf, sizeof buf, SO_MSG_DONTWAIT); }));
    EXPECT_STREQ("abc", buf);

    EXPECT_EQ(0, SOClose(client));
    // Zero is the peer's orderly close, as distinct from SO_EAGAIN, which means nothing has
    // arrived yet.
    EXPECT_EQ(0, Retry([&] { return SORecv(server, buf, sizeof buf, SO_MSG_DONTWAIT); }));
    // Writing to the vanished peer fails with a code; it must not raise a signal that ends the program.
    s32 sent = 0;
    // The first sends may still succeed, since the host learns that the peer is gone only from its
    // answer. The loop goes on until one fails.
    for (int i = 0; i < 100 && sent >= 0; ++i)
        sent = SOSend(server, "x", 1, 0);
    EXPECT_LT(sent, 0);

    SOClose(server);
    SOClose(listener);
}

TEST(SOSocket, FailuresAnswerNegativeCodes)
{
    u16 port = 0;
    const s32 first = Listen(&port);
    const s32 second = SOSocket(SO_PF_INET, SO_SOCK_STREAM, 0);
    SOSockAddrIn addr;
    addr.addr = SO_INADDR_LOOPBACK;
    addr.port = port;
    EXPECT_LT(SOBind(second, &addr), 0) << "a second listener on a port in use";
    EXPECT_LT(SOBind(second, nullptr), 0);
    EXPECT_LT(SOSocket(7, SO_SOCK_STREAM, 0), 0);

    char buf[4];
    // Receiving and sending on a bad descriptor must give exactly SO_EFAIL; the two calls after
    // them need only be negative.
    EXPECT_EQ(SO_EFAIL, SORecv(-1, buf, sizeof buf, SO_MSG_DONTWAIT));
    EXPECT_EQ(SO_EFAIL, SOSend(-1, buf, sizeof buf, 0));
    EXPECT_LT(SOAccept(-1, nullptr), 0);
    EXPECT_LT(SOFcntl(-1, SO_F_GETFL, 0), 0);
    SOClose(second);
    SOClose(first);
}

TEST(SOFcntl, NonBlockingFlagRoundTrips)
{
    const s32 s = SOSocket(SO_PF_INET, SO_SOCK_STREAM, 0);
    EXPECT_EQ(0, SOFcntl(s, SO_F_GETFL, 0));
    EXPECT_EQ(0, SOFcntl(s, SO_F_SETFL, SO_O_NONBLOCK));
    // Compared whole, not masked, so no other flag of the host's may show in the answer.
    EXPECT_EQ(SO_O_NONBLOCK, SOFcntl(s, SO_F_GETFL, 0));
    EXPECT_EQ(0, SOFcntl(s, SO_F_SETFL, 0));
    EXPECT_EQ(0, SOFcntl(s, SO_F_GETFL, 0));
    SOClose(s);
}
