// The name tables and helpers: converters, string ids against the English table, portrait names, highlight
// sounds and the database's name services.
#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkString.h"
#include "global/src/audio/AudioLoader.h"
#include "global/src/db/DbServices.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/fe/FEAudio.h"
#include "global/src/fe/FENameHelpers.h"
#include "global/src/fe/FEStringIds.h"
#include "tests/CallTraceHelpers.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

// Checks the functions that turn team, sidekick, mode, trophy and stadium ids into names, string
// ids and file names, and names back into ids. Expected values are either written out here or read
// from the source data, where the English string table and the trophy bundle's manifest are parsed
// to prove that what the code refers to exists. Some tests work on global state, namely the game
// info instance, the audio started flag and the sound lookup, and clear or restore it at their
// end. A failed ASSERT leaves a test at once, so none stands between such a change and its
// clean-up.
TEST(FENames, ConvertersIgnoreCaseAndRefuseTheUnknown)
{
    EXPECT_EQ(TEAM_ZIBBO, ConvertToTeamID("ZIBBO"));
    EXPECT_EQ(TEAM_MYSTERY, ConvertToTeamID("Mystery"));
    // A name must match in full, so a prefix of "zibbo" is refused, as is a null pointer.
    EXPECT_EQ(TEAM_INVALID, ConvertToTeamID("zibb"));
    EXPECT_EQ(TEAM_INVALID, ConvertToTeamID(nullptr));
    EXPECT_EQ(SK_BOLTERS, ConvertToSidekickID("Bolter"));
    // The mystery sidekick has a name, as the last check shows, but converting that name back is
    // refused.
    EXPECT_EQ(SK_INVALID, ConvertToSidekickID("myst_sidekick"));
    // Each team's name must convert back to the same id, so a team added to the enum without a
    // matching name fails here.
    for (s32 t = 0; t < NUM_TEAMS; ++t)
        EXPECT_EQ(t, ConvertToTeamID(GetTeamName(static_cast<eTeamID>(t))));
    EXPECT_EQ(ZIBBO, ConvertToCharacterClass(TEAM_ZIBBO));
    EXPECT_EQ(MYSTERY, ConvertToCharacterClass(SK_MYSTERY));
    EXPECT_EQ(FESSEL, ConvertToCharacterClass(SK_FESSEL));
    EXPECT_EQ(CHARACTER_CLASS_INVALID, ConvertToCharacterClass(TEAM_INVALID));
    EXPECT_STREQ("myst_sidekick", GetSidekickName(SK_MYSTERY));
}

TEST(FENames, IdsOutsideTheTablesAreReported)
{
    zkCapturePrints prints;
    // NUM_TEAMS is the first value past the table and TEAM_INVALID is the invalid id; both give an
    // empty string, not null.
    EXPECT_STREQ("", GetTeamName(NUM_TEAMS));
    EXPECT_STREQ("", GetTeamName(TEAM_INVALID));
    EXPECT_STREQ("", GetSidekickName(SK_INVALID));
    EXPECT_STREQ("", GetSidekickName(NUM_SIDEKICKS));
    EXPECT_EQ(FEStringIds::kNotYetDefined, GetLOCSidekickName(SK_INVALID));
    EXPECT_EQ(FEStringIds::kNotYetDefined, GetLOCTeamName(static_cast<eTeamID>(9)));
    EXPECT_EQ(FEStringIds::kNotYetDefined, GetLOCModeName(GM_DEMO));
    EXPECT_EQ(FEStringIds::kNotYetDefined, GetLOCStandingsName(GM_INVALID));
    EXPECT_EQ(FEStringIds::kNotYetDefined, GetLOCTrophyName(NUM_TROPHIES));
    EXPECT_EQ(FEStringIds::kNotYetDefined, GetLOCRank(14));
    EXPECT_EQ(FEStringIds::kNotYetDefined, GetStadiumStringID(MAX_STADIUMS));
    // Eleven calls were made above, so each must report exactly one error. A call added to this
    // test needs the count raised with it.
    EXPECT_EQ(11, zkCapturePrints::Count(prints.Take(), "Error: "));
}

