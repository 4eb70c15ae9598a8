// Skeleton binding: arrays, child lists and push/pop words from a written file; every malformed variant and every
// truncation rejected with a report while the inventory goes on.
#include "engine/global/src/sanim/SHierarchy.h"

#include "engine/global/src/core/zkString.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/engine/global/src/sanim/SAnimTestData.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace sanim_test;

namespace {

// root -> A -> (A1, A2), root -> B.
SkeletonDesc SmallTree()
{
    SkeletonDesc s;
    s.mName = "small";
    // Each parent is an index into this same list and comes before its children, giving root 0, A
    // 1, A1 2, A2 3 and B 4. The expected values and the edits in the tests below use these
    // indices, so a reordered list would break them.
    const std::pair<const char*, s32> bones[] = {{"root", -1}, {"A", 0}, {"A1", 1}, {"A2", 1}, {"B", 0}};
    for (const auto& b : bones) {
        SkeletonBone bone;
        bone.mName = b.first;
        bone.mParent = b.second;
        // The size before the push is the bone's own index, so each bone mirrors itself and the
        // mirror stays within 0 to 4.
        bone.mMirror = static_cast<s32>(s.mBones.size());
        s.mBones.push_back(bone);
    }
    s.mBones[3].mOffset[1] = 2.5f;
    s.mBones[4].mbFixedLength = true;
    s.mBones[4].mName = "a";  // the same lower-case id as "A": lookups find the first
    return s;
}

// A chain of `n` nodes, each the child of the one before.
SkeletonDesc Chain(s32 n)
{
    SkeletonDesc s;
    s.mName = "chain";
    // The first node gets parent -1 and so is the root. Of n nodes, n - 1 have a child.
    for (s32 i = 0; i < n; ++i) {
        SkeletonBone b;
        b.mName = "n" + std::to_string(i);
        b.mParent = i - 1;
        b.mMirror = i;
        s.mBones.push_back(b);
    }
    return s;
}

} // namespace

TEST(cSHierarchy, BindsArraysChildListsAndPushPopWords)
{
    cInventory<cSHierarchy> inv;
    const cSHierarchy* h = Bind(inv, File(SmallTree()));
    ASSERT_NE(nullptr, h);
    EXPECT_STREQ("small", h->GetName());
    ASSERT_EQ(5, h->GetNumNodes());
    // Root and A open child lists and hold 1; A2 is the last child of A and holds -1. B closes the
    // root's list, but as the last node of the tree it holds 0.
    const s32 pushPop[] = {1, 1, 0, -1, 0};
    const s32 parents[] = {-1, 0, 1, 1, 0};
    for (s32 i = 0; i < 5; ++i) {
        EXPECT_EQ(pushPop[i], h->GetPushPop(i)) << i;
        EXPECT_EQ(parents[i], h->GetParent(i)) << i;
    }
    EXPECT_EQ(2, h->GetNumChildren(0));
    EXPECT_EQ(1, h->GetChild(0, 0));
    EXPECT_EQ(4, h->GetChild(0, 1));
    EXPECT_EQ(3, h->GetChild(1, 1));
    EXPECT_EQ(0, h->GetNumChildren(2));
    EXPECT_FLOAT_EQ(2.5f, h->GetTranslationOffset(3)->y);
    EXPECT_TRUE(h->PreserveBoneLength(4));
    EXPECT_FALSE(h->PreserveBoneLength(3));
    EXPECT_EQ(1, h->GetNodeIndexByID(zkStringLowerHash("a")));
    EXPECT_EQ(3, h->GetNodeIndexByID(zkStringLowerHash("a2")));
    EXPECT_EQ(-1, h->GetNodeIndexByID(zkStringLowerHash("missing")));
    // The end is one past the last descendant: A covers indices 1 to 3 and ends at 4, while the
    // root ends at the node count.
    EXPECT_EQ(4, h->GetSubtreeEnd(1));
    EXPECT_EQ(5, h->GetSubtreeEnd(0));
}

