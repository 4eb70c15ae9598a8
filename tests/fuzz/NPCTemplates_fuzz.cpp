// Fuzz target for the stadium characters' template walk: the input is bound as every template row's skeleton file
// and as its clip file (each inventory binds the containers of its type and warns of the others). Every row that
// finds its skeleton gets a character (a camera operator on rows 0 and 1), which plays each bound clip in turn,
// cut and cross-faded, and is posed and drawn without a model. Nothing may crash, read outside its data or leak.
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/sanim/PoseAccumulator.h"
#include "engine/global/src/sanim/SAnim.h"
#include "global/src/world/CameraGuy.h"
#include "global/src/world/NPCManager.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

f32 s_sum = 0.0f; // keeps every value read
constexpr int kMaxClips = 8;

void* Copy(const uint8_t* data, size_t size)
{
    void* block = zkMalloc(size != 0 ? size : 1, 32, false);
    if (size != 0)
        std::memcpy(block, data, size);
    return block;
}

void Play(SkinAnimatedNPC& npc, const NPCManager& npcs)
{
    npc.Update(0.05f);
    npc.Render();
    int n = 0;
    for (auto* e = npcs.mpInventorySAnim->m_lItemList.m_Head; e != nullptr && n < kMaxClips; e = e->next, ++n) {
        npc.SetAnimState(*e->entry, (n & 1) != 0 ? 0.1f : 0.0f, (n & 2) != 0 ? PM_HOLD : PM_CYCLIC);
        for (int step = 0; step < 3; ++step) {
            npc.Update(0.05f);
            npc.Render();
        }
        s_sum += npc.mpPoseAccumulator->GetNodeMatrix(npc.mpPoseAccumulator->GetNumNodes() - 1)->m41;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0xFFFFF)
        return 0;
    NPCManager npcs(NPCManager::Empty{});
    for (int row = 0; row < NUM_NPC_TEMPLATES; ++row)
        npcs.BindNPCTemplate(row, -1, Copy(data, size), static_cast<u32>(size), Copy(data, size),
                             static_cast<u32>(size));
    for (int row = 0; row < NUM_NPC_TEMPLATES; ++row) {
        cSHierarchy* skeleton = npcs.mNPCTemplate[row].hierarchy;
        if (skeleton == nullptr)
            continue;
        std::unique_ptr<SkinAnimatedNPC> npc;
        if (row <= NPC_TEMPLATE_STANDUPCAMERA) {
            auto camera = std::make_unique<CameraGuy>(*skeleton, -1);
            camera->Init();
            npc = std::move(camera);
        } else {
            npc = std::make_unique<SkinAnimatedNPC>(*skeleton, -1);
        }
        Play(*npc, npcs);
    }
    return s_sum == 12345.0f ? 1 : 0;
}
