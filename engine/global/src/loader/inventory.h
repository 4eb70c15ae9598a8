// cInventory: items made from the chunks of loaded chunk files, with the memory blocks that hold them. An item
// type T supplies
//   static constexpr u32 kChunkType;              // the chunk type it is made from (ID AND 0x80FFFFFF)
//   static T* Initialize(const zkChunk& chunk);   // the item for one chunk (may point into the block), or null
//   void Destroy();                               // releases what Initialize made
#pragma once

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkListContainer.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/loader/zkChunk.h"

template <typename T>
class cInventory {
public:
    cInventory() = default;
    ~cInventory();
    cInventory(const cInventory&) = delete;
    cInventory& operator=(const cInventory&) = delete;

    // Takes ownership of `pBlock` (a zkMalloc block holding a whole chunk file of `size` bytes, aligned at least
    // as its chunks) and adds an item for each top-level chunk of the item type, at the start of the item list
    // (so items end up in reverse file order). Other chunks are skipped with a warning each. A damaged chunk
    // ends the walk with a report; the items found before it stay. Returns the number of items added.
    s32 AddBlock(void* pBlock, u32 size, const char* pName = "inventory block");

    s32 GetItemCount() const { return m_nItemCount; }

    zkListContainer<T*> m_lItemList;   // the items, newest first
    zkListContainer<void*> m_lMemList;  // the blocks that hold them, newest first
    s32 m_nItemCount = 0;
};

template <typename T>
s32 cInventory<T>::AddBlock(void* pBlock, u32 size, const char* pName)
{
    if (pBlock == nullptr)
        return 0;
    m_lMemList.AddStart(pBlock);
    s32 added = 0;
    zkChunkWalk walk(pBlock, size, pName);
    zkChunk chunk;
    while (walk.Next(&chunk)) {
        if (chunk.Type() != T::kChunkType) {
            zkPrintf("Warning: inventory encountered an unknown chunk type\n");
            continue;
        }
        T* item = T::Initialize(chunk);
        if (item == nullptr)
            continue;
        m_lItemList.AddStart(item);
        ++m_nItemCount;
        ++added;
    }
    return added;
}

template <typename T>
cInventory<T>::~cInventory()
{
    for (ListEntry<T*>* e = m_lItemList.m_Head; e != nullptr; e = e->next)
        e->entry->Destroy();
    m_lItemList.Clear();
    // The blocks go after the items, which may point into them.
    while (!m_lMemList.IsEmpty())
        zkFree(m_lMemList.RemoveStart());
    m_nItemCount = 0;
}
