// The save library over synthetic save clips: building, the grid, blending and the searches.
#include "global/src/ai/GoalieSave.h"

#include "global/src/ai/AnimTables.h"
#include "global/src/ai/CharacterTweaks.h"
#include "global/src/ai/cField.h"
#include "global/src/db/GameInfoManager.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/global/src/ai/GoalieTestClips.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

using GoalieTest::V;

// Exercises the static save library on synthetic clips, in a net set to 3.0 by 1.8 so that the
// expected positions do not depend on a loaded field. The fixture sets the net size and the
// default tuning first, then each test calls Build itself, because clip changes made after a build
// are not read. Lookups by animation, the grid and the searches then work on the one shared table.
// TearDown has to clear that table, or the next test's build would keep the old saves.
class GoalieSaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mSavedW = cNet::m_fNetWidth;
        mSavedH = cNet::m_fNetHeight;
        cNet::m_fNetWidth = 3.0f;
        cNet::m_fNetHeight = 1.8f;
        zkCapturePrints quiet; // no tuning file: the built-in values
        mpTweaks = std::make_unique<GoalieTweaks>("test.ini");
        // Each key's default is written over whatever the constructor left, so the fatigue costs
        // expected below come straight from the key table.
        for (const TweakKey<GoalieTweaks>& k : GoalieTweaks::Keys())
            StoreTweak(k.field(*mpTweaks), k.info.type, k.info.def);
    }
    void TearDown() override
    {
        // The table is static and a second InitData leaves an existing one untouched, so it is
        // dropped here along with the borrowed net size.
        GoalieSave::ClearData();
        cNet::m_fNetWidth = mSavedW;
        cNet::m_fNetHeight = mSavedH;
    }
    void Build() { GoalieSave::InitData(mClips, *mpTweaks); }
    static SaveData* S(s32 anim) { return GoalieSave::FindByAnim(anim); }

    GoalieTest::FakeClips mClips;
    std::unique_ptr<GoalieTweaks> mpTweaks;
    float mSavedW = 0.0f;
    float mSavedH = 0.0f;
};

} // namespace

TEST_F(GoalieSaveTest, BuildsTheSavesWithTheirLinksMilestonesAndCosts)
{
    Build();
    ASSERT_TRUE(GoalieSave::mbInitialized);
    EXPECT_EQ(70u, GoalieSave::muNumSaveEntries);
    SaveData* md = S(GANIM_CATCH_MD);
    ASSERT_NE(nullptr, md);
    EXPECT_EQ(3, md->muIndex);
    EXPECT_STREQ("Catch Ctr Med", md->mszName);
    EXPECT_EQ(S(GANIM_CATCH_HI), md->mpConnectedSaveData[SAVE_CONNECT_UP]);
    EXPECT_EQ(S(GANIM_CATCH_LO), md->mpConnectedSaveData[SAVE_CONNECT_DOWN]);
    EXPECT_EQ(S(GANIM_CATCH_R_MD), md->mpConnectedSaveData[SAVE_CONNECT_RIGHT]);
    EXPECT_EQ(S(GANIM_CATCH_L_MD), md->mpConnectedSaveData[SAVE_CONNECT_LEFT]);
    // The fail link runs one way: the catch falls back to the deflection, and the deflection ends
    // the chain with null.
    EXPECT_EQ(S(GANIM_DEFLECT_MD), md->mpFailAnimData);
    EXPECT_EQ(nullptr, S(GANIM_DEFLECT_MD)->mpFailAnimData);
    EXPECT_EQ(nullptr, S(-1)) << "the Empty row is not loaded";
    // Milestones from the triggers; the unknown trigger is ignored; END is 1.
    const float want[5] = {0.2f, 0.3f, 0.5f, 0.7f, 1.0f};
    // The clip lasts 1 s, so these fractions are also seconds. The search tests rely on that:
    // crouch at 0.2, takeoff at 0.3, contact at 0.5.
    for (int m = 0; m < SAVE_MILESTONE_COUNT; ++m)
        EXPECT_FLOAT_EQ(want[m], md->mfMilestonePercent[m]) << m;
    EXPECT_FLOAT_EQ(1.0f, md->mfDuration);
    EXPECT_FLOAT_EQ(0.9f, md->mv3SavePos.z);
    EXPECT_FLOAT_EQ(0.1f, md->mv3TakeoffPos.x);
    // Costs by type with the default tuning.
    const struct {
        s32 anim;
        float cost;
    } costs[] = {{GANIM_CATCH_MD, 5},   {GANIM_DIVE_CATCH_R_MD, 10}, {GANIM_DEFLECT_MD, 5},
                 {GANIM_DIVE_DEFL_R_MD, 10}, {GANIM_PUNCH_HI, 7}, {GANIM_LEGSAVE_R_LO, 6},
                 {GANIM_S2S_SPIN_L, 20}, {GANIM_MISS_CHIP_R, 10}};
    for (const auto& c : costs)
        EXPECT_FLOAT_EQ(c.cost, S(c.anim)->mfFatigueValue) << c.anim;
    // The special rows and their pickers.
    EXPECT_EQ(61u, GoalieSave::muSTSGoalIndexStart);
    // The special rows lie back to back: 61 + 2 = 63 starts the misses, 65 + 1 = 66 starts the
    // chip misses, and those run to the end of the 70 rows. Inserting a row earlier shifts all
    // these starts.
    EXPECT_EQ(2u, GoalieSave::muSTSGoalCount);
    EXPECT_EQ(63u, GoalieSave::muSTSMissIndexStart);
    EXPECT_EQ(65u, GoalieSave::muSTSSaveIndexStart);
    EXPECT_EQ(1u, GoalieSave::muSTSSaveCount);
    EXPECT_EQ(66u, GoalieSave::muMissChipIndexStart);
    EXPECT_EQ(S(GANIM_MISS_CHIP_L), GoalieSave::GetMissChipSaveData(true, true));
    EXPECT_EQ(S(GANIM_MISS_CHIP_SHORT_R), GoalieSave::GetMissChipSaveData(false, false));
    EXPECT_EQ(S(GANIM_S2S_SPIN_R), GoalieSave::GetSTSSpinMissData(false));
    EXPECT_EQ(S(GANIM_S2S_BLAST_NET), GoalieSave::GetRandomSTSMissData(true));
    // With a save count of 1 the random pick has a single outcome, so an exact row can be
    // expected.
    EXPECT_EQ(S(GANIM_S2S_SAVE_STUN_START), GoalieSave::GetRandomSTSSaveData());
    // The position table: lateral travel over the clip length.
    EXPECT_EQ(GANIM_STEP_RIGHT, GoalieSave::mpPositionTable[0].mnAnimID);
    EXPECT_FLOAT_EQ(-0.5f, GoalieSave::mpPositionTable[0].mfAnimVelocity);
    EXPECT_FLOAT_EQ(1.0f, GoalieSave::mfCrouchDuration);
}

