// Fuzz target for the character data readers: the input goes whole to the character physics element reader and
// to an animation inventory as a clip bundle (its chunk walk, the clips it binds and the rows bound to them).
// Whatever loads is then read: every element, every row's clip. Nothing may crash, read outside its data or
// leak.
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/physics/CharacterPhysicsData.h"
#include "global/src/ai/cAnimInventory.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

u32 s_sum = 0; // keeps every value read

u8* Copy(const uint8_t* data, size_t size)
{
    auto* block = static_cast<u8*>(zkMalloc(size != 0 ? size : 1, 32, false));
    if (size != 0)
        std::memcpy(block, data, size);
    return block;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0xFFFFF)
        return 0;
    {
        CharacterPhysicsData physics;
        u8* block = Copy(data, size);
        LoadCharacterPhysicsElements(block, static_cast<u32>(size), "fuzz", &physics);
        zkFree(block);
        for (u32 i = 0; i < physics.physicsElementCount; ++i) {
            const CharacterPhysicsElement& e = physics.pPhysicsElements[i];
            s_sum += e.uParentHashID + static_cast<u32>(std::strlen(e.szName) + std::strlen(e.szParentName));
        }
    }
    {
        cAnimInventory inventory(g_GlobalAnimProperties, NUM_GLOBAL_ANIMS);
        inventory.AddAnimBundleBlock(Copy(data, size), static_cast<u32>(size), "fuzz");
        for (s32 row = 0; row < NUM_GLOBAL_ANIMS; ++row) {
            const cSAnim* clip = inventory.GetAnim(row);
            if (clip != nullptr)
                s_sum += static_cast<u32>(clip->GetNumKeys());
        }
    }
    return 0;
}
