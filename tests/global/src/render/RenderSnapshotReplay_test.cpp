// Render snapshots in replay frames: the size of every record and of each interval's frame, a grabbed match
// read back quantised, the effect block read only from the earlier frame with its effects on the loaded poses,
// and the live nets stepped once per new pair of frames during playback.
#include "global/src/render/RenderSnapshot.h"

#include "engine/global/src/effects/EmissionManager.h"
#include "engine/global/src/effects/ParticleSystem.h"
#include "engine/global/src/physics/NetMesh.h"
#include "engine/global/src/replay/ReplayCursor.h"
#include "engine/global/src/replay/Replayable.h"
#include "engine/global/src/sanim/PoseAccumulator.h"
#include "engine/global/src/sanim/PoseNodes.h"
#include "engine/global/src/sanim/SAnimController.h"
#include "global/src/ai/cCharacter.h"
#include "global/src/render/ReplayManager.h"
#include "global/src/world/BasicStadium.h"
#include "global/src/world/SidelineExplodableManager.h"
#include "tests/engine/global/src/effects/FxTestGroups.h"
#include "tests/engine/global/src/gl/GraphicsFixture.h"
#include "tests/global/src/ai/CharacterTestData.h"
#include "tests/global/src/world/TestExplodables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace character_test;

// A frame of the recording's largest size in memory.
struct FrameBytes {
    std::vector<u8> mData = std::vector<u8>(ReplayManager::kMaxFrameSize);
    cReplayCursor mCursor{mData.data(), static_cast<u32>(mData.size())};
};

template <typename T>
u32 SavedSize(T& record, s32 interval)
{
    FrameBytes b;
    SaveFrame save{b.mCursor, interval};
    record.Replay(save);
    EXPECT_FALSE(b.mCursor.Failed());
    return b.mCursor.Used();
}

template <typename T>
void Load(T& record, FrameBytes& b, s32 interval, ReplayNonBlendables which = REPLAY_NON_BLENDABLES,
          f32 ahead = 0.0f)
{
    cReplayCursor in(b.mData.data(), b.mCursor.Used());
    LoadFrame load{in};
    load.mInterval = interval;
    load.mReplayNonBlendables = which;
    load.mNonBlendableAheadOfFrame = ahead;
    record.Replay(load);
    EXPECT_FALSE(in.Failed());
    if (which == REPLAY_NON_BLENDABLES) {
        EXPECT_EQ(b.mCursor.Used(), in.Used()) << "a frame is read to its end";
    }
}

// Ten characters in the match table, a stadium without hazards and the three snapshots of the manager.
class RenderSnapshotReplayTest : public GraphicsFixture {
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        for (int i = 0; i < kNumCharacters; ++i) {
            mCharacters[i] = std::make_unique<BareCharacter>(mSkeleton.skeleton);
            mCharacters[i]->m_v3Position = {static_cast<f32>(i) * 3.3f - 10.0f, 70.0f, -63.06f};
            mCharacters[i]->m_v3Velocity = {1.0f, -300.0f, 0.7f};
            mCharacters[i]->m_aActualFacingDirection = static_cast<u16>(0x1111 * i);
            g_pCharacters[i] = mCharacters[i].get();
        }
        mStadium = std::make_unique<BasicStadium>("");
        // Empty: the stadium character templates an earlier test left loaded would otherwise make hazards.
        mStadium->mpNPCManager = new NPCManager(NPCManager::Empty{});
        for (RenderSnapshot& s : Manager().mSnapshots) {
            s.Initialize();
            s.Invalidate();
        }
    }
    void TearDown() override
    {
        for (RenderSnapshot& s : Manager().mSnapshots) {
            s.Free();
            s.Invalidate();
        }
        for (cCharacter*& c : g_pCharacters)
            c = nullptr;
        mStadium.reset();
        mExplodables.Clear();
        RenderSnapshot::sNumExplodableVisibilityRecords = -1;
        NetMesh::s_bAnimatedNetMeshEnabled = false;
        RenderSnapshot::sReplayNets = {};
        EmissionManager::InstanceForReplayOnly()->mRecording = true;
        GraphicsFixture::TearDown();
    }
    static ReplayManager& Manager() { return *ReplayManager::Instance(); }
    RenderSnapshot& Live() { return *Manager().mCurrent; }
    RenderSnapshot& Loaded() { return *Manager().mPrevious; }

    BoundSkeleton mSkeleton;
    std::unique_ptr<BareCharacter> mCharacters[kNumCharacters];
    std::unique_ptr<BasicStadium> mStadium;
    TestExplodableSet mExplodables;
};

} // namespace

