// Pose trees in replay frames: the compressed times, the controller's bytes, null slots, a tree of every node
// type read back to pose identically, handles of destroyed clips, and every damaged frame rejected.
#include "engine/global/src/sanim/PoseNodes.h"

#include "engine/global/src/sanim/PoseAccumulator.h"
#include "engine/global/src/sanim/SAnimController.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/engine/global/src/sanim/SAnimTestData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace sanim_test;

namespace {

// A frame in memory with a fixed capacity.
class MemoryFrame : public cReplayFrame {
public:
    explicit MemoryFrame(size_t capacity = 4096) : mCapacity(capacity) {}
    // mBytes is declared before mCapacity and so is filled first; its size is read from the member
    // because the parameter has been moved from. The frame starts full, so it serves for reading.
    explicit MemoryFrame(std::vector<u8> bytes) : mBytes(std::move(bytes)), mCapacity(mBytes.size()) {}
    // A write that does not fit is refused whole: no part of it is stored, and what was written
    // before stays as it was.
    bool Write(const void* p, u32 n) override
    {
        if (mBytes.size() + n > mCapacity)
            return false;
        const u8* b = static_cast<const u8*>(p);
        mBytes.insert(mBytes.end(), b, b + n);
        return true;
    }
    // Past the end the target and the read position are left alone, so a cut-off frame shows up as
    // a false return and not as invented bytes.
    bool Read(void* p, u32 n) override
    {
        if (mRead + n > mBytes.size())
            return false;
        std::memcpy(p, mBytes.data() + mRead, n);
        mRead += n;
        return true;
    }
    std::vector<u8> mBytes;
    size_t mCapacity;
    size_t mRead = 0;
};

// The node remains the caller's; the returned bytes are a copy that outlives both the frame and
// the tree.
std::vector<u8> Save(const cPoseNode* node)
{
    MemoryFrame frame;
    SaveFrame save{frame};
    EXPECT_TRUE(ReplayPoseNode(save, node));
    return frame.mBytes;
}

// The caller deletes the returned tree. A null slot also reads as a null pointer, so pOk is what
// tells it from a rejected frame.
cPoseNode* Load(const std::vector<u8>& bytes, bool* pOk = nullptr)
{
    MemoryFrame frame(bytes);
    LoadFrame load{frame};
    cPoseNode* node = nullptr;
    const bool ok = ReplayPoseNode(load, &node);
    if (pOk != nullptr)
        *pOk = ok;
    return node;
}

class PoseNodeReplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mpSkeleton = Bind(mSkeletons, File(TestSkeleton()));
        ASSERT_NE(nullptr, mpSkeleton);
        for (s32 i = 0; i < 3; ++i) {
            ClipDesc d = EmptyClip(i == 0 ? "a" : i == 1 ? "b" : "c", 3, 7);
            for (s32 n = 0; n < 7; ++n) {
                // The three keys depend on both clip and node, so a wrong clip or a wrong node
                // changes the pose. For clip 1, node 2 they are (1, 2, 0), (2, 0, 2) and (0, 0,
                // 2).
                d.mNodes[n].mTrans = {f32(i), f32(n), 0, f32(i + 1), 0, f32(n), 0, 0, f32(i * n)};
                d.mNodes[n].mProps = cSAnim::PROP_ROT_Z;
                d.mNodes[n].mRot = {u16(1000 * i), u16(300 * n), u16(5000)};
            }
            mClips[i] = Bind(mClipInventory, File(d));
            ASSERT_NE(nullptr, mClips[i]);
        }
        // The map reverses the seven nodes, 0 to 6 up to 6 to 0, so dropping it on reading would
        // move all but node 3.
        mpLists = Bind(mListInventory, File(RetargetDesc{0, 0, {{0xABCD, {6, 5, 4, 3, 2, 1, 0}}}}));
        ASSERT_NE(nullptr, mpLists);
    }

    // The inventories hold the data that the raw pointers below refer to, and the replay handles
    // stay resolvable only while the clips and lists exist.
    cInventory<cSHierarchy> mSkeletons;
    cInventory<cSAnim> mClipInventory;
    cInventory<AnimRetargetList> mListInventory;
    const cSHierarchy* mpSkeleton = nullptr;
    const cSAnim* mClips[3] = {};
    const AnimRetargetList* mpLists = nullptr;
};

} // namespace

