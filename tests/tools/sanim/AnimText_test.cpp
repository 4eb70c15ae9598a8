// The readable animation sources: a source of each kind read and written binds to what it says; mistakes are
// reported with their line.
#include "tools/sanim/AnimText.h"

#include "engine/global/src/core/zkString.h"
#include "engine/global/src/sanim/PoseAccumulator.h"
#include "engine/global/src/sanim/SAnimController.h"
#include "tests/engine/global/src/sanim/SAnimTestData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace sanim_test;

// Parses small skeleton, clip and retarget sources held as strings, binds the results into
// inventories, and asks the bound engine objects what they hold, so reading and writing are
// checked together. A second test feeds malformed sources and checks that they are refused,
// several of them by the line number that opens the error. The last one takes the default
// character's sources from the repository through the same path and poses each clip, which works
// only if skeleton, clips and retarget list agree on nodes and signatures.
TEST(AnimText, SourcesOfEachKindBindToWhatTheySay)
{
    std::vector<SkeletonDesc> skeletons;
    std::string error;
    // The checks below expect the second bone at index 1, its length preserved because of the word
    // fixed, and the underscore in its name hashed as a space.
    ASSERT_TRUE(ParseSkeletonText("skeleton body 0x77  # a comment\npelvis 1\nspine 1\n"
                                  "bone bip01 -1 0 0 0 1\nbone bip01_pelvis 0 1 0 0 0.5 fixed\n",
                                  &skeletons, &error))
        << error;
    std::vector<ClipDesc> clips;
    // The clip has two keys and two nodes: the first node moves by rotz and trans pairs, the
    // second has one constant quat and a scale pair. The first and last keys differ, so a dropped
    // or swapped key shows up in the values read back.
    ASSERT_TRUE(ParseClipText("clip wave 2 0x99\nnode skip\nrotz 0 16384\ntrans 1 2 3 4 5 6\n"
                              "node\nconst rot\nquat 0 0 0.7071068 0.7071068\nscale 2 2 2 1 1 1\n"
                              "root 100 0 0 0\nroot 200 1 0 0\nmorph 5 0 255\n",
                              &clips, &error))
        << error;
    std::vector<RetargetDesc> lists;
    // The first map carries the clip's signature 0x99 and the second does not, so looking up by
    // clip must choose the first, whose entry 1 is 0.
    ASSERT_TRUE(ParseRetargetText("retarget 1 2\nmap 0x99 1 0\nmap 0x98 -1\n", &lists, &error)) << error;

    cInventory<cSHierarchy> si;
    cInventory<cSAnim> ci;
    cInventory<AnimRetargetList> ri;
    const cSHierarchy* h = Bind(si, File(skeletons.at(0)));
    const cSAnim* clip = Bind(ci, File(clips.at(0)));
    const AnimRetargetList* list = Bind(ri, File(lists.at(0)));
    ASSERT_NE(nullptr, h);
    ASSERT_NE(nullptr, clip);
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(0x77u, h->GetHashID());
    EXPECT_EQ(1, h->GetNodeIndexByID(zkStringLowerHash("bip01 pelvis")));
    EXPECT_TRUE(h->PreserveBoneLength(1));
    EXPECT_EQ(0x99u, clip->GetHierarchySignature());
    EXPECT_EQ(cSAnim::PROP_ROT_Z, clip->GetNodeProperties(0));
    EXPECT_EQ(cSAnim::PROP_CONST_ROT, clip->GetNodeProperties(1));
    u16 heading;
    // Halfway between the root keys 100 and 200 the heading is interpolated to 150.
    clip->GetRootRot(0.5f, &heading);
    EXPECT_EQ(150, heading);
    // The last morph key is 255, the top of a byte, and reads back as the full weight 1.
    EXPECT_FLOAT_EQ(1.0f, clip->GetMorphWeight(0, 1.0f));
    EXPECT_EQ(2, list->GetNumAnimRetargets());
    EXPECT_EQ(0, list->GetAnimRetargetWithSignature(clip)->Map(1));

    // Each blend is sampled where the answer is known: time 1 gives node 0 its last keys, 16384
    // for rotz and 6 for trans z, and time 0 gives node 1 its first scale key, 2. The constant
    // rotation does not depend on the time.
    cPoseAccumulator acc(h, false, true);
    clip->BlendRot(0, 0, 1.0f, 1.0f, &acc, false);
    clip->BlendRot(1, 1, 0.5f, 1.0f, &acc, false);
    clip->BlendScale(1, 1, 0.0f, 1.0f, &acc, false);
    clip->BlendTrans(0, 0, 1.0f, 1.0f, &acc, false);
    EXPECT_EQ(16384, acc.GetRotAccum(0).uZAngle);
    EXPECT_NEAR(0.7071068f, acc.GetRotAccum(1).q.w, 1e-4f);
    EXPECT_FLOAT_EQ(2.0f, acc.GetScaleAccum(1).v.x);
    EXPECT_FLOAT_EQ(6.0f, acc.GetTransAccum(0).v.z);
}

