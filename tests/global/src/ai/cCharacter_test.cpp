// The character base: construction over a skeleton, the movement modes, root motion with its adjustment window,
// dirt, the skin of the frame's model type and the angle to a point.
#include "engine/global/src/gl/GLInventory.h"
#include "global/src/ai/cCharacter.h"

#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/gl/GLSkinMesh.h"
#include "engine/global/src/sanim/PoseAccumulator.h"
#include "engine/global/src/sanim/SAnimController.h"
#include "global/src/ai/cHeadTrack.h"
#include "tests/global/src/ai/CharacterTestData.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace character_test;

// A skin mesh that does nothing, to tell the meshes apart.
class NullSkin : public GLSkinMesh {
public:
    void ConnectToPose(cPoseAccumulator*) override {}
    void Pose(const cPoseAccumulator&) override { ++mPosed; }
    void PrepareToRender(u32, const zkMatrix4*) override {}
    const zkMatrix4* GetPoseMatrix(u32) override { return nullptr; }
    u32 GetPoseMatrices(GLSkinMeshMatrix*, u32) override { return 0; }
    u32 GetNumPoseMatrices() override { return 0; }
    void SetPoseMatrices(u32, const GLSkinMeshMatrix*) override {}
    int mPosed = 0;
};

// A character over the test skeleton with the GLOBAL table and a bundle of moving clips; no body.
class CharacterTest : public ::testing::Test {
protected:
    CharacterTest() : mInventory(g_GlobalAnimProperties, NUM_GLOBAL_ANIMS)
    {
        // idle: 30 keys (1 s) walking 1 m along x; jog: 30 keys turning a quarter turn on the spot.
        const std::vector<u8> bytes = Bundle({Clip("idle", 30, 1.0f, 0.0f), Clip("jog", 30, 0.0f, 0.0f, 16384)});
        mInventory.AddAnimBundleBlock(Block(bytes), static_cast<u32>(bytes.size()), "test");
        mpCharacter = new cCharacter(ZIBBO, nullptr, mSkeleton.skeleton, &mInventory, nullptr, 1.0f, 0.3f,
                                     nullptr, CHARACTER);
    }
    ~CharacterTest() override { delete mpCharacter; }

    BoundSkeleton mSkeleton;
    cAnimInventory mInventory;
    cCharacter* mpCharacter = nullptr;
};

TEST_F(CharacterTest, ConstructionFindsTheJointsAndStartsAtRest)
{
    cCharacter& c = *mpCharacter;
    EXPECT_EQ(kHead, c.m_nHeadJointIndex);
    EXPECT_EQ(kRoot, c.m_nBip01JointIndex);
    EXPECT_EQ(kProp, c.m_nPropJointIndex);
    EXPECT_NE(nullptr, c.m_pHeadTrack);
    ASSERT_NE(nullptr, c.m_pPoseAccumulator);
    EXPECT_NE(nullptr, c.m_pPoseAccumulator->GetPrevNodeMatrix(0)); // keeps the previous build
    EXPECT_EQ(nullptr, c.m_pPhysicsCharacter);                      // no physics data
    EXPECT_EQ(MOVEMENT_COAST, c.m_eMovementState);
    EXPECT_EQ(0, c.m_aActualFacingDirection);
    EXPECT_EQ(0.0f, c.m_v3Velocity.x);
    EXPECT_TRUE(c.IsCaptain());
    c.m_eCharacterClass = PUFFET;
    EXPECT_FALSE(c.IsCaptain());
}

