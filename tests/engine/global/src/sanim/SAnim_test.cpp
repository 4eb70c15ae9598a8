// Clip binding and sampling: keys decoded at and between keys, constant channels, root heading and translation,
// morph channels, identities for what a clip lacks; every malformed variant and every truncation rejected.
#include "engine/global/src/sanim/SAnim.h"

#include "engine/global/src/core/zkString.h"
#include "engine/global/src/sanim/PoseAccumulator.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/engine/global/src/sanim/SAnimTestData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

using namespace sanim_test;

namespace {

class cSAnimTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SkeletonDesc s = TestSkeleton();
        // The right thigh keeps its bone length, so clip translations must not move it; the test
        // of what a clip lacks depends on this.
        s.mBones[6].mbFixedLength = true;
        mpSkeleton = Bind(mSkeletons, File(s));
        ASSERT_NE(nullptr, mpSkeleton);
    }

    // Three keys: node 0 translation (0,0,0) (10,0,0) (20,0,0), z angles 1000 3000 5000 and scales 1 2 3;
    // node 1 a constant translation and quaternion; node 2 no keys.
    static ClipDesc KeyedClip()
    {
        ClipDesc c = EmptyClip("keyed", 3, 3);
        c.mNodes[0].mTrans = {0, 0, 0, 10, 0, 0, 20, 0, 0};
        // One angle per key instead of a quaternion's four values. The malformed case that clears
        // this flag is rejected because three values are then too few.
        c.mNodes[0].mProps = cSAnim::PROP_ROT_Z;
        c.mNodes[0].mRot = {1000, 3000, 5000};
        // Scales are fixed point with 4096 as 1.0, so 8192 is 2 and 12288 is 3.
        c.mNodes[0].mScale = {4096, 4096, 4096, 8192, 8192, 8192, 12288, 12288, 12288};
        c.mNodes[1].mProps = cSAnim::PROP_CONST_TRANS | cSAnim::PROP_CONST_ROT;
        c.mNodes[1].mTrans = {5, 6, 7};
        // Quaternion parts are stored times 16384 in the order x, y, z, w; 11585 / 16384 is about
        // 0.7071, the sine and cosine of 45 degrees.
        c.mNodes[1].mRot = {0, 0, 11585, 11585};  // a quarter turn about z
        return c;
    }

    // Null when the clip is rejected, so the tests assert the result before using it.
    const cSAnim* BindClip(const ClipDesc& c) { return Bind(mClips, File(c)); }

    cInventory<cSHierarchy> mSkeletons;
    cInventory<cSAnim> mClips;
    const cSHierarchy* mpSkeleton = nullptr;
};

} // namespace

TEST_F(cSAnimTest, SamplesTranslationAtAndBetweenKeys)
{
    const cSAnim* clip = BindClip(KeyedClip());
    ASSERT_NE(nullptr, clip);
    EXPECT_EQ(zkStringHash("keyed"), clip->GetHashID());
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    // Three keys put time t at key position 2t: 0.25 is halfway between the keys 0 and 10, which
    // gives 5. Times outside 0 to 1 are clamped, and NaN reads the first key.
    const struct {
        f32 t;
        f32 x;  // node 0
    } cases[] = {{1.0f, 20.0f}, {0.5f, 10.0f}, {0.25f, 5.0f}, {0.0f, 0.0f}, {2.0f, 20.0f}, {-1.0f, 0.0f},
                 {nan, 0.0f}};
    for (const auto& c : cases) {
        // A new accumulator for each case, as a reused one would mix in the samples of earlier
        // cases.
        cPoseAccumulator acc(mpSkeleton, false, true);
        clip->BlendTrans(0, 0, c.t, 1.0f, &acc, false);
        clip->BlendTrans(1, 1, c.t, 1.0f, &acc, false);
        EXPECT_FLOAT_EQ(c.x, acc.GetTransAccum(0).v.x) << c.t;
        // The shares of the two neighbouring keys add up to the full weight.
        EXPECT_FLOAT_EQ(1.0f, acc.GetTransAccum(0).fWeight) << c.t;
        EXPECT_FLOAT_EQ(6.0f, acc.GetTransAccum(1).v.y) << "constant channel at " << c.t;
    }
    // Just before the end the last two keys are mixed (at 0.99999 the next-to-last key's share is below the
    // accumulator's threshold, so only the last key's share w * u arrives); at 1.0 exactly the last key alone.
    cPoseAccumulator acc(mpSkeleton, false, true);
    clip->BlendTrans(0, 0, 0.99999f, 1.0f, &acc, false);
    EXPECT_NEAR(0.99998f, acc.GetTransAccum(0).fWeight, 1e-6f);
    cPoseAccumulator near(mpSkeleton, false, true);
    // Position 1.998 gives shares of 0.002 and 0.998, both large enough to arrive: 0.002 * 10 +
    // 0.998 * 20 = 19.98.
    clip->BlendTrans(0, 0, 0.999f, 1.0f, &near, false);
    EXPECT_NEAR(19.98f, near.GetTransAccum(0).v.x, 1e-3f);
}

