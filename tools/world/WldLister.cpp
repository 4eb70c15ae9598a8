// Listing of world files.
#include "tools/world/WldLister.h"

#include "engine/global/src/core/zkEndian.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/loader/zkChunk.h"
#include "engine/global/src/physics/CharacterPhysicsData.h"
#include "global/src/world/WorldFileFormat.h"
#include "tools/bundle/DataLister.h"

#include <cstdio>
#include <cstring>

namespace {

// A name field, cut at its first zero or at the field's end, unprintable bytes shown as '?'.
std::string Name(const u8* p, u32 size)
{
    std::string name;
    for (u32 i = 0; i < size && p[i] != 0; ++i)
        name += (p[i] >= 0x20 && p[i] < 0x7F) ? static_cast<char>(p[i]) : '?';
    return name;
}

// The translation row of a record's matrix.
void AppendPosition(std::string& out, const u8* pMatrix)
{
    AppendF(out, " at %g %g %g\n", ReadBEF32(pMatrix + 48), ReadBEF32(pMatrix + 52), ReadBEF32(pMatrix + 56));
}

struct RecordKind {
    u32 mType;
    const char* mLabel;
    u32 mSize;
    u32 mNameSize;
    u32 mMatrixAt;
};

constexpr RecordKind kKinds[] = {
    {kWldObjectChunk, "object", kWldObjectRecordSize, 128, kWldObjectMatrixAt},
    {kWldLightChunk, "light", kWldLightRecordSize, 64, kWldLightMatrixAt},
    {kWldHelperChunk, "helper", kWldHelperRecordSize, 64, kWldHelperMatrixAt},
    {kWldHelper2Chunk, "helper2", kWldHelper2RecordSize, 60, kWldHelper2MatrixAt},
};

// Lists one record; false (with an "Error: " line) when it is shorter than its kind.
bool ListRecord(std::string& out, const RecordKind& kind, const zkChunk& c)
{
    if (c.DataSize() < kind.mSize) {
        AppendF(out, "Error: %s record of %u bytes, it needs %u\n", kind.mLabel, c.DataSize(), kind.mSize);
        return false;
    }
    const u8* p = c.mpData;
    AppendF(out, "%-7s \"%s\" hash 0x%08X", kind.mLabel, Name(p, kind.mNameSize).c_str(), ReadBE32(p + kind.mNameSize));
    if (kind.mType == kWldObjectChunk)
        AppendF(out, " model 0x%08X shadow 0x%08X flags 0x%X layer %u radius %g", ReadBE32(p + 132), ReadBE32(p + 140),
                ReadBE32(p + 144), ReadBE32(p + 148), ReadBEF32(p + 152));
    else if (kind.mType == kWldLightChunk)
        AppendF(out, " intensity %g colour %g %g %g atten %g %g flags 0x%X", ReadBEF32(p + 68), ReadBEF32(p + 80),
                ReadBEF32(p + 84), ReadBEF32(p + 88), ReadBEF32(p + 72), ReadBEF32(p + 76), ReadBE32(p + 92));
    AppendPosition(out, p + kind.mMatrixAt);
    return true;
}

// The element count a physics container states, or 0 when it states none.
u32 PhysicsElementCount(const zkChunk& c)
{
    zkChunkWalk walk(c, "physics");
    zkChunk child;
    while (walk.Next(&child))
        if (child.Type() == kPhysicsElementCountChunk && child.DataSize() >= 4)
            return ReadBE32(child.mpData);
    return 0;
}

} // namespace

std::string ListWorldFile(const u8* pData, size_t size)
{
    if (size > 0xFFFFFFFFu)
        return "Error: larger than a world file can be\n";
    // The walk checks alignment against the address, so the bytes are placed as the game loads them.
    void* pCopy = zkMalloc(size != 0 ? size : 1, 32, false);
    if (size != 0)
        std::memcpy(pCopy, pData, size);
    std::string out;
    zkChunkWalk top(pCopy, static_cast<u32>(size), "world file");
    zkChunk outer;
    if (!top.Next(&outer) || !outer.IsContainer()) {
        zkFree(pCopy);
        return "Error: no world chunk\n";
    }
    zkChunkWalk walk(outer, "world file");
    zkChunk c;
    bool ok = true;
    while (ok && walk.Next(&c)) {
        if (c.Type() == kWldPhysicsChunk) {
            AppendF(out, "physics %u elements\n", c.IsContainer() ? PhysicsElementCount(c) : 0u);
            continue;
        }
        const RecordKind* kind = nullptr;
        for (const RecordKind& k : kKinds)
            kind = k.mType == c.Type() ? &k : kind;
        if (kind == nullptr)
            AppendF(out, "chunk 0x%08X, %u bytes (not a world record)\n", c.Type(), c.DataSize());
        else
            ok = ListRecord(out, *kind, c);
    }
    if (ok && walk.Damaged())
        out += "Error: damaged chunk; the rest of the file is not listed\n";
    zkFree(pCopy);
    return out;
}
