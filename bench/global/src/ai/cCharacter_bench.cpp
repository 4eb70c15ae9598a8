// One character's whole fixed step: its pre-update, its update (pose tree, speed-matched run with a cross-blend
// every half second, running movement), posing in model space, its bone volumes following the pose, and the
// post-physics update that places the pose in the world. Reported per step.
// Ten fielders' steps in a match without decision trees (FieldersStep): each runs back and forth across the field
// on queued runs to a spot, through its whole step (desire, avoidance of the others, locomotion, pose, body), on the
// class set's skeleton, clips and body volumes and the default disc's tuning; moved by their velocities as the
// physics would. Reported per step
// of all ten, with the time per fielder.
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/physics/CharacterPhysicsData.h"
#include "engine/global/src/physics/CollisionSpace.h"
#include "global/src/ai/CharacterTemplates.h"
#include "global/src/ai/CharacterTweaks.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/cCharacter.h"
#include "global/src/ai/cGame.h"
#include "platform/dvd/DVD.h"
#include "tests/global/src/ai/TestTeams.h"
#include "tools/classset/ClassSetWriter.h"
#include "global/src/physics/PhysicsCharacter.h"
#include "global/src/physics/PhysicsLoader.h"
#include "tests/global/src/ai/CharacterTestData.h"
#include "tools/physics/CphWriter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace character_test;