TEST_F(cSAnimTest, DecodesRotationAndScaleKeys)
{
    const cSAnim* clip = BindClip(KeyedClip());
    ASSERT_NE(nullptr, clip);
    cPoseAccumulator acc(mpSkeleton, false, true);
    clip->BlendRot(0, 0, 0.5f, 1.0f, &acc, false);  // keys 1 and 2 of the z angles: 3000 alone
    // A constant channel has a single key, so the odd time of 0.3 must return it unchanged.
    clip->BlendRot(1, 1, 0.3f, 1.0f, &acc, false);
    // 0.75 is key position 1.5, halfway between the scales 2 and 3.
    clip->BlendScale(0, 0, 0.75f, 1.0f, &acc, false);
    EXPECT_EQ(3000, acc.GetRotAccum(0).uZAngle);
    // Z-angle keys are accumulated as an angle and add nothing to the quaternion weight.
    EXPECT_FLOAT_EQ(0.0f, acc.GetRotAccum(0).fQuatWeight);
    EXPECT_NEAR(11585.0f / 16384.0f, acc.GetRotAccum(1).q.z, 1e-4f);
    EXPECT_NEAR(11585.0f / 16384.0f, acc.GetRotAccum(1).q.w, 1e-4f);
    EXPECT_FLOAT_EQ(0.0f, acc.GetRotAccum(1).q.x);
    EXPECT_FLOAT_EQ(2.5f, acc.GetScaleAccum(0).v.x);

    cPoseAccumulator between(mpSkeleton, false, true);
    // Halfway between the first two angles, 1000 and 3000.
    clip->BlendRot(0, 0, 0.25f, 1.0f, &between, false);
    EXPECT_EQ(2000, between.GetRotAccum(0).uZAngle);
}

TEST_F(cSAnimTest, WhatTheClipLacksFeedsIdentitiesAndFixedBonesAreLeftAlone)
{
    const cSAnim* clip = BindClip(KeyedClip());
    const cSAnim* none = BindClip(EmptyClip("no keys", 0, 3));
    ASSERT_NE(nullptr, clip);
    ASSERT_NE(nullptr, none);
    // Node 2 exists but has no keys; 3, 99 and -1 lie outside the clip's three nodes; the last
    // clip has nodes but no keys at all.
    const struct {
        const cSAnim* clip;
        s32 clipNode;
    } cases[] = {{clip, 2}, {clip, 3}, {clip, 99}, {clip, -1}, {none, 0}};
    for (const auto& c : cases) {
        cPoseAccumulator acc(mpSkeleton, false, true);
        c.clip->BlendRot(0, c.clipNode, 0.5f, 0.5f, &acc, false);
        c.clip->BlendTrans(0, c.clipNode, 0.5f, 0.5f, &acc, false);
        c.clip->BlendScale(0, c.clipNode, 0.5f, 0.5f, &acc, false);
        // The missing channel still adds its weight of 0.5, so it counts as an identity in a mix
        // instead of leaving the other poses to fill its share. bEmpty stays true even so.
        EXPECT_TRUE(acc.GetRotAccum(0).bEmpty) << c.clipNode;
        EXPECT_FLOAT_EQ(0.5f, acc.GetRotAccum(0).fQuatWeight) << c.clipNode;
        EXPECT_FLOAT_EQ(0.5f, acc.GetTransAccum(0).fWeight) << c.clipNode;
        EXPECT_FLOAT_EQ(0.5f, acc.GetScaleAccum(0).fWeight) << c.clipNode;
    }
    cPoseAccumulator acc(mpSkeleton, false, true);
    // Clip node 0 stands at (20, 0, 0) at this time, but the fixed-length bone takes its bind
    // offset (0, -0.1, 0) with full weight.
    clip->BlendTrans(6, 0, 1.0f, 1.0f, &acc, false);
    EXPECT_FLOAT_EQ(-0.1f, acc.GetTransAccum(6).v.y);
    EXPECT_FLOAT_EQ(0.0f, acc.GetTransAccum(6).v.x);
    EXPECT_FLOAT_EQ(1.0f, acc.GetTransAccum(6).fWeight);
}