TEST_F(GoalieSaveTest, BuildingAndClearingTwiceChangeNothingTheSecondTime)
{
    GoalieSave::ClearData(); // not built: nothing
    Build();
    SaveData* table = GoalieSave::mpSaveTable;
    // Moving the clip makes a rebuild visible: if the second Build read the clips again, z would
    // become 9. The unchanged pointer alone would not rule out a refill in place.
    mClips.mPos[GANIM_CATCH_MD] = V(9, 9, 9);
    Build();
    EXPECT_EQ(table, GoalieSave::mpSaveTable);
    EXPECT_FLOAT_EQ(0.9f, S(GANIM_CATCH_MD)->mv3SavePos.z);
    GoalieSave::ClearData();
    EXPECT_FALSE(GoalieSave::mbInitialized);
    EXPECT_EQ(nullptr, GoalieSave::mpSaveTable);
    EXPECT_EQ(nullptr, S(GANIM_CATCH_MD));
    GoalieSave::ClearData();
    EXPECT_FALSE(GoalieSave::mbInitialized);
}

TEST_F(GoalieSaveTest, ClipsWithoutKeysOrTriggersGiveZeroSpeedsAndDefaultFractions)
{
    // A zero clip length would be the divisor of the step speed, so the expected result is exactly
    // 0 rather than infinity or NaN.
    mClips.mSeconds[GANIM_STEP_RIGHT] = 0.0f;
    mClips.mNoTriggers[GANIM_CATCH_MD] = true;
    Build();
    EXPECT_EQ(0.0f, GoalieSave::mpPositionTable[0].mfAnimVelocity);
    const SaveData* md = S(GANIM_CATCH_MD);
    EXPECT_EQ(0.0f, md->mfDuration);
    EXPECT_EQ(0.0f, md->mv3TakeoffPos.x) << "no takeoff: no offset";
    EXPECT_FLOAT_EQ(1.0f, md->mfMilestonePercent[SAVE_MILESTONE_END]);
}

