// The option records: the option files, applying audio settings, the records' defaults and file form.
#include "global/src/db/GameSettings.h"

#include "DbTest.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// One service call as the hooks saw it. The argument is held as a float whatever its type was, so
// volumes, flags and group numbers fit one list, and the defaulted comparison lets a test check
// names, values and order with a single vector compare. It compares floats exactly, which works
// because the expected values, such as 0.5 and 1.0, have exact binary forms.
struct Call {
    std::string mName;
    f32 mfValue;
    bool operator==(const Call&) const = default;
};
// Lives outside the fixture because the hooks are lambdas without captures and cannot reach a
// fixture member. It therefore outlives each test and has to be emptied in SetUp.
std::vector<Call> s_calls;

void Log(const char* name, f32 value)
{
    s_calls.push_back({name, value});
}

class AudioSettingsTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        s_calls.clear();
        DbServices& s = g_dbServices;
        s.SetMusicVolume = [](f32 v) { Log("music", v); };
        s.SetSFXVolume = [](f32 v) { Log("sfx", v); };
        s.SetVoiceVolume = [](f32 v) { Log("voice", v); };
        // A record has room for one number, so the group and fade go into the name: group 1 with
        // fade 0 becomes "group1 fade0" and the volume stays in the value. The temporary string
        // lives until Log returns, and Log copies the text.
        s.SetVolGroupVolume = [](u32 group, f32 v, u32 fade) {
            Log(("group" + std::to_string(group) + " fade" + std::to_string(fade)).c_str(), v);
        };
        s.OnMasterVolumeChange = [](s32 group) { Log("master", static_cast<f32>(group)); };
        s.ActivateDPL2 = [](bool on) { Log("dpl2", on ? 1.0f : 0.0f); };
        s.SetOutputMode = [](s32 mode) { Log("output", static_cast<f32>(mode)); };
    }
};

using GameSettingsTest = DbTest;

} // namespace

