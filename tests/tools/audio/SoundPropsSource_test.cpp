// The audio sources' reader: brace lists and patterns, the sound property source's statements and its faults, and
// the units and manifest written from it.
#include "tools/audio/AudioSourceText.h"
#include "tools/audio/SoundPropsWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

TEST(ExpandBraces, ListsAndRangesGoTogetherItemByItem)
{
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
    for (const char* bad : {"{a,b} {c,d,e}", "{a,b", "a}", "{a}", "{3..1}", "{x..y}", "{{a,b}}"}) {
        std::vector<std::string> out;
        std::string error;
        EXPECT_FALSE(ExpandBraces(bad, &out, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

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
    ASSERT_EQ(7u, s.mTables.size()) << "two general, four surface and one own";
    EXPECT_EQ("AB", s.mTables[0].mName);
    EXPECT_EQ("abgensoundproperties.htm", s.mTables[0].mSheet);
    EXPECT_EQ("ABGRASS", s.mTables[2].mName);
    EXPECT_EQ("abgrasssoundproperties", SoundPropUnitName(s.mTables[2]));
    EXPECT_EQ("other.htm", s.mTables[6].mSheet);
    ASSERT_EQ(3u, s.mTables[0].mRows.size());
    EXPECT_EQ("SFX_AB_A", s.mTables[0].mRows[0].mDefine);
    EXPECT_EQ("SFX_GEN_Shared", s.mTables[0].mRows[1].mDefine);
    EXPECT_EQ(0.7, s.mTables[0].mRows[1].mVolume);
    EXPECT_EQ(2u, s.mTables[1].mRows.size()) << "CD lacks ONLY";
    EXPECT_EQ("SFX_GEN_Step_Wood", s.mTables[3].mRows[0].mDefine);
    EXPECT_TRUE(s.mTables[4].mRows.empty());

    // Effects by name; the missing define has none; groups by the first pattern.
    std::vector<std::string> names;
    for (const SoundEffectSource& e : s.mEffects)
        names.push_back(e.mName);
    EXPECT_EQ((std::vector<std::string>{"SFX_AB_A", "SFX_CD_A", "SFX_GEN_Only", "SFX_GEN_Shared", "SFX_GEN_Spare",
                                        "SFX_GEN_Step_Grass", "SFX_GEN_Step_Wood"}),
              names);
    EXPECT_EQ(std::vector<u32>{1}, s.mEffects[0].mGroups);
    EXPECT_EQ((std::vector<u32>{0, 1}), s.mEffects[1].mGroups);
    EXPECT_EQ(std::vector<u32>{0}, s.mEffects[5].mGroups);
    EXPECT_EQ(4, s.mEffects[3].mVolumeGroup) << "the first row's group";

    const auto units = WriteSoundPropUnits(s);
    ASSERT_EQ(9u, units.size());
    EXPECT_EQ("SoundPropTables.h", units[0].first);
    EXPECT_NE(std::string::npos, units[0].second.find("class ABSoundPropAccessor final : public SoundPropTable"));
    EXPECT_EQ("abgensoundproperties.cpp", units[1].first);
    EXPECT_NE(std::string::npos,
              units[1].second.find("{\"TYPE_2\", \"SFX_GEN_Shared\", 0.7f, 0.0f, 0.5f, 4, 0},"));
    EXPECT_NE(std::string::npos, units[1].second.find("constinit SoundPropAccessor* gpABSoundPropAccessor"));
    EXPECT_EQ("OrvaneSoundDefines.cpp", units.back().first);
    EXPECT_NE(std::string::npos, units.back().second.find("{1, \"GRP_B\", 0},\n    {0, \"GRP_A\", 0},\n    {0, \"SFX_AB_A\", 0},"));
    EXPECT_NE(std::string::npos, units.back().second.find("return 9;"));

    SynthList sounds;
    ASSERT_TRUE(ReadSynthList("sound a tone 0.1\nsound b noise 1 loop\nuse SFX_GEN_* b\nuse SFX_* a\n", &sounds, &error))
        << error;
    std::string manifest;
    ASSERT_TRUE(WriteBankManifest(s, sounds, &manifest, &error)) << error;
    EXPECT_NE(std::string::npos, manifest.find("sample 1 b.wav adpcm loop 0 16000\n"));
    EXPECT_NE(std::string::npos, manifest.find("effect 0 0 group=4  # SFX_AB_A\n"));
    EXPECT_NE(std::string::npos, manifest.find("effect 2 1 group=1  # SFX_GEN_Only\n"));
    EXPECT_NE(std::string::npos, manifest.find("group 1 0 1 2 3 4 6  # GRP_B\n")) << manifest;
    EXPECT_NE(std::string::npos, manifest.find("group 0 1 2 3 4 5 6  # GRP_A\n"));
    sounds.mUses.pop_back();
    EXPECT_FALSE(WriteBankManifest(s, sounds, &manifest, &error));
    EXPECT_NE(std::string::npos, error.find("SFX_AB_A")) << error;
}

TEST(ReadSoundPropsSource, RefusesFaultsWithTheirLine)
{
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
    SoundPropsSource s;
    std::string error;
    EXPECT_FALSE(ReadSoundPropsSource("characters A\nsurfaces X\nrow A T SFX_T 1 0 1\ngroup G 0\n", &s, &error));
    EXPECT_NE(std::string::npos, error.find("no group brings SFX_T")) << error;
}

TEST(ReadSynthList, SoundsAreTheSameEveryTimeAndLoopsHoldWholePeriods)
{
    SynthList list;
    std::string error;
    ASSERT_TRUE(ReadSynthList("sound t tone 0.5 freq=1001 rate=8000 loop\n"
                              "sound n noise 0.2 low=0.5 decay=0.05 level=0.9\n"
                              "use A_* n\nuse * t\n",
                              &list, &error))
        << error;
    EXPECT_EQ(1, list.SoundFor("A_b"));
    EXPECT_EQ(0, list.SoundFor("B"));
    const std::vector<s16> tone = RenderSynthSound(list.mSounds[0]);
    ASSERT_EQ(4000u, tone.size());
    EXPECT_NEAR(0, tone.front(), 1);
    // 500 whole periods (1000 Hz) in the loop: the sample after the last is the first again.
    EXPECT_NEAR(tone[1], std::lround(2 * tone[0] - tone[tone.size() - 1] + 0.0), 400) << "the loop joins smoothly";
    const std::vector<s16> noise = RenderSynthSound(list.mSounds[1]);
    EXPECT_EQ(noise, RenderSynthSound(list.mSounds[1]));
    s16 peak = 0;
    for (s16 v : noise)
        peak = std::max<s16>(peak, static_cast<s16>(std::abs(v)));
    EXPECT_LE(peak, 0.9 * 32767 + 1);
    EXPECT_GT(peak, 0.6 * 32767);
    EXPECT_EQ(0, noise.back()) << "faded out at the end";

    for (const char* bad : {"sound x tone 0", "sound x hum 1", "sound x tone 1 freq=9000", "sound x tone 1 to=300 loop",
                            "sound x tone 1\nsound x noise 1", "use * nothing", "sound x tone 1 wave=pulse",
                            "sound x noise 1 low=1", "sound x crowd 1 freq=150"}) {
        EXPECT_FALSE(ReadSynthList(bad, &list, &error)) << bad;
        EXPECT_NE(std::string::npos, error.find("line ")) << bad << ": " << error;
    }
}

// The strength of `hz` in `pcm` (Goertzel), 0 to about 1 for a full-scale sine.
f64 Strength(const std::vector<s16>& pcm, f64 hz, u32 rate)
{
    const f64 w = 2 * M_PI * hz / rate;
    f64 s1 = 0, s2 = 0;
    for (s16 v : pcm) {
        const f64 s0 = v / 32768.0 + 2 * std::cos(w) * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return std::sqrt(s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2) * 2 / pcm.size();
}

TEST(ReadSynthList, TheCrowdBabblesWithoutAGapAndTheWhistleSoundsTwoCloseTones)
{
    SynthList list;
    std::string error;
    ASSERT_TRUE(ReadSynthList("sound bed crowd 2.0 talkers=30 cheers=4 claps=5 freq=150 loop\n"
                              "sound ref whistle 0.5 freq=2700 trill=30 rate=32000\n",
                              &list, &error))
        << error;
    const std::vector<s16> bed = RenderSynthSound(list.mSounds[0]);
    EXPECT_EQ(bed, RenderSynthSound(list.mSounds[0]));
    // Every 50 ms of the bed sounds, and its end runs into its start as smoothly as its samples follow each other.
    f64 meanStep = 0;
    for (size_t i = 1; i < bed.size(); ++i)
        meanStep += std::abs(bed[i] - bed[i - 1]);
    meanStep /= bed.size() - 1;
    EXPECT_LT(std::abs(bed.front() - bed.back()), 4 * meanStep) << "the loop joins";
    for (size_t at = 0; at + 800 <= bed.size(); at += 800) {
        f64 sum = 0;
        for (size_t i = at; i < at + 800; ++i)
            sum += f64(bed[i]) * bed[i];
        EXPECT_GT(std::sqrt(sum / 800), 300) << "silent 50 ms at sample " << at;
    }
    // The whistle: both chambers' tones, the second 6 % above the first, and little between or below them.
    const std::vector<s16> ref = RenderSynthSound(list.mSounds[1]);
    const f64 low = Strength(ref, 2700, 32000), high = Strength(ref, 2700 * 1.06, 32000);
    EXPECT_GT(low, 0.05);
    EXPECT_GT(high, 0.5 * low);
    EXPECT_LT(Strength(ref, 2000, 32000), 0.1 * low);
    EXPECT_LT(Strength(ref, 2780, 32000), 0.5 * low);
}

} // namespace
