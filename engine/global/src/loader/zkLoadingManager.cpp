// The loading manager: a circular queue of loaders and the per-frame poll with its blocking-time reports.
#include "engine/global/src/loader/zkLoadingManager.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/core/zkTicker.h"

// Calls longer than this hold up the frame and are reported.
static const f32 kBlockedMs = 34.0f;

// The start and timing reports belong on the loader debug channel; until the channelled debug print exists
// they go through the plain one.

bool Loader::Update()
{
    return false;
}

const char* Loader::GetName()
{
    return "Loader";
}

LoadingManager::LoadingManager(unsigned int maxEntries)
    : m_MaxEntries(maxEntries),
      m_LoaderQueue(static_cast<Loader**>(zkMalloc(sizeof(Loader*) * (maxEntries == 0 ? 1 : maxEntries), 8, false)))
{
}

LoadingManager::~LoadingManager()
{
    zkFree(m_LoaderQueue);
}

const char* LoadingManager::GetName()
{
    return "Loading Manager";
}

void LoadingManager::QueueLoader(Loader* loader)
{
    if (m_NumEntries == 0) {
        tDebugPrintManager::Print(DC_LOADER, "LoadingManager: Starting loader: %s\n", loader->GetName());
        if (loader->StartLoad(this))
            return;
    }
    if (m_NumEntries >= m_MaxEntries) {
        zkPrintf("Error: LoadingManager: queue of %u loaders is full, loader %s dropped\n", m_MaxEntries,
                 loader->GetName());
        return;
    }
    m_LoaderQueue[(m_CurrEntry + m_NumEntries) % m_MaxEntries] = loader;
    ++m_NumEntries;
    m_LoadFinished = false;
}

void LoadingManager::Run(float)
{
    if (m_NumEntries == 0)
        return;

    bool done = m_LoadFinished;
    if (!done) {
        Loader* current = m_LoaderQueue[m_CurrEntry];
        const u32 start = zkGetTicker();
        done = current->Update();
        const f32 ms = zkGetTickerDifference(start, zkGetTicker());
        if (ms > kBlockedMs)
            tDebugPrintManager::Print(DC_LOADER, "LoadingManager: Loader %s blocked in Update() for %f ms\n",
                current->GetName(), static_cast<double>(ms));
    }
    if (!done)
        return;

    m_LoadFinished = false;
    --m_NumEntries;
    m_CurrEntry = (m_CurrEntry + 1) % m_MaxEntries;
    if (m_NumEntries == 0) {
        m_LoadFinished = true;
        return;
    }

    Loader* next = m_LoaderQueue[m_CurrEntry];
    tDebugPrintManager::Print(DC_LOADER, "LoadingManager: Starting loader: %s\n", next->GetName());
    const u32 start = zkGetTicker();
    // A loader that completes in StartLoad is retired at the next Run without being polled.
    m_LoadFinished = next->StartLoad(this);
    const f32 ms = zkGetTickerDifference(start, zkGetTicker());
    if (ms > kBlockedMs)
        tDebugPrintManager::Print(DC_LOADER, "LoadingManager: Loader %s blocked in StartLoad() for %f ms\n",
            next->GetName(), static_cast<double>(ms));
    else
        tDebugPrintManager::Print(DC_LOADER, "LoadingManager: Loader %s took %f in StartLoad()\n", next->GetName(),
            static_cast<double>(ms));
}
