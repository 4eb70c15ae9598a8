// The characters' key poses, expanded into clips and posed by the engine's own skeleton and clip code: the body
// stands up the right way, a turn goes where the source says, a mirrored clip is the source's mirror image, the
// bones rest where the skinned vertices are bound, and the source's mistakes are told by line.
#include "tools/pose/PoseMotion.h"

#include "engine/global/src/sanim/PoseAccumulator.h"
#include "engine/global/src/sanim/SAnimController.h"
#include "tests/engine/global/src/sanim/SAnimTestData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace sanim_test;

namespace {

const char* const kSource = R"(
pose stand
body 0 0 0.95
pose left_arm_out like stand
l_upperarm 0 90 0
pose leg_forward like stand
r_thigh -90 0 0
pose lean like stand
pelvis 0 0 90
spine 30 0 0
pose dive
body 0 0 0.2
follow 0 1 0
pelvis 0 -90 0
motion out
at 0 left_arm_out
motion kick
at 0 leg_forward
motion lean
at 0 lean
motion dive
at 0 dive
)";

class PoseMotionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(ParseMotionSource(kSource, &mSet, &error)) << error;
        mpSkeleton = Bind(mSkeletons, File(RigSkeleton("rig")));
        ASSERT_NE(nullptr, mpSkeleton);
    }
    // The bones' places (the body's axes, the root at the origin) under the motion, played mirrored or not;
    // `reach` is the root's own place (a keeper's save).
    void Pose(const char* motion, bool mirror, RigVec reach = {0, 0, 0})
    {
        ClipDesc c;
        c.mName = motion;
        c.mNumKeys = 2;
        c.mNodes.resize(RIG_BONES);
        c.mNodes[RIG_ROOT].mTrans = {reach[0], reach[1], reach[2], reach[0], reach[1], reach[2]};
        StandStill(&c);
        for (const RigMotion& m : mSet.mMotions)
            if (m.mName == motion)
                ExpandMotion(mSet, m, false, &c);
        const cSAnim* clip = Bind(mClips, File(c));
        ASSERT_NE(nullptr, clip);
        mpAcc = std::make_unique<cPoseAccumulator>(mpSkeleton, false, true);
        cPN_SAnimController ctl(clip, nullptr, PM_CYCLIC, nullptr, 0, mirror);
        zkMatrix4 root;
        root.SetIdentity();
        mpAcc->Pose(ctl, root);
    }
    zkVector3 At(s32 bone) const { return mpAcc->GetNodeMatrix(bone)->GetTranslation(); }

    RigMotionSet mSet;
    cInventory<cSHierarchy> mSkeletons;
    cInventory<cSAnim> mClips;
    const cSHierarchy* mpSkeleton = nullptr;
    std::unique_ptr<cPoseAccumulator> mpAcc;
};

TEST_F(PoseMotionTest, EveryBoneRestsWhereTheSkinIsBound)
{
    Pose("none", false); // no such motion and no default: the rest pose alone
    for (s32 b = 0; b < RIG_BONES; ++b) {
        const std::array<f32, 16> bind = RigBindMatrix(b);
        const zkMatrix4& m = *mpAcc->GetNodeMatrix(b);
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(bind[static_cast<size_t>(i)], m.e[i], 1e-3f) << g_aRigBones[b].mName << " element " << i;
    }
}

TEST_F(PoseMotionTest, TheBodyStandsHeadAboveHipsAboveFeetLeftOnTheLeft)
{
    Pose("none", false);
    EXPECT_GT(At(RIG_HEAD).z, 1.5f);
    EXPECT_NEAR(0.95f, At(RIG_PELVIS).z, 1e-4f);
    EXPECT_LT(At(RIG_L_FOOT).z, 0.1f);
    EXPECT_GT(At(RIG_L_HAND).y, 0.1f);
    EXPECT_LT(At(RIG_R_HAND).y, -0.1f);
    EXPECT_GT(At(RIG_L_TOE).x, At(RIG_L_FOOT).x); // the feet point ahead
}

