// Character animation control: foot-phase matching by time and by mirror, cross-blends, speed matching, the
// cross-blend timing question and the looks into the future.
#include "global/src/ai/cCharacter.h"

#include "engine/global/src/sanim/PoseNodes.h"
#include "engine/global/src/sanim/SAnimController.h"
#include "global/src/ai/Fielder.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/global/src/ai/CharacterTestData.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace character_test;

// A character over the test skeleton with the given table and clips; no body.
struct TestCharacter {
    TestCharacter(const AnimProperties* table, s32 rows, eClassTypes type, const std::vector<ClipDesc>& clips)
        : inventory(table, rows)
    {
        const std::vector<u8> bytes = Bundle(clips);
        zkCapturePrints quiet; // rows whose clips the bundle lacks are reported
        inventory.AddAnimBundleBlock(Block(bytes), static_cast<u32>(bytes.size()), "test");
        quiet.Take();
        character = new cCharacter(CHARACTER_CLASS_INVALID, nullptr, skeleton.skeleton, &inventory, nullptr, 1.0f,
                                   0.3f, nullptr, type);
    }
    ~TestCharacter() { delete character; }
    // Starts `id` at once and plays it on to time t.
    void PlayTo(int id, float t)
    {
        character->SetAnimState(id, false, 0.0f, false, false);
        character->m_pCurrentAnimController->SetTime(t);
    }

    BoundSkeleton skeleton;
    cAnimInventory inventory;
    cCharacter* character = nullptr;
};

TEST(cCharacterNewAnimController, AGoalkeeperMatchesFeetByTime)
{
    TestCharacter t(g_GoalieAnimProperties, NUM_GOALIE_ANIMS, GOALIE,
                    {Clip("run_fwd", 30), Clip("strafe_300", 30), Clip("kick_long", 30)});
    cCharacter& c = *t.character;
    // Run (ends right foot down) to strafe (left foot down), both looping: half a cycle on, wrapped.
    t.PlayTo(GANIM_RUN_FORWARD, 0.7f);
    c.SetAnimState(GANIM_STRAFE_LEFT, false, 0.0f, false, false);
    EXPECT_NEAR(0.2f, c.m_pCurrentAnimController->GetTime(), 1e-6f);
    EXPECT_TRUE(c.m_pCurrentAnimController->IsMirrored()); // the row's own mirror: no swap for a goalkeeper
    // Same end phase: the same time.
    t.PlayTo(GANIM_RUN_FORWARD, 0.3f);
    c.SetAnimState(GANIM_RUN_BACKWARD, false, 0.0f, false, false);
    EXPECT_NEAR(0.3f, c.m_pCurrentAnimController->GetTime(), 1e-6f);
    // A restart after a clip ending on the left foot starts half way; after a held clip too.
    t.PlayTo(GANIM_STRAFE_LEFT, 0.9f);
    c.SetAnimState(GANIM_RUN_FORWARD, false, 0.0f, true, false);
    EXPECT_EQ(0.5f, c.m_pCurrentAnimController->GetTime());
    t.PlayTo(GANIM_KICK_LONG, 0.9f);
    c.SetAnimState(GANIM_RUN_FORWARD, false, 0.0f, false, false);
    EXPECT_EQ(0.0f, c.m_pCurrentAnimController->GetTime());
}

TEST(cCharacterNewAnimController, AFielderMatchesFeetByMirroring)
{
    TestCharacter t(g_GlobalAnimProperties, NUM_GLOBAL_ANIMS, FIELDER,
                    {Clip("run_strafe_right", 30), Clip("pass_300", 30), Clip("run_with_ball", 30, 2.0f)});
    cCharacter& c = *t.character;
    const struct {
        const char* what;
        int from;
        float at;
        int to;
        bool restart, force;
        float wantTime;
        bool wantMirror;
    } cases[] = {
        {"mirrored loop to a loop mirrored alike: time and mirror kept", ANIM_RUN_0900, 0.4f, ANIM_RUN_STRAFE_LEFT,
         false, false, 0.4f, true},
        {"mirrored loop to an unmirrored loop: swapped to stay in phase", ANIM_RUN_0900, 0.4f, ANIM_RUN_0300, false,
         false, 0.4f, true},
        {"restart after a mirrored loop: swapped, from 0", ANIM_RUN_0900, 0.4f, ANIM_RUN_0300, true, false, 0.0f,
         true},
        {"after a held clip ending goofy: swapped", ANIM_PASS_0300, 0.9f, ANIM_RUN_0300, false, false, 0.0f, true},
        {"after a held clip ending regular: the row's own", ANIM_PASS_0600, 0.9f, ANIM_RUN_0300, false, false,
         0.0f, false},
        {"to a held clip: swapped only when forced", ANIM_RUN_0300, 0.4f, ANIM_PASS_0600, false, true, 0.0f, true},
        {"to a held clip, not forced", ANIM_RUN_0300, 0.4f, ANIM_PASS_0600, false, false, 0.0f, false},
    };
    for (const auto& k : cases) {
        t.PlayTo(k.from, k.at);
        c.SetAnimState(k.to, false, 0.0f, k.restart, k.force);
        EXPECT_NEAR(k.wantTime, c.m_pCurrentAnimController->GetTime(), 1e-6f) << k.what;
        EXPECT_EQ(k.wantMirror, c.m_pCurrentAnimController->IsMirrored()) << k.what;
        EXPECT_EQ(k.to, c.m_eAnimID) << k.what;
    }
}

