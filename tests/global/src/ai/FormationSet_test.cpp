// Reading "FormationSets.ini": slots from AI space into the team frame, defaults, the formation ids over all sets,
// and untrusted files (counts, missing formations, too many formations, bad values); reloads that read nothing.
#include "global/src/ai/FormationDefines.h"

#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/global/src/ai/MatchBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Each test builds formation text in memory, writes it to a temporary disc and parses it back,
// then checks the resulting array of sets field by field. The fixture holds one parse result at a
// time, an array with its count, and both are handed back together to be freed before the next
// read and at teardown. Tests on bad input also capture the printed output, so they check how
// often the loader complains as well as what it keeps.
class FormationSetTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT ends a test early, so the last array read is still freed.
    void TearDown() override { FormationSet::FreeSets(mSets, mCount); }

    // Writes the text as the file and reads it.
    void Read(const std::string& text)
    {
        // Loading overwrites mSets, so the previous array must go first or it would leak when a
        // test reads more than once. On the first call this passes null and a count of 0.
        FormationSet::FreeSets(mSets, mCount);
        mDisc.Write("f.ini", text);
        mSets = FormationSet::LoadFormationSets("f.ini", mCount);
    }
    // Formation f with all four slots at (x + k / 10, y).
    static std::string Formation(int f, const std::string& name, float x = 2.0f, float y = 0.0f)
    {
        // Only the name and the slot places are written. Key slot and radii therefore take their
        // defaults unless a test appends lines for them, and the section is whichever header the
        // caller put before this text.
        std::string out = "F" + std::to_string(f) + "_NAME = " + name + "\n";
        for (int k = 0; k < 4; ++k) {
            out += "F" + std::to_string(f) + "_P" + std::to_string(k) + "_X = " + std::to_string(x + k * 0.1f) + "\n";
            out += "F" + std::to_string(f) + "_P" + std::to_string(k) + "_Y = " + std::to_string(y) + "\n";
        }
        return out;
    }

    TempDisc mDisc;
    FormationSet* mSets = nullptr;
    int mCount = 0;
};

} // namespace

TEST_F(FormationSetTest, SlotsComeIntoTheTeamFrameAndMissingKeysTakeTheirDefaults)
{
    // The header and key of the second set are in lower case and must still match. Slot 2 has no Y
    // and slot 3 no place at all, which exposes the defaults.
    Read("Number Of Formation Sets = 2\n"
         "[FORMATION_SET0]\n"
         "F0_NAME = First\nF0_KEY_POS = 2\n"
         "F0_P0_X = 2\nF0_P0_Y = 0\nF0_P1_X = 4\nF0_P1_Y = 1\nF0_P2_X = 0\nF0_P3_CAPTAINPREF = 0.5\n"
         "F1_NAME = Second\nF1_INRADIUS = 3.5\nF1_OUTRADIUS = true\n"
         "[formation_set1]\n"
         "f0_name = Third\n");
    ASSERT_EQ(2, mCount);
    ASSERT_NE(nullptr, mSets);
    EXPECT_EQ(0, mSets[0].m_ID);
    EXPECT_EQ(1, mSets[1].m_ID);
    ASSERT_EQ(2, mSets[0].m_NumFormationDefs);
    ASSERT_EQ(1, mSets[1].m_NumFormationDefs);
    EXPECT_TRUE(mSets[0].m_AutoDelete);

    const FormationSpec& first = mSets[0].m_FormationDefArray[0];
    EXPECT_STREQ("First", first.m_Name);
    EXPECT_EQ(0, first.m_ID);
    EXPECT_EQ(2, first.m_iKeyIndex);
    EXPECT_EQ(7.0f, first.m_InRadius);
    EXPECT_EQ(11.0f, first.m_OutRadius);
    // X 2, Y 0 is the origin, and X 4, Y 1 gives (20.60211, 12.0825). Slots 2 and 3 land on the
    // same corner because a missing X counts as 0 and a missing Y as -1.
    const struct {
        float x, y;
    } slots[4] = {{0.0f, 0.0f}, {20.60211f, 12.0825f}, {-20.60211f, -12.0825f}, {-20.60211f, -12.0825f}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(slots[k].x, first.m_Positions[k].m_Location.x, 1e-4f) << "slot " << k;
        EXPECT_NEAR(slots[k].y, first.m_Positions[k].m_Location.y, 1e-4f) << "slot " << k;
    }
    EXPECT_EQ(0.5f, first.m_Positions[3].m_CaptainPreference);
    EXPECT_NEAR(-20.60211f, first.m_v2Min.x, 1e-4f);
    EXPECT_NEAR(12.0825f, first.m_v2Max.y, 1e-4f);
    // The centre is the mean of the four slots, not the middle of the bounds: (0 + 20.6 - 20.6 -
    // 20.6) / 4 in x.
    EXPECT_NEAR(-20.60211f / 4.0f, first.m_v2Center.x, 1e-4f);
    EXPECT_NEAR(-12.0825f / 4.0f, first.m_v2Center.y, 1e-4f);
    EXPECT_NEAR(-20.60211f, first.GetKeyLocation().x, 1e-4f);

    const FormationSpec& second = mSets[0].m_FormationDefArray[1];
    EXPECT_EQ(-1, second.m_iKeyIndex);
    EXPECT_EQ(0.0f, second.GetKeyLocation().x) << "no key slot";
    EXPECT_EQ(3.5f, second.m_InRadius);
    EXPECT_EQ(1.0f, second.m_OutRadius) << "a value of another type is converted";
    // Ids run on over the sets; the set finds its formation by id.
    EXPECT_EQ(2, mSets[1].m_FormationDefArray[0].m_ID);
    EXPECT_STREQ("Third", mSets[1].m_FormationDefArray[0].m_Name);
    EXPECT_EQ(&mSets[1].m_FormationDefArray[0], mSets[1].GetFormationSpecFromID(2));
    // Id 0 exists but belongs to set 0, so this set must not answer for it.
    for (int id : {-1, 0, 3, 99})
        EXPECT_EQ(nullptr, mSets[1].GetFormationSpecFromID(id)) << id;
    // Here 1 is an index within the set, which holds a single formation.
    EXPECT_EQ(nullptr, mSets[1].GetFormationSpec(1));
}

