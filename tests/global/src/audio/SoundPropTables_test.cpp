// The generated sound property tables and the kit's define table: the accessors' operations, every table's rows,
// spot rows, the defines the rows name, and the templates' tables.
#include "artbuild/source/SoundPropTables.h"
#include "global/src/ai/CharacterTemplates.h"
#include "global/src/audio/SoundTypeList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// A table under test, paired with the name and row count it should have. Both are written by hand
// below, so they check the generated data and are not derived from it.
struct Table {
    std::string mName;
    SoundPropAccessor* mpTable;
    u32 mRows;
};

// Every table with the rows it holds.
std::vector<Table> AllTables()
{
// One character gives six entries: its own table, then one for each of the five floor surfaces,
// which all share a row count. The name is pasted into the accessor's identifier and also turned
// into text, so FESSEL gives gpFESSELGRASSSoundPropAccessor with the name "FESSELGRASS".
#define ZK_CHARACTER(N, rows, surfaceRows)                                                                          \
    {#N, gp##N##SoundPropAccessor, rows}, {#N "GRASS", gp##N##GRASSSoundPropAccessor, surfaceRows},                 \
        {#N "METAL", gp##N##METALSoundPropAccessor, surfaceRows},                                                   \
        {#N "CONCRETE", gp##N##CONCRETESoundPropAccessor, surfaceRows},                                             \
        {#N "RUBBER", gp##N##RUBBERSoundPropAccessor, surfaceRows}, {#N "WOOD", gp##N##WOODSoundPropAccessor, surfaceRows}
#define ZK_TABLE(N, rows) {#N, gp##N##SoundPropAccessor, rows}
    // The order matters. The 15 characters come first and fill indexes 0 to 89, six entries each;
    // the 16 other tables follow at 90 to 105. The test of row types splits the list at 90, so a
    // new character has to go before the single tables and moves that border by six.
    return {
        ZK_CHARACTER(FESSEL, 72, 17),   ZK_CHARACTER(VORGATH, 48, 18), ZK_CHARACTER(GNARLO, 67, 17),
        ZK_CHARACTER(VESSA, 71, 17),    ZK_CHARACTER(BOLTER, 72, 17),  ZK_CHARACTER(HOBBLE, 72, 17),
        ZK_CHARACTER(ZIBBO, 74, 17),    ZK_CHARACTER(BRUMM, 75, 17),   ZK_CHARACTER(TANDRO, 71, 17),
        ZK_CHARACTER(QUELLA, 71, 17),   ZK_CHARACTER(SUPER, 68, 17),   ZK_CHARACTER(PUFFET, 75, 17),
        ZK_CHARACTER(SKELVIN, 71, 17),  ZK_CHARACTER(GORRIK, 71, 17),  ZK_CHARACTER(JORVEL, 71, 17),
        ZK_TABLE(CROWD, 31),            ZK_TABLE(PWRUP, 48),           ZK_TABLE(WORLD, 50),
        ZK_TABLE(STADGEN, 28),          ZK_TABLE(STADGRASS, 5),        ZK_TABLE(STADMETAL, 5),
        ZK_TABLE(STADCONCRETE, 5),      ZK_TABLE(STADRUBBER, 5),       ZK_TABLE(STADWOOD, 5),
        ZK_TABLE(STADOSTVALE, 2),       ZK_TABLE(STADPALACE, 1),       ZK_TABLE(STADUNDER, 1),
        ZK_TABLE(STADVORGATH, 1),       ZK_TABLE(STADBATTLE, 1),       ZK_TABLE(STADTAMBO, 1),
        ZK_TABLE(STADCRATER, 1),
    };
#undef ZK_CHARACTER
#undef ZK_TABLE
}

// Looks a type up within one table, by exact spelling and case, and gives null when the table has
// no such row. The table has to be named because types repeat across tables: PWRUPSFX_BOMB_END has
// a row in both PWRUP and STADRUBBER, with different defines.
const SoundProperties* Row(const SoundPropAccessor* table, const char* type)
{
    for (u32 i = 0; i < table->GetNumSFX(); ++i)
        if (std::strcmp(table->GetSoundProperty(i)->typeStr, type) == 0)
            return table->GetSoundProperty(i);
    return nullptr;
}

// The define table by name.
std::map<std::string, u32> Defines()
{
    // A name that occurs twice overwrites its first entry and leaves the map smaller than the
    // define table. The test of the defines compares the two sizes to catch that.
    std::map<std::string, u32> out;
    for (u32 i = 0; i < GetNumSoundDefines(); ++i)
        out[OrvaneSoundDefines[i].kitStr] = OrvaneSoundDefines[i].kitID;
    return out;
}

TEST(SoundPropAccessor, RowsByIndexAndAnotherArrayUntilReset)
{
    SoundPropAccessor* t = gpZIBBOSoundPropAccessor;
    const u32 n = t->GetNumSFX();
    // Fatal, because the replacement array below is sized by hand to this count.
    ASSERT_EQ(74u, n);
    EXPECT_EQ(&t->GetSoundPropTable()[n - 1], t->GetSoundProperty(n - 1));
    EXPECT_EQ(&ZIBBOSoundProperties[n - 1], t->GetSoundProperty(n - 1)) << "the last row";
    // The first index past the end, 74, must already give null, just like the largest unsigned
    // value, which is what -1 turns into.
    EXPECT_EQ(nullptr, t->GetSoundProperty(n));
    EXPECT_EQ(nullptr, t->GetSoundProperty(0xFFFFFFFFu)) << "an index of -1";
    EXPECT_TRUE(t->IsUsingOrigTable());
    EXPECT_FALSE(t->mbIsReloaded);

    // The accessor goes on reporting 74 rows whichever array it reads, so a replacement needs at
    // least as many. Only the first row is filled in; the other 73 are zeroed and have null names.
    const SoundProperties other[74] = {{"OTHER", "SFXBALL_Kick", 1.0f, 0.0f, 0.0f, 1, 0}};
    t->SetSoundPropTable(other);
    EXPECT_FALSE(t->IsUsingOrigTable());
    EXPECT_STREQ("OTHER", t->GetSoundProperty(0)->typeStr);
    EXPECT_EQ(74u, t->GetNumSFX()) << "the count is the class's";
    // The accessor is a global shared by all the tests and the replacement array is local. Without
    // the reset the accessor would point at a dead array, and the next test would find a table
    // that is not the original.
    t->ResetSoundPropTable();
    EXPECT_TRUE(t->IsUsingOrigTable());
    EXPECT_STREQ(ZIBBOSoundProperties[0].typeStr, t->GetSoundProperty(0)->typeStr);
}

TEST(SoundPropTables, EveryTableHasItsRowsNameAndSheet)
{
    u32 total = 0;
    std::set<std::string> sheets;
    for (const Table& t : AllTables()) {
        ASSERT_NE(nullptr, t.mpTable) << t.mName;
        EXPECT_EQ(t.mRows, t.mpTable->GetNumSFX()) << t.mName;
        EXPECT_EQ(t.mName, t.mpTable->GetSoundPropTableName());
        EXPECT_TRUE(t.mpTable->IsUsingOrigTable()) << t.mName;
        // Sheet names are gathered across all tables, while the set of types below is fresh for
        // each one: a type may recur in another table, but not within its own.
        sheets.insert(t.mpTable->GetHTMLFileName());
        total += t.mpTable->GetNumSFX();
        std::set<std::string> types;
        for (u32 i = 0; i < t.mpTable->GetNumSFX(); ++i) {
            const SoundProperties& r = *t.mpTable->GetSoundProperty(i);
            // The insert reports false when the type is already in the set, which means a second
            // row for the same sound.
            EXPECT_TRUE(types.insert(r.typeStr).second) << t.mName << " has " << r.typeStr << " twice";
            // These bounds also catch columns that have changed places: some front-end rows have a
            // reverb of 0.0, which would fail as a volume.
            EXPECT_GE(r.fVolume, 0.3f) << t.mName << " " << r.typeStr;
            EXPECT_LE(r.fVolume, 1.0f);
            EXPECT_LE(r.fVolReverb, 0.8f);
            EXPECT_EQ(0.0f, r.fDelay);
            EXPECT_EQ(0, r.priority);
            // The groups in use are 1, 2 and 4. The spot rows below show 4 on voices, 2 on the
            // crowd and 1 on other effects.
            EXPECT_TRUE(r.volumeGroup == 1 || r.volumeGroup == 2 || r.volumeGroup == 4) << r.typeStr;
        }
    }
    // 15 characters with six tables each make 90, and the 16 single tables bring it to 106. As
    // many different sheet names mean that no two tables share one.
    EXPECT_EQ(106u, AllTables().size());
    EXPECT_EQ(106u, sheets.size());
    // The sum of the counts above: 1049 rows in the characters' own tables, 1280 in their surface
    // tables and 190 in the single ones. Adding or removing a row changes this number along with
    // the table's own count.
    EXPECT_EQ(2519u, total);
    // The sheet name does not always follow from the table name: a character's own table adds
    // "gen" and PWRUP is spelled out as "powerup", while surface tables and the Tambo stadium use
    // the lower-case table name.
    EXPECT_STREQ("zibbogensoundproperties.htm", gpZIBBOSoundPropAccessor->GetHTMLFileName());
    EXPECT_STREQ("boltergensoundproperties.htm", gpBOLTERSoundPropAccessor->GetHTMLFileName());
    EXPECT_STREQ("zibbograsssoundproperties.htm", gpZIBBOGRASSSoundPropAccessor->GetHTMLFileName());
    EXPECT_STREQ("powerupsoundproperties.htm", gpPWRUPSoundPropAccessor->GetHTMLFileName());
    EXPECT_STREQ("stadtambosoundproperties.htm", gpSTADTAMBOSoundPropAccessor->GetHTMLFileName());
}

// Many of these rows were picked because the define cannot be worked out from the type: VESSA's
// third pain sound plays Pain_04, two voice rows fall back on SFXBALL_Chest, and SUPER on metal
// has its own deke but the general slide. Anything that builds the define's name from the type
// would break them.
TEST(SoundPropTables, SpotRows)
{
    const struct {
        SoundPropAccessor* mpTable;
        const char* mpType;
        const char* mpDefine;
        f32 mVolume, mReverb;
        s32 mGroup;
    } cases[] = {
        {gpZIBBOSoundPropAccessor, "CHARSFX_EFFORTS_PAIN_03", "SFXCHAR_ZIBBO_EFFORTS_Pain_03", 0.6f, 0.5f, 4},
        {gpVESSASoundPropAccessor, "CHARSFX_EFFORTS_PAIN_03", "SFXCHAR_VESSA_EFFORTS_Pain_04", 0.5f, 0.5f, 4},
        {gpZIBBOSoundPropAccessor, "CHARSFX_ZIBBO_NIS_ENTER_HOME_01", "SFXCHAR_ZIBBO_NIS_Enter_Home_01", 0.6f, 0.5f, 1},
        {gpVORGATHGRASSSoundPropAccessor, "CHARSFX_RUN_01", "SFXCHAR_BIG_Run_Grass_01", 0.8f, 0.8f, 1},
        {gpVORGATHMETALSoundPropAccessor, "CHARSFX_RUN_01", "SFXCHAR_BIG_Run_Metal_01", 0.8f, 0.5f, 1},
        {gpVORGATHWOODSoundPropAccessor, "CHARSFX_VORGATH_ENTER", "SFXCHAR_VORGATH_Enter_Wood", 0.8f, 0.5f, 1},
        {gpVORGATHSoundPropAccessor, "CHARSFX_HIT_BODY", "SFXCHAR_VORGATH_GetHit", 0.7f, 0.5f, 1},
        {gpVORGATHSoundPropAccessor, "CHARSFX_VORGATH_HOWL_02", "SFXCHAR_VORGATH_EFFORTS_Howl_02", 1.0f, 0.7f, 4},
        {gpBRUMMGRASSSoundPropAccessor, "CHARSFX_LAND", "SFXCHAR_BIG_Land_Grass", 0.5f, 0.5f, 1},
        {gpSUPERMETALSoundPropAccessor, "CHARSFX_DEKE_LEFT", "SFXCHAR_SUPER_Deek_Left", 0.5f, 0.5f, 1},
        {gpSUPERMETALSoundPropAccessor, "CHARSFX_SLIDE", "SFXCHAR_GEN_Slide_Metal", 0.5f, 0.5f, 1},
        {gpQUELLASoundPropAccessor, "CHARSFX_EFFORTS_STS_KICK_01", "SFXBALL_Chest", 1.0f, 0.5f, 4},
        {gpGORRIKSoundPropAccessor, "CHARSFX_EFFORTS_STS_JUMP_01", "SFXCHAR_GORRIK_EFFORTS_STS_Jump_01", 0.6f, 0.5f, 4},
        {gpGNARLOSoundPropAccessor, "CHARSFX_EFFORTS_HEAD_SHAKE", "SFXCHAR_GNARLO_Head_Shake", 0.5f, 0.5f, 4},
        {gpFESSELSoundPropAccessor, "CHARSFX_SIDEKICK_CALL_JORVEL", "SFXBALL_Chest", 1.0f, 0.5f, 4},
        {gpCROWDSoundPropAccessor, "CROWDSFX_LOOP_BOO", "SFXCROWD_GEN_Boo_Loop", 0.5f, 0.5f, 2},
        {gpCROWDSoundPropAccessor, "CROWDSFX_EVENT_OH_BIG3", "SFXCROWD_GEN_Oh_Big03", 0.7f, 0.5f, 2},
        {gpPWRUPSoundPropAccessor, "PWRUPSFX_AEGIS_ACQUIRE", "SFXPWRUP_AEGIS_Aquire", 1.0f, 0.5f, 1},
        {gpPWRUPSoundPropAccessor, "PWRUPSFX_BOMB_END", "SFXPWRUP_BOMB_END", 1.0f, 0.5f, 1},
        {gpPWRUPSoundPropAccessor, "PWRUPSFX_PUCK_RED_BOUNCE_GROUND", "SFXPWRUP_PUCK_RED_Bounce", 0.7f, 0.5f, 1},
        {gpPWRUPSoundPropAccessor, "PWRUPSFX_SNAPJAW_BARK", "SFXPWRUP_SNAPJAW_Bark", 0.5f, 0.7f, 1},
        {gpWORLDSoundPropAccessor, "WORLDSFX_FE_ACCEPT_BOLTER", "SFXFE_Accept_Bolter", 0.5f, 0.0f, 4},
        {gpWORLDSoundPropAccessor, "WORLDSFX_FE_LIGHT_TEXT_FLY_IN", "SFXFE_SCREEN_GEN_Begin", 0.5f, 0.0f, 1},
        {gpWORLDSoundPropAccessor, "WORLDSFX_HUD_TOGGLE_DOWN", "SFXHUD_Toggle", 0.5f, 0.5f, 1},
        {gpSTADGENSoundPropAccessor, "STADSFX_GEN_SIDELINE_EXPLODE", "SFXSTAD_GEN_Sideline_Explo", 0.5f, 0.7f, 1},
        {gpSTADRUBBERSoundPropAccessor, "PWRUPSFX_BOMB_END", "SFXPWRUP_BOMB_End_Rubber", 1.0f, 0.7f, 1},
        {gpSTADUNDERSoundPropAccessor, "STADSFX_BALL_HITS_POST", "SFXBALL_Post_Concrete", 0.8f, 0.5f, 1},
        {gpSTADOSTVALESoundPropAccessor, "STADSFX_PIPE_STEAM_LOOP", "SFXSTAD_PIPE_Steam_Loop", 0.5f, 0.5f, 1},
    };
    for (const auto& c : cases) {
        const SoundProperties* r = Row(c.mpTable, c.mpType);
        // Fatal, since a missing row comes back as null and is read on the next line.
        ASSERT_NE(nullptr, r) << c.mpTable->GetSoundPropTableName() << " " << c.mpType;
        EXPECT_STREQ(c.mpDefine, r->kitStr) << c.mpType;
        EXPECT_FLOAT_EQ(c.mVolume, r->fVolume) << c.mpType;
        EXPECT_FLOAT_EQ(c.mReverb, r->fVolReverb) << c.mpType;
        EXPECT_EQ(c.mGroup, r->volumeGroup) << c.mpType;
    }
    // Rows that must be absent. Row gives null for them, so a row added by a wider generator
    // pattern fails here.
    EXPECT_EQ(nullptr, Row(gpVORGATHSoundPropAccessor, "CHARSFX_CALL_HEY_01")) << "the villain does not call";
    EXPECT_EQ(nullptr, Row(gpSUPERSoundPropAccessor, "CHARSFX_EFFORTS_KICK_01"));
    EXPECT_EQ(nullptr, Row(gpZIBBOSoundPropAccessor, "CHARSFX_SIDEKICK_CALL_ZIBBO")) << "sidekicks only";
}

TEST(SoundTypeList, NamesInTheirNumberingEachOnce)
{
    // A type's number is its index in the list, so a name added or removed in the middle shifts
    // every later one. The cases are spread over both lists and include the last entries, 171 of
    // 172 and 161 of 162, where a shift from any earlier place would show.
    const struct {
        const char* const* mpNames;
        u32 mCount, mType;
        const char* mpName;
    } cases[] = {
        {gCharSoundTable, kNumCharSFXTypes, 0, "CHARSFX_NONE"},
        {gCharSoundTable, kNumCharSFXTypes, 62, "CHARSFX_BREATH_WITH_BALL"},
        {gCharSoundTable, kNumCharSFXTypes, 171, "CHARSFX_SUPER_GAME_END_HOME"},
        {gWorldSoundTable, kNumWorldSFXTypes, 44, "WORLDSFX_FILTER_START"},
        {gWorldSoundTable, kNumWorldSFXTypes, 51, "PWRUPSFX_PUCK_GEN_MOVE"},
        {gWorldSoundTable, kNumWorldSFXTypes, 98, "PWRUPSFX_SNAPJAW_BARK"},
        {gWorldSoundTable, kNumWorldSFXTypes, 136, "BALLSFX_PASS_RECEIVE"},
        {gWorldSoundTable, kNumWorldSFXTypes, 161, "STADSFX_PIPE_STEAM_LOOP"},
    };
    EXPECT_EQ(172u, kNumCharSFXTypes);
    EXPECT_EQ(162u, kNumWorldSFXTypes);
    for (const auto& c : cases)
        EXPECT_STREQ(c.mpName, c.mpNames[c.mType]);
    // A repeated name collapses in the set, so equal sizes prove that each name occurs once.
    EXPECT_EQ(size_t(kNumCharSFXTypes), std::set<std::string>(gCharSoundTable, gCharSoundTable + kNumCharSFXTypes).size());
    EXPECT_EQ(size_t(kNumWorldSFXTypes),
              std::set<std::string>(gWorldSoundTable, gWorldSoundTable + kNumWorldSFXTypes).size());
}

// A row whose type is not in its player's list is never bound: the character tables name character types, the
// others world types. Only the goalkeepers' and the villain's cut-scene rows and the back flip name types no player
// has; they stay in their tables unplayed.
TEST(SoundTypeList, EveryRowNamesATypeOfItsPlayer)
{
    // The list's first entry is skipped, here and for the world types, so that a row naming the
    // "none" type would count as unknown.
    std::set<std::string> chars(gCharSoundTable + 1, gCharSoundTable + kNumCharSFXTypes);
    // Each of the 11 exceptions must be new to the set. If one of them later becomes a real type,
    // the insert fails and the name has to be taken off this list.
    for (const char* unplayed : {"CHARSFX_NIS_01", "CHARSFX_NIS_02", "CHARSFX_NIS_03", "CHARSFX_NIS_04",
                                 "CHARSFX_NIS_05", "CHARSFX_NIS_06", "CHARSFX_NIS_07", "CHARSFX_NIS_08",
                                 "CHARSFX_NIS_09", "CHARSFX_NIS_10", "CHARSFX_BACK_FLIP"})
        EXPECT_TRUE(chars.insert(unplayed).second) << unplayed << " is a type after all";
    const std::set<std::string> world(gWorldSoundTable + 1, gWorldSoundTable + kNumWorldSFXTypes);
    const std::vector<Table> tables = AllTables();
    ASSERT_EQ(106u, tables.size());
    for (size_t t = 0; t < tables.size(); ++t) {
        // With six tables to a character, indexes 0 to 89 are checked against the character types
        // and 90 to 105 against the world types. The border has to follow any change in the number
        // of characters.
        const std::set<std::string>& types = t < 90 ? chars : world; // 15 characters with 5 surfaces each first
        for (u32 r = 0; r < tables[t].mpTable->GetNumSFX(); ++r) {
            const char* type = tables[t].mpTable->GetSoundProperty(r)->typeStr;
            EXPECT_EQ(1u, types.count(type)) << tables[t].mName << " row " << r << ": " << type;
        }
    }
}

TEST(OrvaneSoundDefines, GroupsThenEffectsAndEveryRowResolves)
{
    const u32 count = GetNumSoundDefines();
    // Fatal, because the loop below reads the first 43 entries without another bounds check.
    ASSERT_GT(count, 43u);
    std::set<u32> groupIds;
    for (u32 i = 0; i < 43; ++i) {
        EXPECT_EQ(0, std::strncmp("GRP", OrvaneSoundDefines[i].kitStr, 3)) << OrvaneSoundDefines[i].kitStr;
        // The group ids need not be in order. 43 different values whose smallest is 0 and largest
        // is 42 must be exactly the numbers 0 to 42.
        EXPECT_TRUE(groupIds.insert(OrvaneSoundDefines[i].kitID).second) << "group id given twice";
    }
    EXPECT_EQ(0u, *groupIds.begin());
    EXPECT_EQ(42u, *groupIds.rbegin());
    EXPECT_STREQ("GRPChar_Fessel_SFX", OrvaneSoundDefines[0].kitStr);
    EXPECT_STREQ("GRPStad_Jorvel_SFX", OrvaneSoundDefines[42].kitStr);
    for (u32 i = 43; i < count; ++i) {
        // Effect ids start again at zero after the groups, so entry 43 has id 0 and entry 50 has
        // id 7. An id alone therefore does not tell a group from an effect.
        EXPECT_EQ(i - 43, OrvaneSoundDefines[i].kitID) << "effects stand in the order of their ids";
        EXPECT_EQ(0, std::strncmp("SFX", OrvaneSoundDefines[i].kitStr, 3)) << OrvaneSoundDefines[i].kitStr;
        EXPECT_EQ(0u, OrvaneSoundDefines[i].playCount);
    }

    const std::map<std::string, u32> defines = Defines();
    EXPECT_EQ(count, defines.size()) << "every define once";
    std::set<std::string> unresolved, played;
    for (const Table& t : AllTables())
        for (u32 i = 0; i < t.mpTable->GetNumSFX(); ++i) {
            const char* define = t.mpTable->GetSoundProperty(i)->kitStr;
            // A set, because several rows may play the same effect and the total below counts
            // effects, not rows.
            played.insert(define);
            if (defines.count(define) == 0)
                unresolved.insert(t.mName + " " + define);
        }
    // The one define that a row names but the kit lacks. Comparing the whole set, not its size,
    // means that a second broken row fails with its table and name in the message.
    EXPECT_EQ(std::set<std::string>{"GNARLO SFXCHAR_GEN_BackFlip"}, unresolved);
    // The names as the kit has them, compared exactly.
    for (const char* name : {"SFXPWRUP_AEGIS_Aquire", "SFXPWRUP_BOMB_END", "SFXPWRUP_BOMB_End_Grass"})
        EXPECT_EQ(1u, defines.count(name)) << name;
    // Corrected spelling or changed case must not be found, since a row that used it would not
    // resolve. The kit's own names mix both styles, as BOMB_END and BOMB_End_Grass show.
    for (const char* name : {"SFXPWRUP_AEGIS_Acquire", "SFXPWRUP_BOMB_End", "SFXPWRUP_AEGIS_AQUIRE"})
        EXPECT_EQ(0u, defines.count(name)) << name;
    // The front end's announcer voices are effects no row plays.
    for (const char* name : {"SFXFE_Ostrel_Zibbo", "SFXFE_Velmora_Super"}) {
        EXPECT_EQ(1u, defines.count(name)) << name;
        EXPECT_EQ(0u, played.count(name)) << name;
    }
    // Taking the 43 groups and the 26 voices from the count leaves the effects that rows should
    // play. The played set holds one name more, the unresolved back flip, so one comes off that
    // side.
    EXPECT_EQ(count - 43 - 26, played.size() - 1) << "every effect but the 26 voices is played (BackFlip is not one)";
}

TEST(CharacterTemplateInfo, EveryClassHasItsSoundTable)
{
    // In the order of the fielder classes, which is not the order of the tables above. Should a
    // class be added without a name here, its entry is null and the comparison fails; with a class
    // fewer, the list no longer compiles.
    const char* const names[NUM_FIELDER_CLASSES] = {"FESSEL", "VESSA",  "BRUMM",   "BOLTER", "HOBBLE",
                                                    "TANDRO", "ZIBBO",  "QUELLA",  "PUFFET", "SKELVIN",
                                                    "GORRIK", "JORVEL", "SUPER"};
    for (int c = 0; c < NUM_FIELDER_CLASSES; ++c) {
        const SoundPropAccessor* t = g_aCharacterTemplateInfo[c].pSFXPropAccessor;
        ASSERT_NE(nullptr, t) << c;
        EXPECT_STREQ(names[c], t->GetSoundPropTableName()) << g_aCharacterTemplateInfo[c].szCharName;
    }
    // The goalkeeper's template stands apart from the fielders' array and is checked by itself.
    ASSERT_NE(nullptr, g_GoalieTemplateInfo.pSFXPropAccessor);
    EXPECT_STREQ("GNARLO", g_GoalieTemplateInfo.pSFXPropAccessor->GetSoundPropTableName());
}

} // namespace
