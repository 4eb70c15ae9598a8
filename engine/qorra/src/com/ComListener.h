// The host debug link: tools on a development host send small requests to the running game, which hands each to the
// tool handler registered under the request's 16-bit id and, when asked, sends the handler's reply back.
//
// Request frame (host to game):  u32 length of the whole frame (big-endian), u8 reply flag, u16 tool id (big-endian),
//                                then length - 7 payload bytes.
// Reply frame (game to host):    u32 reply payload length + 7 (little-endian), u8 0, u16 tool id (little-endian),
//                                then the reply payload.
// A frame holds at most COM_FRAME_MAX bytes, so a request payload and a reply payload are each at most
// COM_PAYLOAD_MAX bytes.
#pragma once

#include "engine/global/src/core/zkTypes.h"

constexpr u32 COM_FRAME_MAX = 256;
constexpr u32 COM_HEADER_SIZE = 7;
constexpr u32 COM_PAYLOAD_MAX = COM_FRAME_MAX - COM_HEADER_SIZE;
// The TCP port the link listens on, on the loopback address only.
constexpr u16 COM_LISTENER_PORT = 5656;

// A tool: reads `payloadSize` bytes at `payload` (followed by zeros up to COM_PAYLOAD_MAX) and writes its reply
// payload to `reply` (COM_FRAME_MAX bytes, zeroed beforehand), returning the reply's length. Replies longer than
// COM_PAYLOAD_MAX are cut to it. Runs on the frame loop.
using ComToolHandler = u32 (*)(u32 payloadSize, char* payload, char* reply);

class ComListener {
public:
    virtual ~ComListener();
    // Nothing to do in any transport.
    virtual void Run() {}
    // Receives and answers requests; called once a frame. The step is not used.
    virtual void Update(float dt) = 0;
    // Deletes the one listener g_pComListener (whichever object it is called on) and clears the pointer.
    virtual void Destroy() = 0;
    // Adds a tool; an id already present keeps its first handler. Answers true.
    virtual bool registerTool(u16 id, ComToolHandler handler) = 0;

    // The handler registered for `id`, or null.
    ComToolHandler FindTool(u16 id) const;

protected:
    // Sorted by id, from zkMalloc; grows by doubling.
    struct ToolEntry {
        u16 id;
        ComToolHandler handler;
    };
    bool InsertTool(u16 id, ComToolHandler handler);

    ToolEntry* mpTools = nullptr;
    u32 mToolCount = 0;
    u32 mToolCapacity = 0;
};

// Tool 0: the reply payload is the request payload.
u32 echoCallback(u32 payloadSize, char* payload, char* reply);

// The one listener, or null.
extern ComListener* g_pComListener;

// Creates the listener (from zkMalloc) in g_pComListener, listening on 127.0.0.1:`port`. Both kinds of development
// console use the TCP transport here: the PC has no host-I/O channel. A port that cannot be bound leaves a listener
// that does nothing.
void CreateComListener(u16 port = COM_LISTENER_PORT);
