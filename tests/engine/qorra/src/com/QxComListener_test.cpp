// The host debug link over TCP, driven by a local client on 127.0.0.1 and a port the host chooses.
#include "engine/qorra/src/com/QxComListener.h"

#include "platform/os/OS.h"
#include "tests/engine/qorra/src/com/ComTestClient.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>
#include <string>

using comtest::Client;
using comtest::Hex;
using comtest::Reply;
using comtest::Request;

namespace {

// Everything runs on one thread. The listener works only inside Update, which the client's
// Receive, Drain and WaitClosedByPeer call while they wait, so a test that merely sends gets no
// answer until it pumps.
class QxComListenerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(mLink.HadSetupError());
        mPort = mLink.GetPort();
        ASSERT_NE(0, mPort);
    }
    // Port 0 lets the host choose a free port, so tests do not collide; SetUp reads the real one
    // back.
    QxComListener mLink{0};
    u16 mPort = 0;
};

// Writes 256 bytes into the reply and claims 1000.
u32 OversizedReply(u32, char*, char* reply)
{
    // COM_FRAME_MAX covers the 7-byte header too, so this is 7 bytes more than a reply's payload
    // can carry.
    std::memset(reply, 'A', COM_FRAME_MAX);
    return 1000;
}

// Claims 8 bytes of reply without writing any.
u32 UnwrittenReply(u32, char*, char*)
{
    return 8;
}

u32 ConstantReply(u32, char*, char* reply)
{
    std::memcpy(reply, "other", 5);
    return 5;
}

} // namespace

TEST_F(QxComListenerTest, EchoRepliesWithLittleEndianHeader)
{
    // The two bytes of this id differ, so a wrong byte order shows: it is sent as 01 02 and must
    // come back as 02 01.
    mLink.registerTool(0x0102, echoCallback);
    Client client(mPort);
    ASSERT_TRUE(client.Connected());

    // The exact bytes of a 9-byte request for tool 0 and its 9-byte reply.
    const std::string request("\x00\x00\x00\x09\x01\x00\x00\xAB\xCD", 9);
    // Checks the helper against bytes written by hand; the explicit 9 above is needed because the
    // text contains zeros.
    ASSERT_EQ(request, Request(1, 0, "\xAB\xCD"));
    ASSERT_TRUE(client.Send(request));
    EXPECT_EQ(Hex(std::string("\x09\x00\x00\x00\x00\x00\x00\xAB\xCD", 9)), Hex(client.Receive(mLink, 9)));

    const struct {
        u16 tool;
        // The empty payload makes the smallest frame, 7 bytes, and COM_PAYLOAD_MAX the largest,
        // 256.
        std::string payload;
    } cases[] = {{0x0102, "ab"}, {0, ""}, {0, std::string(COM_PAYLOAD_MAX, 'z')}};
    for (const auto& c : cases) {
        ASSERT_TRUE(client.Send(Request(1, c.tool, c.payload)));
        const std::string want = Reply(c.tool, c.payload);
        EXPECT_EQ(Hex(want), Hex(client.Receive(mLink, want.size()))) << c.payload.size() << " payload bytes";
    }
}

TEST_F(QxComListenerTest, RequestSplitOverThreeReadsIsAnsweredOnTheLast)
{
    Client client(mPort);
    const std::string request = Request(1, 0, "split!");
    ASSERT_EQ(13u, request.size());
    // The cuts fall at awkward places: 2 bytes end inside the length field, and 8 bytes hold the
    // whole 7-byte header and one byte of payload. The last 5 complete the 13.
    ASSERT_TRUE(client.Send(request.substr(0, 2)));
    EXPECT_EQ("", client.Drain(mLink));
    ASSERT_TRUE(client.Send(request.substr(2, 6)));
    EXPECT_EQ("", client.Drain(mLink));
    ASSERT_TRUE(client.Send(request.substr(8)));
    EXPECT_EQ(Hex(Reply(0, "split!")), Hex(client.Receive(mLink, 13)));
}

TEST_F(QxComListenerTest, BackToBackRequestsAreEachAnswered)
{
    Client client(mPort);
    // Sent in one piece, so one read may bring several frames. The middle request asks for no
    // reply, yet must be consumed for the third to be found.
    ASSERT_TRUE(client.Send(Request(1, 0, "one") + Request(0, 0, "quiet") + Request(1, 0, "two")));
    const std::string want = Reply(0, "one") + Reply(0, "two");
    EXPECT_EQ(Hex(want), Hex(client.Receive(mLink, want.size())));
}

TEST_F(QxComListenerTest, UnknownToolRepliesOnlyWhenAsked)
{
    Client client(mPort);
    ASSERT_TRUE(client.Send(Request(0, 0x1234, "no reply wanted")));
    EXPECT_EQ("", client.Drain(mLink));

    ASSERT_TRUE(client.Send(Request(1, 0x1234, "payload")));
    const std::string want = Reply(0x1234, "Unknown Tool ID");
    // 7 header bytes and the 15 characters of the text.
    ASSERT_EQ(22u, want.size());
    EXPECT_EQ(Hex(want), Hex(client.Receive(mLink, want.size())));

    // The connection carries on.
    ASSERT_TRUE(client.Send(Request(1, 0, "still here")));
    EXPECT_EQ(Hex(Reply(0, "still here")), Hex(client.Receive(mLink, 17)));
}

