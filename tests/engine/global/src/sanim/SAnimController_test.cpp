// The clip controller: trigger windows with wraps, holds and backward steps, time wrapping, synchronised
// followers, root motion (mirrored and turned into the clip's frame) and evaluation through mirror and maps.
#include "engine/global/src/sanim/SAnimController.h"

#include "engine/global/src/sanim/PoseAccumulator.h"
#include "tests/engine/global/src/sanim/SAnimTestData.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

using namespace sanim_test;

namespace {

// A multiset, so that a callback fired twice shows up as a difference; the order of firing is not
// recorded. It is global because the callbacks are plain functions with no access to the fixture.
std::multiset<uintptr_t> s_fired;

void Record(uintptr_t param)
{
    s_fired.insert(param);
}

class cPN_SAnimControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Outlives the single test, so what an earlier test fired has to be dropped here.
        s_fired.clear();
        mpSkeleton = Bind(mSkeletons, File(TestSkeleton()));
        ASSERT_NE(nullptr, mpSkeleton);
    }
    cSAnim* Clip(const ClipDesc& d)
    {
        cSAnim* c = Bind(mClips, File(d));
        // EXPECT and not ASSERT, because gtest's fatal assertions can't be used in a function that
        // returns a value.
        EXPECT_NE(nullptr, c);
        return c;
    }
    // A one-second clip with callbacks at the given times; the parameter of each is its time in thousandths.
    cSAnim* ClipWithCallbacks(std::initializer_list<f32> times)
    {
        cSAnim* c = Clip(EmptyClip("calls", 30, 1));
        // Adding 0.5 before the cast rounds to the nearest thousandth; plain truncation could turn
        // a product just under 140 into 139.
        for (f32 t : times)
            c->CreateCallback(t, static_cast<uintptr_t>(t * 1000.0f + 0.5f), &Record);
        return c;
    }

    cInventory<cSHierarchy> mSkeletons;
    cInventory<cSAnim> mClips;
    const cSHierarchy* mpSkeleton = nullptr;
};

std::multiset<uintptr_t> Fired(std::initializer_list<uintptr_t> params)
{
    return std::multiset<uintptr_t>(params);
}

} // namespace

TEST_F(cPN_SAnimControllerTest, CyclicStepFiresTheWindowAcrossTheWrap)
{
    // The step runs from 0.9 to 1.15, which gives two windows: after 0.9 up to 1.0, and 0.0 up to
    // 0.15. So 0.95, 1.0, 0.0 and 0.14 fire, while 0.9 as the open start and 0.16 and 0.5 beyond
    // the end do not.
    const cSAnim* clip = ClipWithCallbacks({0.0f, 0.14f, 0.16f, 0.5f, 0.9f, 0.95f, 1.0f});
    cPN_SAnimController c(clip, nullptr, PM_CYCLIC, nullptr, 0, false);
    c.SetTime(0.9f);
    EXPECT_TRUE(s_fired.empty());
    EXPECT_EQ(&c, c.Update(0.25f));
    EXPECT_NEAR(0.15f, c.GetTime(), 1e-6f);
    EXPECT_EQ(Fired({0, 140, 950, 1000}), s_fired);
    // The window of the last step can still be queried after Update, including the part after the
    // wrap.
    EXPECT_TRUE(c.TestTrigger(0.0f));
    EXPECT_FALSE(c.TestTrigger(0.9f));
}