TEST(AnimText, MistakesAreReportedWithTheirLine)
{
    std::string error;
    std::vector<SkeletonDesc> s;
    EXPECT_FALSE(ParseSkeletonText("bone a -1 0 0 0 0\n", &s, &error));
    // Finding the text at position 0 proves that the message opens with the line number, not
    // merely that it contains it.
    EXPECT_EQ(0u, error.find("1: "));
    EXPECT_FALSE(ParseSkeletonText("skeleton a 1\nbone a -1 0 0 zero 0\n", &s, &error));
    EXPECT_EQ(0u, error.find("2: "));
    std::vector<ClipDesc> c;
    EXPECT_FALSE(ParseClipText("clip a 1 0\n\nrotz 5\n", &c, &error));  // no node yet
    // The blank line counts too, so the rotz line is the third.
    EXPECT_EQ(0u, error.find("3: "));
    // One key of trans takes three values, so two are refused.
    EXPECT_FALSE(ParseClipText("clip a 1 0\nnode\ntrans 1 2\n", &c, &error));
    EXPECT_FALSE(ParseClipText("clip a 1 0\nnode\nconst everything\n", &c, &error));
    std::vector<RetargetDesc> r;
    EXPECT_FALSE(ParseRetargetText("map 1 2\n", &r, &error));
    EXPECT_FALSE(ParseRetargetText("retarget 1 2\nmap 1 x\n", &r, &error));
}

namespace {

std::string ReadSource(const char* name)
{
    // ZK_TEST_DATA is <repository>/tests/data, which need not exist: take the repository from the text.
    const char* env = std::getenv("ZK_TEST_DATA");
    std::string root = env != nullptr ? env : "tests/data";
    // "tests/data" is 10 characters long, so "/repo/tests/data" becomes "/repo/". The fallback
    // becomes empty, which makes the path relative to the working directory.
    root.resize(root.size() >= 10 ? root.size() - 10 : 0);
    std::ifstream in(root + "data/src/anim/" + name);
    // ASSERT macros need a function returning void, so a source that cannot be opened is only
    // recorded here and the caller goes on with empty text.
    EXPECT_TRUE(in.good()) << root << "data/src/anim/" << name;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(AnimText, TheDefaultCharactersSourcesBindAndPose)
{
    std::vector<SkeletonDesc> skeletons;
    std::vector<ClipDesc> clips;
    std::vector<RetargetDesc> lists;
    std::string error;
    ASSERT_TRUE(ParseSkeletonText(ReadSource("default.shier.txt"), &skeletons, &error)) << error;
    ASSERT_TRUE(ParseClipText(ReadSource("default.sanim.txt"), &clips, &error)) << error;
    ASSERT_TRUE(ParseRetargetText(ReadSource("default.bin.txt"), &lists, &error)) << error;
    ASSERT_EQ(1u, skeletons.size());
    ASSERT_EQ(3u, clips.size());
    cInventory<cSHierarchy> si;
    cInventory<cSAnim> ci;
    cInventory<AnimRetargetList> ri;
    const cSHierarchy* h = Bind(si, File(skeletons[0]));
    const AnimRetargetList* list = Bind(ri, File(lists.at(0)));
    ASSERT_NE(nullptr, h);
    ASSERT_NE(nullptr, list);
    // The toe is expected to be the last node, so a bone lost or added after it changes this sum.
    EXPECT_EQ(h->GetNumNodes(), h->GetNodeIndexByID(zkStringLowerHash("bip01 r toe0")) + 1);
    for (const ClipDesc& d : clips) {
        const cSAnim* clip = Bind(ci, File(d));
        ASSERT_NE(nullptr, clip) << d.mName;
        EXPECT_EQ(h->GetNumNodes(), clip->GetNumNodes()) << d.mName;
        const AnimRetarget* map = list->GetAnimRetargetWithSignature(clip);
        ASSERT_NE(nullptr, map) << d.mName;
        cPN_SAnimController c(clip, map, PM_CYCLIC, nullptr, 0, false);
        c.Update(0.3f);
        cPoseAccumulator acc(h, false, true);
        zkMatrix4 root;
        // With an identity root the node matrices stay in the character's own space, so the
        // heights below can be compared directly.
        root.SetIdentity();
        acc.Pose(c, root);
        // The head stands above the feet in every clip.
        const s32 head = h->GetNodeIndexByID(zkStringLowerHash("bip01 head"));
        const s32 foot = h->GetNodeIndexByID(zkStringLowerHash("bip01 l foot"));
        EXPECT_GT(acc.GetNodeMatrix(head)->m43, acc.GetNodeMatrix(foot)->m43 + 1.0f) << d.mName;
    }
}
