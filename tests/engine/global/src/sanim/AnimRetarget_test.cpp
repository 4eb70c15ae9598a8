// Retarget lists: maps bound past the 8-byte gap, the first map of a signature, and every malformed variant and
// truncation rejected.
#include "engine/global/src/sanim/AnimRetarget.h"

#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/engine/global/src/sanim/SAnimTestData.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace sanim_test;

namespace {

// Binds a retarget list built in memory, checks its lookups, then damages the same bytes one field
// at a time and expects the loader to refuse them. TwoMapsOneSignature feeds both tests: two of
// its three maps share signature 0xABCD, so a lookup has to choose between them, and their
// differing lengths give the damage cases known counts to overstep.
RetargetDesc TwoMapsOneSignature()
{
    return RetargetDesc{0x11, 0x22, {{0xABCD, {2, 1, 0, -1}}, {0xABCD, {0, 0}}, {0x5555, {3}}}};
}

} // namespace

TEST(AnimRetargetList, BindsMapsAndFindsTheFirstOfASignature)
{
    cInventory<AnimRetargetList> lists;
    cInventory<cSAnim> clips;
    const AnimRetargetList* list = Bind(lists, File(TwoMapsOneSignature()));
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(0x11u, list->GetName());
    EXPECT_EQ(0x22u, list->GetHashID());
    ASSERT_EQ(3, list->GetNumAnimRetargets());
    const cSAnim* clip = Bind(clips, File(EmptyClip("c", 1, 1)));  // signature 0xABCD
    ASSERT_NE(nullptr, clip);
    const AnimRetarget* map = list->GetAnimRetargetWithSignature(clip);
    ASSERT_EQ(list->GetAnimRetarget(0), map);
    EXPECT_EQ(4, map->m_NumBones);
    // The -1 at index 3 is stored in the map; indices 4 and 5 lie past its four bones and give -1
    // as well.
    const s32 want[] = {2, 1, 0, -1, -1, -1};
    for (s32 i = 0; i < 6; ++i)
        EXPECT_EQ(want[i], map->Map(i)) << i;
    EXPECT_EQ(-1, map->Map(-1));
    EXPECT_EQ(3, list->GetAnimRetarget(2)->Map(0));

    ClipDesc other = EmptyClip("d", 1, 1);
    other.mSignature = 0x9999;
    EXPECT_EQ(nullptr, list->GetAnimRetargetWithSignature(Bind(clips, File(other))));
}

TEST(AnimRetargetList, RejectsMalformedListsAndTruncations)
{
    // The list holds 3 entries, so a count of 4 is one too many. In the child data the bone counts
    // of the first two maps sit at +4 and +16, 12 bytes apart; the first map has 4 bones, so 5
    // oversteps it.
    const size_t rec = kFirstRecordOffset;
    const struct {
        const char* what;
        std::function<void(std::vector<u8>&)> patch;
    } cases[] = {
        {"entry count above the array", [=](std::vector<u8>& b) { PatchBE32(b, rec + 8, 4); }},
        {"negative entry count", [=](std::vector<u8>& b) { PatchBE32(b, rec + 8, 0xFFFFFFFF); }},
        {"bone count above its map", [](std::vector<u8>& b) { PatchBE32(b, ChildData(b, 2) + 4, 5); }},
        {"negative bone count", [](std::vector<u8>& b) { PatchBE32(b, ChildData(b, 2) + 16, 0xFFFFFFFF); }},
        {"record too short", [](std::vector<u8>& b) { PatchBE32(b, 12, 12); }},
    };
    for (const auto& c : cases) {
        // Fresh bytes for each case keep one patch from hiding the effect of the next.
        std::vector<u8> bad = File(TwoMapsOneSignature());
        c.patch(bad);
        ExpectRejectedAndInventoryGoesOn<AnimRetargetList>(bad, File(TwoMapsOneSignature()),
                                                           "Error: retarget list rejected", c.what);
    }
    ExpectEveryTruncationRejected<AnimRetargetList>(File(TwoMapsOneSignature()));
}
