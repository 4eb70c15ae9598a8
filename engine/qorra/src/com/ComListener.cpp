// The link's tool table, the echo tool and the listener's creation.
#include "engine/qorra/src/com/ComListener.h"

#include "engine/global/src/core/zkMemory.h"
#include "engine/qorra/src/com/QxComListener.h"

#include <cstring>
#include <new>

// Keeps tool handlers in one array sorted by id, so that lookup can use binary search. The
// transport's constructor enters the echo tool as id 0, and a later registration of 0 leaves it in
// place.
ComListener* g_pComListener = nullptr;

ComListener::~ComListener()
{
    zkFree(mpTools);
}

ComToolHandler ComListener::FindTool(u16 id) const
{
    // The id, if present, lies in [lo, hi); an empty table skips the loop and gives null.
    u32 lo = 0;
    u32 hi = mToolCount;
    while (lo < hi) {
        const u32 mid = (lo + hi) / 2;
        if (mpTools[mid].id == id)
            return mpTools[mid].handler;
        if (mpTools[mid].id < id)
            lo = mid + 1;
        else
            hi = mid;
    }
    return nullptr;
}

bool ComListener::InsertTool(u16 id, ComToolHandler handler)
{
    u32 at = 0;
    while (at < mToolCount && mpTools[at].id < id)
        ++at;
    if (at < mToolCount && mpTools[at].id == id)
        return true; // the first handler stays
    if (mToolCount == mToolCapacity) {
        const u32 capacity = mToolCapacity == 0 ? 4 : mToolCapacity * 2;
        ToolEntry* grown = static_cast<ToolEntry*>(zkMalloc(capacity * sizeof(ToolEntry)));
        if (mToolCount != 0)
            std::memcpy(grown, mpTools, mToolCount * sizeof(ToolEntry));
        zkFree(mpTools);
        mpTools = grown;
        mToolCapacity = capacity;
    }
    // The ranges overlap, hence memmove: adding 5 to ids 1, 3, 7 gives at = 2 and shifts 7 up one
    // slot.
    std::memmove(mpTools + at + 1, mpTools + at, (mToolCount - at) * sizeof(ToolEntry));
    mpTools[at] = ToolEntry{id, handler};
    ++mToolCount;
    return true;
}

u32 echoCallback(u32 payloadSize, char* payload, char* reply)
{
    const u32 size = payloadSize < COM_PAYLOAD_MAX ? payloadSize : COM_PAYLOAD_MAX;
    std::memcpy(reply, payload, size);
    return size;
}

void CreateComListener(u16 port)
{
    // Placement new on a zkMalloc block matches Destroy, which runs the destructor itself and then
    // calls zkFree.
    void* p = zkMalloc(sizeof(QxComListener), 8);
    g_pComListener = new (p) QxComListener(port);
}