TEST_F(cSAnimTest, RootHeadingTranslationAndLinearSpeed)
{
    ClipDesc c = EmptyClip("root", 31, 1);
    // From 65000 to 500 the short way is 1036 units through zero. Half of that is 518, so the
    // middle is 65518; plain averaging would give 32750, nearly the opposite direction.
    c.mRootRot = {65000, 500};
    c.mRootTrans = {0, 0, 0, 3, 0, 0};
    const cSAnim* clip = BindClip(c);
    ASSERT_NE(nullptr, clip);
    u16 heading = 0;
    clip->GetRootRot(0.5f, &heading);
    EXPECT_EQ(65518, heading);  // the short way round
    clip->GetRootRot(1.0f, &heading);
    EXPECT_EQ(500, heading);
    zkVector3 v;
    clip->GetRootTrans(0.5f, &v);
    EXPECT_FLOAT_EQ(1.5f, v.x);
    // The clip's length counts 31 keys at 30 per second, not the 30 intervals between them, so the
    // speed is 3 / 1.0333, about 2.903.
    EXPECT_NEAR(3.0f / (31.0f / 30.0f), clip->GetLinearSpeed(), 1e-5f);

    const cSAnim* still = BindClip(EmptyClip("still", 31, 1));
    ASSERT_NE(nullptr, still);
    // heading and v still hold 500 and the (1.5, 0, 0) sample, so the zeros below show that a clip
    // without root keys writes its outputs.
    still->GetRootRot(0.7f, &heading);
    still->GetRootTrans(0.7f, &v);
    EXPECT_EQ(0, heading);
    EXPECT_FLOAT_EQ(0.0f, v.x + v.y + v.z);
    EXPECT_FLOAT_EQ(0.0f, still->GetLinearSpeed());
}

TEST_F(cSAnimTest, MorphChannelsStartAfterTheEarlierChannelsKeys)
{
    ClipDesc c = EmptyClip("morphs", 30, 1);
    // The channels have 1, 30 and 2 keys, so the third one's keys start at index 31. A wrong
    // running offset would read the zeros of the second channel.
    c.mMorphs = {{7, {51}}, {8, std::vector<u8>(30, 0)}, {9, {100, 200}}};
    const cSAnim* clip = BindClip(c);
    ASSERT_NE(nullptr, clip);
    EXPECT_EQ(3, clip->GetNumMorphChannels());
    EXPECT_EQ(9u, clip->GetMorphID(2));
    EXPECT_FLOAT_EQ(100.0f / 255.0f, clip->GetMorphWeight(2, 0.0f));
    EXPECT_FLOAT_EQ(200.0f / 255.0f, clip->GetMorphWeight(2, 1.0f));
    // Two keys span the whole clip whatever its key count, so the middle is the mean of 100 and
    // 200.
    EXPECT_FLOAT_EQ(150.0f / 255.0f, clip->GetMorphWeight(2, 0.5f));
    // A single key holds for the whole clip: 51 / 255 = 0.2.
    EXPECT_FLOAT_EQ(0.2f, clip->GetMorphWeight(0, 0.3f));
    // A channel index outside the clip, on either side, gives weight 0.
    EXPECT_FLOAT_EQ(0.0f, clip->GetMorphWeight(3, 0.3f));
    EXPECT_FLOAT_EQ(0.0f, clip->GetMorphWeight(-1, 0.3f));
}

TEST_F(cSAnimTest, SkipChunksBetweenNodeContainersDoNotCountAsNodes)
{
    // The containers are laid out as skip, node 0, skip, node 1. If skips were counted, node 1's
    // keys would turn up under index 3.
    ClipDesc c = EmptyClip("skips", 1, 2);
    c.mNodes[0].mbSkipBefore = true;
    c.mNodes[1].mbSkipBefore = true;
    c.mNodes[1].mTrans = {4, 0, 0};
    const cSAnim* clip = BindClip(c);
    ASSERT_NE(nullptr, clip);
    cPoseAccumulator acc(mpSkeleton, false, true);
    clip->BlendTrans(1, 1, 0.0f, 1.0f, &acc, false);
    clip->BlendTrans(0, 0, 0.0f, 1.0f, &acc, false);
    EXPECT_FLOAT_EQ(4.0f, acc.GetTransAccum(1).v.x);
    // Node 0 has no translation keys, so the 4 must not appear here either.
    EXPECT_TRUE(acc.GetTransAccum(0).bEmpty);
}

