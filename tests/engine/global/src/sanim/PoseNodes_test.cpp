// The mixing nodes: the blender's smoothstep split, its collapse and zero durations; the single-axis blender's
// pairs along the clamped axis and its seek; the feather's per-node weights, fades and falloff; the pools.
#include "engine/global/src/sanim/PoseNodes.h"

#include "engine/global/src/sanim/PoseAccumulator.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/engine/global/src/sanim/SAnimTestData.h"

#include <gtest/gtest.h>

#include <string>

using namespace sanim_test;

namespace {

// A leaf that records the weights it is given and counts its updates.
class Probe : public cPoseNode {
public:
    // Goes up in the constructor and down in the destructor, so a test can tell which inputs a
    // mixing node has deleted without touching freed memory.
    static int s_live;
    Probe() { ++s_live; }
    ~Probe() override { --s_live; }
    void Evaluate(s32 node, f32 w, cPoseAccumulator*) const override
    {
        mLastNode = node;
        mNodeWeight = w;
    }
    void Evaluate(f32 w, cPoseAccumulator*) const override { mWeight = w; }
    // The pointer returned is the node that takes this place in the tree; returning this tells the
    // parent to keep the probe.
    cPoseNode* Update(f32) override
    {
        ++mUpdates;
        return this;
    }
    ePoseNodeType GetType() const override { return POSE_NODE_SANIM_CONTROLLER; }
    void BlendRootTrans(zkVector3*, f32 w, f32*) const override { mRootWeight = w; }
    // Writes a fixed heading and adds to the weight, so a parent that forwards root motion leaves
    // a visible mark on both outputs.
    void BlendRootRot(u16* pMean, f32 w, f32* pWeight) const override
    {
        mRootWeight = w;
        *pWeight += w;
        *pMean = 1234;
    }

    // -1 means "not called", which a test can tell apart from a call with weight 0.
    mutable f32 mWeight = -1.0f;
    mutable f32 mNodeWeight = -1.0f;
    mutable s32 mLastNode = -1;
    mutable f32 mRootWeight = -1.0f;
    int mUpdates = 0;
};
int Probe::s_live = 0;

class PoseNodesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The counter is static, so a leak in one test would otherwise carry over into the next.
        Probe::s_live = 0;
        mpSkeleton = Bind(mSkeletons, File(TestSkeleton()));
        ASSERT_NE(nullptr, mpSkeleton);
    }
    // Fails a test that leaves a probe alive, so every test also checks that deleting a mixing
    // node deletes its inputs.
    void TearDown() override { EXPECT_EQ(0, Probe::s_live); }

    cInventory<cSHierarchy> mSkeletons;
    const cSHierarchy* mpSkeleton = nullptr;
};

} // namespace

TEST_F(PoseNodesTest, BlenderSplitsEveryQueryBySmoothstep)
{
    // The to-share is 3t² - 2t³: at t = 0.25 that is 0.1875 - 0.03125 = 0.15625, and the from-pose
    // gets the remaining 0.84375.
    const struct {
        f32 t, from, to;
    } cases[] = {{0.0f, 1.0f, 0.0f}, {0.25f, 0.84375f, 0.15625f}, {0.5f, 0.5f, 0.5f}, {1.0f, 0.0f, 1.0f}};
    cPoseAccumulator acc(mpSkeleton, false, true);
    for (const auto& c : cases) {
        Probe* from = new Probe;
        Probe* to = new Probe;
        cPN_Blender* b = new cPN_Blender(from, to, 1.0f);
        b->SetBlendTime(c.t);
        // The incoming weight of 2 multiplies both shares, so at t = 0.25 the to-pose receives
        // 0.3125.
        b->Evaluate(2.0f, &acc);
        EXPECT_FLOAT_EQ(2.0f * c.from, from->mWeight) << c.t;
        EXPECT_FLOAT_EQ(2.0f * c.to, to->mWeight) << c.t;
        b->Evaluate(3, 1.0f, &acc);
        EXPECT_FLOAT_EQ(c.to, to->mNodeWeight) << c.t;
        EXPECT_EQ(3, to->mLastNode);
        u16 heading = 0;
        // Root motion reaches the probes through BlendRootRot with weight 1, so the recorded root
        // weights are the bare shares. The heading itself is not checked.
        b->GetRootRot(&heading);
        EXPECT_FLOAT_EQ(c.from, from->mRootWeight) << c.t;
        EXPECT_FLOAT_EQ(c.to, to->mRootWeight) << c.t;
        delete b;
    }
}

