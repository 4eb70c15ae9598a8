// The character physics element file reader.
#include "engine/global/src/physics/CharacterPhysicsData.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkEndian.h"
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/loader/zkChunk.h"

#include <cstring>
#include <new>

namespace {

// Offsets inside one 160-byte record.
constexpr u32 kMatrixAt = 0;
// The fields up to the radius end at byte 156 (152 + 4), so the last 4 bytes of each 160-byte
// record are never read.
constexpr u32 kNameAt = 64;
constexpr u32 kHashAt = 96;
constexpr u32 kParentNameAt = 100;
constexpr u32 kParentHashAt = 132;
constexpr u32 kPrimitiveAt = 136;
constexpr u32 kWidthAt = 140;
constexpr u32 kLengthAt = 144;
constexpr u32 kHeightAt = 148;
constexpr u32 kRadiusAt = 152;
constexpr u32 kNameSize = 32;

void ReadName(char* out, const u8* p)
{
    std::memcpy(out, p, kNameSize);
    // A name that fills all 32 bytes loses its last character, so the copy is terminated whatever
    // the file holds.
    out[kNameSize - 1] = '\0';
}

// Needs a whole record readable at `p`; ReadContainer checks the chunk size for all records before
// the first call.
void ReadElement(CharacterPhysicsElement& e, const u8* p)
{
    for (u32 i = 0; i < 16; ++i)
        e.matLocalToParent.e[i] = ReadBEF32(p + kMatrixAt + 4 * i);
    ReadName(e.szName, p + kNameAt);
    e.uHashID = ReadBE32(p + kHashAt);
    ReadName(e.szParentName, p + kParentNameAt);
    e.uParentHashID = ReadBE32(p + kParentHashAt);
    e.uPrimitiveType = ReadBE32(p + kPrimitiveAt);
    e.fWidth = ReadBEF32(p + kWidthAt);
    e.fLength = ReadBEF32(p + kLengthAt);
    e.fHeight = ReadBEF32(p + kHeightAt);
    e.fRadius = ReadBEF32(p + kRadiusAt);
}

// One container's children: the count, then the records. False when the records are damaged.
bool ReadContainer(const zkChunk& container, const char* name, bool* counted, u32* count,
                   CharacterPhysicsData* data)
{
    // `counted` and `count` belong to the caller, so a count read in one container still applies
    // to a record chunk in a later one.
    zkChunkWalk walk(container, name);
    zkChunk chunk;
    while (walk.Next(&chunk)) {
        if (chunk.Type() == kPhysicsElementCountChunk) {
            if (chunk.DataSize() < 4) {
                zkPrintf("Error: %s: element count chunk holds %u bytes\n", name, chunk.DataSize());
                return false;
            }
            *count = ReadBE32(chunk.mpData);
            *counted = true;
        } else if (chunk.Type() == kPhysicsElementRecordChunk) {
            if (!*counted)
                continue; // records before the count give none
            // The product is taken in 64 bits because a damaged count could wrap 32: 30,000,000
            // elements need 4,800,000,000 bytes, which would wrap to 505,032,704 and might pass
            // the test.
            const u64 need = static_cast<u64>(*count) * kPhysicsElementRecordSize;
            if (chunk.DataSize() < need) {
                zkPrintf("Error: %s: %u elements need %llu bytes, the record chunk holds %u\n", name, *count,
                         static_cast<unsigned long long>(need), chunk.DataSize());
                return false;
            }
            // A further record chunk replaces the earlier elements instead of adding to them, and
            // a count of 0 leaves the data empty.
            zkFree(data->pPhysicsElements);
            data->pPhysicsElements = nullptr;
            data->physicsElementCount = 0;
            if (*count == 0)
                continue;
            auto* elements = static_cast<CharacterPhysicsElement*>(
                zkMalloc(sizeof(CharacterPhysicsElement) * *count, 16, false));
            for (u32 i = 0; i < *count; ++i) {
                // The block is raw memory, so each element is constructed in place before its
                // fields are filled.
                new (&elements[i]) CharacterPhysicsElement;
                ReadElement(elements[i], chunk.mpData + static_cast<size_t>(i) * kPhysicsElementRecordSize);
            }
            // Pointer and count are stored together once all records are read, so they agree.
            data->pPhysicsElements = elements;
            data->physicsElementCount = *count;
        }
    }
    // Elements already stored stay in `data` even when the walk turns out damaged and the result
    // is false.
    return !walk.Damaged();
}

} // namespace

bool LoadCharacterPhysicsElements(u8* block, u32 size, const char* name, CharacterPhysicsData* data)
{
    bool counted = false;
    u32 count = 0;
    zkChunkWalk top(block, size, name);
    zkChunk outer;
    while (top.Next(&outer)) {
        // Chunks at the top level that are not containers are skipped.
        if (outer.IsContainer() && !ReadContainer(outer, name, &counted, &count, data))
            return false;
    }
    return !top.Damaged();
}

bool LoadCharacterPhysicsElements(const char* file, CharacterPhysicsData* data)
{
    u32 size = 0;
    void* block = zkLoadEntireFile(file, &size, 32, AllocateEnd);
    if (block == nullptr)
        return false;
    const bool ok = LoadCharacterPhysicsElements(static_cast<u8*>(block), size, file, data);
    // The block can go at once, since the elements hold copies of their values and names.
    zkFree(block);
    return ok;
}
