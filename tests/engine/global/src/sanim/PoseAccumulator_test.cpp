// The pose accumulator: running weighted means, the short-way z-angle mean, mirroring at and around the pelvis
// and spine, the matrix build (parent scale, z angles with quaternions, one node), kept previous matrices,
// lookups by id, build callbacks and independent copies.
#include "engine/global/src/sanim/PoseAccumulator.h"

#include "engine/global/src/core/zkString.h"
#include "tests/engine/global/src/sanim/SAnimTestData.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace sanim_test;

namespace {

// Drives the pose accumulator the way a pose is made: weighted keys are blended into the channels
// of a node, BuildNodeMatrices turns the channels into world matrices from parent to child, and
// the matrices are read back. The fixture binds a new test skeleton for each test, and mSkeletons
// has to outlive the accumulators that point into it. Tests that need another bone name, a fixed
// length or a single node bind their own variant through the same inventory.
class cPoseAccumulatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mpSkeleton = Bind(mSkeletons, File(TestSkeleton()));
        ASSERT_NE(nullptr, mpSkeleton);
    }
    static zkVector3 V(f32 x, f32 y, f32 z)
    {
        zkVector3 v;
        v.Set(x, y, z);
        return v;
    }
    static zkMatrix4 Identity()
    {
        zkMatrix4 m;
        m.SetIdentity();
        return m;
    }

    cInventory<cSHierarchy> mSkeletons;
    const cSHierarchy* mpSkeleton = nullptr;
};

} // namespace

TEST_F(cPoseAccumulatorTest, RunningMeansIgnoreTinyWeightsAndIdentityKeepsAChannelEmpty)
{
    cPoseAccumulator acc(mpSkeleton, false, true);
    const zkVector3 x = V(1, 0, 0);
    const zkVector3 y = V(0, 1, 0);
    // A key's share is its weight over the total so far. The first gets 0.25 / 0.25 = 1 and sets
    // the mean to x; the second gets 0.75 / 1.0, which leaves 0.25 x + 0.75 y.
    acc.BlendTrans(3, &x, 0.25f, false);
    acc.BlendTrans(3, &y, 0.75f, false);
    EXPECT_FLOAT_EQ(0.25f, acc.GetTransAccum(3).v.x);
    EXPECT_FLOAT_EQ(0.75f, acc.GetTransAccum(3).v.y);
    EXPECT_FLOAT_EQ(1.0f, acc.GetTransAccum(3).fWeight);

    // A weight of 0.0005 is dropped altogether: it neither fills the channel nor adds to the
    // total, so a later key would still get the full share.
    acc.BlendTrans(4, &x, 0.0005f, false);
    EXPECT_TRUE(acc.GetTransAccum(4).bEmpty);
    EXPECT_FLOAT_EQ(0.0f, acc.GetTransAccum(4).fWeight);

    const zkVector3 two = V(2, 0, 0);
    // The identity adds its weight but leaves the channel marked empty. The next key is then
    // averaged with a zero offset: 2 x 1/2 = 1.
    acc.BlendTransIdentity(5, 1.0f);
    EXPECT_TRUE(acc.GetTransAccum(5).bEmpty);
    acc.BlendTrans(5, &two, 1.0f, false);  // gets the share 1 / 2
    EXPECT_FLOAT_EQ(1.0f, acc.GetTransAccum(5).v.x);
    EXPECT_FALSE(acc.GetTransAccum(5).bEmpty);

    // Angles are 16-bit turns that wrap at 65536. From 65000 to 500 the short way is +1036, half
    // of it is 518, and 65000 + 518 = 65518. A plain average would give 32750, nearly half a turn
    // off.
    acc.BlendRotAroundZ(2, 65000, 0.5f);
    acc.BlendRotAroundZ(2, 500, 0.5f);
    EXPECT_EQ(65518, acc.GetRotAccum(2).uZAngle);

    // The reset has to clear the morph weights along with the node channels, or the last pose's
    // morphs would leak into the next one.
    acc.AddMorphWeight(3, 0.5f);
    acc.InitAccumulators();
    EXPECT_TRUE(acc.GetTransAccum(3).bEmpty);
    EXPECT_TRUE(acc.GetRotAccum(2).bEmpty);
    EXPECT_FLOAT_EQ(0.0f, acc.GetMorphWeight(3));
}

