// A player built in full over a skeleton, animations and a body: the capsule from its tuning, the AI layer's first
// animation and pose, the ball rotation mode of each animation, bone volumes following the pose, and head
// tracking while the pose is built (a goalkeeper's head turned at once, by class limits).
#include "global/src/ai/cPlayer.h"

#include "engine/global/src/physics/CharacterPhysicsData.h"
#include "engine/global/src/sanim/PoseAccumulator.h"
#include "engine/global/src/sanim/SAnimController.h"
#include "global/src/ai/AnimTables.h"
#include "global/src/ai/CharacterTweaks.h"
#include "global/src/ai/cHeadTrack.h"
#include "global/src/physics/PhysicsCharacter.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/global/src/ai/CharacterTestData.h"
#include "tests/global/src/physics/BallTestWorld.h"
#include "tools/physics/CphWriter.h"

#include <cmath>
#include <cstring>
#include <memory>

namespace {

using namespace character_test;

class cPlayerPoseTest : public BallTestWorld {
protected:
    cPlayerPoseTest()
        : mFielderAnims(g_GlobalAnimProperties, NUM_GLOBAL_ANIMS), mGoalieAnims(g_GoalieAnimProperties,
                                                                                NUM_GOALIE_ANIMS)
    {
        const std::vector<u8> bytes = Bundle({Clip("idle", 30)});
        zkCapturePrints quiet; // rows without a clip of their own are reported
        mFielderAnims.AddAnimBundleBlock(Block(bytes), static_cast<u32>(bytes.size()), "fielder");
        mGoalieAnims.AddAnimBundleBlock(Block(bytes), static_cast<u32>(bytes.size()), "goalie");
        quiet.Take();
    }
    void SetUp() override
    {
        BallTestWorld::SetUp();
        // One sphere 0.1 above the head node.
        std::vector<CphElement> elements(1);
        elements[0].mName = "PhySphere_head";
        elements[0].mParentName = "bip01 head";
        elements[0].mRadius = 0.15f;
        elements[0].mMatrix[14] = 0.1f;
        ChunkWriter w;
        WriteCharacterPhysicsFile(w, elements);
        auto* block = static_cast<u8*>(zkMalloc(w.Size(), 32, false));
        std::memcpy(block, w.Data().data(), w.Size());
        ASSERT_TRUE(LoadCharacterPhysicsElements(block, static_cast<u32>(w.Size()), "test.cph", &mBones));
        zkFree(block);
    }
    // A player of `type` over the test skeleton; a body only with `withBody`.
    std::unique_ptr<cPlayer> Make(eClassTypes type, eCharacterClass charClass, bool withBody)
    {
        zkCapturePrints quiet; // the tuning file is on no disc: the built-in values
        PlayerTweaks* tweaks = type == GOALIE ? static_cast<PlayerTweaks*>(new GoalieTweaks("test.ini"))
                                              : new FielderTweaks("test.ini");
        tweaks->fPhysCapsuleHeight = 1.2f;
        tweaks->fPhysCapsuleRadius = 0.4f;
        cAnimInventory* anims = type == GOALIE ? &mGoalieAnims : &mFielderAnims;
        return std::make_unique<cPlayer>(3, charClass, nullptr, mSkeleton.skeleton, anims,
                                         withBody ? &mBones : nullptr, tweaks, nullptr, type);
    }