TEST_F(RenderSnapshotReplayTest, RecordsAndFramesHaveTheirSizes)
{
    mExplodables.SetFlags(std::vector<int>(40, 1));
    RenderSnapshot& s = Live();
    s.Grab();
    // Interval 2 holds only the explodables' flags.
    EXPECT_EQ(40u, SavedSize(s, 2));

    DrawablePowerup& p = s.mPowerups[3];
    DrawableExplosionFragment& f = s.mExplosionFragments[4];
    const struct {
        const char* what;
        bool visible;
        u32 interval1;
        u32 interval3;
    } cases[] = {{"hidden", false, 0, 1}, {"shown", true, 0, 0}};
    for (const auto& c : cases) {
        p.mVisible = f.mVisible = c.visible;
        EXPECT_EQ(0u, SavedSize(p, 1)) << c.what;
        EXPECT_EQ(0u, SavedSize(f, 1)) << c.what;
        EXPECT_EQ(c.visible ? 24u : 1u, SavedSize(p, 3)) << c.what;
        EXPECT_EQ(c.visible ? 37u : 1u, SavedSize(f, 3)) << c.what;
    }
    EXPECT_EQ(25u, SavedSize(s.mBall, 1));
    EXPECT_EQ(0u, SavedSize(s.mBall, 3));
    // A character without a pose tree: 36 bytes and the empty tree's byte.
    EXPECT_EQ(37u, SavedSize(s.mCharacters[0], 1));

    // Interval 1: characters, flags, hazards, ball, up vector and light; nets only while animated.
    p.mVisible = f.mVisible = false;
    const u32 first = 10 * 37 + 40 + 2 * 37 + 25 + 12 + 1;
    EXPECT_EQ(first, SavedSize(s, 1));
    NetMesh::s_bAnimatedNetMeshEnabled = true;
    EXPECT_EQ(first + 8, SavedSize(s, 1));
    // Interval 3: power-ups, pieces, flags and the effect count.
    EXPECT_EQ(150u + 20u + 40u + 4u, SavedSize(s, 3));
}

