// The stadium characters' frame on the default disc's templates: the default stadium's six sideline characters
// (three camera operators tracking a moving ball) updated and drawn, and the two hazards' fixed step, drawn as
// the snapshot draws them; one frame a iteration.
#include "bench/global/src/render/GameGraphics.h"
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/qorra/src/glPlat/glplat.h"
#include "global/src/render/RenderSnapshot.h"
#include "global/src/render/ReplayManager.h"
#include "global/src/world/NPCManager.h"
#include "global/src/world/WorldManager.h"
#include "platform/dvd/DVD.h"
#include "tools/world/WldWriter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Builds a world file in memory with one helper per character, loads it into a local World and
// constructs an NPCManager over it. The timed loop moves the ball, steps and draws the characters,
// then ends the frame. Two global pointers, the current world and the replay manager's snapshot,
// refer to locals here, so each is set back to null before its local is destroyed.
void BM_NPCFrame(benchmark::State& state)
{
    if (!StartGameGraphics()) {
        state.SkipWithError("no render memory");
        return;
    }
    DVDSetRoot(ZK_DISC_PATH);
    zkInitFileSystem();
    World world("Bench");
    WldFile file;
    for (const char* name : {"cameraguy01", "cameraguy02", "standupcamera01", "medic01", "securityguard01",
                             "blimp01"}) {
        WldHelper h{std::string("Bench/") + name, 0, true, kWldIdentity};
        // The size is read before the push, so the six helpers stand 4 apart at x = -10, -6, -2,
        // 2, 6 and 10.
        h.mMatrix[12] = static_cast<f32>(file.mHelpers.size()) * 4.0f - 10.0f;
        h.mMatrix[13] = -14.0f;
        file.mHelpers.push_back(h);
    }
    const std::vector<u8> bytes = WriteWorldFile(file);
    u8* block = static_cast<u8*>(zkMalloc(bytes.size(), 32, false));
    std::memcpy(block, bytes.data(), bytes.size());
    world.LoadObjectDataFromMemory(block, static_cast<u32>(bytes.size()), "bench.wld");
    zkFree(block);
    // Set before the NPCManager is constructed and cleared after its scope closes, so the manager
    // has a current world for its whole life.
    WorldManager::s_World = &world;
    {
        NPCManager npcs;
        if (npcs.GetVorgath() == nullptr || npcs.GetSnapjaw() == nullptr || npcs.mNPCList.Count() != 6) {
            // No return here: the teardown below must still run to clear the world pointer and
            // reset the disc root.
            state.SkipWithError("the default disc's stadium characters did not load");
        } else {
            npcs.GetVorgath()->mbIsVisible = npcs.GetSnapjaw()->mbIsVisible = true;
            RenderSnapshot drawn;
            ReplayManager::Instance()->mRender = &drawn;
            f32 t = 0.0f;
            for (auto _ : state) {
                t += 1.0f / 60.0f;
                // An ellipse 15 by 8 about the origin; one lap takes 2 pi seconds of t, about 377
                // iterations.
                drawn.mBall.mPosition = zkVector3{{{15.0f * std::sin(t), 8.0f * std::cos(t), 0.2f}}};
                npcs.UpdateNPCs(1.0f / 60.0f);
                npcs.UpdateAINPCs(0.02f);
                npcs.RenderNPCs();
                npcs.GetSnapjaw()->Render();
                npcs.GetVorgath()->Render();
                benchmark::ClobberMemory();
                gl_ViewReset();
                glplatFrameAllocNextFrame();
            }
            ReplayManager::Instance()->mRender = nullptr;
            // Eight items an iteration: the six sideline characters and the two hazards.
            state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 8);
        }
    }
    WorldManager::s_World = nullptr;
    glInventory->ReleaseLevel(0);
    glViewCompact();
    DVDSetRoot("data");
}

} // namespace

BENCHMARK(BM_NPCFrame)->Unit(benchmark::kMicrosecond);