TEST_F(QxComListenerTest, BadLengthsDropTheClientWithoutPoisoningTheNext)
{
    // 0 and 6 are shorter than the 7-byte header that the length includes, 300 is beyond the
    // 256-byte frame, and the last would turn negative in a signed comparison.
    const u32 lengths[] = {0, 6, 300, 0xFFFFFFFFu};
    for (u32 length : lengths) {
        {
            Client bad(mPort);
            ASSERT_TRUE(bad.Send(Request(1, 0, "xyzxyzxyz", length)));
            EXPECT_TRUE(bad.WaitClosedByPeer(mLink)) << "length " << length;
        }
        Client good(mPort);
        // The bad client's remaining bytes must go with it; left in the buffer, they would be
        // taken for the start of this request.
        ASSERT_TRUE(good.Send(Request(1, 0, "ok")));
        EXPECT_EQ(Hex(Reply(0, "ok")), Hex(good.Receive(mLink, 9))) << "after length " << length;
        good.Close();
    }
}

TEST_F(QxComListenerTest, PartialRequestIsDiscardedWhenItsClientLeaves)
{
    {
        Client first(mPort);
        // Five of 13 bytes: the length and the reply flag. The client then leaves at the end of
        // the scope, with its request unfinished.
        ASSERT_TRUE(first.Send(Request(1, 0, "abcdef").substr(0, 5)));
        EXPECT_EQ("", first.Drain(mLink));
    }
    Client second(mPort);
    ASSERT_TRUE(second.Send(Request(1, 0, "fresh")));
    EXPECT_EQ(Hex(Reply(0, "fresh")), Hex(second.Receive(mLink, 12)));
}

TEST_F(QxComListenerTest, HandlerRepliesAreCappedAndUnwrittenBytesAreZero)
{
    mLink.registerTool(10, OversizedReply);
    mLink.registerTool(11, UnwrittenReply);
    Client client(mPort);

    ASSERT_TRUE(client.Send(Request(1, 10, "")));
    // The claimed 1000 bytes are cut to 249, the 256-byte frame less its 7-byte header.
    const std::string capped = Reply(10, std::string(COM_PAYLOAD_MAX, 'A'));
    ASSERT_EQ(COM_FRAME_MAX, capped.size());
    EXPECT_EQ(Hex(capped), Hex(client.Receive(mLink, capped.size())));

    // A request full of bytes first, so leftovers of it would show in the unwritten reply.
    ASSERT_TRUE(client.Send(Request(1, 11, std::string(40, '\x7F'))));
    const std::string zeros = Reply(11, std::string(8, '\0'));
    EXPECT_EQ(Hex(zeros), Hex(client.Receive(mLink, zeros.size())));
}

TEST_F(QxComListenerTest, RegisteringAnIdTwiceKeepsTheFirstHandler)
{
    // The result is true even when the id is taken, so it does not tell a caller whether its
    // handler is in use. Id 0 holds the echo from the start.
    EXPECT_TRUE(mLink.registerTool(0, ConstantReply));
    EXPECT_TRUE(mLink.registerTool(7, ConstantReply));
    EXPECT_TRUE(mLink.registerTool(7, echoCallback));
    EXPECT_EQ(echoCallback, mLink.FindTool(0));
    EXPECT_EQ(ConstantReply, mLink.FindTool(7));
    EXPECT_EQ(nullptr, mLink.FindTool(3));

    Client client(mPort);
    ASSERT_TRUE(client.Send(Request(1, 0, "echo")));
    EXPECT_EQ(Hex(Reply(0, "echo")), Hex(client.Receive(mLink, 11)));
}

TEST(QxComListener, PortInUseLeavesAnIdleListener)
{
    QxComListener first(0);
    ASSERT_FALSE(first.HadSetupError());
    QxComListener second(first.GetPort());
    EXPECT_TRUE(second.HadSetupError());
    EXPECT_EQ(0, second.GetPort());
    // An owner may go on updating a listener whose setup failed; it must stay idle and leave the
    // port's real holder alone.
    for (int i = 0; i < 10; ++i)
        second.Update(0.0f);

    // The first listener still serves.
    Client client(first.GetPort());
    ASSERT_TRUE(client.Send(Request(1, 0, "x")));
    EXPECT_EQ(Hex(Reply(0, "x")), Hex(client.Receive(first, 8)));
}

TEST(CreateComListener, MakesTheTcpListenerOnEveryConsoleAndDestroyClearsIt)
{
    for (bool devkit : {true, false}) {
        OSSetDevKit(devkit);
        CreateComListener(0);
        ASSERT_NE(nullptr, g_pComListener);
        auto* link = dynamic_cast<QxComListener*>(g_pComListener);
        ASSERT_NE(nullptr, link);
        EXPECT_NE(0, link->GetPort());
        EXPECT_EQ(echoCallback, link->FindTool(0));
        g_pComListener->Destroy();
        // Destroy also clears the global pointer, so code that tests it for null stops using the
        // link.
        EXPECT_EQ(nullptr, g_pComListener);
    }
    OSSetDevKit(false);
}