TEST_F(RenderSnapshotReplayTest, AGrabbedMatchReadsBackQuantised)
{
    mExplodables.SetFlags({1, 0, 1});
    RenderSnapshot& s = Live();
    s.Grab();
    s.mBall.mPosition = {100.0f, -0.3f, 200.0f};
    s.mBall.mVelocity = {1.0f, -200.0f, 0.05f};
    s.mBall.mOrientation = {{{1.0f, -1.0f, 0.5f, 0.25f}}};
    s.mBall.mOwnerIndex = 3;
    s.mBall.mPassTargetIndex = -1;
    s.mGoalLight = true;
    s.mCameraUp = {{{0.1f, 0.2f, 0.9f}}};
    s.mPowerups[7].mVisible = true;
    s.mPowerups[7].mType = 4;
    s.mPowerups[7].mPosition = {1.5f, 2.5f, 3.5f};
    s.mPowerups[7].mOrientation = 0xBEEF;
    s.mExplosionFragments[2].mVisible = true;
    s.mExplosionFragments[2].mFragmentModelHash = 0xFEEDF00D;
    s.mExplosionFragments[2].mOpacity = 0.25f;
    FrameBytes one;
    FrameBytes three;
    {
        SaveFrame save{one.mCursor, 1};
        s.Replay(save);
        SaveFrame save3{three.mCursor, 3};
        s.Replay(save3);
    }
    RenderSnapshot& r = Loaded();
    r.Grab(); // a snapshot of the match has its accumulators
    r.Invalidate();
    Load(r, one, 1);
    Load(r, three, 3);
    EXPECT_TRUE(r.mValid);
    for (int i = 0; i < kNumCharacters; ++i) {
        const DrawableCharacter& c = r.mCharacters[i];
        using Position = FloatCompressor<-63, 63, 3>;
        EXPECT_EQ(Position::Decode(Position::Encode(i * 3.3f - 10.0f)), c.mPosition.x);
        EXPECT_EQ(63.0f, c.mPosition.y);
        EXPECT_EQ(-63.0f, c.mPosition.z);
        EXPECT_EQ(1.0f, c.mVelocity.x);
        EXPECT_EQ(-252.0f, c.mVelocity.y);
        EXPECT_EQ(0.625f, c.mVelocity.z);
        EXPECT_EQ(0x1111 * i, c.mFacingDirection);
        EXPECT_EQ(s.mCharacters[i].mEffectsTexturing, c.mEffectsTexturing);
    }
    EXPECT_EQ(100.0f, r.mBall.mPosition.x);
    EXPECT_EQ(-0.3046875f, r.mBall.mPosition.y); // truncated towards the range's bottom: -39/128
    EXPECT_EQ(127.0f, r.mBall.mPosition.z);
    EXPECT_EQ(1.0f, r.mBall.mOrientation.x);
    EXPECT_EQ(-1.0f, r.mBall.mOrientation.y);
    EXPECT_EQ(0.5f, r.mBall.mOrientation.z);
    EXPECT_EQ(1.0f, r.mBall.mVelocity.x);
    EXPECT_EQ(-127.0f, r.mBall.mVelocity.y);
    EXPECT_EQ(3, r.mBall.mOwnerIndex);
    EXPECT_EQ(-1, r.mBall.mPassTargetIndex);
    EXPECT_TRUE(r.mGoalLight);
    EXPECT_EQ(0.2f, r.mCameraUp.y);
    ASSERT_EQ(3, r.NumExplodableRecords());
    EXPECT_TRUE(r.mpExplodableVisibilityRecords[0]);
    EXPECT_FALSE(r.mpExplodableVisibilityRecords[1]);
    EXPECT_TRUE(r.mPowerups[7].mVisible);
    EXPECT_EQ(4, r.mPowerups[7].mType);
    EXPECT_EQ(0xBEEF, r.mPowerups[7].mOrientation);
    EXPECT_EQ(2.5f, r.mPowerups[7].mPosition.y);
    EXPECT_FALSE(r.mPowerups[8].mVisible);
    EXPECT_TRUE(r.mExplosionFragments[2].mVisible);
    EXPECT_EQ(0xFEEDF00Du, r.mExplosionFragments[2].mFragmentModelHash);
    EXPECT_EQ(0.25f, r.mExplosionFragments[2].mOpacity);
}

TEST_F(RenderSnapshotReplayTest, EffectsComeFromTheEarlierFrameOnTheLoadedPoses)
{
    fxParticleStartup(256);
    EmissionManager::Startup(GLV_Particles);
    fxDefineGroup("replay_test_trail", 5.0f);
    RenderSnapshot& s = Live();
    s.Grab();
    Loaded().Grab();
    ASSERT_NE(nullptr, Loaded().mCharacters[6].mPoseAccumulator);
    EmissionController* c = EmissionManager::Create(fxGetGroup("replay_test_trail"), 0);
    ASSERT_NE(nullptr, c);
    mCharacters[6]->AttachEffect(c);
    const u16 id = c->m_Id;
    FrameBytes three;
    SaveFrame save{three.mCursor, 3};
    s.Replay(save);
    EXPECT_EQ(150u + 20u + 4u + 55u, three.mCursor.Used());

    // The later frame of a pair leaves the effects alone: the recording's effects are still there.
    Load(Loaded(), three, 3, DO_NOT_REPLAY_NON_BLENDABLES);
    EXPECT_EQ(c, EmissionManager::GetContainer().GetHead());
    // The earlier frame puts them in place, riding on the loaded snapshot's pose of character 6.
    Load(Loaded(), three, 3, REPLAY_NON_BLENDABLES, 0.01f);
    ASSERT_EQ(1u, EmissionManager::GetContainer().GetCount());
    const EmissionController* r = static_cast<EmissionController*>(EmissionManager::GetContainer().GetHead());
    EXPECT_EQ(id, r->m_Id);
    EXPECT_EQ(Loaded().mCharacters[6].mPoseAccumulator, r->m_pPose);
    EXPECT_TRUE(r->m_Replaying);

    EmissionManager::Shutdown();
    fxClearGroups();
    fxParticleShutdown();
}

