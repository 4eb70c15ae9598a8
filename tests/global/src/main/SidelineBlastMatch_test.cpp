// A bomb blast beside a bench of the default stadium in a whole headless match: the bench blows apart through the
// real event dispatch, fixed step and physics, its pieces fly over the field and go, and two runs agree.
#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/eventman/zkEventManager.h"
#include "global/src/ai/cField.h"
#include "global/src/ai/cGame.h"
#include "global/src/audio/AudioLoader.h"
#include "global/src/audio/CrowdMood.h"
#include "global/src/gevent/GameEventData.h"
#include "global/src/gevent/GameEvents.h"
#include "global/src/main/FixedUpdateTask.h"
#include "global/src/main/TransitionTask.h"
#include "global/src/main/main.h"
#include "global/src/render/PresentationHandlers.h"
#include "global/src/world/SidelineExplodableManager.h"
#include "global/src/world/StaticModelExplodable.h"
#include "platform/dvd/DVD.h"
#include "platform/gx/gxHost.h"
#include "platform/vi/VI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Crosses the pipe from the child process as raw bytes, so it must stay plain data: a pointer,
// string or vector would mean nothing in the parent. The defaults are what a run without a match
// reports.
struct BlastRun {
    u32 mSceneryEvents[4] = {}; // 86 and 87 in posting order
    int mNumSceneryEvents = 0;
    int mBenches = 0;
    int mMostFlying = 0;
    bool mbFlewOverTheField = false;
    bool mbWreckStands = false;
    u32 mDigest = 0;
};

// `param` is the run given at registration. Events past the fourth are dropped, but the array has
// room beyond the expected two, so a surplus event still shows in the count.
void Collect(Event* event, void* param)
{
    BlastRun& run = *static_cast<BlastRun*>(param);
    if ((event->m_uEventID == GE_SCENERY_EXPLODES || event->m_uEventID == GE_EXPLOSION_FRAGMENTS_GONE) &&
        run.mNumSceneryEvents < 4)
        run.mSceneryEvents[run.mNumSceneryEvents++] = event->m_uEventID;
}

