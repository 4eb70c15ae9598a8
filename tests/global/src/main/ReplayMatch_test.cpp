// A whole seeded match with random pads recorded by the replay manager: every step in play is recorded, each
// recorded step reads back as the live snapshot quantised, a reel locked early plays after the end, recording
// changes nothing of the match, and two runs write the same bytes.
#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkMain.h"
#include "engine/global/src/core/zkTaskManager.h"
#include "engine/global/src/effects/EmissionManager.h"
#include "engine/global/src/replay/FloatCompressor.h"
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/sanim/PoseAccumulator.h"
#include "engine/global/src/sanim/SHierarchy.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/PowerupKinds.h"
#include "global/src/ai/cGame.h"
#include "global/src/ai/cTeam.h"
#include "global/src/audio/AudioLoader.h"
#include "global/src/audio/CrowdMood.h"
#include "global/src/main/FixedUpdateTask.h"
#include "global/src/main/TransitionTask.h"
#include "global/src/main/main.h"
#include "global/src/render/ReplayManager.h"
#include "platform/dvd/DVD.h"
#include "platform/gx/gxHost.h"
#include "platform/vi/VI.h"
#include "tests/global/src/main/ThrowPowerup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using Position = FloatCompressor<-63, 63, 3>;
using Velocity = FloatCompressor<-252, 252, 3>;
using BallPosition = FloatCompressor<-127, 127, 7>;
using BallVelocity = FloatCompressor<-127, 127, 5>;
using BallOrientation = FloatCompressor<-1, 1, 13>;

template <typename C>
f32 Quantised(f32 v)
{
    return C::Decode(C::Encode(v));
}

// Plain values: they cross from the match's process as bytes.
struct RunFigures {
    u32 mDigest = 0;
    u32 mSteps = 0;      // fixed steps in play
    s32 mRecorded = 0;   // steps the buffer recorded
    u32 mFrameHash = 0;  // the bytes, times and intervals of every frame of the live walk at the end
    int mChecked = 0;    // recorded steps read back and compared
    int mPowerupsChecked = 0;
    int mMismatches = 0;
    f32 mWorstMatrix = 0.0f; // the largest distance of a posed joint from the live one
    bool mReelPlayed = false;
};

struct RunResult : RunFigures {
    std::vector<std::pair<u32, u32>> mDigests; // (steps so far, digest) after each frame
};

// The digests of two runs after the same number of steps, the most steps both reached (the frame loop runs by the
// clock, so one run may end a step after the other).
bool SameDigests(const RunResult& a, const RunResult& b, u32* pSteps)
{
    for (auto i = a.mDigests.rbegin(); i != a.mDigests.rend(); ++i)
        for (const auto& [steps, digest] : b.mDigests)
            if (steps == i->first && steps > 0) {
                *pSteps = steps;
                return digest == i->second;
            }
    return false;
}

ReplayManager& M()
{
    return *ReplayManager::Instance();
}

// A snapshot that recorded frames are read into, apart from the live ones and the live nets.
struct Scratch {
    RenderSnapshot s;
    bool mReady = false;
    void Prepare()
    {
        if (mReady)
            return;
        s.Initialize();
        s.Grab(); // the pose accumulators
        s.mpNetMeshPositiveX->mpNetMesh = s.mpNetMeshNegativeX->mpNetMesh = nullptr;
        mReady = true;
    }
};

// The frames of the step before the latest one recorded, read into `into` as later frames of a pair (no effects,
// no nets stepped).
void LoadStepBeforeLatest(RenderSnapshot& into, bool* pHadInterval3)
{
    const Replay& r = *M().mReplay;
    f32 latest = -1.0f;
    f32 time = -1.0f;
    for (Replay::Frame* f = r.mReels[0].mBegin; f != nullptr; f = r.Next(f, 0)) {
        if (f->mTime > latest) {
            time = latest;
            latest = f->mTime;
        }
    }
    for (Replay::Frame* f = r.mReels[0].mBegin; f != nullptr; f = r.Next(f, 0)) {
        if (f->mTime != time)
            continue;
        cReplayCursor cursor(f->mBegin, static_cast<u32>(f->mSize));
        LoadFrame load{cursor};
        load.mInterval = f->mInterval;
        load.mReplayNonBlendables = DO_NOT_REPLAY_NON_BLENDABLES;
        into.Replay(load);
        EXPECT_FALSE(cursor.Failed());
        *pHadInterval3 = *pHadInterval3 || f->mInterval == 3;
    }
}