TEST_F(GoalieSaveTest, EverySaveStandsInTheGridAndCellsHoldNoRepeats)
{
    Build();
    std::map<const SaveData*, int> seen;
    for (int c = 0; c < 7; ++c)
        for (int r = 0; r < 5; ++r) {
            // Counts start afresh in each cell, since a save may stand in several cells but only
            // once in each.
            std::map<const SaveData*, int> inCell;
            for (const SaveList::Entry* e = GoalieSave::GetCellList(c, r).m_Head; e != nullptr; e = e->next) {
                // The post-increment compares the count before this visit: 0 the first time, 1 on
                // a repeat, which fails.
                EXPECT_EQ(0, inCell[e->entry]++) << c << "," << r;
                ++seen[e->entry];
            }
        }
    // Indexing the map gives 0 for a save that no cell held, so a missing save fails here by name.
    for (int i = 0; i < 70; ++i)
        EXPECT_GT(seen[&GoalieSave::mpSaveTable[i]], 0) << GoalieSave::mpSaveTable[i].mszName;
    // An area's saves share the area's box.
    EXPECT_FLOAT_EQ(-0.45f, S(GANIM_CATCH_MD)->mv3GroupMinCoords.y);
    EXPECT_FLOAT_EQ(0.45f, S(GANIM_CATCH_MD)->mv3GroupMaxCoords.y);
    EXPECT_FLOAT_EQ(1.9f, S(GANIM_CATCH_LO)->mv3GroupMaxCoords.z);
    // A chain's saves share the chain's box; a lone save's box is its point.
    EXPECT_FLOAT_EQ(-0.5f, S(GANIM_PUNCH_R_HI)->mv3GroupMinCoords.y);
    EXPECT_FLOAT_EQ(1.75f, S(GANIM_PUNCH_R_HI)->mv3GroupMaxCoords.z);
    EXPECT_FLOAT_EQ(0.35f, S(GANIM_LEGSAVE_R_LO)->mv3GroupMaxCoords.y);
}

TEST_F(GoalieSaveTest, BlendsUseOneSaveAtTheirEdgesAndUpToFourBetween)
{
    Build();
    const struct {
        const char* what;
        zkVector3 target;
        int filled;          // slots in use
        float primary, composite;
    } cases[] = {
        {"on a save", V(0, 0.0f, 0.9f), 1, 0.0f, 0.0f},
        {"almost on a save (weight under 0.001)", V(0, 0.0f, 0.9f + 0.0003f), 1, 0.0f, 0.0f},
        {"up the centre column", V(0, 0.0f, 1.1f), 2, 0.5f, 0.0f},
        {"past the area's side: the outer column", V(0, 1.0f, 1.1f), 2, 0.5f, 0.0f},
        {"between two columns", V(0, 0.225f, 1.1f), 4, 0.5f, 0.5f},
    };
    // Worked weights: z 1.1 lies halfway between the rows at 0.9 and 1.3, and y 0.225 halfway
    // between the columns at 0 and 0.45, giving 0.5 each way and four slots. An offset of 0.0003
    // over the 0.4 gap is only 0.00075, so the neighbour is dropped.
    for (const auto& c : cases) {
        SaveBlendInfo info;
        const SaveData* rep = GoalieSave::GetClosestBlendedPos(info, c.target, S(GANIM_CATCH_MD));
        ASSERT_NE(nullptr, rep) << c.what;
        int filled = 0;
        for (const SaveData* s : info.mpSaveData)
            filled += s != nullptr;
        EXPECT_EQ(c.filled, filled) << c.what;
        EXPECT_NEAR(c.primary, info.mfSaveBlendPrimary, 1e-4f) << c.what;
        EXPECT_NEAR(c.composite, info.mfSaveBlendComposite, 1e-4f) << c.what;
        EXPECT_NEAR(c.target.z, info.mv3BlendedSavePos.z, 1e-3f) << c.what;
        // The targets have x 0, so the blended x comes from the clips and not from the target.
        EXPECT_FLOAT_EQ(0.35f, info.mv3BlendedSavePos.x) << c.what;
    }
    SaveBlendInfo info;
    GoalieSave::GetClosestBlendedPos(info, V(0, 1.0f, 1.1f), S(GANIM_CATCH_MD));
    EXPECT_EQ(S(GANIM_CATCH_R_MD), info.mpSaveData[SAVE_BLEND_PRIMARY]);
    // The target's y of 1.0 is held to the outer column at 0.45; the blend does not extrapolate.
    EXPECT_FLOAT_EQ(0.45f, info.mv3BlendedSavePos.y);
}

