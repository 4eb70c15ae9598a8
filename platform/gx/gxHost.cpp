// Choosing the back end at start-up, and the PNG writer the tools use to look at frames.
#include "platform/gx/gxHost.h"

#include "platform/gx/gx_local.h"
#include "platform/os/OS.h"
#include "platform/os/OSCrc32.h"

#include <SDL2/SDL.h>

#include <cstdio>

namespace {

// Keeps one GX back end behind g_pGxBackend and swaps it as the host starts, stops or pauses
// drawing. Start-up always goes through shutdown, so each start begins from the recorder. s_kind
// names the back end that was started, while g_pGxBackend is the one taking calls; they differ
// only while the executor waits in s_pSetAside. The PNG writer shares none of this state: it
// builds the whole file in memory, then writes it in one go.
gxBackendKind s_kind = gxBackendKind::Recorder;
gxBackend* s_pSetAside = nullptr; // the executor while drawing is off

void PutBE32(std::vector<u8>& out, u32 v)
{
    out.push_back(static_cast<u8>(v >> 24));
    out.push_back(static_cast<u8>(v >> 16));
    out.push_back(static_cast<u8>(v >> 8));
    out.push_back(static_cast<u8>(v));
}

void PutChunk(std::vector<u8>& out, const char* pType, const std::vector<u8>& data)
{
    PutBE32(out, static_cast<u32>(data.size()));
    // Taken after the length is written, because a PNG chunk's CRC covers its type and data but
    // not its length.
    const size_t start = out.size();
    out.insert(out.end(), pType, pType + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBE32(out, OSCrc32(0, out.data() + start, out.size() - start));
}

} // namespace

bool gxHostStartup(const gxHostDesc& desc)
{
    gxHostShutdown();
    g_gx.m_efbWidth = desc.m_efbWidth;
    g_gx.m_efbHeight = desc.m_efbHeight;
    if (desc.m_kind == gxBackendKind::Recorder) {
        gxHostClearLog();
        return true;
    }
    // In place before the executor is tried, so the failure return below needs no clean-up.
    g_pGxBackend = gxGetNull();
    s_kind = gxBackendKind::Null;
    if (desc.m_kind == gxBackendKind::Null)
        return true;
    gxBackend* pExecutor = gxCreateExecutor(desc);
    if (pExecutor == nullptr)
        return false;
    g_pGxBackend = pExecutor;
    s_kind = gxBackendKind::Executor;
    return true;
}

void gxHostShutdown()
{
    // Puts a set-aside executor back into g_pGxBackend first; otherwise the null back end would be
    // found there and the executor never deleted.
    gxHostSetDrawing(true);
    if (g_pGxBackend != gxGetRecorder()) {
        if (g_pGxBackend != gxGetNull())
            delete g_pGxBackend;
        g_pGxBackend = gxGetRecorder();
    }
    s_kind = gxBackendKind::Recorder;
}

bool gxHostPollQuit()
{
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0)
        return false;
    bool quit = false;
    SDL_Event event;
    // One pump, then everything queued is taken; the controller layer polls state, not events.
    SDL_PumpEvents();
    // Goes on after a quit is found, so events queued behind it are taken too.
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        if (event.type == SDL_QUIT ||
            (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE))
            quit = true;
    }
    return quit;
}

void gxHostSetDrawing(bool on)
{
    // Drawing is on exactly when nothing is set aside, so asking for the present state returns
    // here and cannot overwrite s_pSetAside.
    if (s_kind != gxBackendKind::Executor || on == (s_pSetAside == nullptr))
        return;
    if (on) {
        g_pGxBackend = s_pSetAside;
        s_pSetAside = nullptr;
        g_pGxBackend->InvalidateTextures(); // texels changed unseen while the null back end took the calls
        return;
    }
    g_pGxBackend->Finish();
    s_pSetAside = g_pGxBackend;
    g_pGxBackend = gxGetNull();
}

gxBackendKind gxHostGetBackend()
{
    return s_kind;
}

bool gxHostDiscardsDraws()
{
    // Asks the back end in place, not s_kind, so the answer changes while the executor is set
    // aside.
    return !kGxCheckDiscardedDraws && g_pGxBackend->DiscardsVertices();
}

bool gxHostWritePng(const char* pPath, const std::vector<u32>& pixels, u32 width, u32 height)
{
    if (pixels.size() < static_cast<size_t>(width) * height || width == 0 || height == 0)
        return false;
    // Image data: each row a filter byte (none) and RGBA bytes, kept in stored deflate blocks.
    std::vector<u8> raw;
    raw.reserve((static_cast<size_t>(width) * 4 + 1) * height);
    for (u32 y = 0; y < height; ++y) {
        raw.push_back(0);
        for (u32 x = 0; x < width; ++x) {
            const u32 p = pixels[static_cast<size_t>(y) * width + x];
            raw.push_back(static_cast<u8>(p >> 16));
            raw.push_back(static_cast<u8>(p >> 8));
            raw.push_back(static_cast<u8>(p));
            raw.push_back(0xFF);  // the frame buffer's alpha is a value of the game's, not coverage
        }
    }
    std::vector<u8> z = {0x78, 0x01};
    for (size_t at = 0; at < raw.size();) {
        // A stored block's length has 16 bits, hence the cap. A 640 × 448 picture gives 1147328
        // raw bytes: 17 full blocks and a last one of 33233, the only one flagged final.
        const size_t n = raw.size() - at < 65535 ? raw.size() - at : 65535;
        z.push_back(at + n == raw.size() ? 1 : 0);
        z.push_back(static_cast<u8>(n));
        z.push_back(static_cast<u8>(n >> 8));
        // The length's complement, low byte first like the length itself.
        z.push_back(static_cast<u8>(~n));
        z.push_back(static_cast<u8>(~n >> 8));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                 raw.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    }
    // Adler-32 of the uncompressed bytes, which ends the zlib stream, high byte first unlike the
    // block lengths.
    u32 a = 1, b = 0;
    for (u8 c : raw) {
        a = (a + c) % 65521u;
        b = (b + a) % 65521u;
    }
    PutBE32(z, b << 16 | a);

    std::vector<u8> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<u8> header;
    PutBE32(header, width);
    PutBE32(header, height);
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, not interlaced
    PutChunk(file, "IHDR", header);
    PutChunk(file, "IDAT", z);
    PutChunk(file, "IEND", {});

    FILE* f = fopen(pPath, "wb");
    if (f == nullptr) {
        OSReport("Error: cannot write %s\n", pPath);
        return false;
    }
    const bool written = fwrite(file.data(), 1, file.size(), f) == file.size();
    // fclose comes first in the test so the file is closed even after a short write; it can also
    // report buffered bytes that failed to reach the disk.
    if (fclose(f) != 0 || !written) {
        OSReport("Error: cannot write %s\n", pPath);
        return false;
    }
    return true;
}
