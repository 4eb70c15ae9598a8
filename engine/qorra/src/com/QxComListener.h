// The host debug link over TCP: one client at a time on 127.0.0.1, every socket non-blocking, one request handled
// per frame at most. A client that sends nothing for kClientTimeout, or does not take a reply, is dropped with a
// report, so the clients waiting behind it are served.
#pragma once

#include "engine/qorra/src/com/ComListener.h"
#include "platform/os/OS.h"

class QxComListener : public ComListener {
public:
    // Listens on 127.0.0.1:`port` (0: a port of the host's choosing, see GetPort). A failed step of the set-up
    // sets `error` and leaves no listening socket; the listener then does nothing.
    explicit QxComListener(u16 port = COM_LISTENER_PORT);
    // OSGetTime ticks a connected client may go without sending a byte.
    static constexpr u64 kClientTimeout = 2ull * OS_TIMER_CLOCK;
    // Closes the client and listening sockets.
    ~QxComListener() override;

    void Update(float dt) override;
    void Destroy() override;
    bool registerTool(u16 id, ComToolHandler handler) override;

    // The port being listened on, 0 when the set-up failed.
    u16 GetPort() const;
    bool HadSetupError() const { return error != 0; }

private:
    void DropClient();
    void DropClient(const char* why);
    void HandleRequest();
    void SendReply(u32 replySize);

    s32 listeningSocket = -1;
    s32 clientSocket = -1;
    char m_buffer[COM_FRAME_MAX] = {};     // the request being received, then the handler's reply payload
    char m_dataBuffer[COM_FRAME_MAX] = {}; // the request payload for the handler, then the reply frame
    u16 tag = 0;
    u8 error = 0;
    u32 m_byte_count = 0; // bytes of the current request received so far
    u32 m_total_size = 0; // the current request's length from its header, 0 until the header is in
    u64 m_lastProgress = 0; // OSGetTime when the client connected or last sent a byte
};
