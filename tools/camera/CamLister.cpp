/*
 * Turns the bytes of a camera animation into a text listing. The bytes are copied to aligned
 * memory, the outer chunk is opened, and its children are walked in file order. The key count has
 * to come before the data chunks, because it sets how many keys are read from each of them. Damage
 * does not fail the call: it becomes an "Error: " line after whatever was listed so far.
 */
#include "tools/camera/CamLister.h"

#include "engine/global/src/core/zkEndian.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/loader/zkChunk.h"
#include "global/src/camera/CamFileFormat.h"

#include <cstdio>
#include <cstring>

std::string ListCamFile(const u8* pData, size_t size)
{
    // The chunk walk takes a 32-bit size, so a larger one would be cut by the cast below.
    if (size > 0xFFFFFFFFu)
        return "Error: larger than a chunk file can be\n";
    // Alignment is relative to the address: the bytes are placed as the engine loads them, 32-byte aligned.
    void* pCopy = zkMalloc(size != 0 ? size : 1, 32, false);
    if (size != 0)
        std::memcpy(pCopy, pData, size);
    std::string out;
    char line[256];
    zkChunkWalk top(pCopy, static_cast<u32>(size), "camera animation");
    zkChunk outer, c;
    u32 count = 0;
    bool counted = false;
    if (!top.Next(&outer)) {
        out = "Error: no camera animation chunk\n";
    } else {
        zkChunkWalk walk(outer, "camera animation");
        while (walk.Next(&c)) {
            const u32 type = c.Type();
            if (type == kCamCountChunk && c.DataSize() >= 4) {
                count = ReadBE32(c.mpData);
                counted = true;
                if (count == 0) {
                    out += "Error: the key count is 0\n";
                    break;
                }
                // N keys span N - 1 intervals: at 30 keys a second, 31 keys last 1.000 s.
                std::snprintf(line, sizeof(line), "keys %u (%.3f s)\n", count,
                              count > 0 ? static_cast<double>(count - 1) / kCamKeysPerSecond : 0.0);
                out += line;
                continue;
            }
            const char* name = type == kCamPositionChunk ? "position" : type == kCamTargetChunk ? "target"
                             : type == kCamFovChunk      ? "fov"      : type == kCamValueChunk  ? "value"
                             : type == kCamRotationChunk ? "rotation" : nullptr;
            const u32 n = type == kCamPositionChunk || type == kCamTargetChunk ? 3 : type == kCamRotationChunk ? 4 : 1;
            if (name == nullptr)
                continue;
            // Dividing the size avoids the overflow that count * n * 4 could have. 24 bytes of
            // positions give 24 / 4 / 3 = 2 keys; data beyond the count is ignored.
            if (!counted || c.DataSize() / 4 / n < count) {
                out += std::string("Error: the ") + name + " chunk " + (counted ? "is shorter than the key count\n"
                                                                                 : "comes before the key count\n");
                break;
            }
            for (u32 k = 0; k < count; ++k) {
                int at = std::snprintf(line, sizeof(line), "%s %u:", name, k);
                for (u32 i = 0; i < n; ++i)
                    at += std::snprintf(line + at, sizeof(line) - static_cast<size_t>(at), " %g",
                                        static_cast<double>(ReadBEF32(c.mpData + 4 * (k * n + i))));
                out += std::string(line) + "\n";
            }
        }
        if (walk.Damaged())
            out += "Error: a damaged chunk\n";
        // Added only when no other error was reported, so a missing count does not repeat an
        // earlier complaint.
        if (!counted && out.find("Error: ") == std::string::npos)
            out += "Error: no key count\n";
    }
    // Every path after the allocation leads here, and the chunks point into the copy, so it is
    // freed only once the walk is over.
    zkFree(pCopy);
    return out;
}
