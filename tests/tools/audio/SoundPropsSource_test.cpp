// The audio sources' reader: brace lists and patterns, the sound property source's statements and its faults, and
// the units and manifest written from it.
#include "tools/audio/AudioSourceText.h"
#include "tools/audio/SoundPropsWriter.h"

#include <gtest/gtest.h>

namespace {

// Lists in one line advance together and are not multiplied out: two lists of three items give
// three lines, not nine. That is why they must agree in length. A line with no braces comes back
// as the only result.
TEST(ExpandBraces, ListsAndRangesGoTogetherItemByItem)
{
    // An item may be empty, so "T{,_L,_R}" starts with plain "T". A range keeps the width its
    // numbers are written with: {08..10} gives 08, 09, 10, while {1..3} gives bare digits.
    const struct {
        const char* mpLine;
        std::vector<std::string> mWant;
    } cases[] = {
        {"a b", {"a b"}},
        {"X_{01..03} Y_{1..3}", {"X_01 Y_1", "X_02 Y_2", "X_03 Y_3"}},
        {"T{,_L,_R} D_{a,b,c}", {"T D_a", "T_L D_b", "T_R D_c"}},
        {"{08..10}", {"08", "09", "10"}},
        {"one {a,b} two", {"one a two", "one b two"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> out;
        std::string error;
        EXPECT_TRUE(ExpandBraces(c.mpLine, &out, &error)) << c.mpLine << ": " << error;
        EXPECT_EQ(c.mWant, out) << c.mpLine;
    }
    // In order: lists of two and three items, a brace never closed, one never opened, a list of
    // one item, a range running down, a range without numbers, and a list inside a list. The
    // reader must refuse each and also leave a message.
    for (const char* bad : {"{a,b} {c,d,e}", "{a,b", "a}", "{a}", "{3..1}", "{x..y}", "{{a,b}}"}) {
        std::vector<std::string> out;
        std::string error;
        EXPECT_FALSE(ExpandBraces(bad, &out, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

// The pattern has to cover the whole text, so one without a star matches only its equal, and
// "a*b*c" fails on "aXbYc_" because of the character after the c. A star may also stand for
// nothing, as the last one in "*_Grass*" does at the end of "SFXBALL_Roll_Grass".
TEST(MatchPattern, StarsStandForAnyText)
{
    const struct {
        const char* mpPattern;
        const char* mpText;
        bool mWant;
    } cases[] = {
        {"SFXFE_*", "SFXFE_Accept", true},    {"SFXFE_Accept", "SFXFE_Accept_Zibbo", false},
        {"*_Grass*", "SFXBALL_Roll_Grass", true}, {"*_Grass*", "SFXCHAR_GEN_Run_Grass_01", true},
        {"*_Grass*", "SFXBALL_Glass", false}, {"SFXCHAR_*_Run_*", "SFXCHAR_BIG_Run_Wood_05", true},
        {"*", "", true},                       {"a*b*c", "aXbYbZc", true}, {"a*b*c", "aXbYc_", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.mWant, MatchPattern(c.mpPattern, c.mpText)) << c.mpPattern << " ~ " << c.mpText;
}

// The expected values below are worked out from these 15 lines, so a change here moves table, row
// and effect numbers, and the line number in the refusal test. In a row, @ becomes the character's
// name and $ the surface's. The two brace lists of the first row go together: TYPE_1 gets SFX_@_A
// and TYPE_2 gets SFX_@_B.
const char* const kSmall = R"(characters AB CD
surfaces Grass Wood
row chars          TYPE_{1..2} SFX_@_{A,B} 0.5 0.5 4
row chars-CD       ONLY        SFX_GEN_Only 1 0 1
row AB:surfaces    STEP        SFX_GEN_Step_$ 0.3 0.8 1
set AB             TYPE_2      define=SFX_GEN_Shared volume=0.7
table OWN other.htm
row OWN            CROWD       SFX_GEN_Shared 0.5 0.5 2
group GRP_B 1
group GRP_A 0
unused SFX_GEN_Spare
missing SFX_CD_B
place *_Grass*     GRP_A
place SFX_AB_*     GRP_B
place SFX_*        GRP_A GRP_B
)";

TEST(ReadSoundPropsSource, TablesRowsAndDefines)
{
    SoundPropsSource s;
    std::string error;
    ASSERT_TRUE(ReadSoundPropsSource(kSmall, &s, &error)) << error;
    // Order of the tables: AB and CD at 0 and 1, AB's Grass and Wood at 2 and 3, CD's at 4 and 5,
    // then OWN at 6. The indexes used below depend on it.
    ASSERT_EQ(7u, s.mTables.size()) << "two general, four surface and one own";
    EXPECT_EQ("AB", s.mTables[0].mName);
    EXPECT_EQ("abgensoundproperties.htm", s.mTables[0].mSheet);
    EXPECT_EQ("ABGRASS", s.mTables[2].mName);
    EXPECT_EQ("abgrasssoundproperties", SoundPropUnitName(s.mTables[2]));
    EXPECT_EQ("other.htm", s.mTables[6].mSheet);
    ASSERT_EQ(3u, s.mTables[0].mRows.size());
    EXPECT_EQ("SFX_AB_A", s.mTables[0].mRows[0].mDefine);
    // The "set" line changed this row for AB alone, replacing SFX_AB_B and the volume 0.5. CD
    // keeps its own TYPE_2.
    EXPECT_EQ("SFX_GEN_Shared", s.mTables[0].mRows[1].mDefine);
    EXPECT_EQ(0.7, s.mTables[0].mRows[1].mVolume);
    EXPECT_EQ(2u, s.mTables[1].mRows.size()) << "CD lacks ONLY";
    EXPECT_EQ("SFX_GEN_Step_Wood", s.mTables[3].mRows[0].mDefine);
    // The STEP row was given to AB's surfaces only, so CD's Grass table exists but holds nothing.
    EXPECT_TRUE(s.mTables[4].mRows.empty());

    // Effects by name; the missing define has none; groups by the first pattern.
    std::vector<std::string> names;
    for (const SoundEffectSource& e : s.mEffects)
        names.push_back(e.mName);
    // The position in this sorted list is the effect's number in the manifest below. SFX_AB_B is
    // absent because "set" replaced its only use, SFX_CD_B because it is declared missing;
    // SFX_GEN_Spare is present although no row plays it.
    EXPECT_EQ((std::vector<std::string>{"SFX_AB_A", "SFX_CD_A", "SFX_GEN_Only", "SFX_GEN_Shared", "SFX_GEN_Spare",
                                        "SFX_GEN_Step_Grass", "SFX_GEN_Step_Wood"}),
              names);
    // These are group ids, not positions: GRP_B is declared first but has id 1. SFX_AB_A also fits
    // the last pattern, SFX_*, yet gets only the group of the earlier SFX_AB_*.
    EXPECT_EQ(std::vector<u32>{1}, s.mEffects[0].mGroups);
    EXPECT_EQ((std::vector<u32>{0, 1}), s.mEffects[1].mGroups);
    EXPECT_EQ(std::vector<u32>{0}, s.mEffects[5].mGroups);
    // Two rows play SFX_GEN_Shared: AB's TYPE_2 with volume group 4 and OWN's CROWD with 2.
    EXPECT_EQ(4, s.mEffects[3].mVolumeGroup) << "the first row's group";

    const auto units = WriteSoundPropUnits(s);
    // One header, one unit for each of the seven tables, and the defines last.
    ASSERT_EQ(9u, units.size());
    EXPECT_EQ("SoundPropTables.h", units[0].first);
    EXPECT_NE(std::string::npos, units[0].second.find("class ABSoundPropAccessor final : public SoundPropTable"));
    EXPECT_EQ("abgensoundproperties.cpp", units[1].first);
    EXPECT_NE(std::string::npos,
              units[1].second.find("{\"TYPE_2\", \"SFX_GEN_Shared\", 0.7f, 0.0f, 0.5f, 4, 0},"));
    EXPECT_NE(std::string::npos, units[1].second.find("constinit SoundPropAccessor* gpABSoundPropAccessor"));
    EXPECT_EQ("OrvaneSoundDefines.cpp", units.back().first);
    // Groups come before effects and in the order of the source, not of their ids. Two groups and
    // seven effects make the 9 entries.
    EXPECT_NE(std::string::npos, units.back().second.find("{1, \"GRP_B\", 0},\n    {0, \"GRP_A\", 0},\n    {0, \"SFX_AB_A\", 0},"));
    EXPECT_NE(std::string::npos, units.back().second.find("return 9;"));

    SynthList sounds;
    ASSERT_TRUE(ReadSynthList("sound part noise 0.05\nsound a mix 0.1 with=part\nsound b noise 1 loop\n"
                              "use SFX_GEN_* b\nuse SFX_* a\n",
                              &sounds, &error))
        << error;
    std::string manifest;
    ASSERT_TRUE(WriteBankManifest(s, sounds, &manifest, &error)) << error;
    // Samples are numbered among the sounds that effects use, not by their place in the list:
    // "part" is skipped, so a is 0 and b is 1. The loop of b ends at 16000, one second at 16000
    // samples a second.
    EXPECT_NE(std::string::npos, manifest.find("sample 0 a.wav adpcm\n"));
    EXPECT_EQ(std::string::npos, manifest.find("part.wav")) << "a mix's layer alone stays out of the bank";
    EXPECT_NE(std::string::npos, manifest.find("sample 1 b.wav adpcm loop 0 16000\n"));
    // An effect line holds the effect's number, then its sample's. SFX_AB_A fits only the second
    // use and gets a (0); SFX_GEN_Only fits both and gets b (1) from the first.
    EXPECT_NE(std::string::npos, manifest.find("effect 0 0 group=4  # SFX_AB_A\n"));
    EXPECT_NE(std::string::npos, manifest.find("effect 2 1 group=1  # SFX_GEN_Only\n"));
    // The first number is the group's id, the rest are effects. GRP_B lacks 5 (SFX_GEN_Step_Grass)
    // and GRP_A lacks 0 (SFX_AB_A), the two effects placed in a single group.
    EXPECT_NE(std::string::npos, manifest.find("group 1 0 1 2 3 4 6  # GRP_B\n")) << manifest;
    EXPECT_NE(std::string::npos, manifest.find("group 0 1 2 3 4 5 6  # GRP_A\n"));
    // Without "use SFX_* a" nothing gives SFX_AB_A a sound, and the writer must fail and name it.
    sounds.mUses.pop_back();
    EXPECT_FALSE(WriteBankManifest(s, sounds, &manifest, &error));
    EXPECT_NE(std::string::npos, error.find("SFX_AB_A")) << error;
}

TEST(ReadSoundPropsSource, RefusesFaultsWithTheirLine)
{
    // Several cases depend on what kSmall already declares: TYPE_1 comes from its first row, a
    // third group makes the allowed ids 0 to 2, and SFX_AB_A is played by AB's TYPE_1. The NOWHERE
    // case needs its row first, so that the unknown group is the fault that is met.
    const struct {
        const char* mpChange;  // replaces the line starting with the same word, or is appended
        const char* mpWant;
    } cases[] = {
        {"row chars TYPE_1 SFX_X 0.5 0.5 4", "line 16: AB has TYPE_1 already"},
        {"row chars T SFX_X 1.5 0.5 4", "is not a level"},
        {"row chars T SFX_X 0.5 0.5 3", "volume group is 1, 2 or 4"},
        {"row chars-XY T SFX_X 0.5 0.5 1", "'XY' is not a character"},
        {"row NONE T SFX_X 0.5 0.5 1", "no table NONE"},
        {"row AB T SFX_$ 0.5 0.5 1", "names no surface"},
        {"set CD NOPE volume=1", "CD has no row NOPE"},
        {"set AB TYPE_1 colour=red", "unknown change"},
        {"group GRP_C 5", "group ids must be 0 to 2"},
        {"row OWN T NOWHERE 0.5 0.5 1\nplace NOWHERE GRP_C", "unknown group GRP_C"},
        {"unused SFX_AB_A", "is played by a row"},
        {"missing SFX_NEVER", "is played by no row"},
        {"row OWN T SFX_{a,b 0.5 0.5 1", "not closed"},
        {"frobnicate", "unknown statement"},
        {"row OWN T\"x SFX_A 0.5 0.5 1", "names are letters, digits and '_' only"},
        {"table OWN", "exists already"},
    };
    for (const auto& c : cases) {
        SoundPropsSource s;
        std::string error;
        const std::string text = std::string(kSmall) + c.mpChange + "\n";
        EXPECT_FALSE(ReadSoundPropsSource(text, &s, &error)) << c.mpChange;
        EXPECT_NE(std::string::npos, error.find(c.mpWant)) << c.mpChange << ": " << error;
    }
    // This fault needs a source of its own: kSmall's last pattern, SFX_*, would give SFX_T its
    // groups.
    SoundPropsSource s;
    std::string error;
    EXPECT_FALSE(ReadSoundPropsSource("characters A\nsurfaces X\nrow A T SFX_T 1 0 1\ngroup G 0\n", &s, &error));
    EXPECT_NE(std::string::npos, error.find("no group brings SFX_T")) << error;
}

} // namespace