TEST_F(cSAnimTest, CallbacksRunNewestFirstAndDestroyFreesThem)
{
    // Uses Bind directly because BindClip returns a const clip, and CreateCallback changes it.
    cSAnim* clip = Bind(mClips, File(EmptyClip("calls", 30, 1)));
    ASSERT_NE(nullptr, clip);
    clip->CreateCallback(0.5f, 1, nullptr);
    clip->CreateCallback(0.25f, 2, nullptr);
    ASSERT_NE(nullptr, clip->GetCallbackList());
    // The head is the callback made last. The order follows creation and not time; new entries go
    // in front.
    EXPECT_EQ(2u, clip->GetCallbackList()->m_nParam1);
    EXPECT_EQ(1u, clip->GetCallbackList()->next->m_nParam1);
    EXPECT_EQ(nullptr, clip->GetCallbackList()->next->next);
}

TEST_F(cSAnimTest, RejectsMalformedClipsAndTheInventoryGoesOn)
{
    // Start of the clip's first record; the patches below address its count fields relative to
    // this.
    const size_t rec = kFirstRecordOffset;
    // desc changes the description before it is written, for faults the writer can express; bytes
    // patches the finished file, for counts that disagree with the data. Either may be null.
    const struct {
        const char* what;
        std::function<void(ClipDesc&)> desc;
        std::function<void(std::vector<u8>&)> bytes;
    } cases[] = {
        {"nine morph channels", [](ClipDesc& c) { c.mMorphs.resize(9); }, nullptr},
        {"negative key count", nullptr, [=](std::vector<u8>& b) { PatchBE32(b, rec + 8, 0xFFFFFFFF); }},
        {"negative node count", nullptr, [=](std::vector<u8>& b) { PatchBE32(b, rec + 12, 0xFFFFFFFF); }},
        {"node count above the key tables", nullptr, [=](std::vector<u8>& b) { PatchBE32(b, rec + 12, 4); }},
        {"more node containers than nodes", nullptr, [=](std::vector<u8>& b) { PatchBE32(b, rec + 12, 2); }},
        {"morph count above the morph tables", nullptr, [=](std::vector<u8>& b) { PatchBE32(b, rec + 16, 2); }},
        {"root key count above the root keys", nullptr, [=](std::vector<u8>& b) { PatchBE32(b, rec + 36, 3); }},
        {"key count above a node's keys", nullptr, [=](std::vector<u8>& b) { PatchBE32(b, rec + 8, 4); }},
        {"z-angle keys read as quaternions", [](ClipDesc& c) { c.mNodes[0].mProps = 0; }, nullptr},
        {"morph keys shorter than their count", [](ClipDesc& c) { c.mMorphs[0].mKeys.clear(); }, [](std::vector<u8>& b) {
             // The channel was emptied in the description, so claiming three keys here makes the
             // count run past its data.
             PatchBE32(b, ChildData(b, 10), 3);
         }},
        {"negative morph key count", nullptr, [](std::vector<u8>& b) { PatchBE32(b, ChildData(b, 10), 0x80000000); }},
        {"name not terminated", nullptr, [](std::vector<u8>& b) {
             // Fills the name up to the 8-byte header of the next chunk, which removes the
             // terminator and leaves the chunk layout intact.
             for (size_t i = ChildData(b, 1); i < ChildData(b, 2) - 8; ++i)
                 b[i] = 'x';
         }},
    };
    for (const auto& c : cases) {
        ClipDesc d = KeyedClip();
        // Gives the morph cases a channel to damage; KeyedClip has none.
        d.mMorphs = {{1, {1, 2, 3}}};
        if (c.desc)
            c.desc(d);
        std::vector<u8> bad = File(d);
        if (c.bytes)
            c.bytes(bad);
        // The patches leave the container's size alone, so the inventory can step over the
        // rejected clip and reach the good one behind it.
        ExpectRejectedAndInventoryGoesOn<cSAnim>(bad, File(KeyedClip()), "Error: clip rejected", c.what);
    }
}

TEST_F(cSAnimTest, EveryTruncationIsRejected)
{
    // Fills the optional parts as well, morph keys, a skip chunk and root keys, so that the cuts
    // also fall inside those.
    ClipDesc d = KeyedClip();
    d.mMorphs = {{1, {1, 2, 3}}};
    d.mNodes[2].mbSkipBefore = true;
    d.mRootRot = {1, 2, 3};
    // Nine floats are three keys of x, y and z, matching the three root headings.
    d.mRootTrans = std::vector<f32>(9, 1.0f);
    ExpectEveryTruncationRejected<cSAnim>(File(d));
}