TEST_F(PoseNodeReplayTest, BlendTimesAndAxisPositionsTakeOneClampedByte)
{
    // A time is limited to 0..1, multiplied by 128 and truncated, so 1.0 has the exact code 128.
    // 0.2 gives 25.6, stored as 25, and comes back as 25 / 128, about 0.195.
    const struct {
        f32 t;
        u8 byte;
        f32 back;
    } cases[] = {{0.5f, 64, 0.5f}, {1.0f, 128, 1.0f}, {1.7f, 128, 1.0f}, {-0.3f, 0, 0.0f}, {0.2f, 25, 25.0f / 128}};
    for (const auto& c : cases) {
        cPN_Blender* b = new cPN_Blender(nullptr, nullptr, 1.0f);
        b->SetBlendTime(c.t);
        const std::vector<u8> bytes = Save(b);
        // In order: the present flag, the type, the input count in four bytes with the high byte
        // first, one zero for each empty input, and the blend time after the inputs.
        EXPECT_EQ((std::vector<u8>{1, POSE_NODE_BLENDER, 0, 0, 0, 2, 0, 0, c.byte}), bytes) << c.t;
        cPoseNode* back = Load(bytes);
        ASSERT_NE(nullptr, back);
        EXPECT_FLOAT_EQ(c.back, static_cast<cPN_Blender*>(back)->GetBlendTime());
        delete back;
        delete b;

        cPN_SingleAxisBlender* s = new cPN_SingleAxisBlender(3, nullptr, 0, 0.5f);
        s->SetSmoothedWeight(c.t);
        const std::vector<u8> axis = Save(s);
        EXPECT_EQ(10u, axis.size());  // 7 bytes and three null slots
        EXPECT_EQ(c.byte, axis.back());
        cPoseNode* axisBack = Load(axis);
        ASSERT_NE(nullptr, axisBack);
        // The new node gets its three inputs from the count in the frame, even though all the
        // slots are null.
        EXPECT_EQ(3, axisBack->GetNumChildren());
        EXPECT_FLOAT_EQ(c.back, static_cast<cPN_SingleAxisBlender*>(axisBack)->GetSmoothedWeight());
        delete axisBack;
        delete s;
    }
    EXPECT_EQ(std::vector<u8>{0}, Save(nullptr));  // a null slot costs one byte
}

TEST_F(PoseNodeReplayTest, ControllerWritesTimeLowByteFirstAndClipWordWithTheMirrorBit)
{
    const AnimRetarget* map = mpLists->GetAnimRetarget(0);
    cPN_SAnimController* c = new cPN_SAnimController(mClips[1], map, PM_CYCLIC, nullptr, 0, true);
    c->SetTime(0.25f);
    const std::vector<u8> bytes = Save(c);
    // Flag 1, type 1, input count 4, time 2, clip word 4 and map handle 4 make 16 bytes.
    ASSERT_EQ(16u, bytes.size());
    EXPECT_EQ(1, bytes[0]);
    EXPECT_EQ(POSE_NODE_SANIM_CONTROLLER, bytes[1]);
    EXPECT_EQ(0u, ReadBE32(bytes.data() + 2));
    // The time is scaled by 32768: 0.25 gives 8192, or 0x2000, whose low byte 0x00 comes first,
    // unlike the big-endian words around it.
    EXPECT_EQ(0x00, bytes[6]);
    EXPECT_EQ(0x20, bytes[7]);
    // The mirror flag takes the lowest bit, which leaves 31 bits for the clip's handle.
    EXPECT_EQ((mClips[1]->GetReplayHandle() << 1) | 1u, ReadBE32(bytes.data() + 8));
    EXPECT_EQ(map->m_uReplayHandle, ReadBE32(bytes.data() + 12));

    cPoseNode* back = Load(bytes);
    ASSERT_NE(nullptr, back);
    const cPN_SAnimController* r = static_cast<const cPN_SAnimController*>(back);
    EXPECT_FLOAT_EQ(0.25f, r->GetTime());
    EXPECT_TRUE(r->IsMirrored());
    EXPECT_EQ(mClips[1], r->GetSAnim());
    EXPECT_EQ(map, r->GetAnimRetarget());
    delete back;
    delete c;
}