void Compare(const RenderSnapshot& live, const RenderSnapshot& loaded, bool interval3, RunResult& result)
{
    int bad = 0;
    auto same = [&](bool ok) { bad += ok ? 0 : 1; };
    for (int i = 0; i < RenderSnapshot::kNumCharacters; ++i) {
        const DrawableCharacter& a = live.mCharacters[i];
        const DrawableCharacter& b = loaded.mCharacters[i];
        for (int k = 0; k < 3; ++k) {
            same(Quantised<Position>(a.mPosition.e[k]) == b.mPosition.e[k]);
            same(Quantised<Position>(a.mBip01Position.e[k]) == b.mBip01Position.e[k]);
            same(Quantised<Position>(a.mHeadPosition.e[k]) == b.mHeadPosition.e[k]);
            same(Quantised<Velocity>(a.mVelocity.e[k]) == b.mVelocity.e[k]);
        }
        same(a.mFacingDirection == b.mFacingDirection && a.mHeadSpin == b.mHeadSpin && a.mHeadTilt == b.mHeadTilt);
        same(a.mVisible == b.mVisible && a.mDirt == b.mDirt && a.mEffectsTexturing == b.mEffectsTexturing);
        if (a.mPoseAccumulator != nullptr && b.mPoseAccumulator != nullptr) {
            // A replay frame's feathers show their base input only, so the upper body's overlays (a pass
            // receive's, a power-up throw's) and the ball joint they carry are not in it: the joints compared are
            // the others (the root, the hips and the legs).
            const cSHierarchy* skeleton = a.mPoseAccumulator->GetSkeleton();
            const s32 chest = skeleton->GetNodeIndexByID(zkStringLowerHash("bip01 spine1"));
            const s32 ball = skeleton->GetNodeIndexByID(zkStringLowerHash("ball"));
            auto overlaid = [&](s32 n) {
                if (n == ball)
                    return true;
                for (s32 up = n; up >= 0; up = skeleton->GetParent(up))
                    if (up == chest || up == skeleton->GetParent(chest))
                        return true;
                return false;
            };
            for (s32 n = 0; n < a.mPoseAccumulator->GetNumNodes(); ++n) {
                if (overlaid(n))
                    continue;
                const zkVector3 p = a.mPoseAccumulator->GetNodeMatrix(n)->GetTranslation();
                const zkVector3 q = b.mPoseAccumulator->GetNodeMatrix(n)->GetTranslation();
                const f32 d = std::fabs(p.x - q.x) + std::fabs(p.y - q.y) + std::fabs(p.z - q.z);
                result.mWorstMatrix = std::max(result.mWorstMatrix, d);
            }
        }
    }
    const DrawableBall& a = live.mBall;
    const DrawableBall& b = loaded.mBall;
    for (int k = 0; k < 3; ++k) {
        same(Quantised<BallPosition>(a.mPosition.e[k]) == b.mPosition.e[k]);
        same(Quantised<BallVelocity>(a.mVelocity.e[k]) == b.mVelocity.e[k]);
    }
    for (int k = 0; k < 4; ++k)
        same(Quantised<BallOrientation>(a.mOrientation.e[k]) == b.mOrientation.e[k]);
    same(a.mOwnerIndex == b.mOwnerIndex && a.mLastTouchIndex == b.mLastTouchIndex && a.mVisible == b.mVisible);
    same(live.mGoalLight == loaded.mGoalLight && live.mCameraUp.z == loaded.mCameraUp.z);
    if (interval3) {
        for (int i = 0; i < RenderSnapshot::kNumPowerups; ++i) {
            const DrawablePowerup& p = live.mPowerups[i];
            const DrawablePowerup& q = loaded.mPowerups[i];
            same(p.mVisible == q.mVisible);
            if (p.mVisible && q.mVisible) {
                ++result.mPowerupsChecked;
                same(p.mType == q.mType && p.mOrientation == q.mOrientation && p.mPosition.x == q.mPosition.x &&
                     p.mPosition.y == q.mPosition.y && p.mPosition.z == q.mPosition.z && p.mScale == q.mScale);
            }
        }
        for (int i = 0; i < RenderSnapshot::kNumFragments; ++i) {
            const DrawableExplosionFragment& p = live.mExplosionFragments[i];
            const DrawableExplosionFragment& q = loaded.mExplosionFragments[i];
            same(p.mVisible == q.mVisible && (!p.mVisible || (p.mFragmentModelHash == q.mFragmentModelHash &&
                                                              p.mPosition.x == q.mPosition.x &&
                                                              p.mOpacity == q.mOpacity)));
        }
    }
    ++result.mChecked;
    result.mMismatches += bad;
}

