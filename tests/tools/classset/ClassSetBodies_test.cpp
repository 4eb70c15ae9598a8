// The character class set made from the default disc's body descriptions and key poses, posed by the engine's own
// skeleton and clip code: every class is a low-polygon humanoid, the captains are told apart by their looks, the
// runs swing the legs with the feet down at the footsteps' keys, the falls last past their get-up frames, and the
// keeper's dives leave the ground and its recoveries get it up again.
#include "tools/classset/ClassSetWriter.h"
#include "tools/pose/PoseRig.h"

#include "engine/global/src/core/zkString.h"
#include "engine/global/src/sanim/PoseAccumulator.h"
#include "engine/global/src/sanim/SAnimController.h"
#include "global/src/ai/AnimTables.h"
#include "global/src/ai/CharacterTemplates.h"
#include "global/src/ai/ContactAnimTables.h"
#include "global/src/ai/cAnimInventory.h"
#include "tests/engine/global/src/sanim/SAnimTestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

using namespace sanim_test;

namespace {

const ClassSetSources& Sources()
{
    static ClassSetSources sources;
    static bool read = false;
    if (!read) {
        std::string error;
        EXPECT_TRUE(ReadClassSetSources(ZK_SOURCE_DIR "/data/src/characters", &sources, &error)) << error;
        read = true;
    }
    return sources;
}

const char* const kCaptains[] = {"vessa", "brumm", "tandro", "zibbo", "quella", "skelvin", "gorrik", "jorvel", "superteam"};

TEST(ClassSetBodies, EveryClassIsAHumanoidOfAFewHundredTriangles)
{
    std::vector<std::string> names(std::begin(kCaptains), std::end(kCaptains));
    names.insert(names.end(), {"fessel", "bolter", "hobble", "puffet", "keeper"});
    for (const std::string& name : names) {
        const BodyDesc* body = FindBody(Sources().mBodies, name);
        ASSERT_NE(nullptr, body) << name;
        const BodyMesh mesh = BuildBodyMesh(*body, name == "keeper");
        const size_t triangles = (mesh.mIndices.size() + mesh.mEyeIndices.size()) / 3;
        EXPECT_GE(triangles, 200u) << name;
        EXPECT_LE(triangles, 1500u) << name;
        // The head's vertices above the chest's above the hips' above the calves'; the whole taller than wide.
        auto top = [&](s32 bone) {
            f32 z = -1.0f;
            for (size_t i = 0; i < mesh.mPositions.size(); ++i)
                if (mesh.mBones[i] == bone)
                    z = std::max(z, mesh.mPositions[i][2]);
            return z;
        };
        EXPECT_GT(top(RIG_HEAD), top(RIG_SPINE1)) << name;
        EXPECT_GT(top(RIG_SPINE1), top(RIG_PELVIS)) << name;
        EXPECT_GT(top(RIG_PELVIS), top(RIG_L_CALF)) << name;
        f32 lo[3] = {9, 9, 9}, hi[3] = {-9, -9, -9};
        for (const auto& p : mesh.mPositions)
            for (int k = 0; k < 3; ++k) {
                lo[k] = std::min(lo[k], p[k]);
                hi[k] = std::max(hi[k], p[k]);
            }
        EXPECT_GT(hi[2] - lo[2], 2.5f * (hi[1] - lo[1])) << name;
        EXPECT_NEAR(0.0f, lo[2], 1e-4f) << name << ": the boots stand on the ground";
        for (u16 i : mesh.mIndices)
            ASSERT_LT(i, mesh.mPositions.size()) << name;
    }
}

TEST(ClassSetBodies, TheCaptainsLooksDifferFromEachOther)
{
    std::set<std::string> looks;
    for (const char* name : kCaptains) {
        const BodyDesc* body = FindBody(Sources().mBodies, name);
        ASSERT_NE(nullptr, body) << name;
        const TeamKit* kit = FindTeam(Sources().mBodies, body->mTeam);
        ASSERT_NE(nullptr, kit) << name;
        // Skin, hair and shirt: the swatches a face and a chest show.
        const std::vector<u8> texels = LookTexels(*body, *kit, false);
        const std::string look = std::string(texels.begin(), texels.begin() + 12) + body->mStyle;
        EXPECT_TRUE(looks.insert(look).second) << name << " looks like another captain";
    }
}

class ClassSetClips : public ::testing::Test {
protected:
    // Binds the class's skeleton and clips as the data build makes them.
    void Load(const std::string& name)
    {
        std::vector<u8> bytes;
        std::string error;
        ASSERT_TRUE(BuildClassSetFile("art/animation/" + name + ".shier", &bytes, &error, &Sources())) << error;
        mpSkeleton = Bind(mSkeletons, bytes);
        ASSERT_NE(nullptr, mpSkeleton);
        ASSERT_TRUE(BuildClassSetFile("art/animation/" + name + ".sanim", &bytes, &error, &Sources())) << error;
        Bind(mClips, bytes);
    }
    const cSAnim* Clip(const char* name) const
    {
        for (ListEntry<cSAnim*>* e = mClips.m_lItemList.m_Head; e != nullptr; e = e->next)
            if (e->entry->GetHashID() == zkStringHash(name))
                return e->entry;
        return nullptr;
    }
    // The joints' places at time t (0 to 1) of the clip.
    void PoseAt(const cSAnim* clip, f32 t)
    {
        mpAcc = std::make_unique<cPoseAccumulator>(mpSkeleton, false, true);
        cPN_SAnimController ctl(clip, nullptr, PM_CYCLIC, nullptr, 0, false);
        ctl.SetTime(t);
        zkMatrix4 root;
        root.SetIdentity();
        mpAcc->Pose(ctl, root);
    }
    zkVector3 At(s32 bone) const { return mpAcc->GetNodeMatrix(bone)->GetTranslation(); }