TEST_F(PoseNodesTest, BlenderCollapsesOntoItsToPoseAfterItsDuration)
{
    Probe* from = new Probe;
    Probe* to = new Probe;
    // root must be reassigned from each Update, because the blender deletes itself on the update
    // that collapses it.
    cPoseNode* root = new cPN_Blender(from, to, 0.2f);
    // Two steps of 0.1 use up the 0.2 duration, yet the blender still stands at blend time 1; the
    // collapse comes with the next update.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(POSE_NODE_BLENDER, (root = root->Update(0.1f))->GetType());
    EXPECT_FLOAT_EQ(1.0f, static_cast<cPN_Blender*>(root)->GetBlendTime());
    EXPECT_EQ(2, Probe::s_live);
    root = root->Update(0.1f);
    EXPECT_EQ(to, root);
    // The to-pose is updated on the collapsing step too, so it loses no time when it takes over.
    EXPECT_EQ(3, to->mUpdates);
    EXPECT_EQ(1, Probe::s_live);  // the from-pose went with the blender
    delete root;

    // A duration of 0 or less completes on the first update whatever the step.
    for (f32 duration : {0.0f, -1.0f})
        for (f32 dt : {0.02f, 0.0f, -0.5f}) {
            // The unnamed from-probe is freed by the collapse, which leaves the target as the
            // caller's to delete.
            Probe* target = new Probe;
            cPoseNode* b = new cPN_Blender(new Probe, target, duration);
            EXPECT_EQ(target, b->Update(dt)) << duration << " " << dt;
            delete target;
        }
}

TEST_F(PoseNodesTest, BlenderSkipsANullInputWithAReport)
{
    Probe* from = new Probe;
    // The zero duration makes the first update try to collapse onto the missing to-pose.
    cPoseNode* b = new cPN_Blender(from, nullptr, 0.0f);
    // Must exist before Update, or the report would be printed before capturing starts.
    zkCapturePrints prints;
    cPoseNode* next = b->Update(0.1f);
    EXPECT_NE(std::string::npos, prints.Take().find("Error: pose blender has no input in slot 1"));
    EXPECT_EQ(from, next);  // without a to-pose the from-pose keeps the place
    delete next;
}

TEST_F(PoseNodesTest, SingleAxisBlenderMixesNeighboursAlongTheClampedAxis)
{
    // The axis value is scaled by n - 1: 0.75 with three inputs gives position 1.5, so inputs 1
    // and 2 get half each. An expected -1 means the input is not evaluated. At the low end the
    // right neighbour is still called with weight 0, while at the high end the last input stands
    // alone.
    const struct {
        s32 n;
        f32 a;
        f32 w[3];
    } cases[] = {{3, 0.75f, {-1, 0.5f, 0.5f}}, {3, 1.0f, {-1, -1, 1}}, {3, 7.0f, {-1, -1, 1}},
                 {3, 0.0f, {1, 0, -1}},        {3, -0.5f, {1, 0, -1}},   {2, 0.25f, {0.75f, 0.25f, -1}}};
    cPoseAccumulator acc(mpSkeleton, false, true);
    for (const auto& c : cases) {
        // With no callback the axis value comes from SetSmoothedWeight alone, and the seek share
        // of 0.5 plays no part because Update is not called.
        cPN_SingleAxisBlender* b = new cPN_SingleAxisBlender(c.n, nullptr, 0, 0.5f);
        Probe* inputs[3] = {};
        for (s32 i = 0; i < c.n; ++i)
            b->SetChild(i, inputs[i] = new Probe);
        b->SetSmoothedWeight(c.a);
        b->Evaluate(1.0f, &acc);
        for (s32 i = 0; i < c.n; ++i)
            EXPECT_FLOAT_EQ(c.w[i], inputs[i]->mWeight) << c.n << " inputs at " << c.a << ", input " << i;
        delete b;
    }
}

namespace {

// param carries the address of a float owned by the test, which must outlive the blender. The test
// can then move the target between updates without touching the blender.
void DesiredFromParam(uintptr_t param, cPN_SingleAxisBlender* b)
{
    b->m_fDesiredWeight = *reinterpret_cast<const f32*>(param);
}

} // namespace