// Times the fixed step of characters without running the game's own loop: one character on made-up
// clips, then ten fielders on the class set's data. Both benchmarks start the physics loader first
// and destroy it last, with an inner block between, so that the characters and the data they use
// are gone before the physics is. Both drive a step in the same order: pre-update, update,
// pre-physics update, body volumes to the new pose, post-physics update. Neither calls a physics
// simulation, which is why the ten fielders are moved by hand.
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
        // Read with the same index as the names above, so entry i here must be the skeleton bone
        // that carries volume i.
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
        // The block goes as soon as the elements are loaded, while data serves the character for
        // the whole run, so data must hold nothing that points into the block.
        zkFree(block);

        cCharacter character(ZIBBO, nullptr, skeleton.skeleton, &inventory, &data, 1.0f, 0.3f, nullptr, CHARACTER);
        character.SetAnimState(ANIM_RUN, false, 0.0f, false, false);
        character.InitMovementRunning(100000.0f, 5000.0f, 20.0f, 30.0f);
        character.m_fDesiredSpeed = 6.0f;
        int step = 0;
        for (auto _ : state) {
            // 25 steps of 0.02 s make half a second. Step 25 is not a multiple of 50 and picks the
            // jog, step 50 the run, step 75 the jog again. The facing direction is cut back to 16
            // bits and so wraps: from 0, the eighth change gives 72000 - 65536 = 6464.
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

// The bytes of a file of the class set.
std::vector<u8> ClassFile(const char* path)
{
    std::vector<u8> bytes;
    std::string error;
    // A failed build is reported on stderr only; the caller gets the vector as the builder left
    // it.
    if (!BuildClassSetFile(path, &bytes, &error))
        std::fprintf(stderr, "Error: %s\n", error.c_str());
    return bytes;
}

// Stands in for the decision trees by handing each fielder a new run whenever it has none, then
// takes all ten through the step stage by stage.
void FieldersStep(benchmark::State& state)
{
    constexpr int kCount = 10;
    constexpr float kStep = 0.02f;
    ThePhysicsLoader.StartLoad(nullptr);
    {
        const tCharacterTemplateInfo& row = g_aCharacterTemplateInfo[QUELLA];
        cInventory<cSHierarchy> skeletons;
        const std::vector<u8> skeletonBytes = ClassFile(row.szHierarchyFilename);
        skeletons.AddBlock(Block(skeletonBytes), static_cast<u32>(skeletonBytes.size()), "bench skeleton");
        // Takes the first skeleton of the inventory, so the class's file must hold at least one.
        // The cast is there because the fielders are given a non-const pointer.
        auto* skeleton = const_cast<cSHierarchy*>(skeletons.m_lItemList.m_Head->entry);
        cAnimInventory inventory(g_GlobalAnimProperties, NUM_GLOBAL_ANIMS);
        const std::vector<u8> clips = ClassFile(row.szAnimFilename);
        inventory.AddAnimBundleBlock(Block(clips), static_cast<u32>(clips.size()), "bench clips");
        const std::vector<u8> body = ClassFile(row.szPhysicsFilename);
        CharacterPhysicsData data;
        auto* block = static_cast<u8*>(Block(body));
        LoadCharacterPhysicsElements(block, static_cast<u32>(body.size()), "bench.cph", &data);
        zkFree(block);

        // The class's tuning and the match's from the default disc.
        DVDSetRoot(ZK_DISC_PATH);
        // The disc root has to be set before this, and both must come before the fielders below,
        // whose tweaks are read by file name.
        zkInitFileSystem();
        auto game = std::make_unique<cGame>();
        game->m_eGameState = cGame::GS_GAMEPLAY;
        g_pGame = game.get();
        CreateTestTeams();
        CreateBall();
        std::vector<std::unique_ptr<cFielder>> fielders;
        std::vector<zkVector3> ends;
        for (int i = 0; i < kCount; ++i) {
            // Indices 0 to 4 are side 0 and 5 to 9 side 1, with i % 5 as the number within the
            // side: i = 7 is number 2 of side 1.
            const int side = i < 5 ? 0 : 1;
            // Each fielder gets a tweaks object of its own, but all ten share the skeleton, the
            // clip inventory and the body data. Those are declared earlier in the block, so they
            // outlive the fielders.
            fielders.push_back(std::make_unique<cFielder>(i % 5, side, QUELLA, nullptr, skeleton, &inventory, &data,
                                                          new FielderTweaks("quella.ini"), nullptr));
            // The fifth of each side, i = 4 and i = 9, is stepped like the others but gets no
            // place in its team's arrays, so code that walks those arrays meets eight of the ten.
            if (i % 5 < 4)
                g_pTeams[side]->m_pPlayers[i % 5] = g_pTeams[side]->m_pAIOrderedFielders[i % 5] = fielders.back().get();
            // Gives each fielder a lane of its own, 2 apart, from y = -9 for i = 0 to y = 9 for i
            // = 9.
            const float y = -9.0f + 2.0f * static_cast<float>(i);
            fielders.back()->SetPosition(zkVector3{{{-15.0f, y, 0.0f}}});
            ends.push_back(zkVector3{{{15.0f, y, 0.0f}}});
        }
        for (auto _ : state) {
            // Set again at every step, so each starts with the same allowance whatever the last
            // one used up.
            game->mThoughtsAllowedThisUpdate = 1;
            for (int i = 0; i < kCount; ++i) {
                cFielder& f = *fielders[static_cast<size_t>(i)];
                // Both tests are needed: without them the target would flip to the other end at
                // every step, while a run is still queued or under way.
                if (f.m_sQueuedDesireParams.eDesireType == FIELDERDESIRE_NEED_DESIRE &&
                    f.m_eFielderDesireState != FIELDERDESIRE_RUN_TO_LOCATION) {
                    zkVector3& end = ends[static_cast<size_t>(i)];
                    // The sign changes before the target is used, so the first run is to x = -15
                    // and the second to x = 15.
                    end.x = -end.x; // there and back
                    FuzzyVariant where;
                    where.SetVector(end);
                    f.QueueDesire(FIELDERDESIRE_RUN_TO_LOCATION, 8.0f, where, fvNotSet);
                    // Ends the current desire only after the run is queued, so that a next one is
                    // already waiting.
                    f.EndDesire(false);
                }
            }
            // Separate passes, so that no fielder's update meets another that has not yet had its
            // pre-update for this step.
            for (auto& f : fielders)
                f->PreUpdate(kStep);
            for (auto& f : fielders)
                f->Update(kStep);
            for (auto& f : fielders) {
                f->PrePhysicsUpdate(kStep);
                f->m_pPhysicsCharacter->UpdatePose(f->m_pPoseAccumulator, 0.0f);
                // Velocity and position are copied before the post-physics update, so the move
                // below does not depend on what that call does to them. A velocity of 5 along x
                // moves the fielder by 5 * 0.02 = 0.1.
                const zkVector3 v = f->m_v3Velocity;
                const zkVector3 p = f->m_v3Position;
                f->PostPhysicsUpdate();
                // The qualified name calls the base class's version directly, even if a derived
                // class has its own. Height is held at 0.
                f->cCharacter::SetPosition(zkVector3{{{p.x + v.x * kStep, p.y + v.y * kStep, 0.0f}}});
            }
            benchmark::DoNotOptimize(fielders[0]->m_v3Position);
        }
        state.SetItemsProcessed(state.iterations());
        // The inverted rate is elapsed time divided by steps times ten: a step of 50 us shows as 5
        // us per fielder.
        state.counters["per_fielder"] = benchmark::Counter(static_cast<double>(state.iterations()) * kCount,
                                                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        // The teams' arrays are emptied before the fielders they point to are destroyed. Slots 0
        // to 3 are the ones filled above.
        for (cTeam* team : g_pTeams)
            for (int i = 0; i < 4; ++i)
                team->m_pPlayers[i] = team->m_pAIOrderedFielders[i] = nullptr;
        fielders.clear();
        DestroyBall();
        DestroyTestTeams();
        // The game is freed at the end of this block, so the global pointer is cleared first.
        g_pGame = nullptr;
    }
    ThePhysicsLoader.DestroyPhysics();
}
BENCHMARK(FieldersStep)->Unit(benchmark::kMicrosecond);

} // namespace