// Outside the pelvis and spine a mirrored rotation keeps its components in place and flips two
// signs. At those two nodes the components also change places: (x, y, z, w) becomes (-w, z, y,
// -x). Translations flip y up to the spine and z beyond it.
TEST_F(cPoseAccumulatorTest, MirrorsAtAndAroundThePelvisAndSpine)
{
    // Pelvis 1, spine 2: node 0 is before the pelvis, 3 after both.
    const struct {
        s32 node;
        zkVector3 t;
        zkQuaternion q;
    } cases[] = {
        {0, V(1, -2, 3), {{{-0.1f, 0.2f, -0.3f, 0.9f}}}},
        {1, V(1, -2, 3), {{{-0.9f, 0.3f, 0.2f, -0.1f}}}},
        {2, V(1, -2, 3), {{{-0.9f, 0.3f, 0.2f, -0.1f}}}},
        {3, V(1, 2, -3), {{{-0.1f, -0.2f, 0.3f, 0.9f}}}},
    };
    for (const auto& c : cases) {
        // A new accumulator per case gives the single key a share of 1, so the channel holds the
        // mirrored key itself and not a mean with the previous case.
        cPoseAccumulator acc(mpSkeleton, false, false);
        const zkVector3 t = V(1, 2, 3);
        const zkQuaternion q = {{{0.1f, 0.2f, 0.3f, 0.9f}}};
        acc.BlendTrans(c.node, &t, 1.0f, true);
        acc.BlendRot(c.node, &q, 1.0f, true);
        const zkVector3& got = acc.GetTransAccum(c.node).v;
        EXPECT_FLOAT_EQ(c.t.x, got.x) << c.node;
        EXPECT_FLOAT_EQ(c.t.y, got.y) << c.node;
        EXPECT_FLOAT_EQ(c.t.z, got.z) << c.node;
        // The blend from the identity takes the shorter arc, so the mirrored key may arrive negated (the same
        // rotation).
        const zkQuaternion& r = acc.GetRotAccum(c.node).q;
        const f32 sign = c.q.x * r.x + c.q.y * r.y + c.q.z * r.z + c.q.w * r.w < 0.0f ? -1.0f : 1.0f;
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(c.q.e[i], sign * r.e[i], 1e-5f) << c.node << " component " << i;
    }
}

// Node 5 hangs from the pelvis, node 1. Its offset of 1 along y is doubled to 2 by the pelvis
// scale and its z of 1 comes from the pelvis position, while its own diagonal stays at 1: scale
// reaches a child's position but is not inherited by its axes.
TEST_F(cPoseAccumulatorTest, ParentScaleStretchesTheChildsOffsetButNotItsAxes)
{
    cPoseAccumulator acc(mpSkeleton, false, true);
    const zkVector3 scale = V(2, 2, 2);
    const zkVector3 pelvisAt = V(0, 0, 1);
    const zkVector3 offset = V(0, 1, 0);
    acc.BlendScale(1, &scale, 1.0f, false);
    acc.BlendTrans(1, &pelvisAt, 1.0f, false);
    acc.BlendTrans(5, &offset, 1.0f, false);
    acc.BuildNodeMatrices(Identity());
    const zkMatrix4* pelvis = acc.GetNodeMatrix(1);
    const zkMatrix4* thigh = acc.GetNodeMatrix(5);
    EXPECT_FLOAT_EQ(2.0f, pelvis->m11);
    EXPECT_FLOAT_EQ(2.0f, pelvis->m33);
    EXPECT_FLOAT_EQ(1.0f, pelvis->m43);
    EXPECT_FLOAT_EQ(2.0f, thigh->m42);  // the offset doubled
    EXPECT_FLOAT_EQ(1.0f, thigh->m43);
    EXPECT_FLOAT_EQ(1.0f, thigh->m11);  // its own axes unscaled
    EXPECT_FLOAT_EQ(1.0f, thigh->m22);
}