TEST_F(PoseNodesTest, SingleAxisBlenderStartsAtItsTargetAndSeeksByAFixedShare)
{
    // Both step lengths expect the same values, because the seek covers a fixed share per update
    // and does not scale with dt.
    for (f32 dt : {0.02f, 1.0f}) {
        f32 desired = 0.0f;
        cPN_SingleAxisBlender* b =
            new cPN_SingleAxisBlender(2, &DesiredFromParam, reinterpret_cast<uintptr_t>(&desired), 0.25f);
        b->SetChild(0, new Probe);
        b->SetChild(1, new Probe);
        EXPECT_FLOAT_EQ(0.0f, b->GetSmoothedWeight());
        desired = 1.0f;
        // Each update covers a quarter of what is left to 1: 0 + 0.25 * 1 = 0.25, then 0.25 + 0.25
        // * 0.75 = 0.4375, then 0.4375 + 0.25 * 0.5625 = 0.578125.
        for (f32 want : {0.25f, 0.4375f, 0.578125f}) {
            EXPECT_EQ(b, b->Update(dt));
            EXPECT_FLOAT_EQ(want, b->GetSmoothedWeight()) << dt;
        }
        delete b;
    }
    // Set before construction, because the constructor already asks the callback for the target
    // and starts there instead of seeking from 0.
    f32 start = 0.6f;
    cPN_SingleAxisBlender* b =
        new cPN_SingleAxisBlender(3, &DesiredFromParam, reinterpret_cast<uintptr_t>(&start), 0.25f);
    EXPECT_FLOAT_EQ(0.6f, b->GetSmoothedWeight());
    delete b;
}

TEST_F(PoseNodesTest, FeatherLaysItsOverlayOnWeightedNodes)
{
    cPoseAccumulator acc(mpSkeleton, false, true);
    cPN_Feather* f = new cPN_Feather(mpSkeleton, nullptr, 0);
    Probe* base = new Probe;
    Probe* overlay = new Probe;
    f->SetChild(0, base);
    f->SetChild(1, overlay);
    // Without a falloff argument the weight stays on node 2; its child, node 3, keeps 0, as the
    // fourth case checks.
    f->SetNodeWeight(2, 1.0f);
    // The overlay's share is the node weight times the smoothstep of the blend time clamped to 1,
    // so 3.0 acts like 1.0 and 0.25 gives 0.15625.
    const struct {
        f32 t;
        s32 node;
        f32 overlayWeight;
    } cases[] = {{0.5f, 2, 0.5f}, {1.0f, 2, 1.0f}, {3.0f, 2, 1.0f}, {0.5f, 3, 0.0f}, {0.25f, 2, 0.15625f}};
    for (const auto& c : cases) {
        f->SetBlendTime(c.t);
        f->Evaluate(c.node, 1.0f, &acc);
        EXPECT_FLOAT_EQ(c.overlayWeight, overlay->mNodeWeight) << c.t << " " << c.node;
        EXPECT_FLOAT_EQ(1.0f - c.overlayWeight, base->mNodeWeight) << c.t << " " << c.node;
    }
    // The whole pose goes node by node.
    f->Evaluate(1.0f, &acc);
    EXPECT_EQ(mpSkeleton->GetNumNodes() - 1, overlay->mLastNode);
    // Still the initial value: the overlay received per-node calls and no whole-pose call.
    EXPECT_FLOAT_EQ(-1.0f, overlay->mWeight);

    // No root motion from a feather.
    u16 heading = 77;
    f32 weight = 0.5f;
    // Had the feather forwarded this to the base probe, the heading would be 1234 and the weight
    // 1.5.
    f->BlendRootRot(&heading, 1.0f, &weight);
    EXPECT_EQ(77, heading);
    EXPECT_FLOAT_EQ(0.5f, weight);
    delete f;

    // A feather without a weight table shows its base input only.
    cPN_Feather* bare = new cPN_Feather;
    Probe* bareBase = new Probe;
    Probe* bareOverlay = new Probe;
    bare->SetChild(0, bareBase);
    bare->SetChild(1, bareOverlay);
    bare->SetBlendTime(1.0f);
    bare->Evaluate(1.0f, &acc);
    bare->Evaluate(2, 1.0f, &acc);
    EXPECT_FLOAT_EQ(1.0f, bareBase->mWeight);
    EXPECT_FLOAT_EQ(1.0f, bareBase->mNodeWeight);
    // 0 and not -1: the overlay is still called for the node, with no weight.
    EXPECT_FLOAT_EQ(0.0f, bareOverlay->mNodeWeight);
    delete bare;
}