TEST_F(cPN_SAnimControllerTest, HoldFiresTheEndOnceAndStartFiresOnLeavingZero)
{
    const cSAnim* clip = ClipWithCallbacks({0.0f, 1.0f});
    cPN_SAnimController c(clip, nullptr, PM_HOLD, nullptr, 0, false);
    EXPECT_TRUE(s_fired.empty());  // not at construction
    // A window normally leaves out its start, but a step that leaves time 0 includes it; otherwise
    // a callback at 0 could not fire on the first pass.
    c.Update(0.01f);
    EXPECT_EQ(Fired({0}), s_fired);
    c.SetTime(0.9f);
    s_fired.clear();
    // Would reach 1.15 and is held at 1.0, which fires the end. The two updates that follow start
    // and end at 1.0 and must not fire it again.
    c.Update(0.25f);
    EXPECT_FLOAT_EQ(1.0f, c.GetTime());
    c.Update(0.25f);
    c.Update(0.25f);
    EXPECT_EQ(Fired({1000}), s_fired);
    // Holding works at the low end as well: 1 - 2 stops at 0.
    c.Update(-2.0f);
    EXPECT_FLOAT_EQ(0.0f, c.GetTime());
}

TEST_F(cPN_SAnimControllerTest, SetTimeWindowsAndBackwardStepsFireNothing)
{
    const cSAnim* clip = ClipWithCallbacks({0.4f, 0.45f, 0.5f, 0.55f, 0.05f, 0.95f});
    cPN_SAnimController c(clip, nullptr, PM_CYCLIC, nullptr, 0, false);
    c.SetTime(0.4f);
    // The second SetTime makes the window run from 0.4 to 0.5 without firing; ProcessCallbacks
    // then fires it, leaving out 0.4 as the open start.
    c.SetTime(0.5f);
    EXPECT_TRUE(s_fired.empty());
    c.ProcessCallbacks();
    EXPECT_EQ(Fired({450, 500}), s_fired);
    EXPECT_TRUE(c.TestFrameTrigger(15));   // 0.5
    EXPECT_FALSE(c.TestFrameTrigger(12));  // 0.4
    c.m_bIgnoreTriggers = true;
    // Emptied so that the next check sees just what ProcessCallbacks fires while triggers are
    // ignored.
    s_fired.clear();
    c.ProcessCallbacks();
    EXPECT_TRUE(s_fired.empty());

    c.m_bIgnoreTriggers = false;
    c.SetTime(0.1f);
    // 0.1 - 0.25 = -0.15 wraps to 0.85. The step passes the callbacks at 0.05 and 0.95, and
    // neither fires.
    c.Update(-0.25f);  // backwards across the start
    EXPECT_NEAR(0.85f, c.GetTime(), 1e-6f);
    EXPECT_TRUE(s_fired.empty());
}

TEST_F(cPN_SAnimControllerTest, CyclicTimeWrapsInOneStepAndNonFiniteTimeRestarts)
{
    const cSAnim* clip = Clip(EmptyClip("second", 30, 1));
    const cSAnim* empty = Clip(EmptyClip("empty", 0, 1));
    // A whole number of turns ends at 1.0 and not at 0, and -3.25 wraps up to 0.75. Subtracting
    // one turn at a time would not end for 1e30, since 1e30 - 1 rounds back to 1e30 in a float.
    // Infinity and NaN restart at 0. A clip with no keys is at its end after the smallest forward
    // step tried here.
    const struct {
        const cSAnim* clip;
        f32 dt;
        f32 want;
    } cases[] = {{clip, 2.0f, 1.0f},   {clip, 1.5f, 0.5f},
                 {clip, 1.0e30f, 0.0f}, {clip, std::numeric_limits<f32>::infinity(), 0.0f},
                 {clip, std::numeric_limits<f32>::quiet_NaN(), 0.0f}, {clip, -3.25f, 0.75f},
                 {empty, 0.001f, 1.0f}};
    for (const auto& c : cases) {
        cPN_SAnimController ctl(c.clip, nullptr, PM_CYCLIC, nullptr, 0, false);
        ctl.Update(c.dt);
        EXPECT_FLOAT_EQ(c.want, ctl.GetTime()) << c.dt;
        EXPECT_LE(0.0f, ctl.GetTime());
        EXPECT_GE(1.0f, ctl.GetTime());
    }
}

namespace {

void HalfWeight(uintptr_t, cPN_SAnimController* c)
{
    c->m_fSynchronizedWeight = 0.5f;
}

void DoubleSpeed(uintptr_t, cPN_SAnimController* c)
{
    c->m_fPlaybackSpeedScale = 2.0f;
}

} // namespace