TEST(cCharacterSetAnimState, BlendsFromTheOldNodeUnlessTheBlendIsZero)
{
    TestCharacter t(g_GlobalAnimProperties, NUM_GLOBAL_ANIMS, CHARACTER, {Clip("idle", 30), Clip("jog", 30)});
    cCharacter& c = *t.character;
    // An empty layer takes the controller alone, even with a blend time.
    c.SetAnimState(ANIM_IDLE, true, 0.0f, false, false);
    ASSERT_NE(nullptr, c.m_pPoseTree);
    EXPECT_EQ(c.m_pCurrentAnimController, c.m_pPoseTree);
    // The default blend time (0.133) cross-blends from the old controller to the new one.
    cPoseNode* idle = c.m_pPoseTree;
    c.SetAnimState(ANIM_JOG, true, 0.0f, false, false);
    ASSERT_EQ(POSE_NODE_BLENDER, c.m_pPoseTree->GetType());
    EXPECT_EQ(idle, c.m_pPoseTree->GetChild(0));
    EXPECT_EQ(c.m_pCurrentAnimController, c.m_pPoseTree->GetChild(1));
    // Blend 0 replaces the whole blend (the old nodes are deleted).
    c.SetAnimState(ANIM_IDLE, false, 0.0f, false, false);
    EXPECT_EQ(c.m_pCurrentAnimController, c.m_pPoseTree);
    EXPECT_EQ(ANIM_IDLE, c.m_eAnimID);
    // The blend finishes and collapses to the new controller.
    c.SetAnimState(ANIM_JOG, true, 0.0f, false, false);
    c.Update(0.2f);
    EXPECT_EQ(c.m_pCurrentAnimController, c.m_pPoseTree);
}

TEST(cCharacterMatchAnimSpeedToCharacterSpeed, ScalesByTheClipsSpeedWithinItsRange)
{
    // run_with_ball travels 2 m in its second.
    TestCharacter t(g_GlobalAnimProperties, NUM_GLOBAL_ANIMS, CHARACTER, {Clip("run_with_ball", 30, 2.0f)});
    cCharacter& c = *t.character;
    c.SetAnimState(ANIM_RUN, false, 0.0f, false, false);
    cPN_SAnimController* run = c.m_pCurrentAnimController;
    const struct {
        float speed;
        eMovementState mode;
        float want;
    } cases[] = {
        {4.0f, MOVEMENT_RUNNING, 1.4f}, {0.0f, MOVEMENT_RUNNING, 0.6f}, {2.4f, MOVEMENT_RUNNING, 1.2f},
        {4.0f, MOVEMENT_FROM_ANIM, 1.2f}, {0.0f, MOVEMENT_FROM_ANIM_SEEK, 1.2f},
    };
    for (const auto& k : cases) {
        c.m_fActualSpeed = k.speed;
        c.m_eMovementState = k.mode;
        run->Update(0.01f); // the controller asks its callback as it advances
        EXPECT_NEAR(k.want, run->m_fPlaybackSpeedScale, 1e-6f) << k.speed << " " << k.mode;
    }
}

TEST(cCharacterMatchAnimSpeedToCharacterSpeed, AFieldersTurboRunWithTheBallPlaysAtDoubleSpeed)
{
    TestCharacter t(g_GlobalAnimProperties, NUM_GLOBAL_ANIMS, CHARACTER, {Clip("run_with_ball", 30, 2.0f)});
    cFielder fielder;
    fielder.m_eClassType = FIELDER;
    fielder.m_eAnimID = ANIM_RUN_WB;
    fielder.m_eActionState = ACTION_RUNNING_WB_TURBO;
    fielder.m_fActualSpeed = 1.0f;
    cPN_SAnimController controller(t.inventory.GetAnim(ANIM_RUN_WB), nullptr, PM_CYCLIC, nullptr, 0, false);
    cCharacter::MatchAnimSpeedToCharacterSpeed(reinterpret_cast<uintptr_t>(&fielder), &controller);
    EXPECT_EQ(2.0f, controller.m_fPlaybackSpeedScale);
    fielder.m_eActionState = ACTION_RUNNING;
    cCharacter::MatchAnimSpeedToCharacterSpeed(reinterpret_cast<uintptr_t>(&fielder), &controller);
    EXPECT_EQ(0.6f, controller.m_fPlaybackSpeedScale);
}