namespace {

// A cloth of one free particle at rest that gravity pulls while it is active.
void OneParticleCloth(NetMesh& net)
{
    ASSERT_TRUE(net.Allocate(1, 0, 0));
    net.m_NumParticles = 1;
    net.m_v3Position[0] = {{{1.0f, 2.0f, 3.0f}}};
    net.m_v3PrevPosition[0] = net.m_v3Position[0];
    net.mbInitialized = true;
    net.mbIsActive = true;
}

} // namespace

TEST_F(RenderSnapshotReplayTest, PlaybackStepsTheNetsOncePerNewPairOfFrames)
{
    NetMesh::s_bAnimatedNetMeshEnabled = true;
    NetMesh positive(true);
    OneParticleCloth(positive);
    // Where one step takes the particle.
    positive.Update(RenderSnapshot::kNetStep, {}, {}, false, nullptr);
    const f32 once = positive.m_v3Position[0].z;
    OneParticleCloth(positive);

    std::vector<u8> memory(1 << 16);
    Replay replay(memory.data(), static_cast<s32>(memory.size()), ReplayManager::kMaxFrameSize);
    for (int i = 0; i < 4; ++i) {
        Live().Grab();
        replay.Record(0.02f * static_cast<f32>(i + 1), Live(), 0);
    }
    OneParticleCloth(positive);
    RenderSnapshot& a = Loaded();
    RenderSnapshot& b = Manager().mSnapshots[2];
    f32 blend[3] = {};
    // The first pair, played twice at the same time and then later within it: the cloth stays.
    for (f32 t : {0.025f, 0.025f, 0.035f}) {
        replay.Play(t, a, b, blend);
        EXPECT_EQ(3.0f, positive.m_v3Position[0].z) << t;
    }
    // The next pair: one step, the earlier snapshot holding the cloth before it and the later one after it.
    replay.Play(0.045f, a, b, blend);
    EXPECT_EQ(once, positive.m_v3Position[0].z);
    EXPECT_EQ(3.0f, a.mpNetMeshPositiveX->mpPosition[0].z);
    EXPECT_EQ(once, b.mpNetMeshPositiveX->mpPosition[0].z);
    // Held there: no further step.
    replay.Play(0.045f, a, b, blend);
    EXPECT_EQ(once, positive.m_v3Position[0].z);
}

TEST_F(RenderSnapshotReplayTest, ARecordedJoltIsAppliedOnlyWhenItChangesAndIsPositive)
{
    NetMesh positive(true);
    OneParticleCloth(positive);
    DrawableNetMesh& net = *Live().mpNetMeshPositiveX;
    net.Grab(positive);
    // The jolt recorded by each frame, then the particle's height after reading it.
    const struct {
        f32 jolt;
        f32 z;
    } frames[] = {{0.0f, 3.0f}, {0.5f, 3.5f}, {0.5f, 3.5f}, {0.0f, 3.5f}, {-1.0f, 3.5f}, {0.25f, 3.75f}};
    for (const auto& f : frames) {
        FrameBytes b;
        SaveFrame save{b.mCursor, 1};
        f32 jolt = f.jolt;
        Replayable<0>(save, jolt);
        Load(net, b, 1);
        EXPECT_EQ(f.z, positive.m_v3Position[0].z) << f.jolt;
        EXPECT_EQ(f.jolt, net.mJolt);
    }
}