TEST(FENames, StringIdsFollowTheirTables)
{
    EXPECT_EQ(zkStringLowerHash("CHAR_ZIBBO"), GetLOCTeamName(TEAM_ZIBBO));
    EXPECT_EQ(zkStringLowerHash("CHAR_PUFFET"), GetLOCSidekickName(SK_PUFFET));
    // The cup's mode shares its string id with its trophy, and a friendly uses the same id for its
    // mode and its standings.
    EXPECT_EQ(GetLOCTrophyName(TROPHY_AEGIS_CUP), GetLOCModeName(GM_AEGIS_CUP));
    EXPECT_EQ(GetLOCModeName(GM_FRIENDLY), GetLOCStandingsName(GM_FRIENDLY));
    EXPECT_EQ(zkStringLowerHash("STAD_QUELLA"), GetStadiumStringID(STAD_QUELLA_PUFFET_STADIUM));
    EXPECT_EQ(zkStringLowerHash("STAD_SKARNHOLD"), GetStadiumStringID(STAD_SKARNHOLD));

    // The mystery captain: the super team's name for the cups, hidden in the captain choice until unlocked.
    GameInfoManager* info = GameInfoManager::CreateInstance();
    // The first flag asks for the cup name and wins when both are set. The second hides the name
    // while the captain is locked. With neither, the team's own name comes back.
    EXPECT_EQ(FEStringIds::kSuperTeamName, GetLOCCharacterName(TEAM_MYSTERY, true, true));
    EXPECT_EQ(FEStringIds::kLockedMysteryName, GetLOCCharacterName(TEAM_MYSTERY, false, true));
    EXPECT_EQ(GetLOCTeamName(TEAM_MYSTERY), GetLOCCharacterName(TEAM_MYSTERY, false, false));
    // Sets the bit of this one trophy, which unlocks the captain: the same arguments that gave the
    // locked name above now give the real one.
    info->mUserInfo.mTrophies[0] |= 1u << TROPHY_VORGATH_CUP;
    EXPECT_EQ(GetLOCTeamName(TEAM_MYSTERY), GetLOCCharacterName(TEAM_MYSTERY, false, true));
    // Both flags affect the mystery team; an ordinary captain keeps the team's name even with both
    // set.
    EXPECT_EQ(GetLOCTeamName(TEAM_VESSA), GetLOCCharacterName(TEAM_VESSA, true, true));
    GameInfoManager::DestroyInstance();
}

TEST(FENames, EveryNamedIdIsInTheEnglishTable)
{
    std::ifstream in(std::string(ZK_SOURCE_DIR) + "/data/src/fe/strings/English.txt");
    std::set<u32> keys;
    for (std::string line; std::getline(in, line);) {
        const size_t eq = line.find(" = ");
        // Skips blank lines, comments and lines without the separator, which have no key to
        // collect.
        if (line.empty() || line[0] == '#' || eq == std::string::npos)
            continue;
        std::string key = line.substr(0, eq);
        // rfind from position 0 can match only at the start, so this tests for a prefix. The ids
        // are hashed without it: LOC_CHAR_ZIBBO would be stored as the hash of CHAR_ZIBBO.
        if (key.rfind("LOC_", 0) == 0)
            key = key.substr(4);
        keys.insert(zkStringLowerHash(key.c_str()));
    }
    // A file that can't be opened leaves the set empty. Stopping here gives one clear failure
    // instead of one for each id.
    ASSERT_FALSE(keys.empty());
    auto has = [&keys](u32 id) { return keys.count(id) == 1; };
    EXPECT_TRUE(has(FEStringIds::kNotYetDefined));
    EXPECT_TRUE(has(FEStringIds::kSuperTeamName));
    EXPECT_TRUE(has(FEStringIds::kLockedMysteryName));
    for (u32 id : FEStringIds::kCharacterNames)
        EXPECT_TRUE(has(id)) << std::hex << id;
    for (u32 id : FEStringIds::kModeNames)
        EXPECT_TRUE(has(id)) << std::hex << id;
    for (u32 id : FEStringIds::kStandingsNames)
        EXPECT_TRUE(has(id)) << std::hex << id;
    for (u32 id : FEStringIds::kTrophyNames)
        EXPECT_TRUE(has(id)) << std::hex << id;
    for (u32 id : FEStringIds::kRankNames)
        EXPECT_TRUE(has(id)) << std::hex << id;
    for (u32 id : FEStringIds::kStadiumNames)
        EXPECT_TRUE(has(id)) << std::hex << id;
}