TEST(cCharacterShouldStartCrossBlend, WhenWhatRemainsIsHalfTheBlendOrLess)
{
    const AnimProperties table[] = {
        {"TWO_SECONDS", "two_seconds", PM_HOLD, 1.0f, false, BRM_ANIMATED, REGULAR_FOOT, false},
        {"NEXT", "two_seconds", PM_HOLD, 1.0f, false, BRM_ANIMATED, REGULAR_FOOT, false},
    };
    TestCharacter t(table, 2, CHARACTER, {Clip("two_seconds", 60)});
    cCharacter& c = *t.character;
    t.PlayTo(0, 0.75f);
    EXPECT_TRUE(c.ShouldStartCrossBlend(1));
    t.PlayTo(0, 0.7f);
    EXPECT_FALSE(c.ShouldStartCrossBlend(1));
}

TEST(cCharacterFuture, LooksAheadWithoutDisturbingTheClip)
{
    // idle walks 1 m along x and turns a quarter turn over its second.
    TestCharacter t(g_GlobalAnimProperties, NUM_GLOBAL_ANIMS, CHARACTER, {Clip("idle", 31, 1.0f, 0.0f, 16384)});
    cCharacter& c = *t.character;
    c.SetPosition(zkVector3{{{5.0f, 0.0f, 0.0f}}});
    c.SetFacingDirection(16384);
    t.PlayTo(ANIM_IDLE, 0.25f);
    cPN_SAnimController& now = *c.m_pCurrentAnimController;
    now.SetTime(0.25f); // previous time 0.25 too
    now.m_fPlaybackSpeedScale = 0.8f;
    zkVector3 joint;
    zkVector3 root;
    u16 facing = 0;
    c.GetCurrentAnimFuture(kHead, 0.75f, &joint, &root, &facing);
    // Half a metre further, an eighth of a turn more. The clip's travel is read in its own frame at the start of
    // the span, which had turned a sixteenth already: 22.5 degrees right of the facing (+y).
    const float a = 3.14159265f / 8.0f;
    EXPECT_NEAR(5.0f + 0.5f * std::sin(a), root.x, 1e-4f);
    EXPECT_NEAR(0.5f * std::cos(a), root.y, 1e-4f);
    EXPECT_EQ(0.0f, root.z);
    EXPECT_NEAR(16384 + 8192, facing, 2);
    EXPECT_NEAR(root.x, joint.x, 1e-4f); // the head stands over the root
    EXPECT_NEAR(1.6f, joint.z, 1e-4f);
    EXPECT_EQ(0.25f, now.GetTime());
    EXPECT_EQ(0.25f, now.GetPrevTime());
    EXPECT_EQ(0.8f, now.m_fPlaybackSpeedScale);
    EXPECT_EQ(&now, c.m_pCurrentAnimController);

    // A negative node gives the root.
    c.GetCurrentAnimFuture(-1, 0.5f, &joint, &root, &facing);
    EXPECT_EQ(root.y, joint.y);

    // From the clip's start, with and without the character's place and facing.
    zkVector3 out;
    c.GetJointPositionFuture(&out, ANIM_IDLE, -1, 1.0f, true, true, false);
    EXPECT_NEAR(1.0f, out.x, 1e-4f);
    c.GetJointPositionFuture(&out, ANIM_IDLE, -1, 1.0f, true, true, true);
    EXPECT_NEAR(5.0f, out.x, 1e-4f);
    EXPECT_NEAR(1.0f, out.y, 1e-4f);
    c.GetJointPositionFuture(&out, ANIM_IDLE, kLeftHand, 1.0f, true, true, false);
    // The hand (0.3 to the left) turned a quarter by the clip, at the clip's end point.
    EXPECT_NEAR(1.0f - 0.3f, out.x, 1e-3f);
    EXPECT_NEAR(0.0f, out.y, 1e-3f);

    // The turn that makes the clip end facing where it should.
    EXPECT_NEAR(1000, c.CalcAnimTurnAdjust(0, 16384 + 1000, ANIM_IDLE), 2);
    EXPECT_NEAR(-16384, c.CalcAnimTurnAdjust(16384, 16384, ANIM_IDLE), 2);

    // A joint the skeleton lacks is reported.
    zkCapturePrints prints;
    c.GetJointPositionFuture(&out, ANIM_IDLE, kNumBones, 0.5f, false, false, false);
    c.GetCurrentAnimFuture(kNumBones, 0.5f, &joint, &root, &facing);
    EXPECT_EQ(2, zkCapturePrints::Count(prints.Take(), "Error: character has no joint"));
}

} // namespace
