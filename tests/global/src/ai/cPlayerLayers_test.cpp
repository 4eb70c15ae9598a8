// A player built over a skeleton: its joints, the two upper-body layers over the AI layer with the receive-pass
// weights, and the power-up overlay's weights by the throwing arm.
#include "global/src/ai/cPlayer.h"

#include "engine/global/src/sanim/PoseAccumulator.h"
#include "engine/global/src/sanim/PoseNodes.h"
#include "global/src/ai/Fielder.h"
#include "tests/engine/global/src/sanim/SAnimTestData.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// bip01(0) -> spine(1) -> spine1(2) -> l clavicle(3) -> l hand(4); spine1 -> r clavicle(5) -> r hand(6);
// spine1 -> ball(7); bip01 -> l foot(8), r foot(9).
SkeletonDesc PlayerSkeleton()
{
    SkeletonDesc s;
    s.mName = "player";
    s.mHash = 0x5678;
    s.mPelvis = 0;
    s.mSpine = 1;
    const struct {
        const char* name;
        s32 parent;
        s32 mirror;
    } bones[] = {{"Bip01", -1, 0},          {"Bip01 Spine", 0, 1},     {"Bip01 Spine1", 1, 2},
                 {"Bip01 L Clavicle", 2, 5}, {"Bip01 L Hand", 3, 6},   {"Bip01 R Clavicle", 2, 3},
                 {"Bip01 R Hand", 5, 4},     {"Ball", 2, 7},           {"Bip01 L Foot", 0, 9},
                 {"Bip01 R Foot", 0, 8}};
    for (const auto& b : bones) {
        SkeletonBone bone;
        bone.mName = b.name;
        bone.mParent = b.parent;
        bone.mMirror = b.mirror;
        s.mBones.push_back(bone);
    }
    return s;
}

class cPlayerLayersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mpSkeleton = sanim_test::Bind(mSkeletons, sanim_test::File(PlayerSkeleton()));
        ASSERT_NE(nullptr, mpSkeleton);
    }
    cInventory<cSHierarchy> mSkeletons;
    const cSHierarchy* mpSkeleton = nullptr;
};

TEST_F(cPlayerLayersTest, JointsAndTheLayerTree)
{
    cPlayer p(2, CHARACTER_CLASS_INVALID, nullptr, mpSkeleton, nullptr, nullptr, nullptr, nullptr, CHARACTER);
    EXPECT_EQ(2, p.m_ID);
    EXPECT_EQ(0, p.m_nBip01JointIndex);
    EXPECT_EQ(7, p.m_nBallJointIndex);
    EXPECT_EQ(8, p.m_nLeftFootJointIndex);
    EXPECT_EQ(9, p.m_nRightFootJointIndex);
    EXPECT_EQ(4, p.m_nLeftHandJointIndex);
    EXPECT_EQ(6, p.m_nRightHandJointIndex);
    ASSERT_NE(nullptr, p.m_pPowerupLayer);
    EXPECT_EQ(p.m_pPowerupLayer, p.m_pPoseTree);
    EXPECT_EQ(p.m_pReceivePassLayer, p.m_pPowerupLayer->GetChild(0));
    EXPECT_EQ(p.m_pReceivePassLayer->GetChildPtr(0), p.m_pAILayer);
    // The receive-pass layer: spine1 and everything under it, the ball, ancestors falling off by 0.2 a level.
    const float want[] = {0.04f, 0.2f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f};
    for (s32 n = 0; n < 10; ++n)
        EXPECT_FLOAT_EQ(want[n], p.m_pReceivePassLayer->GetNodeWeight(n)) << n;
    for (s32 n = 0; n < 10; ++n)
        EXPECT_EQ(0.0f, p.m_pPowerupLayer->GetNodeWeight(n)) << n;
    EXPECT_EQ(BRM_MATCH_VELOCITY, p.m_eBallRotationMode);
    EXPECT_TRUE(p.m_bCanTestController);
    EXPECT_EQ(PAD_NONE, p.m_eLastPadAction);
}

TEST_F(cPlayerLayersTest, PowerupOverlayWeighsTheThrowingArm)
{
    cFielder f;
    f.m_eClassType = FIELDER;
    cPlayer p(0, CHARACTER_CLASS_INVALID, nullptr, mpSkeleton, nullptr, nullptr, nullptr, nullptr, CHARACTER);
    struct Case {
        int anim;
        s32 arm, other;
    } cases[] = {{95, 3, 5}, {97, 3, 5}, {96, 5, 3}, {98, 5, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.anim);
        p.SetPowerupAnimState(c.anim);
        EXPECT_FLOAT_EQ(1.0f, p.m_pPowerupLayer->GetNodeWeight(c.arm));
        EXPECT_FLOAT_EQ(1.0f, p.m_pPowerupLayer->GetNodeWeight(c.arm + 1)); // its hand
        EXPECT_FLOAT_EQ(0.2f, p.m_pPowerupLayer->GetNodeWeight(2));
        EXPECT_EQ(0.0f, p.m_pPowerupLayer->GetNodeWeight(c.other));
    }
    p.ClearPowerupAnimState();
    f.m_nPowerupAnimID = 95;
    f.ClearPowerupAnimState(); // without layers only the id clears
    EXPECT_EQ(-1, f.m_nPowerupAnimID);
}

TEST_F(cPlayerLayersTest, BallOrientationKeepsItsBaseAcrossFacings)
{
    // No clip: the ball node does not turn, so the ball follows the facing from its orientation at the reset.
    cPlayer p(0, CHARACTER_CLASS_INVALID, nullptr, mpSkeleton, nullptr, nullptr, nullptr, nullptr, CHARACTER);
    p.m_aActualFacingDirection = 16384;
    p.m_ResetBaseBallOrientation = true;
    zkQuaternion q;
    p.GetAnimatedBallOrientation(q);
    EXPECT_FALSE(p.m_ResetBaseBallOrientation);
    EXPECT_NEAR(1.0f, std::fabs(q.w), 1e-5f); // the ball's own orientation (no body: none)
    p.m_aActualFacingDirection = 0; // a quarter turn back
    p.GetAnimatedBallOrientation(q);
    EXPECT_NEAR(std::sqrt(0.5f), std::fabs(q.w), 1e-5f);
    EXPECT_NEAR(-std::sqrt(0.5f), q.z * (q.w < 0.0f ? -1.0f : 1.0f), 1e-5f);
}

cPlayer* s_pWeighed = nullptr;
void Weigh(uintptr_t param, cPN_SingleAxisBlender*)
{
    s_pWeighed = reinterpret_cast<cPlayer*>(param);
}

TEST_F(cPlayerLayersTest, SingleAxisBlenderOverThePlayersAnimations)
{
    cPlayer p(0, CHARACTER_CLASS_INVALID, nullptr, mpSkeleton, nullptr, nullptr, nullptr, nullptr, CHARACTER);
    const int ids[] = {3, 4, 5, 6};
    cPN_SingleAxisBlender* b = p.CreateSingleAxisBlender(ids, 4, 1, Weigh, 0.5f, nullptr);
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(3, b->GetNumChildren()); // a node holds at most three
    EXPECT_EQ(&p, s_pWeighed);
    EXPECT_EQ(4, p.m_eAnimID);
    delete b;
    EXPECT_EQ(nullptr, p.CreateSingleAxisBlender(ids, 2, 2, Weigh, 0.5f, nullptr));
}

} // namespace
