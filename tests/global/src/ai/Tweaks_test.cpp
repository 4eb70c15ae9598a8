// Tuning sets read from files made by the tuning writer: defaults, conversions, power-up options, the skill
// blend and list, the character sets (every key of a full class file) and the fuzzy ramps.
#include "global/src/ai/CharacterTweaks.h"
#include "global/src/ai/FuzzyTweaks.h"
#include "global/src/ai/GameTweaks.h"
#include "global/src/ai/SkillTweaks.h"

#include "global/src/db/GameInfoManager.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/global/src/db/DbTest.h"
#include "tools/tweaks/TweaksWriter.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

namespace {

// Checks that a value written in a tuning file ends up in the right field of the right set, with
// the right conversion. A test writes a file into the fixture's directory, builds a set that reads
// it while being constructed (SkillTweaks reads in Init instead), then compares fields. The file,
// Config::Global() and the GameInfoManager options must therefore be in place before the set is
// built, and a changed option needs a new object. Tables pair each key's text with a pointer to
// member, so one loop can both write the values and check them. The last test calls the writer and
// its source reader directly, on strings.
class TweaksTest : public DbTest {
protected:
    // Only one test creates the GameInfoManager, and it leaves the destruction to this method, so
    // the instance goes away even when that test ends early. A surviving instance would hand its
    // game time and power-up options to the next GameTweaks. The Exists() check covers the tests
    // that never made one, and the base class is torn down last.
    void TearDown() override
    {
        if (GameInfoManager::Exists())
            GameInfoManager::DestroyInstance();
        DbTest::TearDown();
    }
    // Writes `name` with the writer: every key of `set`, `values` overriding the defaults.
    void WriteSet(const char* name, eTweakSet set, const TweakValues& values)
    {
        // ASSERT_TRUE returns from this helper only, not from the calling test. When the writer
        // refuses a value no file is written, the failure is recorded and the test carries on
        // against whatever was there before.
        std::string text;
        std::string error;
        ASSERT_TRUE(WriteTweaksText(set, values, text, error)) << error;
        Write(name, text.c_str());
    }
    // The key hands out its field as an untyped pointer, and info.type decides how the memory is
    // read. A key whose type disagrees with its field would be read with the wrong width here.
    // Angles are unsigned 16-bit, so the result for them lies between 0 and 65535.
    template <typename Set>
    static float ValueOf(Set& set, const TweakKey<Set>& key)
    {
        void* field = key.field(set);
        switch (key.info.type) {
        case eTweakType::INT: return static_cast<float>(*static_cast<s32*>(field));
        case eTweakType::ANGLE: return static_cast<float>(*static_cast<u16*>(field));
        default: return *static_cast<float*>(field);
        }
    }
    // Callers name Set explicitly. That lets a FielderTweaks be checked against the keys of its
    // base PlayerTweaks, where deduction from the two arguments would disagree.
    template <typename Set>
    static void ExpectAllDefaults(Set& set, std::span<const TweakKey<Set>> keys)
    {
        for (const TweakKey<Set>& k : keys)
            EXPECT_FLOAT_EQ(k.info.def, ValueOf(set, k)) << k.info.key;
    }
};

TEST_F(TweaksTest, GameTweaksWithoutAFileAreTheDefaults)
{
    GameTweaks tweaks;
    EXPECT_STREQ("GameTweaks.ini", tweaks.GetFileName());
    // This loop compares the fields with the key table's own defaults, so a wrong number in the
    // table would pass it. The literals that follow pin a few defaults independently.
    ExpectAllDefaults<GameTweaks>(tweaks, GameTweaks::Keys());
    EXPECT_FLOAT_EQ(0.5f, tweaks.fVorgathChance);
    EXPECT_FLOAT_EQ(30.0f, tweaks.fVorgathStartTime);
    EXPECT_FLOAT_EQ(60.0f, tweaks.fVorgathEndTime);
    EXPECT_FLOAT_EQ(0.5f, tweaks.fPerfectPassSlowMo);
    EXPECT_FLOAT_EQ(2.0f, tweaks.fPowerupExplosionRadius);
    EXPECT_EQ(11500, tweaks.nStrafeToRunInDirectionDelta);
    EXPECT_FLOAT_EQ(12.0f, tweaks.vGetInPositionKeyFielderDist.y);
    EXPECT_FLOAT_EQ(300.0f, tweaks.fGameDuration); // the game options' own default without a database
    // The exact key count is pinned, so adding or removing a game key means changing this number
    // too.
    EXPECT_EQ(167u, GameTweaks::Keys().size());
}

TEST_F(TweaksTest, GameTweaksConvertWhatTheFileGives)
{
    WriteSet("GameTweaks.ini", eTweakSet::GAME,
             {{"Run To Strafe Angle", "-1"}, {"Strafe To Run Angle", "70000"}, {"Vorgath Tilt Time", "21"},
              {"Red Puck Chance", "7"}, {"Near In Radius", "2.5"}, {"Pass Speed Max Dist", "-3"}});
    // Text the writer would refuse still reads safely: a number's leading part, or 0.
    std::ofstream(mDisc / "GameTweaks.ini", std::ios::app) << "Slick Chance = 4.9\nSlick Speed = fast\n";
    // There is no GameInfoManager in this test, so the duration comes from the global
    // configuration. It has to be set before GameTweaks is constructed.
    Config::Global().Set("Game Duration", 95.5f);

    GameTweaks tweaks;
    EXPECT_EQ(65535, tweaks.nStrafeToRunInDirectionDelta); // -1 wraps to the top of the 16-bit range
    // 70000 does not fit in 16 bits, so it loses one full turn of 65536 and leaves 4464.
    EXPECT_EQ(70000 - 65536, tweaks.nStrafeToRunOutDirectionDelta);
    EXPECT_FLOAT_EQ(21.0f, tweaks.fVorgathTiltTime);
    EXPECT_EQ(7, tweaks.nChanceForRedPuck);
    EXPECT_FLOAT_EQ(2.5f, tweaks.fNearSeekInRadius);
    EXPECT_FLOAT_EQ(-3.0f, tweaks.fPassSpeedMaxDist);
    // The writer has already put a default Slick Chance line in the file, so this also relies on
    // the later, appended line winning. Its 4.9 is cut to 4, not rounded to 5.
    EXPECT_EQ(4, tweaks.nChanceForSlick);
    EXPECT_FLOAT_EQ(0.0f, tweaks.fSlickSpeed);
    EXPECT_FLOAT_EQ(95.5f, tweaks.fGameDuration);
    EXPECT_EQ(23000, tweaks.nBackwardsToStrafeRunInDirectionDelta); // untouched keys keep their defaults
}

TEST_F(TweaksTest, PowerupOptionsOffRemoveTheirChancesOnly)
{
    // All nine chances start at 9, so a 0 further down can only come from an option and not from a
    // default.
    TweakValues chances;
    for (const char* kind : {"Red Puck", "Green Puck", "Barbo Puck", "Freeze Puck", "Tonic", "Slick", "Aegis",
                             "Fusebug", "Snapjaw"})
        chances.emplace_back(std::string(kind) + " Chance", "9");
    WriteSet("GameTweaks.ini", eTweakSet::GAME, chances);

    GameInfoManager& info = *GameInfoManager::CreateInstance();
    info.mUserInfo.mGameplayOptions.GameTime = 120;
    {
        GameTweaks on;
        // The manager's GameTime of 120 becomes the duration, where the defaults test without a
        // manager gets 300.
        EXPECT_FLOAT_EQ(120.0f, on.fGameDuration);
        for (s32 chance : {on.nChanceForRedPuck, on.nChanceForGreenPuck, on.nChanceForBarboPuck,
                           on.nChanceForFreezePuck, on.nChanceForTonic, on.nChanceForSlick, on.nChanceForAegis,
                           on.nChanceForFusebug, on.nChanceForSnapjaw})
            EXPECT_EQ(9, chance);
    }
    // A reference into the manager's live settings: each write to p is seen by the next GameTweaks
    // that is constructed.
    PowerupSettings& p = info.mUserInfo.mPowerupOptions;
    p.RedPucks = p.GreenPucks = p.BluePucks = p.BarboPucks = p.Glowstar = p.Twister = p.Fusebugs = p.Slicks = false;
    GameTweaks off;
    for (s32 chance : {off.nChanceForRedPuck, off.nChanceForGreenPuck, off.nChanceForBarboPuck,
                       off.nChanceForFreezePuck, off.nChanceForSlick, off.nChanceForAegis, off.nChanceForFusebug})
        EXPECT_EQ(0, chance);
    // Tonic and Snapjaw keep their 9 although every flag in the line above is off, so none of
    // those flags governs them.
    EXPECT_EQ(9, off.nChanceForTonic);
    EXPECT_EQ(9, off.nChanceForSnapjaw);

    // Each flag removes exactly its own chance.
    struct Case {
        // The names on the two sides do not always match: BluePucks governs the freeze puck chance
        // and Glowstar the aegis chance.
        bool PowerupSettings::*flag;
        s32 GameTweaks::*chance;
    } cases[] = {{&PowerupSettings::RedPucks, &GameTweaks::nChanceForRedPuck},
                 {&PowerupSettings::GreenPucks, &GameTweaks::nChanceForGreenPuck},
                 {&PowerupSettings::BluePucks, &GameTweaks::nChanceForFreezePuck},
                 {&PowerupSettings::BarboPucks, &GameTweaks::nChanceForBarboPuck},
                 {&PowerupSettings::Glowstar, &GameTweaks::nChanceForAegis},
                 {&PowerupSettings::Fusebugs, &GameTweaks::nChanceForFusebug},
                 {&PowerupSettings::Slicks, &GameTweaks::nChanceForSlick}};
    for (const Case& c : cases) {
        // Going back to default settings undoes the flag cleared in the previous round. The count
        // below depends on those defaults having every listed flag on.
        p = PowerupSettings();
        p.*c.flag = false;
        GameTweaks one;
        int zeros = 0;
        for (const Case& other : cases)
            zeros += one.*other.chance == 0;
        EXPECT_EQ(0, one.*c.chance);
        // Exactly one zero, together with the zero on the case's own chance, shows that the other
        // six chances were left alone. Checking the own chance alone would miss a flag that
        // removes two.
        EXPECT_EQ(1, zeros);
    }
}

TEST_F(TweaksTest, SkillListCoversEveryValueInFileOrder)
{
    SkillTweaks skill;
    std::vector<std::string> names;
    // The tweaks form a singly linked list ending in null. The order of the links is what this
    // test fixes.
    for (SkillTweak* t = skill.GetFirstTweak(); t != nullptr; t = t->next)
        names.push_back(t->mNameInFile);
    // An assertion rather than an expectation, because the fixed indexes below, up to 65, would
    // run past a shorter vector. The total is 39 general values plus three groups of nine power-up
    // chances: 39 to 47 offensive, 48 to 56 defensive, 57 to 65 loose.
    ASSERT_EQ(66u, names.size());
    EXPECT_EQ("Avoidance Effectiveness", names[0]);
    EXPECT_EQ("STS Windup Time", names[38]);
    EXPECT_EQ("Offensive GreenPuck Chance", names[39]);
    EXPECT_EQ("Offensive Aegis Chance", names[47]);
    EXPECT_EQ("Defensive GreenPuck Chance", names[48]);
    EXPECT_EQ("Loose Aegis Chance", names[65]);
    // The nine power-ups use indexes 0 to 8, so 9 and -1 are the nearest values outside the range
    // on either side.
    EXPECT_STREQ("Unknown", GetPowerupName(9));
    EXPECT_STREQ("Unknown", GetPowerupName(-1));
}

TEST_F(TweaksTest, SkillFilesByDifficultyAndTheMediumBlend)
{
    WriteSet("Difficulty0.ini", eTweakSet::SKILL,
             {{"Deke Chance", "0.2"}, {"Loose Slick Chance", "0.1"}, {"Shot Value 1", "4"}});
    WriteSet("Difficulty2.ini", eTweakSet::SKILL,
             {{"Deke Chance", "0.8"}, {"Loose Slick Chance", "0.3"}, {"Shot Value 1", "8"}});
    // These values are far from the mean of the other two files, so reading this file during the
    // blend would show at once.
    WriteSet("Difficulty1.ini", eTweakSet::SKILL, {{"Deke Chance", "0.99"}, {"Shot Value 1", "100"}});
    // Written by hand because the writer fills in every key, and this case needs a file that lacks
    // most of them.
    Write("Difficulty3.ini", "Deke Chance = 0.7\n"); // every other key is missing

    SkillTweaks skill;
    skill.Init(DIFF_MEDIUM, true);
    // The set keeps the medium file's name even though the blended numbers come from the files for
    // difficulties 0 and 2.
    EXPECT_STREQ("Difficulty1.ini", skill.mszFileName);
    // The mean of 0.2 and 0.8. Since 0.5 is also this key's default, the next two checks are the
    // telling ones: 4 and 8 give 6, and 0.1 and 0.3 give 0.2.
    EXPECT_FLOAT_EQ(0.5f, skill.Off_DekeChance);
    EXPECT_FLOAT_EQ(6.0f, skill.fShotValue1);
    EXPECT_FLOAT_EQ(0.2f, skill.PowerupUsageChance[2][POWERUP_SLICK]);
    // Neither file overrides this key, so the blend averages two equal defaults and returns the
    // default.
    EXPECT_FLOAT_EQ(0.5f, skill.Off_Avoidance);

    skill.Init(DIFF_MEDIUM, false); // without the blend the medium file itself is read
    EXPECT_FLOAT_EQ(0.99f, skill.Off_DekeChance);

    skill.Init(DIFF_VERYHARD, true);
    EXPECT_STREQ("Difficulty3.ini", skill.mszFileName);
    EXPECT_FLOAT_EQ(0.7f, skill.Off_DekeChance);
    // The previous Init left 100 here from the medium file. A key missing from the new file must
    // return to its default instead of keeping the old value.
    EXPECT_FLOAT_EQ(0.5f, skill.fShotValue1);
    EXPECT_FLOAT_EQ(0.5f, skill.PowerupUsageChance[0][POWERUP_GREEN_PUCK]);

    // A difficulty without a file still sets the file name and puts every checked value back to
    // its default, so the 0.7 from the previous Init is gone.
    skill.Init(DIFF_SUPERHUMAN, true); // no file at all
    EXPECT_STREQ("DifficultySuperhuman.ini", skill.mszFileName);
    EXPECT_FLOAT_EQ(0.5f, skill.Off_DekeChance);

    // The capture has to exist before Init runs, or the error message would be printed without
    // being recorded.
    zkCapturePrints prints;
    skill.Init(DIFF_DEFAULT, true);
    EXPECT_NE(std::string::npos, prints.Take().find("Error: SkillTweaks: difficulty -1"));
    EXPECT_FLOAT_EQ(0.5f, skill.Off_DekeChance);

    EXPECT_EQ(&g_sSkillTweaks[1], &SkillTweaks::GetSkillTweaks(1));
    zkCapturePrints prints2;
    // Index 2 is outside the range, so the call reports an error and falls back to the first set
    // instead of reading past the array.
    EXPECT_EQ(&g_sSkillTweaks[0], &SkillTweaks::GetSkillTweaks(2));
    EXPECT_NE(std::string::npos, prints2.Take().find("Error: "));
}

TEST_F(TweaksTest, CharacterFileWithoutKeys)
{
    Write("empty.ini", "# nothing tuned\n");
    FielderTweaks fielder("empty.ini");
    EXPECT_FLOAT_EQ(6.25f, fielder.fRunningSpeed);
    EXPECT_FLOAT_EQ(1.6f, fielder.fJoggingSpeed);
    EXPECT_FLOAT_EQ(5.5f, fielder.fPassGroundSpeedMin);
    EXPECT_FLOAT_EQ(16.0f, fielder.fPassGroundSpeedMax);
    EXPECT_FLOAT_EQ(5.5f, fielder.fPassVolleySpeedMin);
    EXPECT_FLOAT_EQ(14.0f, fielder.fPassVolleySpeedMax);
    for (float attribute : {fielder.fAggression, fielder.fShooting, fielder.fPassing, fielder.fDekeing})
        EXPECT_FLOAT_EQ(0.5f, attribute);
    for (float speed : {fielder.fShotMinSpeed, fielder.fShotMaxSpeed, fielder.fShotChipMinSpeed,
                        fielder.fShotChipMaxSpeed})
        EXPECT_FLOAT_EQ(0.0f, speed);
    // The fielder's keys are split between the base class and its own table, so both tables have
    // to be walked to cover them all.
    ExpectAllDefaults<PlayerTweaks>(fielder, PlayerTweaks::Keys());
    ExpectAllDefaults<FielderTweaks>(fielder, FielderTweaks::Keys());
    // Built-in values come from the character table, whatever the file says.
    EXPECT_FLOAT_EQ(4000.0f, fielder.fRunningDirectionSeekFalloff);
    EXPECT_FLOAT_EQ(25.0f, fielder.fRunningAccel);
    EXPECT_FLOAT_EQ(14.0f, fielder.fRunningWBTurboTurnDecel);
    EXPECT_FLOAT_EQ(10.0f, fielder.fShotWindupDecel);
    EXPECT_EQ(23, fielder.nChanceForFusebug);

    WriteSet("brumm.ini", eTweakSet::FIELDER, {{"Running Speed", "7"}, {"Shooting", "0.9"}});
    // Added past the writer, straight into the file. The line has no effect: the acceleration
    // stays at the built-in 25 and does not become 99.
    std::ofstream(mDisc / "brumm.ini", std::ios::app) << "Running Accel = 99\n";
    FielderTweaks brumm("brumm.ini");
    EXPECT_FLOAT_EQ(7.0f, brumm.fRunningSpeed);
    EXPECT_FLOAT_EQ(0.9f, brumm.fShooting);
    EXPECT_FLOAT_EQ(25.0f, brumm.fRunningAccel);
}

namespace {

// Every key of a character class file and the field it fills, by name: a value swapped between two fields or
// lost on the way shows.
struct FloatKey {
    const char* key;
    // Members that FielderTweaks inherits from a base class convert to this pointer type, so one
    // table can hold inherited and own fields alike.
    float FielderTweaks::*field;
};
// An entry's position sets its test value, the same when writing and when checking, so entries can
// be added or reordered freely. "Capsule Width" at index 3 is written as 104.5 and must arrive in
// the radius field as 104.5, without being halved.
const FloatKey kFielderFloats[] = {
    {"Jog Speed", &FielderTweaks::fJoggingSpeed},
    {"Running Speed", &FielderTweaks::fRunningSpeed},
    {"Capsule Height", &FielderTweaks::fPhysCapsuleHeight},
    {"Capsule Width", &FielderTweaks::fPhysCapsuleRadius},
    {"Running Turn Speed", &FielderTweaks::fRunningDirectionSeekSpeed},
    {"Pass Ground Speed Max", &FielderTweaks::fPassGroundSpeedMax},
    {"Pass Ground Speed Min", &FielderTweaks::fPassGroundSpeedMin},
    {"Pass Volley Speed Max", &FielderTweaks::fPassVolleySpeedMax},
    {"Pass Volley Speed Min", &FielderTweaks::fPassVolleySpeedMin},
    {"Strafe Turn Speed", &FielderTweaks::fRunningStrafeDirectionSeekSpeed},
    {"Strafe Speed", &FielderTweaks::fRunningStrafeSpeed},
    {"Run Backwards Speed", &FielderTweaks::fRunningBackwardsSpeed},
    {"Turbo Turn Speed", &FielderTweaks::fRunningTurboDirectionSeekSpeed},
    {"Turbo Speed", &FielderTweaks::fRunningTurboSpeed},
    {"WB Run Turn Speed", &FielderTweaks::fRunningWBDirectionSeekSpeed},
    {"WB Run Speed", &FielderTweaks::fRunningWBSpeed},
    {"WB Run Turbo Turn Speed", &FielderTweaks::fRunningWBTurboDirectionSeekSpeed},
    {"WB Run Turbo Level 1 Speed", &FielderTweaks::fRunningWBTurboSpeedLevel1},
    {"WB Run Turbo Level 2 Speed", &FielderTweaks::fRunningWBTurboSpeedLevel2},
    {"WB Run Turbo Level 3 Speed", &FielderTweaks::fRunningWBTurboSpeedLevel3},
    {"S2S Nis Begin Frame", &FielderTweaks::fCaptainS2SNisBeginFrame},
    {"S2S Nis End Frame", &FielderTweaks::fCaptainS2SNisEndFrame},
    {"S2S Kick Frame", &FielderTweaks::fS2SKickFrame},
    {"S2S 1st Jump Frame", &FielderTweaks::fS2S1stJumpFrame},
    {"Big Chance", &FielderTweaks::fChanceForBig},
    {"Multiples Chance", &FielderTweaks::fChanceForMultiples},
    {"Aggression", &FielderTweaks::fAggression},
    {"Shooting", &FielderTweaks::fShooting},
    {"Passing", &FielderTweaks::fPassing},
    {"Dekeing", &FielderTweaks::fDekeing},
    {"Shot Min Speed", &FielderTweaks::fShotMinSpeed},
    {"Shot Max Speed", &FielderTweaks::fShotMaxSpeed},
    {"Chip Shot Min Speed", &FielderTweaks::fShotChipMinSpeed},
    {"Chip Shot Max Speed", &FielderTweaks::fShotChipMaxSpeed},
};
struct IntKey {
    const char* key;
    // A pointer to a float member cannot refer to an s32 member, which is why the whole-number
    // chances have a struct and a table of their own.
    s32 FielderTweaks::*field;
};
// These seven get 10 to 16 in table order. The float values begin at 100, so the two groups never
// share a number.
const IntKey kFielderInts[] = {
    {"Red Puck Chance", &FielderTweaks::nChanceForRedPuck},
    {"Green Puck Chance", &FielderTweaks::nChanceForGreenPuck},
    {"Barbo Puck Chance", &FielderTweaks::nChanceForBarboPuck},
    {"Freeze Puck Chance", &FielderTweaks::nChanceForFreezePuck},
    {"Tonic Chance", &FielderTweaks::nChanceForTonic},
    {"Slick Chance", &FielderTweaks::nChanceForSlick},
    {"Fusebug Chance", &FielderTweaks::nChanceForFusebug},
};
struct GoalieKey {
    const char* key;
    // The owning class is part of a member pointer's type, so the goalie's fields cannot go into
    // the fielder's table even where the key text is the same.
    float GoalieTweaks::*field;
};
// The key text does a second job here: entries that start with "Shot Fatigue" also take part in
// the expected maximum. A new fatigue key therefore needs that prefix if it counts towards the
// maximum.
const GoalieKey kGoalieFloats[] = {
    {"Jog Speed", &GoalieTweaks::fJoggingSpeed},
    {"Running Speed", &GoalieTweaks::fRunningSpeed},
    {"Capsule Height", &GoalieTweaks::fPhysCapsuleHeight},
    {"Capsule Width", &GoalieTweaks::fPhysCapsuleRadius},
    {"Running Turn Speed", &GoalieTweaks::fRunningDirectionSeekSpeed},
    {"Pass Ground Speed Max", &GoalieTweaks::fPassGroundSpeedMax},
    {"Pass Ground Speed Min", &GoalieTweaks::fPassGroundSpeedMin},
    {"Pass Volley Speed Max", &GoalieTweaks::fPassVolleySpeedMax},
    {"Pass Volley Speed Min", &GoalieTweaks::fPassVolleySpeedMin},
    {"Throwing Turn Speed", &GoalieTweaks::fThrowingDirectionSeekSpeed},
    {"Throwing Turn falloff", &GoalieTweaks::fThrowingDirectionSeekFalloff},
    {"Minimum Kick Distance", &GoalieTweaks::fKickDistanceMin},
    {"Minimum Overhand Throw Distance", &GoalieTweaks::fOverhandThrowDistanceMin},
    {"Minimum Kick Velocity", &GoalieTweaks::fKickVelocityMin},
    {"Maximum Kick Velocity", &GoalieTweaks::fKickVelocityMax},
    {"Minimum Kick Angle", &GoalieTweaks::fKickAngleMin},
    {"Maximum Kick Angle", &GoalieTweaks::fKickAngleMax},
    {"Fatigue Recover Rate", &GoalieTweaks::fFatigueRecoverRate},
    {"Fatigue Catch Threshold", &GoalieTweaks::fFatigueCatchThreshold},
    {"Catch Save Max Speed", &GoalieTweaks::fCatchSaveMaxSpeed},
    {"Goalie Ball Time", &GoalieTweaks::fGoalieBallTime},
    {"Min STS Stun Time", &GoalieTweaks::fGoalieStunTimeMin},
    {"Max STS Stun Time", &GoalieTweaks::fGoalieStunTimeMax},
    {"Loose Ball Shot Distance", &GoalieTweaks::fLooseBallShotDistance},
    {"Loose Ball Chase Distance", &GoalieTweaks::fLooseBallChaseDistance},
    {"Save Turn Speed", &GoalieTweaks::fSaveDirectionSeekSpeed},
    {"Save Turn Falloff", &GoalieTweaks::fSaveDirectionSeekFalloff},
    {"Save Back Run Scale", &GoalieTweaks::fSaveBackRunTimeScale},
    {"Save Ignore Margin", &GoalieTweaks::fSaveIgnoreMargin},
    {"Miss Save Delay", &GoalieTweaks::fSaveMissDelay},
    {"Lob Shot Stumble Chance", &GoalieTweaks::fLobShotStumbleChance},
    {"Intercept Save Tolerance", &GoalieTweaks::fInterceptSaveTolerance},
    {"Catch Save Tolerance", &GoalieTweaks::fSaveCatchTolerance},
    {"Shot Fatigue Default", &GoalieTweaks::fShotFatigueDefault},
    {"Shot Fatigue Stand Catch", &GoalieTweaks::fShotFatigueStandCatch},
    {"Shot Fatigue Dive Catch", &GoalieTweaks::fShotFatigueDiveCatch},
    {"Shot Fatigue Stand Deflection", &GoalieTweaks::fShotFatigueStandDeflect},
    {"Shot Fatigue Dive Deflection", &GoalieTweaks::fShotFatigueDiveDeflect},
    {"Shot Fatigue Stand Punch", &GoalieTweaks::fShotFatigueStandPunch},
    {"Shot Fatigue Leg Save", &GoalieTweaks::fShotFatigueLegSave},
    {"Shot Fatigue STS Save", &GoalieTweaks::fShotFatigueSTSSave},
    {"Shot Fatigue STS Stun", &GoalieTweaks::fShotFatigueSTSStun},
    {"STS Attack Close Distance", &GoalieTweaks::fSTSAttackCloseDistance},
    {"STS Attack Max Distance", &GoalieTweaks::fSTSAttackMaxDistance},
    {"STS Attack Chance Per Frame", &GoalieTweaks::fSTSAttackChancePerFrame},
    {"STS Attack Ball Speed Multiplier", &GoalieTweaks::fSTSAttackBallVelMult},
    {"Pounce Range", &GoalieTweaks::fPounceRange},
    {"Pounce Deke Chance", &GoalieTweaks::fPounceDekeChance},
};

// A distinct value for key i, exact in a float.
float Distinct(size_t i)
{
    // Steps of 1.5 from 100 give 100, 101.5, 103 and so on. Multiples of one half are exact in
    // binary, and the six decimals of std::to_string write them without loss, so no rounding can
    // hide a mix-up.
    return 100.0f + 1.5f * static_cast<float>(i);
}

} // namespace

TEST_F(TweaksTest, EveryKeyOfAFullClassFileReachesItsField)
{
    TweakValues values;
    for (size_t i = 0; i < std::size(kFielderFloats); ++i)
        values.emplace_back(kFielderFloats[i].key, std::to_string(Distinct(i)));
    for (size_t i = 0; i < std::size(kFielderInts); ++i)
        values.emplace_back(kFielderInts[i].key, std::to_string(10 + i));
    // Both tables go into one file, so the float and the integer keys are read in a single pass
    // over a complete class file.
    WriteSet("fullclass.ini", eTweakSet::FIELDER, values);
    FielderTweaks fielder("fullclass.ini");
    for (size_t i = 0; i < std::size(kFielderFloats); ++i)
        EXPECT_FLOAT_EQ(Distinct(i), fielder.*kFielderFloats[i].field) << kFielderFloats[i].key;
    for (size_t i = 0; i < std::size(kFielderInts); ++i)
        EXPECT_EQ(static_cast<s32>(10 + i), fielder.*kFielderInts[i].field) << kFielderInts[i].key;
    // The built-in values stay what the character table says.
    EXPECT_FLOAT_EQ(4000.0f, fielder.fRunningDirectionSeekFalloff);
    EXPECT_FLOAT_EQ(25.0f, fielder.fRunningAccel);
    EXPECT_FLOAT_EQ(10.0f, fielder.fShotWindupDecel);

    // Without this the fielder's entries would be handed to the writer again as part of the goalie
    // set.
    values.clear();
    for (size_t i = 0; i < std::size(kGoalieFloats); ++i)
        values.emplace_back(kGoalieFloats[i].key, std::to_string(Distinct(i)));
    WriteSet("goalie.ini", eTweakSet::GOALIE, values);
    // The default constructor takes no name and reads goalie.ini, so the file above has to carry
    // exactly that name.
    GoalieTweaks goalie;
    float fatigueMax = 0.0f;
    for (size_t i = 0; i < std::size(kGoalieFloats); ++i) {
        EXPECT_FLOAT_EQ(Distinct(i), goalie.*kGoalieFloats[i].field) << kGoalieFloats[i].key;
        // 12 is the length of "Shot Fatigue". "Fatigue Recover Rate" and "Fatigue Catch Threshold"
        // start differently and stay out of the maximum.
        if (std::strncmp(kGoalieFloats[i].key, "Shot Fatigue", 12) == 0)
            fatigueMax = std::max(fatigueMax, Distinct(i));
    }
    // The maximum has no entry in the table because it is worked out from the others. Values grow
    // with the index, so the last fatigue entry, "Shot Fatigue STS Stun" at index 41, supplies it:
    // 100 + 1.5 * 41 = 161.5.
    EXPECT_FLOAT_EQ(fatigueMax, goalie.fShotFatigueMax);
}

TEST_F(TweaksTest, GoalieFatigueMaximumIsTheLargestFatigueValue)
{
    GoalieTweaks defaults;
    EXPECT_STREQ("goalie.ini", defaults.GetFileName());
    EXPECT_FLOAT_EQ(20.0f, defaults.fShotFatigueMax);
    EXPECT_FLOAT_EQ(6.25f, defaults.fRunningSpeed);
    ExpectAllDefaults<GoalieTweaks>(defaults, GoalieTweaks::Keys());

    for (const char* key : {"Shot Fatigue Default", "Shot Fatigue Leg Save", "Shot Fatigue STS Stun"}) {
        // 33 is above the default maximum of 20, so whichever key carries it must win. The three
        // keys sit at the start, near the end and at the end of the fatigue entries, and the -50
        // shows that a large negative value does not count by its size.
        WriteSet("goalie.ini", eTweakSet::GOALIE, {{key, "33"}, {"Shot Fatigue STS Save", "-50"}});
        GoalieTweaks goalie;
        EXPECT_FLOAT_EQ(33.0f, goalie.fShotFatigueMax) << key;
    }
    WriteSet("goalie.ini", eTweakSet::GOALIE, {{"Shot Fatigue STS Stun", "1"}});
    // Lowering only the STS stun value to 1 drops the maximum from 20 to 15. The stun default was
    // thus the single largest, and 15 is the largest of the rest.
    EXPECT_FLOAT_EQ(15.0f, GoalieTweaks().fShotFatigueMax);
}

TEST_F(TweaksTest, FuzzyRampsReadNoConfidenceFirstAndFullConfidenceSecond)
{
    FuzzyTweaks defaults;
    ExpectAllDefaults<FuzzyTweaks>(defaults, FuzzyTweaks::Keys());

    struct Ramp {
        // One vector holds both ends of a ramp: x is the distance with no confidence, y the
        // distance with full confidence.
        zkVector2 FuzzyTweaks::*field;
        // The common start of two keys. The loop below completes it with " No Confidence Dist" and
        // " Full Confidence Dist".
        const char* prefix;
    } ramps[] = {{&FuzzyTweaks::vCloseTeammateConfidenceDistance, "Close 2 Teammate"},
                 {&FuzzyTweaks::vNearTeammateConfidenceDistance, "Near 2 Teammate"},
                 {&FuzzyTweaks::vFarTeammateConfidenceDistance, "Far 2 Teammate"},
                 {&FuzzyTweaks::vCloseOpponentConfidenceDistance, "Close 2 Opponent"},
                 {&FuzzyTweaks::vNearOpponentConfidenceDistance, "Near 2 Opponent"},
                 {&FuzzyTweaks::vFarOpponentConfidenceDistance, "Far 2 Opponent"},
                 {&FuzzyTweaks::vCloseBallConfidenceDistance, "Close 2 Ball"},
                 {&FuzzyTweaks::vNearBallConfidenceDistance, "Near 2 Ball"},
                 {&FuzzyTweaks::vFarBallConfidenceDistance, "Far 2 Ball"},
                 {&FuzzyTweaks::vCloseNetConfidenceDistance, "Close 2 Net"},
                 {&FuzzyTweaks::vNearNetConfidenceDistance, "Near 2 Net"},
                 {&FuzzyTweaks::vFarNetConfidenceDistance, "Far 2 Net"},
                 {&FuzzyTweaks::vCloseBallNetConfidenceDistance, "Ball 2 Net Close"},
                 {&FuzzyTweaks::vNearBallNetConfidenceDistance, "Ball 2 Net Near"},
                 {&FuzzyTweaks::vFarBallNetConfidenceDistance, "Ball 2 Net Far"},
                 {&FuzzyTweaks::vHighBallConfidenceDistance, "Ball Height High"},
                 {&FuzzyTweaks::vReallyHighBallConfidenceDistance, "Ball Height Really High"}};
    TweakValues values;
    // Ramp i gets 100 + i and 200 + i. With 17 ramps the two ranges, 100 to 116 and 200 to 216,
    // never meet, so swapped ends and swapped ramps both show. "Close 2 Ball" at index 6, for
    // example, must read back as (106, 206).
    for (size_t i = 0; i < std::size(ramps); ++i) {
        values.emplace_back(std::string(ramps[i].prefix) + " No Confidence Dist", std::to_string(100 + i));
        values.emplace_back(std::string(ramps[i].prefix) + " Full Confidence Dist", std::to_string(200 + i));
    }
    // The ball control keys have no " Dist" at the end, so they do not fit the prefix scheme and
    // are added by hand.
    values.push_back({"Ball Control Distance From Owner No Confidence", "7"});
    values.push_back({"Ball Control Distance From Owner Full Confidence", "8"});
    values.push_back({"Facing Angle No Confidence", "65537"});
    WriteSet("FuzzyTweaks.ini", eTweakSet::FUZZY, values);

    FuzzyTweaks fuzzy;
    for (size_t i = 0; i < std::size(ramps); ++i) {
        EXPECT_FLOAT_EQ(100.0f + i, (fuzzy.*ramps[i].field).x) << ramps[i].prefix;
        EXPECT_FLOAT_EQ(200.0f + i, (fuzzy.*ramps[i].field).y) << ramps[i].prefix;
    }
    EXPECT_FLOAT_EQ(7.0f, fuzzy.vControlConfidenceDistance.x);
    EXPECT_FLOAT_EQ(8.0f, fuzzy.vControlConfidenceDistance.y);
    // 65537 wraps at 16 bits and leaves 1. The full confidence angle is not overridden and keeps
    // its default of 5000.
    EXPECT_EQ(1, fuzzy.nFacingNoConfidenceAngle);
    EXPECT_EQ(5000, fuzzy.nFacingFullConfidenceAngle);
}

TEST_F(TweaksTest, LongFileNamesAreCut)
{
    const std::string name(40, 'a');
    FuzzyTweaks fuzzy(name.c_str());
    // Of the 40 characters 31 are kept. The std::string on the left makes this compare the text
    // and not the pointers.
    EXPECT_EQ(std::string(31, 'a'), fuzzy.GetFileName());
}

// A plain TEST, since everything here works on strings in memory and needs neither the fixture's
// directory nor the manager.
TEST(TweaksWriter, RefusesWhatNoSetReadsAndKeepsKeyOrder)
{
    std::string text;
    std::string error;
    struct Case {
        eTweakSet set;
        TweakValues values;
        // Only a fragment of the expected message, found with a substring search, so the rest of
        // the wording may change.
        const char* error;
    } bad[] = {{eTweakSet::GAME, {{"No Such Key", "1"}}, "unknown key \"No Such Key\""},
               {eTweakSet::GAME, {{"Red Puck Chance", "1.5"}}, "bad value"},
               {eTweakSet::FUZZY, {{"Facing Angle No Confidence", "wide"}}, "bad value"},
               {eTweakSet::SKILL, {{"Deke Chance", ""}}, "bad value"},
               {eTweakSet::FIELDER, {{"Throwing Turn Speed", "1"}}, "unknown key"}};
    for (const Case& c : bad) {
        // The writer is stricter than the reader: "1.5" for a whole-number key is refused here,
        // while a set reading 4.9 from a file takes 4. A key belonging to another set, such as the
        // goalie's "Throwing Turn Speed" in a fielder file, counts as unknown.
        EXPECT_FALSE(WriteTweaksText(c.set, c.values, text, error));
        EXPECT_NE(std::string::npos, error.find(c.error)) << error;
    }
    ASSERT_TRUE(WriteTweaksText(eTweakSet::GOALIE, {{"Pounce Range", "2.5"}}, text, error));
    // Position 0 means the text opens with the set's first key. It is there with its default
    // although only "Pounce Range" was given.
    EXPECT_EQ(0u, text.find("Jog Speed = 1.6\n"));
    EXPECT_NE(std::string::npos, text.find("Pounce Range = 2.5\nPounce Deke Chance = 0.5\n"));

    TweakValues values;
    // Covers the accepted forms in one text: a comment, a blank line, spaces around key and value,
    // a carriage return at the line end and a last line without a newline. The space inside "A b"
    // belongs to the key and stays.
    EXPECT_TRUE(ReadTweakSource("# c\n\n  A b = 1 \r\nC=2", values, error));
    EXPECT_EQ((TweakValues{{"A b", "1"}, {"C", "2"}}), values);
    // One bad line fails the whole read, and the message counts lines from 1.
    EXPECT_FALSE(ReadTweakSource("ok = 1\nbroken\n", values, error));
    EXPECT_EQ("line 2: expected \"key = value\"", error);
    // Left without a value on purpose of the calls below: it is read only after the lookup that is
    // expected to succeed.
    eTweakSet set;
    EXPECT_FALSE(TweakSetFromName("games", set));
    EXPECT_TRUE(TweakSetFromName("skill", set));
    EXPECT_EQ(eTweakSet::SKILL, set);
}

} // namespace
