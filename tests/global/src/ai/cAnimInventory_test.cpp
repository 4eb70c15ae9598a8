// The animation inventory: the two property tables, binding rows to clips with their fallbacks, the default
// inventory's life, and ids out of range.
#include "global/src/ai/cAnimInventory.h"

#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/global/src/ai/CharacterTestData.h"

#include <gtest/gtest.h>

namespace {

using namespace character_test;

// Feeds inventories with bundles made in memory and checks which clip each row ends up with. Add
// turns clip descriptions into bundle bytes and hands them over under a name that the warnings
// quote. The tests share one global, g_pDefaultSAnimInventory: an inventory takes it when it is
// empty, and destroying an inventory empties it, so the order of construction and destruction
// within a test matters. Printed warnings are part of the expected result and are read through
// zkCapturePrints, which has to exist before the call that prints.
void Add(cAnimInventory& inv, const std::vector<ClipDesc>& clips, const char* name)
{
    const std::vector<u8> bytes = Bundle(clips);
    inv.AddAnimBundleBlock(Block(bytes), static_cast<u32>(bytes.size()), name);
}

TEST(cAnimInventory, TablesHoldTheirRowsWithTheirCodes)
{
    // The rows below are picked by enum value, so the test stops here if the tables do not have
    // the expected length.
    ASSERT_EQ(119, NUM_GLOBAL_ANIMS);
    ASSERT_EQ(176, NUM_GOALIE_ANIMS);
    // Comparing enumName with the enumerator used as index catches a table whose rows have shifted
    // against the enum, even when the row found there is valid in itself.
    const struct {
        const AnimProperties& row;
        const char* id;
        const char* clip;
        ePlayMode mode;
        f32 blend;
        bool mirror;
        eBallRotationMode ball;
        eFootPhase phase;
        bool speed;
    } cases[] = {
        {g_GlobalAnimProperties[ANIM_IDLE], "ANIM_IDLE", "idle", PM_CYCLIC, 0.133f, false, BRM_MATCH_VELOCITY,
         REGULAR_FOOT, false},
        {g_GlobalAnimProperties[ANIM_RUN_0900], "ANIM_RUN_0900", "run_strafe_right", PM_CYCLIC, 0.133f, true,
         BRM_MATCH_VELOCITY, REGULAR_FOOT, true},
        {g_GlobalAnimProperties[ANIM_RUN_START_WB_900], "ANIM_RUN_START_WB_900", "idle_to_run_with_ball_turn_300",
         PM_HOLD, 0.133f, true, BRM_ANIMATED, REGULAR_FOOT, false},
        {g_GlobalAnimProperties[ANIM_PASS_0300], "ANIM_PASS_0300", "pass_300", PM_HOLD, 0.0f, false,
         BRM_MATCH_VELOCITY, GOOFY_FOOT, false},
        {g_GlobalAnimProperties[ANIM_ELECTROCUTION_LAND_1200], "ANIM_ELECTROCUTION_LAND_1200",
         "electrocution_stage3", PM_HOLD, 0.0f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false},
        {g_GoalieAnimProperties[GANIM_THROW_LONG], "GANIM_THROW_LONG", "throw_over_hand", PM_HOLD, 0.1f, false,
         BRM_ANIMATED, RIGHT_FOOT_DOWN, false},
        {g_GoalieAnimProperties[GANIM_STRAFE_LEFT], "GANIM_STRAFE_LEFT", "strafe_300", PM_CYCLIC, 0.2f, true,
         BRM_ANIMATED, LEFT_FOOT_DOWN, false},
        {g_GoalieAnimProperties[GANIM_WAVE_LOW_WB], "GANIM_WAVE_LOW_WB", "wave_low_with_ball", PM_HOLD, 2.1f,
         false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false},
        {g_GoalieAnimProperties[GANIM_DEJECTED5], "GANIM_DEJECTED5", "dejected_05", PM_HOLD, 0.1f, false,
         BRM_ANIMATED, RIGHT_FOOT_DOWN, false},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(c.id, c.row.enumName);
        EXPECT_STREQ(c.clip, c.row.animName) << c.id;
        EXPECT_EQ(c.mode, c.row.playMode) << c.id;
        EXPECT_FLOAT_EQ(c.blend, c.row.blendAmount) << c.id;
        EXPECT_EQ(c.mirror, c.row.mirror) << c.id;
        EXPECT_EQ(c.ball, c.row.ballRotationMode) << c.id;
        EXPECT_EQ(c.phase, c.row.endPhase) << c.id;
        EXPECT_EQ(c.speed, c.row.matchCharacterSpeed) << c.id;
    }
}

TEST(cAnimInventory, RowsFallBackToTheDefaultInventoryThenToRowZero)
{
    cAnimInventory first(g_GlobalAnimProperties, NUM_GLOBAL_ANIMS);
    ASSERT_EQ(first.GetSAnimInventory(), g_pDefaultSAnimInventory);
    // Each clip gets its own key count, 10 and 20 here and 30 and 40 below, so the count alone
    // tells which bundle a bound clip came from.
    Add(first, {Clip("idle", 10), Clip("jog", 20)}, "first");
    cAnimInventory second(g_GlobalAnimProperties, NUM_GLOBAL_ANIMS);
    EXPECT_EQ(first.GetSAnimInventory(), g_pDefaultSAnimInventory); // the first stays the default

    // Capturing starts after the first bundle is bound, so out holds only what binding the second
    // prints.
    zkCapturePrints prints;
    Add(second, {Clip("idle", 30), Clip("run_strafe_right", 40)}, "second");
    const std::string out = prints.Take();

    // Its own clip first; then the default's; then row 0's.
    EXPECT_EQ(30, second.GetAnim(ANIM_IDLE)->GetNumKeys());
    // jog is only in the first bundle, hence 20 keys. hard_stop is in neither, so it gets the
    // second inventory's own row 0, the idle with 30 keys.
    EXPECT_EQ(20, second.GetAnim(ANIM_JOG)->GetNumKeys());
    EXPECT_EQ(second.GetAnim(ANIM_IDLE), second.GetAnim(ANIM_HARD_STOP));
    // The warning is about the bundle, not the final result: jog is reported although the default
    // inventory supplies it.
    EXPECT_NE(std::string::npos, out.find("Warning! Could not find \"jog\" in bundle \"second\"\n"));
    EXPECT_NE(std::string::npos, out.find("Warning! Could not find \"hard_stop\" in bundle \"second\"\n"));
    // Rows sharing a clip share the object; the mirror is the row's.
    EXPECT_EQ(second.GetAnim(ANIM_RUN_0300), second.GetAnim(ANIM_RUN_0900));
    EXPECT_FALSE(second.GetMirrored(ANIM_RUN_0300));
    EXPECT_TRUE(second.GetMirrored(ANIM_RUN_0900));
}

TEST(cAnimInventory, RowZeroMissingEverywhereLeavesRowsWithoutAClip)
{
    cAnimInventory inv(g_GoalieAnimProperties, NUM_GOALIE_ANIMS);
    zkCapturePrints prints;
    // The only clip binds GANIM_IDLE, which is not row 0 of the goalie table. The other rows
    // therefore find nothing at the last fallback and keep a null clip, which callers must expect.
    Add(inv, {Clip("idle", 10)}, "keeper");
    prints.Take();
    EXPECT_EQ(nullptr, inv.GetAnim(GANIM_THROW_LONG));
    EXPECT_EQ(nullptr, inv.GetAnim(GANIM_KICK_LONG));
    EXPECT_NE(nullptr, inv.GetAnim(GANIM_IDLE));
}

TEST(cAnimInventory, UnknownChunksWarnAndTheWalkGoesOn)
{
    ChunkWriter w;
    // The unknown chunk comes before the clip, so the clip is reached only if the walk steps over
    // the chunk by its size.
    w.Chunk(0x1234u, {1, 2, 3, 4});
    WriteClip(w, Clip("idle", 12));
    const std::vector<u8>& bytes = w.Data();
    cAnimInventory inv(g_GlobalAnimProperties, NUM_GLOBAL_ANIMS);
    zkCapturePrints prints;
    inv.AddAnimBundleBlock(Block(bytes), static_cast<u32>(bytes.size()), "mixed");
    const std::string out = prints.Take();
    EXPECT_EQ(1, zkCapturePrints::Count(out, "Warning: inventory encountered an unknown chunk type\n"));
    ASSERT_NE(nullptr, inv.GetAnim(ANIM_IDLE));
    EXPECT_EQ(12, inv.GetAnim(ANIM_IDLE)->GetNumKeys());
}

TEST(cAnimInventory, AnUnreadableBundleIsReportedAndBindsNothing)
{
    cAnimInventory inv(g_GlobalAnimProperties, NUM_GLOBAL_ANIMS);
    zkCapturePrints prints;
    EXPECT_FALSE(inv.AddAnimBundle("no/such/bundle.sanim"));
    EXPECT_NE(std::string::npos, prints.Take().find("Error: animation bundle no/such/bundle.sanim cannot be read"));
    // Null even for row 0: a failed read leaves the rows unbound.
    EXPECT_EQ(nullptr, inv.GetAnim(ANIM_IDLE));
}

TEST(cAnimInventory, IdsOutOfRangeAreReportedAndAnswerRowZero)
{
    cAnimInventory inv(g_GlobalAnimProperties, NUM_GLOBAL_ANIMS);
    Add(inv, {Clip("idle", 10)}, "ids");
    // One id below the range, the first one past it (119, as the last row is 118) and one far
    // beyond.
    for (s32 id : {-1, static_cast<s32>(NUM_GLOBAL_ANIMS), 100000}) {
        // A new capture for each id, so a message printed for an earlier id cannot satisfy the
        // check.
        zkCapturePrints prints;
        EXPECT_EQ(inv.GetAnim(ANIM_IDLE), inv.GetAnim(id)) << id;
        EXPECT_EQ(PM_CYCLIC, inv.GetPlayMode(id)) << id;
        EXPECT_NE(std::string::npos, prints.Take().find("Error: animation id")) << id;
    }
}

TEST(cAnimInventory, DestroyingAnyInventoryClearsTheDefault)
{
    // Made with new so that the test decides the order of destruction. The first becomes the
    // default, yet deleting the second clears the pointer while the first is still alive.
    auto* first = new cAnimInventory(g_GlobalAnimProperties, NUM_GLOBAL_ANIMS);
    auto* second = new cAnimInventory(g_GoalieAnimProperties, NUM_GOALIE_ANIMS);
    delete second;
    EXPECT_EQ(nullptr, g_pDefaultSAnimInventory);
    // The next inventory made becomes the default.
    cAnimInventory third(g_GlobalAnimProperties, NUM_GLOBAL_ANIMS);
    EXPECT_EQ(third.GetSAnimInventory(), g_pDefaultSAnimInventory);
    // The default is now third, and deleting first clears it all the same. Code that reads the
    // pointer must therefore cope with null while inventories exist.
    delete first;
    EXPECT_EQ(nullptr, g_pDefaultSAnimInventory);
}

} // namespace