TEST_F(FormationSetTest, FormationsAreReadFromNumberZeroOnward)
{
    // Reading stops at the first missing number, so formation 3 is lost behind the gap at 2. Had
    // "F02" counted as formation 2, the gap would be closed and the set would hold four.
    Read("Number Of Formation Sets = 2\n[FORMATION_SET0]\n" + Formation(1, "NoZero") + Formation(2, "AlsoLost") +
         "[FORMATION_SET1]\n" + Formation(0, "A") + Formation(1, "B") + Formation(3, "AfterAGap") +
         Formation(1, "Again") + "F02_NAME = LeadingZero\n");
    ASSERT_EQ(2, mCount);
    EXPECT_EQ(0, mSets[0].m_NumFormationDefs) << "a set without formation 0 has none";
    EXPECT_EQ(nullptr, mSets[0].m_FormationDefArray);
    ASSERT_EQ(2, mSets[1].m_NumFormationDefs);
    EXPECT_EQ(0, mSets[1].m_FormationDefArray[0].m_ID);
    EXPECT_STREQ("Again", mSets[1].m_FormationDefArray[1].m_Name) << "a later line wins";

    // No file, no count, a count of 0: nothing.
    for (const char* text : {"", "[FORMATION_SET0]\nF0_NAME = x\n", "Number Of Formation Sets = 0\n"}) {
        Read(text);
        EXPECT_EQ(nullptr, mSets) << text;
        EXPECT_EQ(0, mCount) << text;
    }
    // This load bypasses Read, so the old result has to be freed by hand.
    FormationSet::FreeSets(mSets, mCount);
    mSets = FormationSet::LoadFormationSets("missing.ini", mCount);
    EXPECT_EQ(nullptr, mSets);
}

TEST_F(FormationSetTest, UntrustedCountsAndValuesAreBoundedAndReported)
{
    std::string many = "Number Of Formation Sets = 2\n[FORMATION_SET0]\n";
    // Formations 0 to 43 are two more than a set keeps, yet they must cause one warning in total,
    // not one each.
    for (int f = 0; f < 44; ++f)
        many += Formation(f, "M" + std::to_string(f));
    many += "[FORMATION_SET1]\n" + Formation(0, "Next");
    {
        zkCapturePrints prints;
        Read(many);
        const std::string out = prints.Take();
        EXPECT_EQ(1, zkCapturePrints::Count(out, "Warning: ")) << out;
        EXPECT_EQ(0, zkCapturePrints::Count(out, "Error: ")) << out;
    }
    ASSERT_EQ(2, mCount);
    EXPECT_EQ(FormationSet::kMaxFormations, mSets[0].m_NumFormationDefs);
    EXPECT_EQ(42, mSets[1].m_FormationDefArray[0].m_ID) << "ids go on after the last formation kept";

    const std::string longName(40, 'n');
    {
        zkCapturePrints prints;
        // The appended lines follow the helper's own, so the nan replaces the 2.1 it wrote for
        // slot 1. Key 7 lies outside the slots 0 to 3, and set 4 is one past the last set kept.
        Read("Number Of Formation Sets = 9\n[FORMATION_SET0]\n" + Formation(0, longName) +
             "F0_KEY_POS = 7\nF0_INRADIUS = -2\nF0_OUTRADIUS = nan\nF0_P1_X = nan\n" + Formation(1, "12") +
             "[FORMATION_SET4]\n" + Formation(0, "Ignored"));
        const std::string out = prints.Take();
        // Nine sets, and the two values that are no finite number (the store reads them as their defaults).
        EXPECT_EQ(3, zkCapturePrints::Count(out, "Warning: ")) << out;
        EXPECT_EQ(2, zkCapturePrints::Count(out, "Error: ")) << out; // the key and the inner radius
    }
    ASSERT_EQ(FormationSet::kMaxSets, mCount);
    const FormationSpec& bad = mSets[0].m_FormationDefArray[0];
    // 31 of the 40 characters stay, and the stored name is still terminated.
    EXPECT_EQ(31u, std::string(bad.m_Name).size());
    EXPECT_EQ(-1, bad.m_iKeyIndex);
    EXPECT_EQ(7.0f, bad.m_InRadius);
    EXPECT_EQ(11.0f, bad.m_OutRadius);
    // X falls back to 0, not to the earlier 2.1, which would have put the slot at about 1.03.
    EXPECT_NEAR(-20.60211f, bad.m_Positions[1].m_Location.x, 1e-4f) << "as if missing";
    // One nan among the slots would otherwise spread through the mean.
    EXPECT_TRUE(std::isfinite(bad.m_v2Center.x));
    EXPECT_STREQ("12", mSets[0].m_FormationDefArray[1].m_Name) << "a number as a name is its text";
    // The clamped count still creates sets whose sections are absent; they are simply empty.
    EXPECT_EQ(0, mSets[3].m_NumFormationDefs);

    zkCapturePrints prints;
    // A negative count gives no sets, as 0 does, but must also be reported as an error.
    Read("Number Of Formation Sets = -3\n");
    EXPECT_EQ(nullptr, mSets);
    EXPECT_EQ(1, zkCapturePrints::Count(prints.Take(), "Error: "));
}