TEST_F(PoseMotionTest, TurnsGoWhereTheSourceSaysAndAMirroredClipIsTheirMirrorImage)
{
    Pose("out", false); // the left arm rolled out level to the left
    EXPECT_NEAR(RigRestPosition(RIG_L_UPPERARM)[2], At(RIG_L_HAND).z, 1e-3f);
    EXPECT_NEAR(0.2f + 0.53f, At(RIG_L_HAND).y, 1e-3f);
    EXPECT_LT(At(RIG_R_HAND).z, 1.0f);
    Pose("out", true); // the right arm out to the right instead
    EXPECT_NEAR(-0.73f, At(RIG_R_HAND).y, 1e-3f);
    EXPECT_LT(At(RIG_L_HAND).z, 1.0f);

    Pose("kick", false); // the right thigh raised ahead: the foot at hip height in front
    EXPECT_NEAR(0.84f, At(RIG_R_FOOT).x, 1e-3f);
    EXPECT_NEAR(0.9f, At(RIG_R_FOOT).z, 1e-3f);
    Pose("kick", true);
    EXPECT_NEAR(0.84f, At(RIG_L_FOOT).x, 1e-3f);
    EXPECT_NEAR(0.09f, At(RIG_L_FOOT).y, 1e-3f);

    Pose("lean", false); // hips turned to the left, the chest leaning ahead of them: the head goes left
    EXPECT_GT(At(RIG_HEAD).y, 0.1f);
    EXPECT_NEAR(0.0f, At(RIG_HEAD).x, 1e-3f);
    EXPECT_GT(At(RIG_R_THIGH).x, 0.05f); // the right hip comes round to the front
    Pose("lean", true);
    EXPECT_LT(At(RIG_HEAD).y, -0.1f);
    EXPECT_GT(At(RIG_L_THIGH).x, 0.05f);
}

TEST_F(PoseMotionTest, TheHipsFollowTheReachAsMuchAsThePoseSays)
{
    // A dive to the left: the root (the ball joint) reaches 1.5 m out and 1 m up; the hips follow it all the way
    // out but neither ahead nor up: the body lies low on its side towards the ball.
    Pose("dive", false, {0.3f, 1.5f, 1.0f});
    EXPECT_NEAR(1.5f, At(RIG_PELVIS).y, 1e-3f);
    EXPECT_NEAR(0.2f, At(RIG_PELVIS).z, 1e-3f);
    EXPECT_NEAR(0.0f, At(RIG_PELVIS).x, 1e-3f);
    EXPECT_GT(At(RIG_HEAD).y, At(RIG_PELVIS).y + 0.4f);
    EXPECT_LT(At(RIG_HEAD).z, 0.4f);
    EXPECT_NEAR(1.5f, At(RIG_BALL).y, 1e-4f);
}

TEST(PoseMotionSource, MistakesAreToldByLine)
{
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"pose a\nl_thigh 1 2", "2: l_thigh needs PITCH ROLL YAW"},
        {"pose a\ntail 1 2 3", "2: unknown statement tail"},
        {"pose a like b", "1: no pose b yet"},
        {"pose a\npose a", "2: pose a is there already"},
        {"motion m\nat 0.5 nobody", "2: no pose nobody"},
        {"pose a\nmotion m\nat 1.5 a", "3: at needs a motion"},
        {"pose a\nmotion m\nat 0.5 a\nat 0.2 a", "4: key poses go in order"},
        {"motion m", "motion m has no key poses"},
        {"pose a\nmotion m\ncycles 0", "3: cycles needs a motion and a count"},
        {"clips run", "1: clips needs a motion"},
    };
    for (const auto& c : cases) {
        RigMotionSet set;
        std::string error;
        EXPECT_FALSE(ParseMotionSource(c.text, &set, &error)) << c.text;
        EXPECT_EQ(0u, error.find(c.error)) << c.text << " -> " << error;
    }
}

TEST(PoseMotionSource, ClipsFindTheirMotionByNameOrPatternAndTheKeepersTheirOwn)
{
    RigMotionSet set;
    std::string error;
    ASSERT_TRUE(ParseMotionSource("pose a\nmotion run\nat 0 a\nclips run_* jog\nkeeper idle\nmotion dive\nat 0 a\n"
                                  "keeper *_jump\nmotion default\nat 0 a\n",
                                  &set, &error))
        << error;
    EXPECT_EQ("run", FindMotion(set, "run_with_ball", false)->mName);
    EXPECT_EQ("run", FindMotion(set, "jog", true)->mName);
    EXPECT_EQ("run", FindMotion(set, "idle", true)->mName);
    EXPECT_EQ("default", FindMotion(set, "idle", false)->mName);
    EXPECT_EQ("dive", FindMotion(set, "catch_high_jump", true)->mName);
    EXPECT_EQ("default", FindMotion(set, "catch_high_jump", false)->mName);
}

} // namespace