TEST(FENames, PortraitNames)
{
    // mId is a team id for the captain types and a sidekick id for the sidekick types. Side 0
    // gives "_l", while 1 and 7 both give "_r"; outlines then add "_bg" and the flash "_white".
    struct Case {
        CaptainSidekickFilename::Type mType;
        s32 mId;
        int mSide;
        const char* mpName;
    };
    const Case cases[] = {
        {CaptainSidekickFilename::TYPE_CAPTAIN, TEAM_ZIBBO, 1, "fe/loadingscreens/zibbo_r"},
        {CaptainSidekickFilename::TYPE_CAPTAIN_OUTLINE, TEAM_VESSA, 0, "fe/loadingscreens/vessa_l_bg"},
        {CaptainSidekickFilename::TYPE_CAPTAIN_FLASH, TEAM_MYSTERY, 7, "fe/loadingscreens/mystery_r_white"},
        {CaptainSidekickFilename::TYPE_SIDEKICK, SK_BOLTERS, 0, "fe/loadingscreens/bolter_l"},
        {CaptainSidekickFilename::TYPE_SIDEKICK_OUTLINE, SK_MYSTERY, 0, "fe/loadingscreens/myst_sidekick_l_bg"},
    };
    for (const Case& c : cases) {
        char name[128];
        CaptainSidekickFilename::Build(c.mType, name, sizeof name, c.mId, c.mSide);
        EXPECT_STREQ(c.mpName, name);
    }
    // Twelve bytes hold eleven characters and the terminator, so the path is cut after
    // "fe/loadings" and still ends properly.
    char small[12];
    CaptainSidekickFilename::Build(CaptainSidekickFilename::TYPE_CAPTAIN, small, sizeof small, TEAM_ZIBBO, 0);
    EXPECT_STREQ("fe/loadings", small) << "cut to the buffer";
}

TEST(FENames, TempDisableSoundSilencesOneOpen)
{
    const bool started = AudioLoader::s_bStarted;
    AudioLoader::s_bStarted = true;
    const std::string table = "sfx_menu_highlight_open = WORLDSFX_FE_DENY\n";
    FEAudio::FreeAnimAudioEventLookup();
    FEAudio::BuildAnimAudioEventLookup(table.data(), static_cast<u32>(table.size()), "test");
    zkCapturePrints prints; // the items below have no layout: reported once each
    ScopedCallTrace trace;
    // The flag lasts for one open: the next call is silent and the one after it plays, taking the
    // count from 0 to 1.
    SingleHighlite::TempDisableSound();
    SingleHighlite::OpenItem(nullptr);
    EXPECT_EQ(0u, zkCallTrace::CountOf("Audio::PlayWorldSFXbyStr"));
    SingleHighlite::OpenItem(nullptr);
    EXPECT_EQ(1u, zkCallTrace::CountOf("Audio::PlayWorldSFXbyStr"));
    DoubleHighlite::TempDisableSound();
    SingleHighlite::OpenItem(nullptr); // the flags are separate
    DoubleHighlite::OpenItem(nullptr);
    DoubleHighlite::OpenItem(nullptr);
    // The trace is never cleared, so the count adds up: one from before, one from SingleHighlite,
    // which DoubleHighlite's flag does not silence, and one from the second DoubleHighlite open.
    EXPECT_EQ(3u, zkCallTrace::CountOf("Audio::PlayWorldSFXbyStr"));
    FEAudio::FreeAnimAudioEventLookup();
    AudioLoader::s_bStarted = started;
}

TEST(FENames, TheDatabaseNamesThroughTheTables)
{
    ResetDbServices();
    EXPECT_STREQ("quella", g_dbServices.GetTeamName(TEAM_QUELLA));
    EXPECT_STREQ("fessel", g_dbServices.GetSidekickName(SK_FESSEL));
    EXPECT_EQ(TEAM_GORRIK, g_dbServices.ConvertToTeamID("gorrik"));
    EXPECT_EQ(SK_HOBBLE, g_dbServices.ConvertToSidekickID("HOBBLE"));
    EXPECT_EQ(static_cast<s32>(JORVEL), g_dbServices.TeamCharacterClass(TEAM_JORVEL));
    EXPECT_EQ(static_cast<s32>(BOLTERS), g_dbServices.SidekickCharacterClass(SK_BOLTERS));
}

TEST(FENames, EveryTrophyPictureIsInTheTrophyBundle)
{
    const std::string manifest = std::string(ZK_SOURCE_DIR) + "/data/src/fe/textures/TrophiesUI.res.txt";
    std::ifstream in(manifest);
    ASSERT_TRUE(in) << manifest;
    std::set<std::string> names;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#')
            names.insert(line.substr(0, line.find(' ')));
    for (const char* name : TROPHY_TEXTURE_FILENAMES)
        EXPECT_TRUE(names.count(name)) << name;
    // From the veteran cup onwards a trophy also needs a bronze and a silver picture, named by
    // adding the suffix to its base name.
    for (s32 t = TROPHY_VETERAN_CUP; t < NUM_TROPHIES; ++t)
        for (const char* suffix : {"_bronze", "_silver"})
            EXPECT_TRUE(names.count(std::string(TROPHY_TEXTURE_FILENAMES[t]) + suffix)) << t << suffix;
}
