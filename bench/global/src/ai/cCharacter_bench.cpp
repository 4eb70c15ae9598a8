// One character's whole fixed step: its pre-update, its update (pose tree, speed-matched run with a cross-blend
// every half second, running movement), posing in model space, its bone volumes following the pose, and the
// post-physics update that places the pose in the world. Reported per step.
#include "engine/global/src/physics/CharacterPhysicsData.h"
#include "engine/global/src/physics/CollisionSpace.h"
#include "global/src/ai/cCharacter.h"
#include "global/src/physics/PhysicsCharacter.h"
#include "global/src/physics/PhysicsLoader.h"
#include "tests/global/src/ai/CharacterTestData.h"
#include "tools/physics/CphWriter.h"

#include <benchmark/benchmark.h>

namespace {

using namespace character_test;

void CharacterStep(benchmark::State& state)
{
    ThePhysicsLoader.StartLoad(nullptr);
    {
        BoundSkeleton skeleton;
        cAnimInventory inventory(g_GlobalAnimProperties, NUM_GLOBAL_ANIMS);
        const std::vector<u8> clips = Bundle({Clip("run_with_ball", 24, 5.0f), Clip("jog", 30, 3.0f)});
        inventory.AddAnimBundleBlock(Block(clips), static_cast<u32>(clips.size()), "bench");
        // Five bone volumes, as a fielder has.
        std::vector<CphElement> elements(5);
        const char* names[] = {"PHYSBONE_HEAD", "PHYSBONE_R_ARM", "PHYSBONE_L_ARM", "PHYSBONE_R_LEG",
                               "PHYSBONE_L_LEG"};
        const char* parents[] = {"bip01 head", "bip01 r hand", "bip01 l hand", "bip01 spine1", "bip01"};
        for (int i = 0; i < 5; ++i) {
            elements[static_cast<size_t>(i)].mName = names[i];
            elements[static_cast<size_t>(i)].mParentName = parents[i];
            elements[static_cast<size_t>(i)].mPrimitiveType = i == 0 ? 1 : 2;
            elements[static_cast<size_t>(i)].mRadius = 0.1f;
            elements[static_cast<size_t>(i)].mHeight = 0.3f;
        }
        ChunkWriter w;
        WriteCharacterPhysicsFile(w, elements);
        CharacterPhysicsData data;
        auto* block = static_cast<u8*>(Block(w.Data()));
        LoadCharacterPhysicsElements(block, static_cast<u32>(w.Size()), "bench.cph", &data);
        zkFree(block);

        cCharacter character(ZIBBO, nullptr, skeleton.skeleton, &inventory, &data, 1.0f, 0.3f, nullptr, CHARACTER);
        character.SetAnimState(ANIM_RUN, false, 0.0f, false, false);
        character.InitMovementRunning(100000.0f, 5000.0f, 20.0f, 30.0f);
        character.m_fDesiredSpeed = 6.0f;
        int step = 0;
        for (auto _ : state) {
            if (++step % 25 == 0) {
                character.SetAnimState(step % 50 == 0 ? ANIM_RUN : ANIM_JOG, true, 0.0f, false, false);
                character.m_aDesiredFacingDirection = static_cast<u16>(character.m_aDesiredFacingDirection + 9000);
            }
            character.PreUpdate(0.02f);
            character.Update(0.02f);
            character.PrePhysicsUpdate(0.02f);
            character.m_pPhysicsCharacter->UpdatePose(character.m_pPoseAccumulator, 0.0f);
            character.PostPhysicsUpdate();
            benchmark::DoNotOptimize(character.m_v3Position);
        }
        state.SetItemsProcessed(state.iterations());
    }
    ThePhysicsLoader.DestroyPhysics();
}
BENCHMARK(CharacterStep);

} // namespace