TEST_F(cPN_SAnimControllerTest, LeaderAdoptsItsFollowersPaceByTheSynchronisedWeight)
{
    const cSAnim* oneSecond = Clip(EmptyClip("walk", 30, 1));
    cSAnim* twoSeconds = Clip(EmptyClip("run", 60, 1));
    // 0.05 lies within the first step of both cases, so the callback should fire once in each.
    twoSeconds->CreateCallback(0.05f, 7, &Record);
    // A step of 0.2 s is 0.2 of the one-second clip but 0.1 of the two-second one. By default the
    // leader takes the follower's pace, 0.1; with a synchronised weight of 0.5 it moves by the
    // mean, 0.15.
    const struct {
        bool half;
        f32 want;
    } cases[] = {{false, 0.1f}, {true, 0.15f}};
    for (const auto& c : cases) {
        cPN_SAnimController leader(oneSecond, nullptr, PM_CYCLIC, nullptr, 0, false);
        cPN_SAnimController follower(twoSeconds, nullptr, PM_CYCLIC, nullptr, 0, false);
        leader.SetFollower(&follower);
        if (c.half)
            leader.SetSynchronizedWeightCallback(&HalfWeight, 0);
        s_fired.clear();
        follower.Update(0.2f);  // a follower's own update does nothing
        EXPECT_FLOAT_EQ(0.0f, follower.GetTime());
        leader.Update(0.2f);
        EXPECT_FLOAT_EQ(c.want, leader.GetTime());
        EXPECT_FLOAT_EQ(c.want, follower.GetTime());
        // The leader's clip has no callbacks, so the 7 shows that the leader's update also runs
        // the follower's triggers.
        EXPECT_EQ(Fired({7}), s_fired);
    }
    // The speed callback doubles the step: 0.2 s * 2 over a one-second clip gives 0.4.
    cPN_SAnimController fast(oneSecond, nullptr, PM_CYCLIC, &DoubleSpeed, 0, false);
    fast.Update(0.2f);
    EXPECT_FLOAT_EQ(0.4f, fast.GetTime());
}

TEST_F(cPN_SAnimControllerTest, RootMotionIsMirroredAndTurnedIntoTheClipsFrame)
{
    ClipDesc turn = EmptyClip("turn", 30, 1);
    turn.mRootRot = {0, 1000};
    turn.mRootTrans = {0, 0, 0, 0, 0, 0};
    ClipDesc walk = EmptyClip("walk", 30, 1);
    // A full circle is 65536, so the clip faces a constant quarter turn while it moves along y.
    // Turned into its own frame, that movement points along x, hence the expected (1, 0).
    walk.mRootRot = {16384, 16384};
    walk.mRootTrans = {0, 0, 0, 0, 1, 0};
    const cSAnim* turnClip = Clip(turn);
    const cSAnim* walkClip = Clip(walk);

    // The mirrored turn is -1000, which wraps to 65536 - 1000 = 64536 in a u16.
    const struct {
        const cSAnim* clip;
        bool mirror;
        u16 heading;
        f32 x, y;
    } cases[] = {{turnClip, false, 1000, 0, 0}, {turnClip, true, 64536, 0, 0}, {walkClip, false, 0, 1, 0}};
    for (const auto& c : cases) {
        cPN_SAnimController ctl(c.clip, nullptr, PM_HOLD, nullptr, 0, c.mirror);
        ctl.Update(1.0f);
        // Starts at a value no case expects, so a heading that is not written would be noticed.
        u16 heading = 1;
        ctl.GetRootRot(&heading);
        EXPECT_EQ(c.heading, heading) << c.mirror;
        zkVector3 v;
        v.Set(0, 0, 42);
        ctl.GetRootTrans(&v, 0);
        EXPECT_NEAR(c.x, v.x, 1e-4f);
        EXPECT_NEAR(c.y, v.y, 1e-4f);
        EXPECT_FLOAT_EQ(42.0f, v.z);  // left as the caller had it
    }

    // Across the wrap the delta is the end of the clip plus its start.
    ClipDesc line = EmptyClip("line", 30, 1);
    line.mRootRot = {0, 0};
    line.mRootTrans = {0, 0, 0, 1, 0, 0};
    cPN_SAnimController ctl(Clip(line), nullptr, PM_CYCLIC, nullptr, 0, false);
    ctl.SetTime(0.9f);
    // From 0.9 to the end is 0.1 and from the start to 0.15 is 0.15, together 0.25. Subtracting
    // the end positions directly would give -0.75.
    ctl.Update(0.25f);
    zkVector3 v;
    // The movement is along x in the clip; the caller's heading of a quarter turn moves it onto y.
    ctl.GetRootTrans(&v, 16384);  // facing a quarter turn
    EXPECT_NEAR(0.0f, v.x, 1e-4f);
    EXPECT_NEAR(0.25f, v.y, 1e-4f);
}