TEST_F(PoseNodeReplayTest, ATreeOfEveryTypePosesIdenticallyAfterReadingBack)
{
    // The controllers made here are handed to parent nodes and not deleted one by one; deleting
    // the root at the end has to take them along.
    auto ctl = [&](s32 clip, f32 t, bool mirror, const AnimRetarget* map) {
        cPN_SAnimController* c = new cPN_SAnimController(mClips[clip], map, PM_CYCLIC, nullptr, 0, mirror);
        c->SetTime(t);
        return c;
    };
    cPN_SingleAxisBlender* axis = new cPN_SingleAxisBlender(3, nullptr, 0, 0.5f);
    axis->SetChild(0, ctl(0, 0.125f, false, nullptr));
    axis->SetChild(1, ctl(1, 0.5f, true, nullptr));
    axis->SetChild(2, ctl(2, 0.75f, false, mpLists->GetAnimRetarget(0)));
    // The times and positions in this tree are multiples of 1/8, which both codes hold exactly:
    // 0.625 is 80 / 128 and 0.125 is 4096 / 32768. Values in between would be truncated, and the
    // poses would then differ slightly.
    axis->SetSmoothedWeight(0.625f);
    cPN_Blender* blend = new cPN_Blender(ctl(2, 0.25f, true, nullptr), ctl(0, 1.0f, false, nullptr), 0.5f);
    blend->SetBlendTime(0.375f);
    // A feather whose weights are all 0 shows its base, as a read-back feather does.
    cPN_Feather* feather = new cPN_Feather(mpSkeleton, nullptr, 0);
    feather->SetChild(0, axis);
    feather->SetChild(1, blend);
    cPN_Blender* root = new cPN_Blender(feather, nullptr, 1.0f);

    const std::vector<u8> bytes = Save(root);
    bool ok = false;
    cPoseNode* back = Load(bytes, &ok);
    ASSERT_TRUE(ok);
    ASSERT_NE(nullptr, back);
    // Comparing the bytes also covers inputs that do not show in the final pose, such as those
    // hidden by the feather's zero weights.
    EXPECT_EQ(bytes, Save(back));  // every restored field encodes the same

    zkMatrix4 m;
    m.SetIdentity();
    cPoseAccumulator a(mpSkeleton, false, true);
    cPoseAccumulator b(mpSkeleton, false, true);
    a.Pose(*root, m);
    b.Pose(*back, m);
    for (s32 n = 0; n < mpSkeleton->GetNumNodes(); ++n)
        for (int i = 0; i < 16; ++i)
            EXPECT_FLOAT_EQ(a.GetNodeMatrix(n)->e[i], b.GetNodeMatrix(n)->e[i]) << n << " " << i;
    delete back;
    delete root;
}

