// cInventory over a test item type: items from matching chunks in reverse order, warnings for other chunks, a
// damaged block, and the release of items and blocks.
#include "engine/global/src/loader/inventory.h"

#include "engine/global/src/core/zkEndian.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tools/bundle/BundleWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

// An item made from a chunk whose data begins with a big-endian id; it points into the block.
struct TestItem {
    static constexpr u32 kChunkType = 0x80017000;
    static int s_destroyed;
    static int s_live;

    static TestItem* Initialize(const zkChunk& chunk)
    {
        if (chunk.DataSize() < 4)
            return nullptr;
        ++s_live;
        return new (zkMalloc(sizeof(TestItem), 8, false)) TestItem{ReadBE32(chunk.mpData), chunk.mpData};
    }
    void Destroy()
    {
        ++s_destroyed;
        --s_live;
        this->~TestItem();
        zkFree(this);
    }

    u32 m_id;
    const u8* mpData;
};
int TestItem::s_destroyed = 0;
int TestItem::s_live = 0;

void* ToBlock(const std::vector<u8>& bytes)
{
    void* p = zkMalloc(bytes.size(), 32, false);
    std::memcpy(p, bytes.data(), bytes.size());
    return p;
}

void AddItem(ChunkWriter& w, u32 id, u32 alignExponent = 0)
{
    w.Begin(TestItem::kChunkType, alignExponent);
    w.U32(id);
    w.End();
}

std::vector<u32> Ids(const cInventory<TestItem>& inv)
{
    std::vector<u32> out;
    for (auto* e = inv.m_lItemList.m_Head; e != nullptr; e = e->next)
        out.push_back(e->entry->m_id);
    return out;
}

} // namespace

TEST(cInventory, AddsMatchingChunksInReverseOrderAndWarnsOnceForOthers)
{
    TestItem::s_destroyed = 0;
    TestItem::s_live = 0;
    {
        ChunkWriter w;
        AddItem(w, 1);
        w.Chunk(0x80018000, {0, 0, 0, 9});  // a skeleton container: not this inventory's type
        AddItem(w, 2, 5);
        AddItem(w, 3);
        w.Chunk(0x00017000, {0, 0, 0, 8});  // the type number without the container flag differs
        cInventory<TestItem> inv;
        zkCapturePrints prints;
        EXPECT_EQ(3, inv.AddBlock(ToBlock(w.Data()), static_cast<u32>(w.Size())));
        const std::string out = prints.Take();
        EXPECT_EQ(2, zkCapturePrints::Count(out, "Warning: inventory encountered an unknown chunk type\n")) << out;
        EXPECT_EQ((std::vector<u32>{3, 2, 1}), Ids(inv));
        EXPECT_EQ(3, inv.GetItemCount());

        ChunkWriter second;
        AddItem(second, 4);
        inv.AddBlock(ToBlock(second.Data()), static_cast<u32>(second.Size()));
        EXPECT_EQ((std::vector<u32>{4, 3, 2, 1}), Ids(inv));
        EXPECT_EQ(4, inv.GetItemCount());
        EXPECT_EQ(2u, inv.m_lMemList.Count());
    }
    EXPECT_EQ(4, TestItem::s_destroyed);
    EXPECT_EQ(0, TestItem::s_live);  // and LeakSanitizer sees the blocks freed
}

TEST(cInventory, StopsSafelyOnADamagedChunk)
{
    TestItem::s_live = 0;
    ChunkWriter w;
    AddItem(w, 1);
    AddItem(w, 2);
    std::vector<u8> bytes = w.Data();
    // The second chunk claims more bytes than the block holds; a truncated tail follows it in the third case.
    WriteBE32(&bytes[12 + 4], 0x1000);
    {
        cInventory<TestItem> inv;
        zkCapturePrints prints;
        EXPECT_EQ(1, inv.AddBlock(ToBlock(bytes), static_cast<u32>(bytes.size())));
        const std::string out = prints.Take();
        EXPECT_EQ(1, zkCapturePrints::Count(out, "Error: ")) << out;
        EXPECT_EQ((std::vector<u32>{1}), Ids(inv));
    }
    {
        cInventory<TestItem> inv;
        zkCapturePrints prints;
        EXPECT_EQ(1, inv.AddBlock(ToBlock(w.Data()), static_cast<u32>(w.Size()) - 2)) << "a file cut short";
        prints.Take();
        EXPECT_EQ(0, inv.AddBlock(nullptr, 0));
    }
    EXPECT_EQ(0, TestItem::s_live);
}