TEST(cSHierarchy, NestingUpToThirtyTwoLevelsBinds)
{
    cInventory<cSHierarchy> inv;
    // 33 nodes in a chain: 32 of them have children.
    EXPECT_NE(nullptr, Bind(inv, File(Chain(33))));
    // The capture starts after the good bind, so the text searched below comes from the 34-node
    // chain alone. Its 33 nodes with children are one over the limit.
    zkCapturePrints prints;
    EXPECT_EQ(nullptr, Bind(inv, File(Chain(34))));
    EXPECT_NE(std::string::npos, prints.Take().find("Error: skeleton rejected"));
}

TEST(cSHierarchy, RejectsMalformedSkeletonsAndTheInventoryGoesOn)
{
    const size_t rec = kFirstRecordOffset;
    // Each case sets one of the two edits and leaves the other null: desc changes the description
    // before it is written, bytes damages the finished file.
    const struct {
        const char* what;
        std::function<void(SkeletonDesc&)> desc;
        std::function<void(std::vector<u8>&)> bytes;
    } cases[] = {
        {"child before its parent", [](SkeletonDesc& s) { s.mBones[2].mParent = 3; }, nullptr},
        {"second root", [](SkeletonDesc& s) { s.mBones[4].mParent = -1; }, nullptr},
        {"root with a parent", [](SkeletonDesc& s) { s.mBones[0].mParent = 0; }, nullptr},
        {"parent beyond the nodes", [](SkeletonDesc& s) { s.mBones[4].mParent = 9; }, nullptr},
        {"mirror out of range", [](SkeletonDesc& s) { s.mBones[3].mMirror = 5; }, nullptr},
        {"negative mirror", [](SkeletonDesc& s) { s.mBones[3].mMirror = -1; }, nullptr},
        {"pelvis out of range", [](SkeletonDesc& s) { s.mPelvis = 5; }, nullptr},
        {"negative spine", [](SkeletonDesc& s) { s.mSpine = -1; }, nullptr},
        {"node count above the arrays", nullptr, [=](std::vector<u8>& b) { PatchBE32(b, rec + 8, 6); }},
        {"node count zero", nullptr, [=](std::vector<u8>& b) { PatchBE32(b, rec + 8, 0); }},
        {"node count negative", nullptr, [=](std::vector<u8>& b) { PatchBE32(b, rec + 8, 0xFFFFFFFF); }},
        {"child list naming a stranger",
         nullptr, [](std::vector<u8>& b) { PatchBE32(b, ChildData(b, 7) + 4, 3); }},
        {"child count with a list too short",
         nullptr, [](std::vector<u8>& b) { PatchBE32(b, ChildData(b, 4) + 4 * 2, 1); }},
        {"negative child count", nullptr, [](std::vector<u8>& b) { PatchBE32(b, ChildData(b, 4), 0xFFFFFFFF); }},
        {"name not terminated", nullptr, [](std::vector<u8>& b) {
             // Overwrites everything up to 8 bytes before the data of child 2, so no zero byte is
             // left to end the name.
             const size_t at = ChildData(b, 1);
             for (size_t i = at; i < ChildData(b, 2) - 8; ++i)
                 b[i] = 'x';
         }},
    };
    for (const auto& c : cases) {
        SkeletonDesc d = SmallTree();
        // A std::function made from nullptr tests false, and calling it would throw, so both edits
        // are guarded.
        if (c.desc)
            c.desc(d);
        std::vector<u8> bad = File(d);
        if (c.bytes)
            c.bytes(bad);
        ExpectRejectedAndInventoryGoesOn<cSHierarchy>(bad, File(SmallTree()), "Error: skeleton rejected", c.what);
    }
}

TEST(cSHierarchy, EveryTruncationIsRejected)
{
    ExpectEveryTruncationRejected<cSHierarchy>(File(TestSkeleton()));
}