TEST_F(GoalieSaveTest, ALoneSaveReachesTowardTheTargetByAtMostATenth)
{
    Build();
    SaveData* special = S(GANIM_DIVE_CATCH_R_HI_SPEC); // a diving catch standing alone at (1.45, 1.6)
    SaveList list;
    // A list of one entry bypasses the grid, so no neighbouring save can answer instead.
    list.AddStart(special);
    const struct {
        float dy;
        bool found;
        float dist;
    } cases[] = {{0.05f, true, 0.0f}, {0.3f, true, 0.2f}, {0.7f, false, 0.0f}};
    // The reach is capped at 0.1: an offset of 0.05 is covered fully, 0.3 leaves 0.2, and 0.7
    // would leave 0.6, which is too far and finds nothing.
    for (const auto& c : cases) {
        SaveBlendInfo info;
        const SaveData* s = GoalieSave::FindBestInList(info, list, V(0, 1.45f + c.dy, 1.6f), 1.0f, 0xFFFF, false);
        EXPECT_EQ(c.found, s != nullptr) << c.dy;
        if (s != nullptr) {
            EXPECT_NEAR(c.dist, 1.45f + c.dy - info.mv3BlendedSavePos.y, 1e-4f) << c.dy;
        }
    }
    list.Clear();
}

TEST_F(GoalieSaveTest, SearchesKeepToTimeTypesAndTheNearCells)
{
    Build();
    SaveBlendInfo info;
    // Crouch to contact takes 0.3 s: a tenth less is too slow for every save.
    info.mfStartTime = 123.0f;
    EXPECT_EQ(nullptr, GoalieSave::FindBestSave(info, V(0, 0, 0.9f), 0.29f, true, 0xFFFF, false));
    EXPECT_EQ(123.0f, info.mfStartTime) << "a failed search leaves the blend alone";
    // In time: the start skips what the ball does not leave time for.
    SaveData* s = GoalieSave::FindBestSave(info, V(0, 0, 0.9f), 0.4f, false, 0xFFFF, false);
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(S(GANIM_CATCH_MD), s);
    // Contact comes at 0.5 s in the clip and the ball in 0.4 s, so play starts 0.1 s in. With 2 s
    // to spare the start stays at 0 instead of going negative.
    EXPECT_NEAR(0.1f, info.mfStartTime, 1e-5f);
    s = GoalieSave::FindBestSave(info, V(0, 0, 0.9f), 2.0f, false, 0xFFFF, false);
    EXPECT_EQ(0.0f, info.mfStartTime);
    // From the takeoff only takeoff to contact counts (0.2 s), and the takeoff offset moves the target.
    s = GoalieSave::FindBestSave(info, V(0, 0, 0.9f), 0.25f, false, 0xFFFF, true);
    ASSERT_NE(nullptr, s);
    // Types: without catches a deflection answers.
    s = GoalieSave::FindBestSave(info, V(0, 0, 0.9f), 1.0f, false, 0xFFFC, false);
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(SAVE_TYPE_DEFLECT, s->muSaveType);
    // Segment scales: every blended clip is timed to the blend (identical clips: 1).
    for (int m = 0; m < SAVE_MILESTONE_COUNT; ++m)
        EXPECT_NEAR(1.0f, info.mfMilestoneScale[SAVE_BLEND_PRIMARY][m], 1e-5f) << m;
    // A far corner with no save of the type in its cell is found only by the near search.
    EXPECT_EQ(nullptr, GoalieSave::FindBestSave(info, V(0, -1.45f, 1.75f), 1.0f, false, SAVE_TYPE_PUNCH, false));
    // Target, time and type mask match the failed search above; only the near-cell flag differs.
    s = GoalieSave::FindBestSave(info, V(0, -1.45f, 1.75f), 1.0f, true, SAVE_TYPE_PUNCH, false);
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(SAVE_TYPE_PUNCH, s->muSaveType);
}

TEST_F(GoalieSaveTest, TheStunnedGoaliesCheatTakesTheCatchesAway)
{
    Build();
    GameInfoManager* info = GameInfoManager::CreateInstance();
    // The cheat is set after Build, so it has to act during the search and not through the table's
    // contents.
    info->mUserInfo.mCheatOptions.mStunnedGoalies = true;
    // Sweeps 12 by 9 targets across the net, y from -1.45 to 1.3 and z from 0.1 to 1.7. The mask
    // admits all types, so only the cheat can keep catches out.
    for (float y = -1.45f; y < 1.5f; y += 0.25f)
        for (float z = 0.1f; z < 1.8f; z += 0.2f) {
            SaveBlendInfo blend;
            const SaveData* s = GoalieSave::FindBestSave(blend, V(0, y, z), 2.0f, true, 0xFFFF, false);
            // Finding no save is acceptable at a point; the rule is only that whatever is found is
            // no catch.
            if (s != nullptr) {
                EXPECT_FALSE(s->IsCatch()) << y << "," << z;
            }
        }
    // The manager is shared, so destroying it keeps the cheat from reaching later tests.
    GameInfoManager::DestroyInstance();
}