TEST_F(cPN_SAnimControllerTest, EvaluatesThroughMirrorPartnersAndRetargetMaps)
{
    ClipDesc d = EmptyClip("pose", 1, 7);
    d.mNodes[0].mTrans = {9, 9, 9};
    d.mNodes[6].mTrans = {1, 2, 3};
    d.mMorphs = {{1, {255}}};
    const cSAnim* clip = Clip(d);

    cPoseAccumulator acc(mpSkeleton, false, true);
    cPN_SAnimController mirrored(clip, nullptr, PM_CYCLIC, nullptr, 0, true);
    // Nodes 5 and 6 are mirror partners in the test skeleton, so node 5 reads the keys of clip
    // node 6.
    mirrored.Evaluate(0.5f, &acc);
    EXPECT_FLOAT_EQ(0.5f, mirrored.GetWeight());
    EXPECT_FLOAT_EQ(-3.0f, acc.GetTransAccum(5).v.z);  // the right thigh's keys on the left, mirrored
    // The morph weight is scaled, a full key of 255 times 0.5, whereas the translation above keeps
    // its value of -3 and carries the weight separately.
    EXPECT_FLOAT_EQ(0.5f, acc.GetMorphWeight(0));

    cInventory<AnimRetargetList> lists;
    // The list is indexed by skeleton node and holds clip nodes, so node 2 reads clip node 0. The
    // signature 0xABCD is the one EmptyClip writes, which is how the map is found for this clip.
    const AnimRetargetList* list = Bind(lists, File(RetargetDesc{0, 0, {{0xABCD, {-1, 99, 0, -7}}}}));
    ASSERT_NE(nullptr, list);
    const AnimRetarget* map = list->GetAnimRetargetWithSignature(clip);
    cPoseAccumulator mapped(mpSkeleton, false, true);
    cPN_SAnimController ctl(clip, map, PM_CYCLIC, nullptr, 0, false);
    EXPECT_EQ(-1, ctl.RemapNode(0));
    EXPECT_EQ(0, ctl.RemapNode(2));
    // Node 6 lies past the end of the four-entry map and counts as unmapped.
    EXPECT_EQ(-1, ctl.RemapNode(6));
    ctl.Evaluate(1.0f, &mapped);
    EXPECT_FLOAT_EQ(9.0f, mapped.GetTransAccum(2).v.x);
    // Unmapped nodes and map entries outside the clip: identity rotation and the bind offset as the value only.
    for (s32 node : {0, 1, 3, 6}) {
        EXPECT_TRUE(mapped.GetRotAccum(node).bEmpty) << node;
        EXPECT_FLOAT_EQ(1.0f, mapped.GetRotAccum(node).fQuatWeight) << node;
        EXPECT_FLOAT_EQ(mpSkeleton->GetTranslationOffset(node)->z, mapped.GetTransAccum(node).v.z) << node;
        EXPECT_FLOAT_EQ(0.0f, mapped.GetTransAccum(node).fWeight) << node;
    }
}