TEST_F(CharacterTest, MovementModesTurnSpeedAndDirectionIntoAVelocity)
{
    cCharacter& c = *mpCharacter;
    const float dt = 0.02f;

    // Running: the facing seeks, the speed seeks linearly, the velocity runs along the new facing.
    c.InitMovementRunning(100000.0f, 0.0f, 50.0f, 10.0f);
    c.m_aDesiredFacingDirection = 16384;
    c.m_fDesiredSpeed = 5.0f;
    c.UpdateMovementState(dt);
    EXPECT_EQ(2000, c.m_aActualFacingDirection);
    EXPECT_EQ(0, c.m_aPrevFacingDirection);
    EXPECT_FLOAT_EQ(1.0f, c.m_fActualSpeed);
    EXPECT_FLOAT_EQ(1.0f, c.m_fLeanAmount);
    EXPECT_NEAR(std::cos(2000 * 9.58738e-05f), c.m_v3Velocity.x, 1e-5f);
    EXPECT_NEAR(2000, c.m_aActualMovementDirection, 1);

    // Running without turning keeps the facing and the direction of travel.
    c.InitMovementRunningNoTurn(50.0f, 10.0f);
    c.UpdateMovementState(dt);
    EXPECT_EQ(2000, c.m_aActualFacingDirection);
    EXPECT_FLOAT_EQ(2.0f, c.m_fActualSpeed);

    // Strafing: the travel seeks its own direction, the facing its own.
    c.InitMovementStrafing(100000.0f, 0.0f, 50.0f, 10.0f);
    c.m_aActualMovementDirection = 2000;
    c.m_aDesiredMovementDirection = 2000 + 32768;
    c.UpdateMovementState(dt);
    EXPECT_EQ(4000, c.m_aActualFacingDirection);
    EXPECT_EQ(0, c.m_aActualMovementDirection); // 2000 seeking 34768 the negative way by 2000
    EXPECT_NEAR(3.0f, c.m_v3Velocity.x, 1e-5f);

    // Coasting keeps the velocity but reads the direction from it.
    c.InitMovementCoast();
    c.SetVelocity(zkVector3{{{0.0f, 2.0f, 0.0f}}});
    c.UpdateMovementState(dt);
    EXPECT_EQ(2.0f, c.m_v3Velocity.y);
    EXPECT_NEAR(16384, c.m_aActualMovementDirection, 1);

    // Decelerating exponentially along the direction of travel.
    c.m_fActualSpeed = 10.0f;
    c.m_fDesiredSpeed = 0.0f;
    c.InitMovementDecelerateExponential(5.0f);
    c.UpdateMovementState(dt);
    EXPECT_FLOAT_EQ(5.0f, c.m_fActualSpeed);
    EXPECT_NEAR(5.0f, c.m_v3Velocity.y, 1e-4f);

    // None: turning on the spot.
    c.InitMovementNone(100000.0f, 0.0f);
    c.UpdateMovementState(dt);
    EXPECT_EQ(0.0f, c.m_fActualSpeed);
    EXPECT_EQ(0.0f, c.m_v3Velocity.y);
    EXPECT_EQ(6000, c.m_aActualFacingDirection);

    // The unused mode does nothing at all.
    c.m_eMovementState = MOVEMENT_UNUSED;
    c.m_v3Velocity = {{{1.0f, 1.0f, 0.0f}}};
    c.m_aActualMovementDirection = 123;
    c.UpdateMovementState(dt);
    EXPECT_EQ(123, c.m_aActualMovementDirection);
}

TEST_F(CharacterTest, RootMotionSpreadsTheAdjustmentOverItsWindow)
{
    cCharacter& c = *mpCharacter;
    c.SetAnimState(ANIM_IDLE, false, 0.0f, false, false);
    // Turn 1000 and move 1 m more over the first half of the clip.
    c.InitMovementFromAnim(1000, zkVector3{{{1.0f, 0.0f, 0.0f}}}, 0.5f, false);
    EXPECT_EQ(0.0f, c.m_fAnimAdjustBeginTime);
    c.Update(0.1f);
    // u 0.2: s = 0.008 (1.2 - 3 + 10) = 0.05792 of the rest this step; the turn truncates.
    EXPECT_EQ(57, c.m_aActualFacingDirection);
    EXPECT_EQ(1000 - 57, c.m_nAnimTurnAdjust);
    EXPECT_NEAR((0.1f + 0.05792f) / 0.1f, c.m_v3Velocity.x, 1e-3f);
    EXPECT_NEAR(c.m_v3Velocity.x, c.m_fActualSpeed, 1e-6f);
    EXPECT_NEAR(1.0f - 0.05792f, c.m_v3AnimMoveAdjust.x, 1e-4f);

    // By the window's end everything is taken; what is added after it is never applied.
    for (int i = 0; i < 4; ++i)
        c.Update(0.1f);
    EXPECT_EQ(0, c.m_nAnimTurnAdjust);
    EXPECT_EQ(1000, c.m_aActualFacingDirection);
    EXPECT_NEAR(0.0f, c.m_v3AnimMoveAdjust.x, 1e-4f);
    c.m_nAnimTurnAdjust = 500;
    c.Update(0.1f);
    EXPECT_EQ(500, c.m_nAnimTurnAdjust);
    EXPECT_EQ(1000, c.m_aActualFacingDirection);

    // An empty window applies nothing: only the clip's own motion.
    c.SetAnimState(ANIM_JOG, false, 0.0f, false, false);
    c.InitMovementFromAnim(300, zkVector3{{{1.0f, 0.0f, 0.0f}}}, 0.0f, false);
    c.Update(0.25f);
    EXPECT_EQ(300, c.m_nAnimTurnAdjust);
    EXPECT_NEAR(1000 + 4096, c.m_aActualFacingDirection, 2); // the jog went on at the idle's time
    EXPECT_NEAR(0.0f, c.m_v3Velocity.x, 1e-6f);
}

