// Display lists: a list's draw commands run through the vertex decoder. A back end that keeps lists as buffers of
// its own is asked for the list first, under a key that stands for everything the list's vertices come from: the
// list's bytes, the vertex descriptor and formats and arrays its draws decode under, and the array bytes they
// read (all hashed on every call, so a list or array rewritten in place is decoded again).
#include "platform/gx/GX.h"

#include "platform/gx/gx_local.h"
#include "platform/os/OS.h"

#include <cstring>
#include <unordered_map>

namespace {

// Beyond this many lists remembered, all are forgotten.
constexpr size_t kMaxLists = 8192;
// A list whose key changed this many calls in a row is not kept any more (until it holds still again).
constexpr u32 kMaxChanges = 3;

// What the last decoding of a list read, and what it gave.
struct ListInfo {
    bool mbKnown = false;
    u64 m_bytesHash = 0;
    u64 m_stateHash = 0;
    u64 m_key = 0;
    gxDrawTrace m_trace;
    u32 m_changes = 0;
};

std::unordered_map<gxListId, ListInfo, gxListIdHash> s_lists;
u64 s_decodes = 0;

u64 Mix(u64 h, u64 v)
{
    return gxHashBytes(&v, sizeof(v), h);
}

// The vertex state a list's draws decode under: the descriptor, the formats they use and the arrays they index.
u64 StateHash(const gxDrawTrace& trace)
{
    u64 h = gxHashBytes(g_gx.m_desc, sizeof(g_gx.m_desc), trace.m_formats);
    for (u32 f = 0; f < GX_MAX_VTXFMT; ++f)
        if (trace.m_formats & (1u << f))
            h = gxHashBytes(g_gx.m_fmt[f], sizeof(g_gx.m_fmt[f]), h);
    for (u32 a = 0; a < GX_VA_MAX_ATTR; ++a) {
        if (g_gx.m_desc[a] == GX_INDEX8 || g_gx.m_desc[a] == GX_INDEX16) {
            h = Mix(h, reinterpret_cast<uintptr_t>(g_gx.mpArray[a]));
            h = Mix(h, static_cast<u64>(g_gx.m_stride[a]) << 32 | g_gx.m_arraySize[a]);
        }
    }
    return h;
}

// The array bytes the list's draws read.
u64 ArrayHash(const gxDrawTrace& trace, u64 h)
{
    for (u32 a = 0; a < GX_VA_MAX_ATTR; ++a) {
        const u32 lo = trace.m_read[a][0], hi = trace.m_read[a][1];
        if (lo < hi && g_gx.mpArray[a] != nullptr && hi <= g_gx.m_arraySize[a])
            h = gxHashBytes(g_gx.mpArray[a] + lo, hi - lo, h);
    }
    return h;
}

// Runs the list's commands; false, after a report, at a command that cannot run.
bool RunList(const u8* p, u32 nbytes, gxDrawTrace* pTrace)
{
    u32 at = 0;
    while (at < nbytes) {
        const u32 op = p[at++];
        if (op == GX_NOP || op == GX_CMD_INVL_VC)
            continue;
        if (!gxIsPrimitive(op & 0xF8u)) {
            OSReport("Error: display list command 0x%02X at byte %u is not supported\n", op, at - 1);
            return false;
        }
        const u32 used = gxRunDraw(op, p + at, nbytes - at, pTrace);
        if (used == 0) {
            OSReport("Error: display list draw at byte %u runs past the list's %u bytes\n", at - 1, nbytes);
            return false;
        }
        at += used;
    }
    return true;
}

} // namespace

u64 gxListDecodes()
{
    return s_decodes;
}

void GXCallDisplayList(const void* list, u32 nbytes)
{
    if (gxLogging())
        gxLog("GXCallDisplayList(%p, %u)", list, nbytes);
    if (list == nullptr)
        return;
    const u8* p = static_cast<const u8*>(list);
    gxBackend* pBackend = g_pGxBackend;
    if (!pBackend->KeepsLists()) {
        ++s_decodes;
        RunList(p, nbytes, nullptr);
        return;
    }
    if (s_lists.size() >= kMaxLists)
        s_lists.clear();
    ListInfo& info = s_lists[gxListId{list, nbytes}];
    const u64 bytesHash = gxHashBytes(p, nbytes, nbytes);
    if (info.mbKnown && info.m_bytesHash == bytesHash) {
        const u64 state = StateHash(info.m_trace);
        if (state == info.m_stateHash) {
            const u64 key = ArrayHash(info.m_trace, Mix(bytesHash, state));
            if (pBackend->DrawList(list, nbytes, key)) {
                info.m_changes = 0;
                return;
            }
        }
    }
    ++s_decodes;
    gxDrawTrace trace;
    pBackend->BeginList();
    const bool ok = RunList(p, nbytes, &trace) && !trace.mbRefused;
    const u64 state = StateHash(trace);
    const u64 key = ArrayHash(trace, Mix(bytesHash, state));
    // A list decoded again to the same key was dropped by the back end, not changed.
    info.m_changes = info.mbKnown && key != info.m_key ? info.m_changes + 1 : 0;
    info.mbKnown = true;
    info.m_bytesHash = bytesHash;
    info.m_stateHash = state;
    info.m_key = key;
    info.m_trace = trace;
    pBackend->EndList(list, nbytes, key, ok && info.m_changes < kMaxChanges);
}