TEST_F(cPoseAccumulatorTest, ZAnglesBuildRotationsAloneAndHalfWayWithAQuaternion)
{
    cPoseAccumulator acc(mpSkeleton, false, false);
    // 16384 of 65536 is 90 degrees. With row vectors the sine lands in m12 and its negative in
    // m21, which fixes the direction of the turn as well as its size.
    acc.BlendRotAroundZ(0, 16384, 1.0f);  // a quarter turn
    const zkQuaternion identity = {{{0, 0, 0, 1}}};
    // The z angle and the quaternion have equal weights, so the node ends halfway between 90
    // degrees and no turn, at 45.
    acc.BlendRotAroundZ(1, 16384, 1.0f);
    acc.BlendRot(1, &identity, 1.0f, false);
    acc.BuildNodeMatrices(Identity());
    const zkMatrix4* root = acc.GetNodeMatrix(0);
    EXPECT_NEAR(0.0f, root->m11, 1e-5f);
    EXPECT_NEAR(1.0f, root->m12, 1e-5f);
    EXPECT_NEAR(-1.0f, root->m21, 1e-5f);
    // Node 1 alone turns an eighth of a turn; its world matrix holds the root's quarter on top.
    zkMatrix4 local = *acc.GetNodeMatrix(1);
    // The root's 90 degrees plus the node's own 45 make 135, which is 0.75 of pi.
    const f32 c = std::cos(3.14159265f * 0.75f);
    const f32 s = std::sin(3.14159265f * 0.75f);
    EXPECT_NEAR(c, local.m11, 1e-4f);
    EXPECT_NEAR(s, local.m12, 1e-4f);
}

// The product's order shows in the position: local times root turns the node's offset and gives x
// = 8, whereas root times local would leave the offset unturned and give x = 11.
TEST_F(cPoseAccumulatorTest, OneNodeBuildsLocalTimesRoot)
{
    SkeletonDesc one;
    one.mName = "one";
    one.mBones.resize(1);
    one.mBones[0].mName = "only";
    const cSHierarchy* h = Bind(mSkeletons, File(one));
    ASSERT_NE(nullptr, h);
    cPoseAccumulator acc(h, false, true);
    const zkVector3 t = V(1, 2, 3);
    acc.BlendTrans(0, &t, 1.0f, false);
    zkMatrix4 root;
    zkMakeRotationMatrixZ(root, 3.14159265f / 2);
    root.m41 = 10;
    acc.BuildNodeMatrices(root);
    const zkMatrix4* m = acc.GetNodeMatrix(0);
    EXPECT_NEAR(10.0f - 2.0f, m->m41, 1e-5f);  // (1, 2, 3) turned a quarter: (-2, 1, 3), then moved
    EXPECT_NEAR(1.0f, m->m42, 1e-5f);
    EXPECT_NEAR(3.0f, m->m43, 1e-5f);
}

TEST_F(cPoseAccumulatorTest, PreviousMatricesSwapOnlyWhenKept)
{
    cPoseAccumulator kept(mpSkeleton, true, true);
    cPoseAccumulator plain(mpSkeleton, false, true);
    EXPECT_EQ(nullptr, plain.GetPrevNodeMatrix(0));
    zkMatrix4 root = Identity();
    // Two builds are needed to tell the buffers apart: after the second, the current matrix holds
    // x = 2 and the kept one x = 1 from the first build.
    for (f32 x : {1.0f, 2.0f}) {
        root.m41 = x;
        kept.BuildNodeMatrices(root);
        plain.BuildNodeMatrices(root);
    }
    EXPECT_FLOAT_EQ(2.0f, kept.GetNodeMatrix(0)->m41);
    EXPECT_FLOAT_EQ(1.0f, kept.GetPrevNodeMatrix(0)->m41);
    EXPECT_FLOAT_EQ(2.0f, plain.GetNodeMatrix(0)->m41);
}