    cInventory<cSHierarchy> mSkeletons;
    cInventory<cSAnim> mClips;
    const cSHierarchy* mpSkeleton = nullptr;
    std::unique_ptr<cPoseAccumulator> mpAcc;
};

TEST_F(ClassSetClips, TheCaptainsStandAtHeightsOfTheirOwnOnTheSameLegsAndClips)
{
    f32 lowest = 9.0f, highest = 0.0f;
    for (const char* name : kCaptains) {
        Load(name);
        const cSAnim* idle = Clip("idle");
        ASSERT_NE(nullptr, idle) << name;
        PoseAt(idle, 0.0f);
        const f32 head = At(RIG_HEAD).z;
        lowest = std::min(lowest, head);
        highest = std::max(highest, head);
        // Every class stands on the same legs: the clips place the hips, so the feet stay on the ground.
        EXPECT_LT(std::abs(At(RIG_L_FOOT).z - At(RIG_R_FOOT).z), 0.02f) << name;
        EXPECT_LT(At(RIG_L_FOOT).z, 0.12f) << name;
        // The model is made for the class's own skeleton: its neck lies between the chest's and the head's joints.
        const BodyDesc* body = FindBody(Sources().mBodies, name);
        ASSERT_NE(nullptr, body) << name;
        const BodyMesh mesh = BuildBodyMesh(*body, false);
        const f32 chest = RigRestPosition(RIG_SPINE1, body->mHeight)[2];
        const f32 top = RigRestPosition(RIG_HEAD, body->mHeight)[2];
        for (size_t i = 0; i < mesh.mPositions.size(); ++i)
            if (mesh.mBones[i] == RIG_NECK) {
                EXPECT_GT(mesh.mPositions[i][2], chest) << name;
                EXPECT_LT(mesh.mPositions[i][2], top) << name;
            }
    }
    EXPECT_GT(highest - lowest, 0.12f) << "the tallest captain stands a head's height above the shortest";
}

TEST_F(ClassSetClips, TheRunSwingsTheLegsWithEachFootDownAtItsFootstep)
{
    Load("vessa");
    // The footsteps fall on keys 5 and 15 of the 20-key cycles.
    for (const char* name : {"run_with_ball", "turbo_run", "jog"}) {
        const cSAnim* run = Clip(name);
        ASSERT_NE(nullptr, run) << name;
        ASSERT_EQ(20, run->GetNumKeys()) << name;
        PoseAt(run, 5.0f / 19.0f);
        const zkVector3 left5 = At(RIG_L_FOOT), right5 = At(RIG_R_FOOT);
        PoseAt(run, 15.0f / 19.0f);
        const zkVector3 left15 = At(RIG_L_FOOT), right15 = At(RIG_R_FOOT);
        EXPECT_LT(left5.z, right5.z) << name << ": the left foot is the one down at key 5";
        EXPECT_LT(right15.z, left15.z) << name << ": the right foot at key 15";
        EXPECT_LT(left5.z, 0.12f) << name;
        EXPECT_LT(right15.z, 0.12f) << name;
        EXPECT_GT(left5.x - right5.x, 0.3f) << name << ": the legs apart, the left ahead";
        EXPECT_GT(right15.x - left15.x, 0.3f) << name;
    }
}

TEST_F(ClassSetClips, TheKeepersDivesLeaveTheGroundTowardsTheBall)
{
    Load("zibbogoalie");
    for (const char* name : {"dive_catch_far_right_high", "dive_catch_near_right_med", "dvng_defl_parry_far_right_high"}) {
        const cSAnim* dive = Clip(name);
        ASSERT_NE(nullptr, dive) << name;
        PoseAt(dive, 0.5f); // the save's contact
        EXPECT_GT(std::min(At(RIG_L_FOOT).z, At(RIG_R_FOOT).z), 0.15f) << name << ": both feet off the ground";
        EXPECT_GT(At(RIG_PELVIS).y, 0.3f) << name << ": the body flies out to the ball's side";
        EXPECT_GT(At(RIG_L_HAND).y, At(RIG_PELVIS).y) << name << ": the hands reach ahead of it";
    }
    // Standing ready, the keeper is on its feet.
    const cSAnim* ready = Clip("ready_idle");
    ASSERT_NE(nullptr, ready);
    PoseAt(ready, 0.0f);
    EXPECT_LT(std::min(At(RIG_L_FOOT).z, At(RIG_R_FOOT).z), 0.12f);
    EXPECT_GT(At(RIG_HEAD).z, 1.2f);
}

TEST_F(ClassSetClips, EveryFallLastsPastItsGetUpFrameWithTheFielderBackOnItsFeetByThen)
{
    Load("vessa");
    for (const GetUpFrame& fall : g_GetUpFrames) {
        const char* name = g_GlobalAnimProperties[fall.anim].animName;
        const cSAnim* clip = Clip(name);
        ASSERT_NE(nullptr, clip) << name;
        const f32 keys = static_cast<f32>(clip->GetNumKeys());
        EXPECT_GT(keys, fall.frame + 4.0f) << name << ": the clip plays on past its get-up frame";
        if (fall.frame < 0.0f)
            continue; // down for the whole clip (the shock and the flight)
        PoseAt(clip, 0.35f);
        EXPECT_LT(At(RIG_HEAD).z, 0.8f) << name << ": on the ground";
        PoseAt(clip, fall.frame / keys);
        EXPECT_GT(At(RIG_HEAD).z, 1.4f) << name << ": standing at the get-up frame";
    }
}

TEST_F(ClassSetClips, TheKeeperGetsUpAfterADiveAndStaysDownWhenDejected)
{
    Load("zibbogoalie");
    for (const char* name : {"recover_without_ball", "recover_with_ball_side", "s2s_prone_getup", "recover_dejected"}) {
        const cSAnim* clip = Clip(name);
        ASSERT_NE(nullptr, clip) << name;
        EXPECT_GE(clip->GetNumKeys(), 20) << name;
        PoseAt(clip, 0.0f);
        EXPECT_LT(At(RIG_HEAD).z, 0.6f) << name << ": lying where the dive landed";
        PoseAt(clip, 1.0f);
        if (std::string(name) == "recover_dejected")
            EXPECT_LT(At(RIG_HEAD).z, 1.2f) << name << ": still on its knees";
        else
            EXPECT_GT(At(RIG_HEAD).z, 1.2f) << name << ": on its feet";
    }
}

// The root's speed along the clip's frame at its start (ahead, left) about normalised time t of the clip, in
// metres a second of the clip's own time.
zkVector3 RootSpeedAt(const cSAnim* clip, f32 t)
{
    const f32 step = 1.0f / static_cast<f32>(clip->GetNumKeys() - 1);
    const f32 a = std::max(0.0f, t - 0.5f * step), b = std::min(1.0f, t + 0.5f * step);
    zkVector3 p, q;
    clip->GetRootTrans(a, &p);
    clip->GetRootTrans(b, &q);
    const f32 seconds = (b - a) * clip->GetDuration();
    return {(q.x - p.x) / seconds, (q.y - p.y) / seconds, (q.z - p.z) / seconds};
}

TEST_F(ClassSetClips, TheLocomotionsTransitionsCarryTheBodyFromTheSpeedItComesInWithToTheNext)
{
    Load("vessa");
    // The built-in speeds of the fielder tuning (run 6.25, strafe 3.5, backwards 4.0 m/s) and the playback
    // speeds the locomotion plays these clips at: a clip reached at speed starts at it, one that leads into a run
    // ends at it, so a start, a stop or a turn neither jerks the body nor holds it still for long.
    const struct {
        const char* name;
        s32 minKeys, maxKeys;
        f32 playback;
        f32 aheadFrom, aheadTo, leftFrom, leftTo; // real metres a second at the clip's start and end
    } cases[] = {
        {"idle_to_run_turn_300", 8, 12, 1.0f, 0.0f, 0.0f, 0, -6.25f}, // turned to the right
        {"idle_to_run_with_ball_turn_600", 8, 12, 1.0f, 0.0f, -6.25f, 0, 0}, // turned round
        {"run_to_idle", 8, 15, 1.0f, 5.0f, 0.0f, 0, 0},
        {"run_with_ball_to_idle", 8, 15, 1.0f, 5.0f, 0.0f, 0, 0},
        {"hard_stop", 8, 15, 1.33f, 6.25f, 0.0f, 0, 0},
        {"hard_stop_with_ball", 8, 15, 1.33f, 6.25f, 0.0f, 0, 0},
        {"hard_stop_turn", 6, 15, 1.33f, 0.0f, -6.25f, 0, 0}, // turned round, back the way it came
        {"hard_stop_recover", 6, 15, 1.33f, 0.0f, 0.0f, 0, 0},
        {"backwards_to_forwards_stop", 8, 15, 1.0f, -4.0f, 0.0f, 0, 0},
        {"run_forwards_to_run_backwards", 8, 15, 1.25f, 6.25f, -4.0f, 0, 0},
        {"run_backwards_to_run_forwards", 8, 15, 1.25f, -4.0f, 6.25f, 0, 0},
        {"strafe_hard_stop_right", 8, 15, 1.5f, 0, 0, -3.5f, 0.0f},
        {"idle_turn_300", 8, 15, 1.0f, 0, 0, 0, 0},
        {"idle_turn_600", 8, 18, 1.0f, 0, 0, 0, 0},
        {"turbo_turn_with_ball_300", 8, 15, 1.0f, 6.5f, 0.0f, 0, -6.0f},
    };
    for (const auto& c : cases) {
        const cSAnim* clip = Clip(c.name);
        ASSERT_NE(nullptr, clip) << c.name;
        EXPECT_GE(clip->GetNumKeys(), c.minKeys) << c.name << ": long enough to be seen";
        EXPECT_LE(clip->GetNumKeys(), c.maxKeys) << c.name << ": short enough to keep the play quick";
        const zkVector3 from = RootSpeedAt(clip, 0.0f), to = RootSpeedAt(clip, 1.0f);
        EXPECT_NEAR(c.aheadFrom, from.x * c.playback, 0.6f) << c.name;
        EXPECT_NEAR(c.aheadTo, to.x * c.playback, 0.6f) << c.name;
        EXPECT_NEAR(c.leftFrom, from.y * c.playback, 0.6f) << c.name;
        EXPECT_NEAR(c.leftTo, to.y * c.playback, 0.6f) << c.name;
        // The body moves through the clip: some joint is somewhere else halfway through.
        PoseAt(clip, 0.0f);
        std::vector<zkVector3> start;
        for (s32 b = 0; b < RIG_BONES; ++b)
            start.push_back(At(b));
        PoseAt(clip, 0.5f);
        f32 moved = 0.0f;
        for (s32 b = 0; b < RIG_BONES; ++b) {
            const zkVector3 p = At(b), q = start[static_cast<size_t>(b)];
            moved = std::max(moved, std::sqrt((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) +
                                              (p.z - q.z) * (p.z - q.z)));
        }
        EXPECT_GT(moved, 0.1f) << c.name << ": a pose that moves, not a still";
    }
}

TEST_F(ClassSetClips, TheTurnsArePlantsThatTurnTheRootTheWayTheirTableRowsGo)
{
    Load("vessa");
    // The root turns (the movement takes the turn from it) in a short part of the clip, while both feet are on the
    // ground, and by the turn the row's name gives: 300 a quarter to the right, 600 round. The hard stop's turn
    // is played with no turn adjustment, so it turns the body round by itself.
    const struct {
        const char* name;
        u16 turn;
    } cases[] = {
        {"idle_turn_300", 0xC000}, {"idle_turn_600", 0x8000},
        {"idle_to_run_turn_300", 0xC000}, {"idle_to_run_turn_600", 0x8000},
        {"idle_to_run_with_ball_turn_300", 0xC000}, {"idle_to_run_with_ball_turn_600", 0x8000},
        {"turbo_turn_with_ball_300", 0xC000}, {"turbo_turn_with_ball_600", 0x8000},
        {"hard_stop_turn", 0x8000}, {"hard_stop_turn_with_ball", 0x8000},
    };
    for (const auto& c : cases) {
        const cSAnim* clip = Clip(c.name);
        ASSERT_NE(nullptr, clip) << c.name;
        u16 heading = 0;
        clip->GetRootRot(1.0f, &heading);
        EXPECT_NEAR(c.turn, heading, 0x100) << c.name;
        // Where the root turns fastest, and how much of the clip it takes to turn from a tenth to nine tenths.
        const s32 steps = 60;
        f32 first = -1.0f, last = -1.0f, fastest = 0.0f;
        u16 before = 0;
        clip->GetRootRot(0.0f, &before);
        f32 maxStep = 0.0f;
        // A turn round counts up to half a turn, a turn to the right down.
        const auto signedHeading = [&](u16 h) {
            return c.turn == 0x8000 ? static_cast<f32>(h) : static_cast<f32>(static_cast<s16>(h));
        };
        for (s32 i = 1; i <= steps; ++i) {
            const f32 t = static_cast<f32>(i) / steps;
            u16 h = 0;
            clip->GetRootRot(t, &h);
            const f32 share = signedHeading(h) / signedHeading(c.turn);
            if (first < 0.0f && share >= 0.1f)
                first = t;
            if (last < 0.0f && share >= 0.9f)
                last = t;
            const f32 step = std::abs(static_cast<f32>(static_cast<s16>(static_cast<u16>(h - before))));
            if (step > maxStep)
                maxStep = step, fastest = t;
            before = h;
        }
        ASSERT_GE(first, 0.0f) << c.name;
        ASSERT_GE(last, 0.0f) << c.name;
        EXPECT_LT(last - first, 0.45f) << c.name << ": a plant, not a turn spread over the whole clip";
        PoseAt(clip, fastest);
        EXPECT_LT(std::min(At(RIG_L_FOOT).z, At(RIG_R_FOOT).z), 0.15f) << c.name << ": a foot on the ground";
    }
}

TEST_F(ClassSetClips, TheWindUpDrawsTheLegBackAsTheMeterFillsAndTheKeeperSinksIntoItsCrouch)
{
    Load("vessa");
    // The shot meter fills in 0.75 s (the game tuning's "Shot Windup Seconds"); the wind-up is held at its end.
    const cSAnim* windup = Clip("windup");
    ASSERT_NE(nullptr, windup);
    EXPECT_NEAR(0.75f, windup->GetDuration(), 0.1f);
    PoseAt(windup, 0.0f);
    const f32 footAtStart = At(RIG_R_FOOT).x;
    PoseAt(windup, 1.0f);
    EXPECT_LT(At(RIG_R_FOOT).x, footAtStart - 0.2f) << "the kicking foot drawn back";
    EXPECT_LT(At(RIG_R_FOOT).x, At(RIG_L_FOOT).x - 0.3f) << "behind the standing foot";
    // The kick swings through from the drawn-back pose.
    const cSAnim* kick = Clip("windup_kick");
    ASSERT_NE(nullptr, kick);
    PoseAt(kick, 0.0f);
    EXPECT_LT(At(RIG_R_FOOT).x, At(RIG_L_FOOT).x - 0.3f) << "the kick starts where the wind-up ends";

    Load("zibbogoalie");
    // The crouch's length is how long before a one-timer's arrival the keeper sets itself.
    const cSAnim* crouch = Clip("anticipate");
    ASSERT_NE(nullptr, crouch);
    EXPECT_GE(crouch->GetDuration(), 0.3f);
    EXPECT_LE(crouch->GetDuration(), 0.5f);
    PoseAt(crouch, 0.0f);
    const f32 hips = At(RIG_PELVIS).z;
    PoseAt(crouch, 1.0f);
    EXPECT_LT(At(RIG_PELVIS).z, hips - 0.05f) << "lower at the end: set for the shot";
    EXPECT_LT(std::min(At(RIG_L_FOOT).z, At(RIG_R_FOOT).z), 0.12f) << "on its feet";
}

} // namespace