TEST_F(AudioSettingsTest, OptionFilesGiveTheirKeysAndDefaultsForTheRest)
{
    using A = AudioSettings;
    // One pair of option files and what both records must hold after reading them. The start mode
    // tells a reset from a mode left alone: with no Mode key MONO turns into STEREO, while an
    // unknown word keeps MONO. The eight flags follow the order of the got array below, so in the
    // third row "Glowstar = false" clears index 4 and "Twister = maybe" clears index 5: a word
    // that is not a true value reads as false, not as the default.
    struct Case {
        const char* mpAudio;   // null: no file
        const char* mpPowerup; // null: no file
        s32 mLevels[3];
        A::eAudioMode mStartMode;
        A::eAudioMode mWantMode;
        bool mPowerups[8];
    } cases[] = {
        {nullptr, nullptr, {8, 8, 8}, A::MONO, A::STEREO, {1, 1, 1, 1, 1, 1, 1, 1}},
        {"", "", {8, 8, 8}, A::DOLBY, A::STEREO, {1, 1, 1, 1, 1, 1, 1, 1}},
        {"Music Volume = 3\nMode = MONO\n", "Glowstar = false\nTwister = maybe\n", {3, 8, 8}, A::STEREO, A::MONO,
         {1, 1, 1, 1, 0, 0, 1, 1}},
        {"SFX Volume = 0\nVoice Volume = 10\nMode = DOLBY\n", "Red Pucks = false\nSlicks = off\n", {8, 0, 10},
         A::STEREO, A::DOLBY, {0, 1, 1, 1, 1, 1, 1, 0}},
        // A mode word that is none of the three leaves the mode as it was.
        {"Mode = SURROUND\n", "Barbo Pucks = true\n", {8, 8, 8}, A::MONO, A::MONO, {1, 1, 1, 1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        // Every row shares one disc folder, so a file left by the row before would be read where
        // this row wants none. Removing a file that is not there just returns false, which covers
        // the first pass.
        std::filesystem::remove(mDisc / "DefaultAudioOptions.ini");
        std::filesystem::remove(mDisc / "DefaultPowerupOptions.ini");
        if (c.mpAudio != nullptr)
            Write("DefaultAudioOptions.ini", c.mpAudio);
        if (c.mpPowerup != nullptr)
            Write("DefaultPowerupOptions.ini", c.mpPowerup);
        AudioSettings audio;
        // Set after construction, so the mode checked below comes from InitializeDefaults and not
        // from the constructor.
        audio.Mode = c.mStartMode;
        audio.InitializeDefaults();
        const std::string what = c.mpAudio != nullptr ? c.mpAudio : "(no file)";
        EXPECT_EQ(c.mLevels[0], audio.MusicVolume) << what;
        EXPECT_EQ(c.mLevels[1], audio.SFXVolume) << what;
        EXPECT_EQ(c.mLevels[2], audio.VoiceVolume) << what;
        EXPECT_EQ(c.mWantMode, audio.Mode) << what;
        EXPECT_EQ(8, audio.DefaultMusicVolume) << "the last-applied levels are not touched";
        EXPECT_EQ(A::STEREO, audio.DefaultMode) << "the last-applied mode is not touched";

        PowerupSettings powerups;
        powerups.InitializeDefaults();
        // Same order as mPowerups in the table; a flag added to one list must be added to the
        // other at the same place, or the loop compares unrelated flags.
        const bool got[8] = {powerups.RedPucks, powerups.GreenPucks, powerups.BluePucks, powerups.BarboPucks,
                             powerups.Glowstar, powerups.Twister,    powerups.Fusebugs,  powerups.Slicks};
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(c.mPowerups[i], got[i]) << (c.mpPowerup != nullptr ? c.mpPowerup : "(no file)") << " flag " << i;
    }
    // The option files keep their keys to themselves.
    EXPECT_FALSE(Config::Global().Exists("Music Volume"));
    // Both keys stood in the third row's files, so finding neither here shows that reading them
    // did not fill the global configuration.
    EXPECT_FALSE(Config::Global().Exists("Glowstar"));
}

TEST_F(AudioSettingsTest, TheShippedOptionFilesHoldTheDefaults)
{
    const char* root = std::getenv("ZK_TEST_DATA");
    // Building a path from a null pointer is undefined, so the test has to stop here when the
    // variable is unset.
    ASSERT_NE(root, nullptr);
    // Climbs two folders from the test data and enters "data": a root of /a/tests/data gives
    // /a/data. The result is worked out on the text alone, without following symbolic links.
    const std::filesystem::path data = (std::filesystem::path(root) / ".." / ".." / "data").lexically_normal();
    // copy_file throws when the source is missing, so the test cannot pass merely because absent
    // files give the same defaults.
    for (const char* name : {"DefaultAudioOptions.ini", "DefaultPowerupOptions.ini"})
        std::filesystem::copy_file(data / name, mDisc / name);
    AudioSettings audio;
    // Starts away from STEREO so that the expected mode has to be set by the call.
    audio.Mode = AudioSettings::DOLBY;
    audio.InitializeDefaults();
    EXPECT_EQ(8, audio.MusicVolume);
    EXPECT_EQ(8, audio.SFXVolume);
    EXPECT_EQ(8, audio.VoiceVolume);
    EXPECT_EQ(AudioSettings::STEREO, audio.Mode);
    PowerupSettings powerups;
    // Cleared first, since a new record may already hold true and would hide a call that does
    // nothing.
    powerups.RedPucks = powerups.Slicks = false;
    powerups.InitializeDefaults();
    EXPECT_TRUE(powerups.RedPucks);
    EXPECT_TRUE(powerups.Slicks);
}

TEST_F(AudioSettingsTest, ApplyPushesOnlyChangesAndForcePushesEverything)
{
    AudioSettings audio;
    audio.ApplySettings();
    EXPECT_TRUE(s_calls.empty()) << "a new record matches what it last applied";

    // All three levels leave their default of 8. The services get a tenth of the level: 0 gives
    // 0.0, 10 gives 1.0 and 5 gives 0.5.
    audio.MusicVolume = 0;
    audio.SFXVolume = 10;
    audio.VoiceVolume = 5;
    audio.ApplySettings();
    // The order matters, as the vectors are compared element by element. Each level ends with a
    // master change for its group, 1 to 3; sound effects and voice also set a volume group, 1 and
    // 4, to the same value before their own call.
    const std::vector<Call> changed = {{"music", 0.0f},          {"master", 1.0f}, {"group1 fade0", 1.0f},
                                       {"sfx", 1.0f},            {"master", 2.0f}, {"group4 fade0", 0.5f},
                                       {"voice", 0.5f},          {"master", 3.0f}};
    EXPECT_EQ(changed, s_calls);
    EXPECT_EQ(0, audio.DefaultMusicVolume);
    EXPECT_EQ(10, audio.DefaultSFXVolume);
    EXPECT_EQ(5, audio.DefaultVoiceVolume);

    s_calls.clear();
    audio.ApplySettings();
    EXPECT_TRUE(s_calls.empty()) << "the second application pushes nothing";

    audio.ForceApplySettings();
    // Forcing repeats the calls for the three levels although nothing changed, then adds the mode:
    // surround off, followed by the output mode.
    std::vector<Call> all = changed;
    all.push_back({"dpl2", 0.0f});
    all.push_back({"output", static_cast<f32>(AudioSettings::STEREO)});
    EXPECT_EQ(all, s_calls);
    EXPECT_EQ(AudioSettings::STEREO, audio.DefaultMode);
}

TEST_F(AudioSettingsTest, EachModeMakesItsCalls)
{
    // The mode is a plain integer so that the table can also hold 7, which no enumerator names.
    struct Case {
        s32 mMode;
        std::vector<Call> mWant;
    } cases[] = {
        {AudioSettings::STEREO, {{"dpl2", 0.0f}, {"output", 0.0f}}},
        {AudioSettings::MONO, {{"dpl2", 0.0f}, {"output", 1.0f}}},
        {AudioSettings::DOLBY, {{"dpl2", 1.0f}}}, // the surround switch sets the output itself
        {AudioSettings::INVALID, {}},
        {7, {}},
    };
    for (const Case& c : cases) {
        AudioSettings audio;
        audio.Mode = static_cast<AudioSettings::eAudioMode>(c.mMode);
        // The last-applied mode must differ from the new one or nothing would be pushed: mode 0 is
        // paired with 1, every other mode with 0.
        audio.DefaultMode = static_cast<AudioSettings::eAudioMode>(c.mMode == 0 ? 1 : 0);
        s_calls.clear();
        audio.ApplySettings();
        EXPECT_EQ(c.mWant, s_calls) << "mode " << c.mMode;
        // This holds for INVALID and 7 too, which make no calls. Were they not remembered, they
        // would count as a change on each later application.
        EXPECT_EQ(c.mMode, audio.DefaultMode) << "the mode is remembered in every case";
        s_calls.clear();
        audio.ApplySettings();
        EXPECT_TRUE(s_calls.empty()) << "mode " << c.mMode;
    }
}

TEST_F(GameSettingsTest, DefaultsFollowTheTradeShowBuildAndTheWidescreenKey)
{
    EXPECT_TRUE(GameplaySettings().VorgathAttackEnabled);
    // The constructor looks at this flag, so the order counts: the record above was built before
    // it was set, the one below after.
    g_kiosk_Build = true;
    const GameplaySettings kiosk;
    EXPECT_FALSE(kiosk.VorgathAttackEnabled);
    EXPECT_EQ(ROOKIE, kiosk.SkillLevel);
    EXPECT_EQ(300, kiosk.GameTime);
    EXPECT_TRUE(kiosk.PowerUps && kiosk.Shoot2Score && kiosk.RumbleEnabled);

    // Building the record looks up the key and stores the default when it is absent, which the
    // next check relies on.
    EXPECT_FALSE(VisualSettings().mIsWidescreen);
    EXPECT_TRUE(Config::Global().Exists("widescreen")) << "the default is stored";
    Config::Global().Set("widescreen", true);
    VisualSettings visual;
    EXPECT_TRUE(visual.mIsWidescreen);
    visual.mCameraZoomLevel = 2.0f;
    visual.mIsAutoZoomCamera = false;
    Config::Global().Set("widescreen", false);
    // The key is read again on each reset, so the record follows the value just set to false
    // rather than the one it was built with.
    visual.InitializeDefaults();
    EXPECT_TRUE(visual.mIsAutoZoomCamera);
    EXPECT_EQ(0.5f, visual.mCameraZoomLevel);
    EXPECT_FALSE(visual.mIsWidescreen);

    CheatSettings cheats;
    cheats.mCustomPowerups = CP_GIANT;
    cheats.mCheatTBD1Enabled = true;
    cheats.InitializeDefaults();
    EXPECT_EQ(CP_OFF, cheats.mCustomPowerups);
    EXPECT_FALSE(cheats.mCheatTBD1Enabled);
}

TEST_F(GameSettingsTest, GoldenBytesOfEachRecordAndTheirRoundTrips)
{
    AudioSettings audio;
    audio.MusicVolume = 10;
    audio.Mode = AudioSettings::DOLBY;
    audio.DefaultVoiceVolume = -1;
    // Eight 32-bit values, high byte first: music, effects, voice and mode, then the same four as
    // last applied. The -1 becomes four 0xFF bytes, so negative levels are stored unclamped.
    const std::vector<u8> audioBytes = {0, 0, 0, 10, 0, 0, 0, 8, 0, 0, 0, 8, 0, 0, 0, 2,
                                        0, 0, 0, 8, 0, 0, 0, 8, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
    EXPECT_EQ(audioBytes, FileBytes(audio));
    EXPECT_EQ(audioBytes, FileBytes(FromBytes<AudioSettings>(audioBytes)));

    VisualSettings visual;
    visual.mIsWidescreen = true;
    const std::vector<u8> visualBytes = {1, 0, 0, 0, 0x3F, 0, 0, 0, 1, 0, 0, 0}; // zoom 0.5, padding zero
    EXPECT_EQ(visualBytes, FileBytes(visual));
    EXPECT_EQ(visualBytes, FileBytes(FromBytes<VisualSettings>(visualBytes)));

    GameplaySettings gameplay;
    gameplay.SkillLevel = LEGEND;
    gameplay.Shoot2Score = false;
    // Skill 4, then 300 as 0x012C, then one byte for each flag; the zero at offset 9 is
    // Shoot2Score.
    const std::vector<u8> gameplayBytes = {0, 0, 0, 4, 0, 0, 0x01, 0x2C, 1, 0, 1, 1};
    EXPECT_EQ(gameplayBytes, FileBytes(gameplay));
    EXPECT_EQ(gameplayBytes, FileBytes(FromBytes<GameplaySettings>(gameplayBytes)));

    PowerupSettings powerups;
    powerups.GreenPucks = false;
    powerups.Slicks = false;
    const std::vector<u8> powerupBytes = {1, 0, 1, 1, 1, 1, 1, 0};
    EXPECT_EQ(powerupBytes, FileBytes(powerups));
    EXPECT_EQ(powerupBytes, FileBytes(FromBytes<PowerupSettings>(powerupBytes)));

    CheatSettings cheats;
    cheats.mCustomPowerups = CP_ENCHANCEMENT;
    cheats.mStunnedGoalies = true;
    cheats.mCheatTBD2Enabled = true;
    // The powerup choice takes four bytes with value 5, followed by four flags; the first and last
    // are the two set above.
    const std::vector<u8> cheatBytes = {0, 0, 0, 5, 1, 0, 0, 1};
    EXPECT_EQ(cheatBytes, FileBytes(cheats));
    EXPECT_EQ(cheatBytes, FileBytes(FromBytes<CheatSettings>(cheatBytes)));

    // Any non-zero bool byte reads as true and is written back as 1.
    const GameplaySettings odd = FromBytes<GameplaySettings>({0, 0, 0, 1, 0, 0, 0, 1, 2, 0x80, 0, 0xFF});
    EXPECT_TRUE(odd.PowerUps);
    EXPECT_TRUE(odd.Shoot2Score);
    EXPECT_FALSE(odd.VorgathAttackEnabled);
    // Offset 8 is PowerUps, which was read from a byte of 2. The 0x80 beside it shows that the
    // whole byte is tested and not just its low bit.
    EXPECT_EQ(1, FileBytes(odd)[8]);
}