TEST_F(cPoseAccumulatorTest, LookupByIdFindsTheFirstNodeOrTheSpareEntry)
{
    SkeletonDesc d = TestSkeleton();
    d.mBones[6].mName = "L THIGH";  // the same lower-case id as node 5
    const cSHierarchy* h = Bind(mSkeletons, File(d));
    ASSERT_NE(nullptr, h);
    cPoseAccumulator acc(h, false, true);
    // Ids are hashed from lower-case names, so nodes 5 and 6 now share one and the lower index
    // wins.
    EXPECT_EQ(acc.GetNodeMatrix(5), acc.GetNodeMatrixByHashID(zkStringLowerHash("l thigh")));
    // An id that no node carries yields the spare entry behind the nodes, index 7, instead of a
    // null pointer.
    EXPECT_EQ(acc.GetNodeMatrix(7), acc.GetNodeMatrixByHashID(zkStringLowerHash("tail")));
}

namespace {

// The indices start at -2, which is no node and not the -1 used for none, so a callback that never
// ran cannot pass the checks.
struct CallbackLog {
    s32 calls = 0;
    s32 lastNode = -2;
    s32 lastParent = -2;
};

// p1 carries the address of a CallbackLog, which must stay alive through the build, and p2 the
// height to add. The node's matrix is already built when this runs, so the change is made on the
// finished matrix in place.
void LiftNode(uintptr_t p1, uintptr_t p2, cPoseAccumulator* acc, s32 node, s32 parent)
{
    CallbackLog* log = reinterpret_cast<CallbackLog*>(p1);
    ++log->calls;
    log->lastNode = node;
    log->lastParent = parent;
    acc->GetNodeMatrix(node)->m43 += static_cast<f32>(p2);
}

} // namespace

TEST_F(cPoseAccumulatorTest, BuildCallbacksChangeANodeBeforeItsChildren)
{
    cPoseAccumulator acc(mpSkeleton, false, true);
    CallbackLog log;
    // No keys are blended and the root is the identity, so any height in the result comes from
    // this callback. Node 4 lies below the spine and inherits the 5; node 5 branches off at the
    // pelvis and stays at 0.
    acc.SetBuildNodeMatrixCallback(2, &LiftNode, reinterpret_cast<uintptr_t>(&log), 5);
    acc.BuildNodeMatrices(Identity());
    EXPECT_EQ(1, log.calls);
    EXPECT_EQ(2, log.lastNode);
    EXPECT_EQ(1, log.lastParent);
    EXPECT_FLOAT_EQ(5.0f, acc.GetNodeMatrix(2)->m43);
    EXPECT_FLOAT_EQ(5.0f, acc.GetNodeMatrix(4)->m43);  // the spine's descendants moved with it
    EXPECT_FLOAT_EQ(0.0f, acc.GetNodeMatrix(5)->m43);
}

TEST_F(cPoseAccumulatorTest, CopiesAreIndependentAndFixedBonesSurviveResets)
{
    SkeletonDesc d = TestSkeleton();
    d.mBones[3].mbFixedLength = true;
    const cSHierarchy* h = Bind(mSkeletons, File(d));
    ASSERT_NE(nullptr, h);
    cPoseAccumulator a(h, true, true);
    a.InitAccumulators();
    // A bone of fixed length gets its translation from the skeleton on reset, so its channel is
    // filled before any key is blended.
    EXPECT_FALSE(a.GetTransAccum(3).bEmpty);
    EXPECT_FLOAT_EQ(0.3f, a.GetTransAccum(3).v.z);
    const zkVector3 t = V(4, 0, 0);
    a.BlendTrans(0, &t, 1.0f, false);
    cPoseAccumulator b(a);
    cPoseAccumulator c(mpSkeleton, false, true);
    // The target starts with another skeleton and without previous matrices, so assignment has to
    // replace both the skeleton pointer and the buffers.
    c = a;
    // Resetting the source after copying exposes shared storage: the 4 in b and c would be wiped
    // with it.
    a.InitAccumulators();
    EXPECT_FLOAT_EQ(4.0f, b.GetTransAccum(0).v.x);
    EXPECT_FLOAT_EQ(4.0f, c.GetTransAccum(0).v.x);
    EXPECT_EQ(h, c.GetSkeleton());
    c.BuildNodeMatrices(Identity());
    EXPECT_NE(nullptr, c.GetPrevNodeMatrix(0));
}