TEST_F(CharacterTest, SeekingFromAnimationTakesTheClipsTravelOnly)
{
    cCharacter& c = *mpCharacter;
    c.SetAnimState(ANIM_IDLE, false, 0.0f, false, false);
    c.m_fActualSpeed = 7.0f;
    c.InitMovementFromAnimSeek(100000.0f, 0.0f);
    c.m_aDesiredFacingDirection = 16384;
    c.Update(0.1f);
    EXPECT_EQ(10000, c.m_aActualFacingDirection);
    EXPECT_NEAR(1.0f, c.m_v3Velocity.x, 1e-4f); // 0.1 m in 0.1 s along the facing before the turn
    EXPECT_EQ(7.0f, c.m_fActualSpeed);
}

TEST_F(CharacterTest, DirtStaysWithinItsBounds)
{
    cCharacter& c = *mpCharacter;
    zkDefaultSeed = 99;
    for (int i = 0; i < 20; ++i) {
        c.AddRandomDirt();
        EXPECT_LE(c.m_MinDirt, 0.2f);
        EXPECT_LE(c.m_Dirt, 1.0f);
        EXPECT_GE(c.m_Dirt, 0.5f);
    }
    EXPECT_EQ(0.2f, c.m_MinDirt);
    for (int i = 0; i < 100; ++i)
        c.Update(1.0f);
    EXPECT_EQ(0.2f, c.m_Dirt);
}

TEST_F(CharacterTest, TheFramesModelTypePicksTheSkinFallingBackToTheRigidOne)
{
    cCharacter& c = *mpCharacter;
    NullSkin* rigid = glNewObject<NullSkin>(); // the character frees its skins as the inventory made them
    c.m_pSkinMesh[CharModel_Rigid] = rigid;
    cCharacter::m_ModelType = CharModel_Blend;
    EXPECT_EQ(rigid, c.GetSkinMesh());
    NullSkin* blend = glNewObject<NullSkin>();
    c.m_pSkinMesh[CharModel_Blend] = blend;
    EXPECT_EQ(blend, c.GetSkinMesh());
    c.PoseSkinMesh(c.m_pPoseAccumulator);
    EXPECT_EQ(1, blend->mPosed);
    cCharacter::m_ModelType = CharModel_Rigid;
    EXPECT_EQ(rigid, c.GetSkinMesh());
}

TEST_F(CharacterTest, FacingDeltaToAPointIsSignedAndTheShorterWay)
{
    cCharacter& c = *mpCharacter;
    c.SetPosition(zkVector3{{{1.0f, 1.0f, 0.0f}}});
    c.SetFacingDirection(16384);
    EXPECT_EQ(0, c.GetFacingDeltaToPosition(zkVector3{{{1.0f, 5.0f, 0.0f}}}));
    EXPECT_EQ(-16384, c.GetFacingDeltaToPosition(zkVector3{{{3.0f, 1.0f, 0.0f}}}));
    EXPECT_EQ(16384, c.GetFacingDeltaToPosition(zkVector3{{{-3.0f, 1.0f, 0.0f}}}));
    EXPECT_EQ(16384, c.m_aActualFacingDirection);
    EXPECT_EQ(0, c.m_aPrevFacingDirection);
}

TEST_F(CharacterTest, PosingBuildsModelSpaceThenTheWorldMatrixPlacesIt)
{
    cCharacter& c = *mpCharacter;
    c.SetAnimState(ANIM_IDLE, false, 0.0f, false, false);
    c.PrePhysicsUpdate(0.02f);
    EXPECT_NEAR(1.6f, c.GetJointPosition(kHead).z, 1e-5f);
    c.SetPosition(zkVector3{{{2.0f, 3.0f, 0.0f}}});
    c.SetFacingDirection(16384);
    c.PostPhysicsUpdate();
    const zkVector3 hand = c.GetJointPosition(kLeftHand); // 0.3 to the left of the spine, turned a quarter
    EXPECT_NEAR(2.0f - 0.3f, hand.x, 1e-5f);
    EXPECT_NEAR(3.0f, hand.y, 1e-5f);
    EXPECT_NEAR(2.0f, c.m_m4WorldMatrix.GetTranslation().x, 1e-6f);
}

} // namespace