TEST_F(RenderSnapshotReplayTest, ACharacterPosesFromTheTreeItRecordedWithEveryNodeKindAndAMirroredClip)
{
    // Two clips bending every bone over their keys, each bone its own way (so mirroring shows), bound.
    auto bending = [](const char* name, u16 step) {
        ClipDesc c = Clip(name, 30);
        for (s32 n = 0; n < kNumBones; ++n) {
            c.mNodes[n].mProps = cSAnim::PROP_ROT_Z;
            for (s32 k = 0; k < 30; ++k) {
                c.mNodes[n].mRot.push_back(static_cast<u16>(step * k + 1500 * n));
                c.mNodes[n].mTrans.insert(c.mNodes[n].mTrans.end(), {0.01f * k, 0.1f * n, 0.02f * k * n});
            }
        }
        return c;
    };
    const std::vector<u8> bytes = Bundle({bending("idle", 400), bending("jog", 900)});
    cInventory<cSAnim> clips;
    clips.AddBlock(Block(bytes), static_cast<u32>(bytes.size()), "clips");
    const cSAnim* idle = clips.m_lItemList.m_Head->entry;
    const cSAnim* jog = clips.m_lItemList.m_Head->next->entry;
    ASSERT_NE(nullptr, idle);
    ASSERT_NE(nullptr, jog);
    // A blender from a mirrored clip to a feather over a single-axis blender of both clips. Values are exact
    // in the frame's steps (times in 1/32768, blend positions in 1/128); the feather has no weights, as one read
    // back from a frame has.
    auto controller = [](const cSAnim* clip, bool mirror, f32 t) {
        cPN_SAnimController* c = new cPN_SAnimController(clip, nullptr, PM_CYCLIC, nullptr, 0, mirror);
        c->SetTime(t);
        return c;
    };
    cPN_SingleAxisBlender* axis = new cPN_SingleAxisBlender(2, nullptr, 0, 0.0f);
    axis->SetChild(0, controller(idle, false, 0.25f));
    axis->SetChild(1, controller(jog, false, 0.5f));
    axis->SetSmoothedWeight(0.375f);
    cPN_Feather* feather = new cPN_Feather;
    feather->SetChild(0, axis);
    feather->SetChild(1, controller(jog, true, 0.75f));
    cPN_Blender* tree = new cPN_Blender(controller(idle, true, 0.125f), feather, 1.0f);
    tree->SetBlendTime(0.5f);

    const zkVector3 at = {{{2.0f, -3.5f, 0.0f}}};
    BareCharacter& c = *mCharacters[4];
    c.m_v3Position = at;
    c.m_aActualFacingDirection = 0x2000;
    c.m_pPoseTree = tree;
    RenderSnapshot& s = Live();
    s.Grab();
    s.mCharacters[4].mHeadSpin = s.mCharacters[4].mHeadTilt = 0;
    FrameBytes one;
    SaveFrame save{one.mCursor, 1};
    s.mCharacters[4].Replay(save);
    // The record, its tree: present and kind bytes, child counts, children, then each kind's own fields.
    EXPECT_EQ(36u + 2 + 4 + (2 + 4 + 10) + (2 + 4 + (2 + 4 + 2 * (2 + 4 + 10) + 1) + (2 + 4 + 10)) + 1,
              one.mCursor.Used());

    RenderSnapshot& r = Loaded();
    r.Grab();
    Load(r.mCharacters[4], one, 1);
    EXPECT_EQ(nullptr, r.mCharacters[4].mPoseTree) << "the tree read is destroyed once posed";
    // The same tree evaluated directly at the same place.
    DrawableCharacter direct;
    direct.Grab(c);
    direct.EvaluateFrom(*tree, at, 0x2000);
    const cPoseAccumulator& loaded = *r.mCharacters[4].mPoseAccumulator;
    const cPoseAccumulator& want = *direct.mPoseAccumulator;
    ASSERT_EQ(want.GetNumNodes(), loaded.GetNumNodes());
    for (s32 n = 0; n < want.GetNumNodes(); ++n)
        for (int k = 0; k < 16; ++k)
            EXPECT_NEAR(want.GetNodeMatrix(n)->e[k], loaded.GetNodeMatrix(n)->e[k], 1e-4f)
                << n << " " << k;
    // The pose does depend on what was recorded: another time of the mirrored clip poses differently.
    static_cast<cPN_SAnimController*>(tree->GetChild(0))->SetTime(0.3f);
    direct.EvaluateFrom(*tree, at, 0x2000);
    f32 moved = 0.0f;
    for (s32 n = 0; n < want.GetNumNodes(); ++n)
        for (int k = 0; k < 16; ++k)
            moved = std::max(moved, std::fabs(want.GetNodeMatrix(n)->e[k] - loaded.GetNodeMatrix(n)->e[k]));
    EXPECT_GT(moved, 0.01f);
    c.m_pPoseTree = nullptr;
    delete tree;
}