// The default disc, whose stadiums have the benches.
class SidelineBlastMatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An absolute path, so the disc is found whatever the working directory. The root is set
        // before the file system starts, and the child inherits both through the fork.
        DVDSetRoot(ZK_SOURCE_DIR "/data");
        zkInitFileSystem();
    }
    void TearDown() override
    {
        DVDSetRoot("data");
        zkInitFileSystem();
    }

    // Run in a child process, so that each match starts from the state a fresh program has.
    BlastRun RunApart()
    {
        int fds[2];
        if (pipe(fds) != 0) {
            ADD_FAILURE() << "no pipe";
            return {};
        }
        // If fork fails, the parent's path below still runs: with no writer left the read meets
        // end of file, `ok` is false and the check reports it.
        const pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            const BlastRun r = Run();
            // Failures recorded in the child stay in its copy of the test framework, so the flag
            // has to travel with the result.
            const u32 failed = ::testing::Test::HasFailure() ? 1 : 0;
            const bool ok = write(fds[1], &failed, 4) == 4 && write(fds[1], &r, sizeof(r)) == sizeof(r);
            // _exit does not flush stdio, so without this the child's buffered failure messages
            // could be lost. _exit itself keeps the child from returning into the test runner and
            // running the remaining tests a second time.
            std::fflush(stdout);
            _exit(ok ? 0 : 1);
        }
        // The parent must drop its own write end before reading, or a child that died without
        // writing would leave the read waiting for ever.
        close(fds[1]);
        // Starts as failed, so a child that sends nothing is not taken for a clean one.
        u32 failed = 1;
        BlastRun r;
        const bool ok = read(fds[0], &failed, 4) == 4 && read(fds[0], &r, sizeof(r)) == sizeof(r);
        close(fds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(ok && WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the match's process failed";
        EXPECT_EQ(0u, failed) << "a check failed in the match's process (its output says which)";
        return r;
    }

    // One match with seed 7: play starts, a bomb goes off by the far bench (in the gameplay camera's view), three
    // seconds run.
    BlastRun Run()
    {
        BlastRun run;
        VISetHeadless(true);
        Config::Global().Clear();
        // The digest, its step count and the other statics are put back before MainStart, so
        // nothing carried over from the parent enters the match.
        FixedUpdateTask::sMatchDigest = {};
        FixedUpdateTask::suDigestSteps = 0;
        CrowdMood::s_bConfigRead = false;
        AudioLoader::s_bStarted = false;
        TransitionTask::ResetStatics();
        SetStartupOverrides({{"skipfe", "true"}, {"draw", "false"}, {"DisableComListener", "true"},
                             {"no_audio", "true"}, {"no_presentation", "true"}, {"Game Duration", "60"},
                             {"seed", "7"}});
        MainStart();
        MainPass();
        EXPECT_NE(nullptr, g_pGame);
        if (g_pGame != nullptr) {
            g_pEventManager->AddEventHandler(Collect, &run, 0xFFFFFFFFu);
            // Bounded, so a match that never reaches play fails the check below instead of
            // hanging.
            for (int i = 0; i < 2000 && g_pGame->m_eGameState != cGame::GS_GAMEPLAY; ++i)
                MainPass();
            EXPECT_EQ(cGame::GS_GAMEPLAY, g_pGame->m_eGameState);
            run.mBenches = StaticModelExplodable::sStaticModelExplodableList.Count();
            // The away bench stands at (1.5, 13.8): a blast 1.3 m in front of it.
            if (auto* d = PostGameEvent<CollisionFusebugData>(GE_COLLISION_FUSEBUG)) {
                // The event is already posted when its data is filled in, which works because
                // dispatch comes later, in the passes below.
                d->v3ExplosionLocation = {{{1.5f, 12.5f, 0.2f}}};
                d->fExplosionRadius = 1.0f;
            }
            // `overTheField` starts true and is only ever cleared, so alone it would also hold if
            // no piece was sampled; `halfway` records that at least one was.
            bool halfway = false, overTheField = true;
            for (int frame = 0; frame < 180; ++frame) {
                MainPass();
                int flying = 0;
                for (u16 h = 0; h < SidelineExplodableManager::kNumFragments; ++h)
                    if (const ExplosionFragment* f = SidelineExplodableManager::GetFragmentFromHandle(h)) {
                        // Pieces at rest still hold a handle but do not count as flying.
                        if (f->mbIsStationary)
                            continue;
                        ++flying;
                        // A second in, every flying piece is over the field.
                        if (f->mfRemainingLifespan <= 1.0f && f->mfRemainingLifespan > 0.9f) {
                            // The window is 0.1 s wide, about six frames at 60 a second, so a
                            // piece cannot slip through it between two frames.
                            halfway = true;
                            overTheField = overTheField && cField::IsOnField(f->GetPosition());
                        }
                    }
                // The peak of pieces in the air in one frame, not the total thrown.
                run.mMostFlying = std::max(run.mMostFlying, flying);
            }
            run.mbFlewOverTheField = halfway && overTheField;
            // After the three seconds, one bench with its whole model hidden and fragments still
            // active is enough.
            for (const SidelineExplodableNode* n = StaticModelExplodable::sStaticModelExplodableList.mpHead;
                 n != nullptr; n = n->next)
                run.mbWreckStands = run.mbWreckStands ||
                                    (n->mpExplodable->mNumActiveFragments > 0 && !n->mpExplodable->mbIsMainModelVisible);
            // Read before the shutdown, while the match's state is still whole.
            run.mDigest = FixedUpdateTask::sMatchDigest.GetChecksum();
        }
        ShutdownForTests();
        Config::Global().Clear();
        gxHostShutdown();
        Presentation::Instance()->Reset();
        return run;
    }
};

} // namespace

TEST_F(SidelineBlastMatchTest, ABombByTheFarBenchBlowsItApartOverTheFieldAndTwoRunsAgree)
{
    const BlastRun first = RunApart();
    EXPECT_EQ(2, first.mBenches) << "the default stadium's two benches";
    // Asserted, since the two entries read next mean something only if both events came.
    ASSERT_EQ(2, first.mNumSceneryEvents);
    EXPECT_EQ(GE_SCENERY_EXPLODES, first.mSceneryEvents[0]);
    EXPECT_EQ(GE_EXPLOSION_FRAGMENTS_GONE, first.mSceneryEvents[1]);
    EXPECT_GT(first.mMostFlying, 0);
    EXPECT_TRUE(first.mbFlewOverTheField);
    EXPECT_TRUE(first.mbWreckStands);
    // Same seed and same blast in a fresh process: a differing digest means that something besides
    // the seed steers the simulation.
    const BlastRun second = RunApart();
    EXPECT_EQ(first.mDigest, second.mDigest);
    EXPECT_EQ(first.mNumSceneryEvents, second.mNumSceneryEvents);
}