TEST_F(PoseNodesTest, FeatherFadesInAndOutAndDropsItsOverlayAtZero)
{
    cPN_Feather* f = new cPN_Feather(mpSkeleton, nullptr, 0);
    f->SetChild(0, new Probe);
    f->SetChild(1, new Probe);
    f->BeginBlendIn(1.0f);
    EXPECT_EQ(f, f->Update(0.5f));
    EXPECT_FLOAT_EQ(0.5f, f->GetBlendTime());
    // 0.5 + 0.75 would be 1.25; the blend time stops at 1.
    f->Update(0.75f);
    EXPECT_FLOAT_EQ(1.0f, f->GetBlendTime());
    f->BeginBlendOut(0.5f);
    EXPECT_EQ(f, f->Update(0.25f));
    EXPECT_NE(nullptr, f->GetChild(1));
    // The second quarter second completes the 0.5 fade and the overlay is deleted, but the feather
    // returns itself and stays in the tree, unlike the blender.
    EXPECT_EQ(f, f->Update(0.25f));
    EXPECT_EQ(nullptr, f->GetChild(1));
    EXPECT_EQ(1, Probe::s_live);
    // A further update with the overlay slot empty must still work.
    EXPECT_EQ(f, f->Update(0.25f));
    // Zero durations complete at once.
    f->SetChild(1, new Probe);
    f->BeginBlendIn(0.0f);
    f->Update(0.0f);
    EXPECT_FLOAT_EQ(1.0f, f->GetBlendTime());
    f->BeginBlendOut(0.0f);
    f->Update(0.0f);
    EXPECT_EQ(nullptr, f->GetChild(1));
    delete f;
}

TEST_F(PoseNodesTest, FeatherWeightsFallOffUpTheChain)
{
    cPN_Feather* f = new cPN_Feather(mpSkeleton, nullptr, 0);
    f->SetNodeWeight(2, 1.0f, 0.5f);  // the spine
    // Upwards the weight halves per step: pelvis 0.5, root 0.25. Downwards neck and head take the
    // full 1. The thighs hang off the pelvis on another branch and stay at 0.
    const f32 want[] = {0.25f, 0.5f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f};
    for (s32 i = 0; i < 7; ++i)
        EXPECT_FLOAT_EQ(want[i], f->GetNodeWeight(i)) << i;
    f->ClearNodeWeights();
    // Weights the descendants of the pelvis and leaves the pelvis itself at 0.
    f->SetChildFeatherWeight(1, 0.7f);
    const f32 children[] = {0.0f, 0.0f, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f};
    for (s32 i = 0; i < 7; ++i)
        EXPECT_FLOAT_EQ(children[i], f->GetNodeWeight(i)) << i;
    // The walk up stops once the weight falls to 0.001 or below.
    f->ClearNodeWeights();
    // The neck gets 0.0015; the spine's share would be 0.00075, which is under the limit, so it is
    // not written and the spine stays 0.
    f->SetNodeWeight(4, 0.003f, 0.5f);
    const f32 faint[] = {0.0f, 0.0f, 0.0f, 0.0015f, 0.003f, 0.0f, 0.0f};
    for (s32 i = 0; i < 7; ++i)
        EXPECT_FLOAT_EQ(faint[i], f->GetNodeWeight(i)) << i;
    delete f;
}

TEST_F(PoseNodesTest, FreedPoolsServeNewNodes)
{
    // Both nodes are deleted before the pools are freed, so no live node sits in a released block.
    delete new cPN_Blender(new Probe, new Probe, 1.0f);
    delete new cPN_Feather(mpSkeleton, nullptr, 0);
    FreePoseNodeSlotPools();
    EXPECT_EQ(nullptr, cPN_Blender::m_BlenderSlotPool.m_BlockList);
    cPN_Blender* b = new cPN_Blender(new Probe, new Probe, 1.0f);
    // A freed pool takes a new block on the next allocation, so freeing does not end its use.
    EXPECT_NE(nullptr, cPN_Blender::m_BlenderSlotPool.m_BlockList);
    delete b;
}
