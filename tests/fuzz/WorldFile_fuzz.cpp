// Fuzz target for the world file readers: the input is read as a world's ".wld" (objects against an inventory
// holding one model, lights, both helper forms and physics elements), then everything it made is walked and the
// frame's light blocks are built; then it is listed as zklist lists it. Nothing may crash, read outside its data or
// leak.
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/physics/CharacterPhysicsData.h"
#include "global/src/world/FlareHandler.h"
#include "global/src/world/WorldManager.h"
#include "tools/world/WldLister.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

u32 s_sum = 0; // keeps every value read

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0xFFFFF)
        return 0;
    auto* block = static_cast<u8*>(zkMalloc(size != 0 ? size : 1, 32, false));
    if (size != 0)
        std::memcpy(block, data, size);
    {
        World world("Fuzz");
        world.LoadObjectDataFromMemory(block, static_cast<u32>(size), "fuzz");
        for (const auto& [hash, light] : world.GetLights())
            s_sum += light->m_bit + light->m_emitFlags;
        for (const auto& [hash, helper] : world.GetHelpers())
            s_sum += static_cast<u32>(std::strlen(helper->m_szName));
        if (world.m_pPhysicsData != nullptr)
            for (u32 i = 0; i < world.m_pPhysicsData->physicsElementCount; ++i)
                s_sum += static_cast<u32>(std::strlen(world.m_pPhysicsData->pPhysicsElements[i].szName));
        s_sum += static_cast<u32>(world.GetNumDrawableObjects());
    }
    FlareHandler::Instance()->Cleanup();
    zkFree(block);
    s_sum += static_cast<u32>(ListWorldFile(data, size).size());
    return 0;
}
