// The TCP transport of the host debug link.
#include "engine/qorra/src/com/QxComListener.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkMemory.h"
#include "platform/hio/SO.h"

#include <cstring>

namespace {

constexpr s32 LISTEN_BACKLOG = 10;
constexpr u32 LENGTH_FIELD_SIZE = 4;
const char UNKNOWN_TOOL_REPLY[] = "Unknown Tool ID"; // sent without its terminator

// Byte order of the frame headers (local until the engine's byte-order helpers land).
u32 ReadBE32(const char* p)
{
    const u8* b = reinterpret_cast<const u8*>(p);
    return (u32(b[0]) << 24) | (u32(b[1]) << 16) | (u32(b[2]) << 8) | u32(b[3]);
}

u16 ReadBE16(const char* p)
{
    const u8* b = reinterpret_cast<const u8*>(p);
    return static_cast<u16>((b[0] << 8) | b[1]);
}

void WriteLE32(char* p, u32 v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void WriteLE16(char* p, u16 v)
{
    p[0] = static_cast<char>(v & 0xFF);
    p[1] = static_cast<char>(v >> 8);
}

// The socket's calls stop waiting.
void MakeNonBlocking(s32 socket)
{
    const s32 flags = SOFcntl(socket, SO_F_GETFL, 0);
    SOFcntl(socket, SO_F_SETFL, (flags < 0 ? 0 : flags) | SO_O_NONBLOCK);
}

// The socket library's memory hooks (the name is not used).
void* QxSO_Alloc(u32, s32 size)
{
    return size > 0 ? zkMalloc(static_cast<size_t>(size), 8) : nullptr;
}

void QxSO_Free(u32, void* p, s32)
{
    zkFree(p);
}

} // namespace

QxComListener::QxComListener(u16 port)
{
    registerTool(0, echoCallback);

    SOConfig config;
    config.vendor = 0;
    config.version = 0x0100;
    config.alloc = QxSO_Alloc;
    config.free = QxSO_Free;
    config.flag = 1;
    config.timeWaitBuffer = 4096;
    config.reassemblyBuffer = 4096;
    SOInit();
    // The first failing step ends the set-up: a socket left unbound would be given an address on every interface
    // by the listen that follows.
    bool ok = SOStartup(&config) == 0 && IPGetConfigError(nullptr) == 0;
    if (ok)
        listeningSocket = SOSocket(SO_PF_INET, SO_SOCK_STREAM, 0);
    ok = ok && listeningSocket >= 0;
    SOSockAddrIn addr;
    addr.port = port;
    addr.addr = SO_INADDR_LOOPBACK; // never all interfaces: the link has no authentication
    ok = ok && SOBind(listeningSocket, &addr) >= 0;
    ok = ok && SOListen(listeningSocket, LISTEN_BACKLOG) >= 0;
    if (ok) {
        MakeNonBlocking(listeningSocket);
        return;
    }
    zkPrintf("Warning: host debug link cannot listen on 127.0.0.1:%u; the link is off\n", port);
    error = 1;
    if (listeningSocket >= 0)
        SOClose(listeningSocket);
    listeningSocket = -1;
    SOCleanup();
}

QxComListener::~QxComListener()
{
    if (clientSocket >= 0)
        SOClose(clientSocket);
    if (listeningSocket >= 0)
        SOClose(listeningSocket);
}

bool QxComListener::registerTool(u16 id, ComToolHandler handler)
{
    return InsertTool(id, handler);
}

void QxComListener::Destroy()
{
    ComListener* listener = g_pComListener;
    g_pComListener = nullptr;
    if (listener != nullptr) {
        listener->~ComListener();
        zkFree(listener);
    }
}

u16 QxComListener::GetPort() const
{
    SOSockAddrIn addr;
    if (listeningSocket < 0 || SOGetSockName(listeningSocket, &addr) < 0)
        return 0;
    return addr.port;
}

void QxComListener::DropClient()
{
    SOClose(clientSocket);
    clientSocket = -1;
    // A request cut off by its client's departure is discarded, so the next client starts clean.
    m_byte_count = 0;
    m_total_size = 0;
}

void QxComListener::DropClient(const char* why)
{
    zkPrintf("Warning: host debug link client %s; dropped\n", why);
    DropClient();
}

void QxComListener::Update(float)
{
    if (listeningSocket < 0)
        return;
    if (clientSocket < 0) {
        clientSocket = SOAccept(listeningSocket, nullptr);
        if (clientSocket >= 0) {
            MakeNonBlocking(clientSocket);
            m_lastProgress = OSGetTime();
        } else {
            clientSocket = -1;
        }
        return;
    }
    // Read the length field first, then exactly the rest of this request, so the bytes of a request that follows
    // stay queued for the next update. Two reads at most.
    for (int pass = 0; pass < 2; ++pass) {
        const u32 want = m_total_size == 0 ? LENGTH_FIELD_SIZE - m_byte_count : m_total_size - m_byte_count;
        const s32 n = SORecv(clientSocket, m_buffer + m_byte_count, static_cast<s32>(want), SO_MSG_DONTWAIT);
        if (n == SO_EAGAIN) {
            // Idle or stuck inside a request: either way the clients behind it would wait for ever.
            if (OSGetTime() - m_lastProgress > kClientTimeout)
                DropClient("sent nothing for 2 seconds");
            return;
        }
        if (n <= 0) {
            // Closed, reset or broken: nothing more will come from this client.
            DropClient();
            return;
        }
        m_lastProgress = OSGetTime();
        m_byte_count += static_cast<u32>(n);
        if (m_total_size == 0) {
            if (m_byte_count < LENGTH_FIELD_SIZE)
                return;
            const u32 length = ReadBE32(m_buffer);
            if (length < COM_HEADER_SIZE || length > COM_FRAME_MAX) {
                zkPrintf("Error: host debug link request of %u bytes (7 to 256 allowed); client dropped\n", length);
                DropClient();
                return;
            }
            m_total_size = length;
        }
        if (m_byte_count == m_total_size) {
            HandleRequest();
            m_byte_count = 0;
            m_total_size = 0;
            return;
        }
    }
}

void QxComListener::HandleRequest()
{
    const u32 payloadSize = m_total_size - COM_HEADER_SIZE;
    const bool wantsReply = m_buffer[4] != 0;
    tag = ReadBE16(m_buffer + 5);
    std::memset(m_dataBuffer, 0, sizeof m_dataBuffer);
    std::memcpy(m_dataBuffer, m_buffer + COM_HEADER_SIZE, payloadSize);
    // The reply area starts zeroed so nothing of the request leaks into a reply the handler does not fill.
    std::memset(m_buffer, 0, sizeof m_buffer);

    const ComToolHandler handler = FindTool(tag);
    if (handler != nullptr) {
        u32 replySize = handler(payloadSize, m_dataBuffer, m_buffer);
        if (replySize > COM_PAYLOAD_MAX) {
            zkPrintf("Error: host debug link tool %u replied %u bytes; cut to %u\n", tag, replySize, COM_PAYLOAD_MAX);
            replySize = COM_PAYLOAD_MAX;
        }
        if (wantsReply)
            SendReply(replySize);
    } else if (wantsReply) {
        std::memcpy(m_buffer, UNKNOWN_TOOL_REPLY, sizeof UNKNOWN_TOOL_REPLY - 1);
        SendReply(sizeof UNKNOWN_TOOL_REPLY - 1);
    }
}

void QxComListener::SendReply(u32 replySize)
{
    const u32 total = replySize + COM_HEADER_SIZE;
    std::memset(m_dataBuffer, 0, sizeof m_dataBuffer);
    WriteLE32(m_dataBuffer, total);
    m_dataBuffer[4] = 0;
    WriteLE16(m_dataBuffer + 5, tag);
    std::memcpy(m_dataBuffer + COM_HEADER_SIZE, m_buffer, replySize);
    // Each pass sends at least one byte or stops, so this ends.
    u32 sent = 0;
    while (sent < total) {
        const s32 n = SOSend(clientSocket, m_dataBuffer + sent, static_cast<s32>(total - sent), 0);
        if (n <= 0)
            break;
        sent += static_cast<u32>(n);
    }
    // A reply that does not go out whole would leave the client reading a broken stream.
    if (sent < total)
        DropClient("does not take its replies");
}