// Every kind of thrown power-up from a home fielder towards the away side.
void ThrowPowerups()
{
    std::vector<cFielder*> home;
    std::vector<cFielder*> away;
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < 5; ++i)
            if (cPlayer* p = g_pTeams[side]->GetPlayer(i); p != nullptr && p->m_eClassType == FIELDER)
                (side == 0 ? home : away).push_back(static_cast<cFielder*>(p));
    if (home.empty() || away.empty())
        return;
    for (int kind = 0; kind <= 5; ++kind) {
        cFielder* target = away[static_cast<size_t>(kind) % away.size()];
        const float r = PowerupBase::GetRadiusFor(static_cast<ePowerUpType>(kind), POWERUP_SIZE_SMALL);
        const zkVector3 at = {{{target->m_v3Position.x - 4.0f, target->m_v3Position.y, r + 0.1f}}};
        ThrowPowerup(kind, home[static_cast<size_t>(kind) % home.size()], target, at, {{{8.0f, 0.0f, 2.0f}}});
    }
}

// The default disc, as the CI's matches play it.
class ReplayMatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DVDSetRoot(ZK_SOURCE_DIR "/data");
        zkInitFileSystem();
    }
    void TearDown() override
    {
        DVDSetRoot("data");
        zkInitFileSystem();
    }

    // Run in a child process, so that every match starts from the same program state as a fresh program does
    // (a second match in one process does not replay the first exactly).
    RunResult RunApart(bool recording, bool check)
    {
        int fds[2];
        if (pipe(fds) != 0) {
            ADD_FAILURE() << "no pipe";
            return {};
        }
        const pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            const RunResult r = Run(recording, check);
            const u32 failed = ::testing::Test::HasFailure() ? 1 : 0;
            const u32 samples = static_cast<u32>(r.mDigests.size());
            bool ok = write(fds[1], &failed, 4) == 4 && write(fds[1], static_cast<const RunFigures*>(&r), sizeof(RunFigures)) > 0 &&
                      write(fds[1], &samples, 4) == 4;
            for (const auto& d : r.mDigests)
                ok = ok && write(fds[1], &d, sizeof(d)) == static_cast<ssize_t>(sizeof(d));
            _exit(ok ? 0 : 1);
        }
        close(fds[1]);
        RunResult r;
        u32 failed = 1;
        u32 samples = 0;
        FILE* in = fdopen(fds[0], "rb");
        bool ok = in != nullptr && std::fread(&failed, 4, 1, in) == 1 &&
                  std::fread(static_cast<RunFigures*>(&r), sizeof(RunFigures), 1, in) == 1 && std::fread(&samples, 4, 1, in) == 1;
        for (u32 i = 0; ok && i < samples; ++i) {
            std::pair<u32, u32> d;
            ok = std::fread(&d, sizeof(d), 1, in) == 1;
            r.mDigests.push_back(d);
        }
        if (in != nullptr)
            std::fclose(in);
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(ok && WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the match's process failed";
        EXPECT_EQ(0u, failed) << "a check failed in the match's process (its output says which)";
        return r;
    }

    // A random-pad match (seed 2, 10 s), recorded unless `recording` is false, every recorded step read back when
    // `check`.
    RunResult Run(bool recording, bool check)
    {
        RunResult result;
        VISetHeadless(true);
        Config::Global().Clear();
        CrowdMood::s_bConfigRead = false;
        AudioLoader::s_bStarted = false;
        TransitionTask::ResetStatics();
        FixedUpdateTask::sMatchDigest = {};
        FixedUpdateTask::suDigestSteps = 0;
        SetStartupOverrides({{"skipfe", "true"}, {"draw", "false"}, {"DisableComListener", "true"},
                             {"no_audio", "true"}, {"no_presentation", "true"}, {"Game Duration", "10"},
                             {"seed", "2"}, {"enable_pad_monkey", "true"}, {"0_pad_monkey_0/button_start", "0"},
                             {"0_pad_monkey_1/connected", "0"}, {"0_pad_monkey_2/connected", "0"},
                             {"0_pad_monkey_3/connected", "0"}});
        MainStart();
        Scratch scratch;
        bool thrown = false;
        int reel = 0;
        for (int frame = 0; frame < 900; ++frame) {
            if (g_pGame != nullptr &&
                (g_pGame->m_eGameState == cGame::GS_END_GAME || g_pGame->m_eGameState == cGame::GS_OVERTIME))
                break;
            if (!recording && M().mReplay != nullptr) {
                delete M().mReplay;
                M().mReplay = nullptr;
            }
            const bool inPlay = zkTaskManager::m_pInstance->m_CurrState == GAMESTATE_PLAY;
            const u32 before = FixedUpdateTask::suDigestSteps;
            MainPass();
            if (inPlay)
                result.mSteps += FixedUpdateTask::suDigestSteps - before;
            result.mDigests.emplace_back(FixedUpdateTask::suDigestSteps, FixedUpdateTask::sMatchDigest.GetChecksum());
            if (g_pGame == nullptr)
                continue;
            if (!thrown && g_pGame->m_eGameState == cGame::GS_GAMEPLAY && result.mSteps > 150) {
                ThrowPowerups();
                thrown = true;
            }
            if (M().mReplay == nullptr)
                continue;
            if (reel == 0 && M().mReplay->EndTime() > 5.0f)
                reel = M().mReplay->LockReel(2.0f, 2);
            // The step before the latest, as the manager grabbed it, against its recorded frames. The first pair
            // is skipped: the game's beginning flushes the recording, and with it the grab made on entering play,
            // so at the second tick the step before the latest is no longer the grab the manager holds.
            if (check && M().mReplay->mTick >= 3 && M().mPrevious->mValid && M().mCurrent->mValid) {
                scratch.Prepare();
                bool interval3 = false;
                LoadStepBeforeLatest(scratch.s, &interval3);
                Compare(*M().mPrevious, scratch.s, interval3 && (M().mReplay->mTick - 2) % 3 == 0, result);
            }
        }
        result.mDigest = FixedUpdateTask::sMatchDigest.GetChecksum();
        if (M().mReplay != nullptr) {
            result.mRecorded = M().mReplay->mTick;
            RunningChecksum bytes;
            const Replay& r = *M().mReplay;
            for (Replay::Frame* f = r.mReels[0].mBegin; f != nullptr; f = r.Next(f, 0)) {
                bytes.ChecksumData(f->mBegin, static_cast<u32>(f->mSize));
                bytes.ChecksumInt(static_cast<u32>(f->mInterval));
                u32 t;
                std::memcpy(&t, &f->mTime, 4);
                bytes.ChecksumInt(t);
            }
            result.mFrameHash = bytes.GetChecksum();
            // The reel locked at 5 s plays after the end.
            if (reel != 0 && M().mReplay->PlayNextReel() == reel) {
                Scratch a;
                Scratch b;
                a.Prepare();
                b.Prepare();
                f32 blend[3] = {-1.0f, -1.0f, -1.0f};
                const f32 t = 0.5f * (M().mReplay->BeginTime() + M().mReplay->EndTime());
                result.mReelPlayed = t > 2.9f && t < 5.1f && M().mReplay->Play(t, a.s, b.s, blend) &&
                                     blend[0] >= 0.0f && blend[0] < 1.0f;
                M().mReplay->mReelIdx = 0;
                EmissionManager::InstanceForReplayOnly()->mRecording = true;
            }
        }
        ShutdownForTests();
        Config::Global().Clear();
        gxHostShutdown();
        return result;
    }
};

} // namespace

