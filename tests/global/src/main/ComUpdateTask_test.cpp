// The host debug link's frame task and its link-test tool.
#include "global/src/main/ComUpdateTask.h"

#include "engine/qorra/src/com/ComListener.h"
#include "tests/engine/qorra/src/com/ComTestClient.h"

#include <gtest/gtest.h>

using comtest::Client;
using comtest::Hex;
using comtest::Reply;
using comtest::Request;

TEST(ComUpdateTask, InitializeCreatesTheLinkWithTheLinkTestTool)
{
    ComUpdateTask task;
    EXPECT_STREQ("Com Update", task.GetName());
    task.Run(0.016f); // no link yet: nothing happens

    task.Initialize();
    // A fatal check, because the lines below call through this pointer.
    ASSERT_NE(nullptr, g_pComListener);
    EXPECT_EQ(ReloaderCallback, g_pComListener->FindTool(2));
    EXPECT_EQ(echoCallback, g_pComListener->FindTool(0));
    task.Run(0.016f);
    // The test ends the link itself through the global pointer, and the next check expects that
    // call to have reset the pointer to null.
    g_pComListener->Destroy();
    EXPECT_EQ(nullptr, g_pComListener);
}

TEST(ReloaderCallback, LinkTestGetsAnEmptyReplyWhateverItsPayload)
{
    // Port 0 leaves the choice of a free port to the system, so the client has to ask the link for
    // the real one.
    QxComListener link(0);
    link.registerTool(2, ReloaderCallback);
    Client client(link.GetPort());
    const char* payloads[] = {"Link Test", "link test", "something else", ""};
    for (const char* payload : payloads) {
        ASSERT_TRUE(client.Send(Request(1, 2, payload)));
        // The explicit length 7 keeps the zero bytes; built from the literal alone, the string
        // would end after \x07.
        EXPECT_EQ(Hex(std::string("\x07\x00\x00\x00\x00\x02\x00", 7)), Hex(client.Receive(link, 7))) << payload;
    }
    char reply[COM_FRAME_MAX] = {};
    // Ten characters with no terminator, passed with length 9: "Link Test" fills the nine and the
    // '!' lies just past them, so the length alone marks the payload's end.
    char unterminated[] = {'L', 'i', 'n', 'k', ' ', 'T', 'e', 's', 't', '!'};
    EXPECT_EQ(0u, ReloaderCallback(9, unterminated, reply));
}
