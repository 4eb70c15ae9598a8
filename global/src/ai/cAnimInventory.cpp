/*
 * Binds the rows of an animation property table to clips. AddAnimBundle loads a file and passes
 * its bytes to AddAnimBundleBlock, which adds them to the clip inventory and then looks up each
 * row's clip by name hash. Names not found there are sought in the default inventory, shared
 * through a global. Until a bundle has been added, the bound clips are null.
 */
#include "global/src/ai/cAnimInventory.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkString.h"

#include <new>

cInventory<cSAnim>* g_pDefaultSAnimInventory = nullptr;

// m_nNumProperties is declared before the arrays and so is set before one of them is sized from
// it; reordering the members would break that.
cAnimInventory::cAnimInventory(const AnimProperties* table, s32 rows)
    : m_nNumProperties(rows > 0 ? rows : 1), m_pSAnimInventory(new cInventory<cSAnim>),
      m_pSAnims(new const cSAnim*[static_cast<size_t>(m_nNumProperties)]()), m_pAnimProperties(table)
{
    if (g_pDefaultSAnimInventory == nullptr)
        g_pDefaultSAnimInventory = m_pSAnimInventory;
}

cAnimInventory::~cAnimInventory()
{
    delete m_pSAnimInventory;
    delete[] m_pSAnims;
    g_pDefaultSAnimInventory = nullptr;
}

s32 cAnimInventory::Row(s32 id) const
{
    if (id >= 0 && id < m_nNumProperties)
        return id;
    zkPrintf("Error: animation id %d is not a row of the animation table (0 to %d)\n", static_cast<int>(id),
             static_cast<int>(m_nNumProperties - 1));
    return 0;
}

const cSAnim* cAnimInventory::FindAnim(const cInventory<cSAnim>* inventory, u32 hash)
{
    if (inventory == nullptr)
        return nullptr;
    for (const ListEntry<cSAnim*>* e = inventory->m_lItemList.m_Head; e != nullptr; e = e->next) {
        if (e->entry->GetHashID() == hash)
            return e->entry;
    }
    return nullptr;
}

bool cAnimInventory::AddAnimBundle(const char* file)
{
    u32 size = 0;
    void* block = zkLoadEntireFile(file, &size, 32, AllocateStart);
    if (block == nullptr) {
        zkPrintf("Error: animation bundle %s cannot be read\n", file);
        return false;
    }
    return AddAnimBundleBlock(block, size, file);
}

bool cAnimInventory::AddAnimBundleBlock(void* block, u32 size, const char* name)
{
    // The clip inventory walks the top-level chunks, makes a clip of each clip container and warns of others.
    m_pSAnimInventory->AddBlock(block, size, name);
    for (s32 row = 0; row < m_nNumProperties; ++row) {
        const char* clip = m_pAnimProperties[row].animName;
        const u32 hash = zkStringHash(clip);
        const cSAnim* anim = FindAnim(m_pSAnimInventory, hash);
        if (anim == nullptr) {
            zkPrintf("Warning! Could not find \"%s\" in bundle \"%s\"\n", clip, name);
            anim = FindAnim(g_pDefaultSAnimInventory, hash);
            // Row 0 is bound first, so later rows fall back to its new clip. Row 0 itself keeps
            // what it had, which is null on a first load.
            if (anim == nullptr)
                anim = m_pSAnims[0];
        }
        m_pSAnims[row] = anim;
    }
    return true;
}