namespace {

// The link's end of `client`'s connection: the descriptor whose peer is the client's own address.
int LinkSideOf(const Client& client)
{
    sockaddr_in mine{};
    socklen_t len = sizeof mine;
    if (getsockname(client.Socket(), reinterpret_cast<sockaddr*>(&mine), &len) != 0)
        return -1;
    // Both ends of the connection are in this process, so the link's end is among its own
    // descriptors; 0 to 2 are the standard streams. Descriptors that are not connected sockets
    // fail in getpeername and are passed over.
    for (int fd = 3; fd < 4096; ++fd) {
        sockaddr_in peer{};
        socklen_t peerLen = sizeof peer;
        if (fd != client.Socket() && getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLen) == 0 &&
            peer.sin_port == mine.sin_port && peer.sin_addr.s_addr == mine.sin_addr.s_addr)
            return fd;
    }
    return -1;
}

// A clock the tests move by hand, so a timeout of two seconds needs no real waiting.
u64 s_now = 0;
u64 Now()
{
    return s_now;
}

} // namespace

// A client that connects and sends nothing, or stops inside a header, holds the link only until it has made no
// progress for two seconds; the client waiting behind it is then served.
TEST_F(QxComListenerTest, StalledClientIsDroppedAndTheNextServed)
{
    // Three ways to stall: no byte at all, 2 bytes of the length, and 6 of the 7 header bytes.
    const std::string stalls[] = {"", std::string("\x00\x00", 2), Request(1, 0, "abc").substr(0, 6)};
    for (const std::string& stall : stalls) {
        s_now = 1000;
        OSSetTickOverride(Now);
        Client idle(mPort);
        ASSERT_TRUE(idle.Connected());
        // The idle client has to be accepted before the other connects, or the link might serve
        // the wrong one first.
        EXPECT_EQ("", idle.Drain(mLink, 3)); // accepted
        Client waiting(mPort);
        ASSERT_TRUE(waiting.Connected());
        ASSERT_TRUE(idle.Send(stall));
        ASSERT_TRUE(waiting.Send(Request(1, 0, "hi")));
        EXPECT_EQ("", waiting.Drain(mLink, 10)) << "the link serves one client at a time";
        s_now += QxComListener::kClientTimeout / 2;
        EXPECT_EQ("", waiting.Drain(mLink, 5)) << "one second is not yet a stall";

        // Now one and a half timeouts have passed since the last progress, which is past the
        // limit.
        s_now += QxComListener::kClientTimeout;
        testing::internal::CaptureStderr();
        EXPECT_TRUE(idle.WaitClosedByPeer(mLink));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ("Warning: host debug link client sent nothing for 2 seconds; dropped\n", err);
        // The request was sent long before and waited in the socket; it is answered without being
        // sent again.
        EXPECT_EQ(Hex(Reply(0, "hi")), Hex(waiting.Receive(mLink, 9))) << Hex(stall);
        waiting.Close();
        // Lets the link notice that this client has gone before the next round connects, while the
        // clock is still the test's own.
        waiting.Drain(mLink, 3);
        OSSetTickOverride(nullptr);
    }
}

// A client that never reads its replies is dropped, with a report, once a reply cannot be written whole.
TEST_F(QxComListenerTest, ClientThatDoesNotReadIsDropped)
{
    s_now = 1000; // no time passes: only the unread replies can end this client
    OSSetTickOverride(Now);
    Client client(mPort);
    ASSERT_TRUE(client.Connected());
    EXPECT_EQ("", client.Drain(mLink, 3)); // accepted
    // Small buffers both ways, so unread replies fill them within a few dozen requests.
    const int small = 4096;
    setsockopt(client.Socket(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    const int linkSide = LinkSideOf(client);
    ASSERT_GE(linkSide, 0);
    // Set on the link's own socket, since its send buffer is the one that must fill up.
    setsockopt(linkSide, SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    const std::string request = Request(1, 0, std::string(COM_PAYLOAD_MAX, 'r'));
    testing::internal::CaptureStderr();
    for (int i = 0; i < 2000; ++i) {
        // The result is ignored: once the link drops the client, sending fails, and that is
        // expected. The 2000 requests ask for about 512000 bytes of replies, far more than the
        // small buffers hold.
        client.Send(request);
        mLink.Update(1.0f / 60.0f);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    OSSetTickOverride(nullptr);
    EXPECT_NE(std::string::npos, err.find("Warning: host debug link client does not take its replies; dropped\n"))
        << err;
    // The link goes on serving.
    Client next(mPort);
    ASSERT_TRUE(next.Send(Request(1, 0, "ok")));
    EXPECT_EQ(Hex(Reply(0, "ok")), Hex(next.Receive(mLink, 9)));
}