TEST_F(PoseNodeReplayTest, DestroyedClipsReadBackAsNone)
{
    std::vector<u8> bytes;
    u32 handle = 0;
    {
        // The inventory ends with this block and takes the clip with it, while the frame bytes
        // outside still carry the clip's handle.
        cInventory<cSAnim> shortLived;
        const cSAnim* clip = Bind(shortLived, File(EmptyClip("gone", 3, 7)));
        ASSERT_NE(nullptr, clip);
        handle = clip->GetReplayHandle();
        cPN_SAnimController c(clip, nullptr, PM_CYCLIC, nullptr, 0, false);
        bytes = Save(&c);
    }
    cInventory<cSAnim> next;
    // A clip with the same name and size is the likeliest to be mistaken for the old one. Its
    // handle differs, so the old frame finds no clip instead of silently playing this one.
    const cSAnim* newer = Bind(next, File(EmptyClip("gone", 3, 7)));
    ASSERT_NE(nullptr, newer);
    EXPECT_NE(handle, newer->GetReplayHandle());  // never reused
    cPoseNode* back = Load(bytes);
    ASSERT_NE(nullptr, back);
    EXPECT_EQ(nullptr, static_cast<cPN_SAnimController*>(back)->GetSAnim());
    cPoseAccumulator acc(mpSkeleton, false, true);
    back->Evaluate(1.0f, &acc);  // poses nothing, reads nothing stale
    EXPECT_TRUE(acc.GetRotAccum(0).bEmpty);
    delete back;
}

TEST_F(PoseNodeReplayTest, DamagedFramesAreRejected)
{
    cPN_Blender* tree = new cPN_Blender(new cPN_SAnimController(mClips[0], nullptr, PM_HOLD, nullptr, 0, false),
                                        new cPN_Feather, 1.0f);
    const std::vector<u8> good = Save(tree);
    delete tree;

    std::vector<u8> badType = good;
    badType[1] = 4;
    std::vector<u8> badChild = good;
    badChild[8] = 9;  // the controller's type byte
    std::vector<u8> badCount = good;
    // Byte 5 is the low byte of the input count, so the frame now claims three inputs for a node
    // type that takes two.
    badCount[5] = 3;
    // Six bytes open a feather with two inputs, and the next six are read as its first input.
    // Repeating them nests one level beyond kMaxReplayDepth, the limit that keeps a frame from
    // driving the recursion without bound.
    std::vector<u8> deep;
    for (int i = 0; i < kMaxReplayDepth + 1; ++i)
        deep.insert(deep.end(), {1, POSE_NODE_FEATHER, 0, 0, 0, 2});
    const struct {
        const char* what;
        std::vector<u8> bytes;
    } cases[] = {{"type 4", badType}, {"child type 9", badChild}, {"three inputs of a blender", badCount},
                 {"nested too deeply", deep}};
    for (const auto& c : cases) {
        zkCapturePrints prints;
        // ok starts as true so that the check below proves the reader reported the failure itself.
        bool ok = true;
        EXPECT_EQ(nullptr, Load(c.bytes, &ok)) << c.what;
        EXPECT_FALSE(ok) << c.what;
        EXPECT_NE(std::string::npos, prints.Take().find("Error: replay frame rejected")) << c.what;
    }
    // Each proper prefix is tried, from no bytes at all to one byte short. A failure deep in an
    // input must still return null for the whole tree, not the part read so far.
    for (size_t size = 0; size < good.size(); ++size) {
        zkCapturePrints prints;
        bool ok = true;
        EXPECT_EQ(nullptr, Load(std::vector<u8>(good.begin(), good.begin() + size), &ok)) << size;
        EXPECT_FALSE(ok) << size;
        EXPECT_NE(std::string::npos, prints.Take().find("Error: replay frame rejected")) << size;
    }

    // A full frame refuses the write.
    MemoryFrame small(5);
    // This blender needs 9 bytes and the frame has room for 5, so a refused write has to travel up
    // as a false return.
    SaveFrame save{small};
    cPN_Blender b(nullptr, nullptr, 1.0f);
    zkCapturePrints prints;
    EXPECT_FALSE(ReplayPoseNode(save, &b));
}