    BoundSkeleton mSkeleton;
    cAnimInventory mFielderAnims;
    cAnimInventory mGoalieAnims;
    CharacterPhysicsData mBones;
};

TEST_F(cPlayerPoseTest, ConstructionTakesTheCapsuleFromTheTuningAndStartsOnAnimationZeroPosed)
{
    const std::unique_ptr<cPlayer> p = Make(FIELDER, ZIBBO, true);
    EXPECT_EQ(3, p->m_ID);
    EXPECT_EQ(ZIBBO, p->m_eCharacterClass);
    ASSERT_NE(nullptr, p->m_pPhysicsCharacter);
    float radius = 0.0f;
    p->m_pPhysicsCharacter->GetRadius(&radius);
    EXPECT_EQ(0.4f, radius);
    EXPECT_NEAR(0.4f + 0.6f, p->m_pPhysicsCharacter->m_CentreOfMassHeight, 1e-6f);
    // The AI layer under the two upper-body layers plays animation 0, and the pose was built.
    EXPECT_EQ(0, p->m_eAnimID);
    ASSERT_NE(nullptr, p->m_pCurrentAnimController);
    EXPECT_EQ(p->m_pCurrentAnimController, *p->m_pAILayer);
    EXPECT_EQ(p->m_pReceivePassLayer->GetChildPtr(0), p->m_pAILayer);
    EXPECT_NEAR(1.6f, p->GetJointPosition(kHead).z, 1e-5f);
    EXPECT_EQ(BRM_MATCH_VELOCITY, p->m_eBallRotationMode); // the fielder's idle rolls the ball

    // A goalkeeper's idle turns the ball by its animation.
    const std::unique_ptr<cPlayer> keeper = Make(GOALIE, GORRIK, false);
    EXPECT_EQ(BRM_ANIMATED, keeper->m_eBallRotationMode);
    EXPECT_EQ(nullptr, keeper->m_pPhysicsCharacter);
}

TEST_F(cPlayerPoseTest, EachAnimationSetsTheBallRotationMode)
{
    const std::unique_ptr<cPlayer> p = Make(FIELDER, ZIBBO, false);
    p->SetAnimState(ANIM_RUN_WB_TURBO, false, 0.0f, false, false);
    EXPECT_EQ(BRM_ANIMATED, p->m_eBallRotationMode);
    EXPECT_FALSE(p->m_ResetBaseBallOrientation); // no ball carried
    p->m_pBall = g_pBall;
    p->SetAnimState(ANIM_IDLE, false, 0.0f, false, false);
    EXPECT_EQ(BRM_MATCH_VELOCITY, p->m_eBallRotationMode);
    EXPECT_TRUE(p->m_ResetBaseBallOrientation);
    p->m_pBall = nullptr;
}

TEST_F(cPlayerPoseTest, BoneVolumesFollowThePoseAtTheCharactersHeight)
{
    const std::unique_ptr<cPlayer> p = Make(FIELDER, ZIBBO, true);
    ASSERT_NE(nullptr, p->m_pPhysicsCharacter->m_BoneVolumes);
    const PhysicsBoneVolume& head = *p->m_pPhysicsCharacter->m_BoneVolumes;
    p->SetPosition(V3(2.0f, -1.0f, 0.0f));
    p->m_pPhysicsCharacter->SetCharacterPosition(V3(2.0f, -1.0f, 0.0f)); // the body stands on the ground
    p->m_v3Position.z = 0.25f;
    p->PrePhysicsUpdate(0.02f);
    zkVector3 at;
    head.m_pObject->GetPosition(&at);
    EXPECT_NEAR(2.0f, at.x, 1e-5f);
    EXPECT_NEAR(-1.0f, at.y, 1e-5f);
    EXPECT_NEAR(1.6f + 0.1f + 0.25f, at.z, 1e-5f);
}

// The head's rotation in the pose just built: 1 on the diagonal when untouched.
float HeadTurn(const cPlayer& p)
{
    const zkMatrix4& m = *p.m_pPoseAccumulator->GetNodeMatrix(kHead);
    return std::fabs(m.e2[1][1] - 1.0f) + std::fabs(m.e2[2][2] - 1.0f);
}

TEST_F(cPlayerPoseTest, HeadTrackingFollowsTheClassLimitsAndTurnsOnlyAGoalkeepersHeadAtOnce)
{
    const float simulationTime = MatchClock::mSimulationTime;
    MatchClock::mSimulationTime = 100000.0f; // a long time for the spring: the head reaches its target
    const struct {
        eClassTypes mType;
        eCharacterClass mClass;
        float mfSpinLimit;
        bool mbTurnedAtOnce;
    } cases[] = {
        {FIELDER, ZIBBO, 15473.0f, false},
        {FIELDER, SKELVIN, 12743.0f, false},
        {FIELDER, GORRIK, 9102.0f, false},
        {GOALIE, ZIBBO, 15473.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mClass);
        const std::unique_ptr<cPlayer> p = Make(c.mType, c.mClass, false);
        p->SetPosition(V3(3.0f, 4.0f, 0.0f));
        p->AdjustPoseMatrices();
        // Straight above the head (a spin of a quarter turn in head space), higher than 1.5: tracked to the limit.
        p->m_pHeadTrack->m_v3OOI = V3(3.0f, 4.0f, 3.0f);
        p->PrePhysicsUpdate(0.02f);
        const cHeadTrack& track = *p->m_pHeadTrack;
        EXPECT_EQ(c.mfSpinLimit, track.m_fDesiredHeadSpin);
        EXPECT_NEAR(c.mfSpinLimit, track.m_fHeadSpin, 1.0f);
        // The head matrix it tracked from is the head node in the world.
        EXPECT_NEAR(3.0f, track.m_m4HeadMatrix.GetTranslation().x, 1e-5f);
        EXPECT_NEAR(1.6f, track.m_m4HeadMatrix.GetTranslation().z, 1e-5f);
        EXPECT_EQ(c.mbTurnedAtOnce, HeadTurn(*p) > 0.1f);
        // The callback is gone once the pose is built: posing again leaves the tracker and the head alone.
        p->m_pHeadTrack->m_v3OOI = V3(3.0f, 4.0f, -3.0f);
        p->PoseLocalSpace();
        EXPECT_EQ(c.mfSpinLimit, track.m_fDesiredHeadSpin);
        EXPECT_NEAR(0.0f, HeadTurn(*p), 1e-6f);
    }
    MatchClock::mSimulationTime = simulationTime;
}

} // namespace