TEST_F(ReplayMatchTest, EveryStepIsRecordedReadsBackAndChangesNothing)
{
    const RunResult first = RunApart(true, true);
    EXPECT_GT(first.mSteps, 400u);
    // Every fixed step in play, and the grab on entering play.
    EXPECT_EQ(static_cast<s32>(first.mSteps) + 1, first.mRecorded);
    EXPECT_GT(first.mChecked, 300);
    EXPECT_GT(first.mPowerupsChecked, 0);
    EXPECT_EQ(0, first.mMismatches);
    // Joints are posed from the recorded tree at the quantised position: 1/8 m on each axis, cut down, so at most
    // 3/8 over the three axes the distance adds.
    EXPECT_LT(first.mWorstMatrix, 0.375f);
    EXPECT_TRUE(first.mReelPlayed);

    const RunResult again = RunApart(true, false);
    u32 steps = 0;
    EXPECT_TRUE(SameDigests(first, again, &steps));
    EXPECT_GT(steps, 400u);
    EXPECT_EQ(first.mFrameHash, again.mFrameHash) << "two runs write the same frames";
    const RunResult unrecorded = RunApart(false, false);
    EXPECT_TRUE(SameDigests(first, unrecorded, &steps)) << "recording changes nothing of the match";
    EXPECT_GT(steps, 400u);
}
