// Fuzz target for the host debug link's request reader: the input is what one client sends, cut into pieces
// (the first byte sets the piece size), over a loopback connection to one listener kept for the whole run. Each
// piece is followed by a frame of the listener; replies are read and dropped. Nothing may crash, read outside
// its buffers or stop serving: after every input a well-formed echo request from a new client is answered. A
// loopback set-up that fails (the machine under load, no descriptors left) skips the input instead.
#include "engine/qorra/src/com/QxComListener.h"
#include "platform/hio/SO.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The loopback connection is the harness's set-up, not the input: under load it can fail. Each step is tried a
// few times; when it still fails the input is skipped (told on stderr), never reported as a crash.
constexpr int kSetupTries = 5;

void SetupFailed(const char* what)
{
    static int s_told = 0;
    if (s_told++ < 10)
        std::fprintf(stderr, "ComListener fuzz set-up: %s; the input is skipped\n", what);
}

// The listener kept for the whole run; null when it cannot be started.
QxComListener* Link()
{
    static QxComListener* link = nullptr;
    for (int i = 0; link == nullptr && i < kSetupTries; ++i) {
        QxComListener* l = new QxComListener(0);
        if (!l->HadSetupError())
            link = l;
        else
            delete l;
    }
    return link;
}

// A non-blocking client connected to the listener; -1 when no connection could be made.
s32 Connect()
{
    for (int i = 0; i < kSetupTries; ++i) {
        const s32 s = SOSocket(SO_PF_INET, SO_SOCK_STREAM, 0);
        if (s < 0)
            continue;
        SOSockAddrIn addr;
        addr.addr = SO_INADDR_LOOPBACK;
        addr.port = Link()->GetPort();
        if (SOConnect(s, &addr) == 0) {
            SOFcntl(s, SO_F_SETFL, SO_O_NONBLOCK);
            return s;
        }
        SOClose(s);
    }
    return -1;
}

// Frames of the listener, reading whatever comes back; the bytes read are returned through `got`.
void Pump(s32 s, int frames, char* got, size_t cap, size_t& have)
{
    for (int i = 0; i < frames; ++i) {
        Link()->Update(1.0f / 60.0f);
        char buf[512];
        s32 n;
        while ((n = SORecv(s, buf, sizeof buf, SO_MSG_DONTWAIT)) > 0) {
            const size_t take = have + static_cast<size_t>(n) <= cap ? static_cast<size_t>(n) : cap - have;
            std::memcpy(got + have, buf, take);
            have += take;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 4096)
        return 0;
    const size_t piece = 1 + data[0] % 64;
    char got[1024];
    size_t have = 0;
    if (Link() == nullptr) {
        SetupFailed("the listener cannot be started");
        return 0;
    }
    const s32 s = Connect();
    if (s < 0) {
        SetupFailed("no loopback connection");
        return 0;
    }
    for (size_t at = 1; at < size; at += piece) {
        const size_t n = size - at < piece ? size - at : piece;
        SOSend(s, data + at, static_cast<s32>(n), 0);
        Pump(s, 1, got, sizeof got, have);
    }
    Pump(s, 2, got, sizeof got, have);
    SOClose(s);
    Pump(s, 2, got, sizeof got, have);

    // The link still serves: an echo request of tool 0 from a new client comes back.
    const s32 next = Connect();
    if (next < 0) {
        SetupFailed("no loopback connection for the echo check");
        return 0;
    }
    const char request[] = {0, 0, 0, 9, 1, 0, 0, 'o', 'k'};
    SOSend(next, request, sizeof request, 0);
    have = 0;
    for (int i = 0; i < 200 && have < 9; ++i)
        Pump(next, 1, got, sizeof got, have);
    SOClose(next);
    Pump(next, 2, got, sizeof got, have);
    if (have < 9 || std::memcmp(got + 7, "ok", 2) != 0)
        std::abort();
    return 0;
}
