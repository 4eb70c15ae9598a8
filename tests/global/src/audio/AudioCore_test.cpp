// The audio core on the kit's recorder: delay slots, filter fades, volume groups, plays by name, reverb presets.
#include "engine/global/src/core/zkFile.h"
#include "global/src/audio/AudioLoader.h"
#include "global/src/audio/CrowdMood.h"
#include "platform/dvd/DVD.h"
#include "tests/CallTraceHelpers.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/global/src/ai/PlayerFixture.h"
#include "tests/global/src/audio/AudioKitFixture.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>

namespace {

// Each test runs against a kit that records its calls. SetUp starts the kit and gives the world
// players a few known rows, the test asks the audio layer for something, and Step moves audio time
// on through Audio::Update. The result is then read from the layer's own state or from the kit's
// log. A log position taken with LogSize before the action keeps earlier starts out of CountSince.
class AudioCore : public AudioKitTest {
protected:
    // Delayed requests of the world player: a short tone and a loop.
    void SetUp() override
    {
        AudioKitTest::SetUp();
        // The base SetUp has to come first, because LoadWorld needs the audio core started. The
        // rows go to all four world players, so whichever one a request picks finds its effect.
        LoadWorld({Row("WORLDSFX_FE_FLASH", kFxShort), Row("WORLDSFX_FE_DENY", kFxLoop),
                   Row("STADSFX_BALL_BOUNCE", kFxShort), Row("REPLAYSFX_CAMERA_ZOOM_IN", kFxShort),
                   Row("STADSFX_PIPE_STEAM_LOOP", kFxLoop)});
    }
    // A request of `type` queued directly in the delay table.
    static u32 Queue(u32 type, f32 delay)
    {
        Audio::SoundAttributes a;
        a.SetSoundType(type, false);
        a.mf_DelayTime = delay;
        // Going straight to the delay table skips the lookup by type, so a type here is only a
        // label and any number will do.
        return Audio::AddDelayedSFX(a, kFxShort, 0.5f, 0.0f, &Audio::gWorldSFX);
    }
};

TEST_F(AudioCore, ADelayEqualToTheStepFiresInThatUpdateAndPausedDelaysHold)
{
    // Nothing has started yet, so there is no voice to return; a caller must not take this id for
    // a voice.
    EXPECT_EQ(u32{kFxShort}, Audio::gWorldSFX.Play(WORLDSFX_FE_FLASH, 100.0f, 0.05f, true, 100.0f))
        << "a delayed request gives its effect id";
    size_t from = LogSize();
    Step(0.05f);
    EXPECT_EQ(1u, CountSince(from, Start(kFxShort))) << "due exactly now";

    Step(0.02f);
    ASSERT_EQ(u32{kFxShort}, Audio::gWorldSFX.Play(WORLDSFX_FE_FLASH, 100.0f, 0.1f, true, 100.0f));
    Audio::SetPaused(true);
    from = LogSize();
    // Five steps make 0.5 s, five times the delay, so a countdown that ran on during the pause
    // would certainly show.
    Step(0.1f, 5);
    EXPECT_EQ(0u, CountSince(from, Start(kFxShort))) << "paused: the delay holds";
    Audio::ResetPauseStatus();
    // The delay takes up where it stopped: 0.06 s of the 0.1 s leaves 0.04 s, which the next step
    // of 0.05 s uses up.
    Step(0.06f);
    EXPECT_EQ(0u, CountSince(from, Start(kFxShort)));
    Step(0.05f);
    EXPECT_EQ(1u, CountSince(from, Start(kFxShort)));
}

TEST_F(AudioCore, ASixteenthDelayReplacesTheEarliestLowestSlotOnTies)
{
    // Fills every slot in order, so slot i holds type 1 + i. The delay of 100 s keeps all of them
    // queued through the one-second step below.
    for (u32 i = 0; i < Audio::kNumDelayedSFX; ++i)
        ASSERT_EQ(u32{kFxShort}, Queue(1 + i, 100.0f));
    // All queued at the same time: the lowest slot goes.
    Step(1.0f);
    // With equal delays, the request queued first is also the one due first, so both readings of
    // "earliest" pick the same slot here.
    Queue(40, 100.0f);
    EXPECT_EQ(40u, Audio::GetDelayedSFX(0)->mu_Type);
    // Slot 0 is now the latest: the earliest left is slot 1.
    Queue(41, 100.0f);
    EXPECT_EQ(40u, Audio::GetDelayedSFX(0)->mu_Type);
    EXPECT_EQ(41u, Audio::GetDelayedSFX(1)->mu_Type);
    // Slot 2 still has its first type, 1 + 2 = 3, so each replacement touched one slot only.
    EXPECT_EQ(3u, Audio::GetDelayedSFX(2)->mu_Type);
    // The result is the slot index, or -1 when nothing matches. The player is part of the match,
    // so the same type asked for gPowerupSFX is not found.
    EXPECT_EQ(1, Audio::IsDelayedCharSFX(41, &Audio::gWorldSFX));
    EXPECT_EQ(-1, Audio::IsDelayedCharSFX(41, &gPowerupSFX));
    // Nothing is queued for an effect the kit does not have.
    Audio::SoundAttributes a;
    EXPECT_EQ(Audio::GetSndIDError(), Audio::AddDelayedSFX(a, 0xFFFFFFFFu, 1.0f, 1.0f, nullptr));
}

TEST_F(AudioCore, AFadeToZeroNeverSwitchesTheFilterOnAndSwitchesItOffAtTheEnd)
{
    // The loop must be sounding before the fade starts, since the filter switch is seen in the log
    // as a message to a playing voice.
    ASSERT_NE(Audio::GetSndIDError(), Audio::gWorldSFX.Play(WORLDSFX_FE_DENY, 100.0f, -1.0f, true, 100.0f));
    size_t from = LogSize();
    // The arguments are the start strength, the end strength, the duration and the delay, with
    // both times in seconds.
    Audio::FadeFilter(0.5f, 0.0f, 0.2f, 0.0f);
    Step(0.1f);
    EXPECT_FALSE(Audio::gWorldSFX.IsGroupFilterOn());
    // CrowdMood keeps a filter flag and strength of its own, which must stay in step with the
    // players' group filter.
    EXPECT_FALSE(CrowdMood::s_bLPFOn);
    EXPECT_EQ(0u, CountSince(from, "0x4F, 0x2000)")) << "never switched on";
    EXPECT_EQ(1u, Audio::GetNumFades());
    Step(0.1f);
    EXPECT_EQ(0u, Audio::GetNumFades());
    EXPECT_EQ(1u, CountSince(from, "0x4F, 0x1FFF)")) << "switched off on the playing loop at the end";

    // A fade to a strength switches the filter on when it starts and leaves it on.
    from = LogSize();
    Audio::FadeFilter(0.0f, 0.5f, 0.2f, 0.1f);
    Step(0.05f);
    EXPECT_FALSE(Audio::gWorldSFX.IsGroupFilterOn()) << "still waiting";
    // This brings the time to 0.25 s: past the delay of 0.1 s but short of the end at 0.3 s, so
    // the filter is seen on while the fade still runs.
    Step(0.1f, 2);
    EXPECT_TRUE(Audio::gWorldSFX.IsGroupFilterOn());
    EXPECT_TRUE(CrowdMood::s_bLPFOn);
    EXPECT_EQ(1u, CountSince(from, "0x4F, 0x2000)"));
    Step(0.1f, 3);
    // Strength is kept as a whole number from 0 to 16383. Half of that is 8191.5, which lround
    // takes up to 8192.
    EXPECT_EQ(std::lround(16383 * 0.5f), Audio::gWorldSFX.GetGroupFilterFreq());
    EXPECT_EQ(Audio::gWorldSFX.GetGroupFilterFreq(), CrowdMood::s_uLPF);
    EXPECT_TRUE(Audio::gWorldSFX.IsGroupFilterOn());

    // Without time, at once.
    Audio::FadeFilter(0.0f, 1.0f, 0.0f, 0.0f);
    // No Step comes between the call and this check: a fade without duration or delay sets the
    // strength inside the call and leaves no running fade.
    EXPECT_EQ(0x3FFF, Audio::gWorldSFX.GetGroupFilterFreq());
    EXPECT_EQ(0u, Audio::GetNumFades());
}

TEST_F(AudioCore, FadesEndByTheirEstimateAndOnesWithoutNumbersAreDropped)
{
    // Delay and duration add up to 3 s. Five steps of 0.5 s reach 2.5 s and the fade is still
    // there; two more reach 3.5 s and it is gone.
    Audio::FadeFilter(0.0f, 0.5f, 2.0f, 1.0f);
    Step(0.5f, 5);
    EXPECT_EQ(1u, Audio::GetNumFades());
    Step(0.5f, 2);
    EXPECT_EQ(0u, Audio::GetNumFades()) << "delay and duration used up";

    // A duration that is not a number never counts down: the watchdog drops it.
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    Audio::FadeFilter(0.0f, 0.5f, nan, 1.0f);
    Audio::FadeFilter(0.0f, 0.5f, 1.0f, nan);
    // Both are gone after 0.2 s, well before the 1 s that each call gives as its other time.
    // Comparisons with NaN are false, so an ordinary check for time used up would never end them.
    Step(0.1f, 2);
    EXPECT_EQ(0u, Audio::GetNumFades());
}

TEST_F(AudioCore, TheSlowMotionFadesFollowTheMatchTuning)
{
    // The slow-motion fades take their limits and times from the installed match's tuning, so the
    // match goes in before the values are set and the fades are called.
    PlayerMatch match;
    match.Install();
    match.mTweaks->fFadeFilterFreqMin = 0.2f;
    match.mTweaks->fFadeFilterFreqMax = 0.6f;
    match.mTweaks->fFadeFilterSlowMoInTime = 0.5f;
    match.mTweaks->fFadeFilterSlowMoOutTime = 0.25f;
    // Turns the whole-number strength back into 0 to 1. One step is about 0.00006, so rounding
    // stays far inside the tolerance of 0.001.
    const auto strength = [] { return Audio::gWorldSFX.GetGroupFilterFreq() / 16383.0f; };

    // The fade runs from 0.2 to 0.6 in 0.5 s, so after 0.25 s it stands at 0.2 + 0.4 * 0.5 = 0.4.
    Audio::FadeFilterToFullStrength();
    Step(0.25f);
    EXPECT_NEAR(0.4f, strength(), 1e-3f) << "half way from the minimum to the maximum";
    Step(0.25f);
    EXPECT_NEAR(0.6f, strength(), 1e-3f);
    EXPECT_EQ(0u, Audio::GetNumFades());
    EXPECT_TRUE(Audio::gWorldSFX.IsGroupFilterOn());

    // Back from where it is to the minimum, over the fade-out time; any running fade is dropped first.
    Audio::FadeFilter(0.6f, 1.0f, 10.0f, 0.0f);
    // Despite its name this ends at the tuned minimum, not at zero: from 0.6 to 0.2 in 0.25 s,
    // passing 0.4 at 0.125 s. Had the 10 s fade stayed, the count below would be 2.
    Audio::FadeFilterFromCurrentToZero();
    EXPECT_EQ(1u, Audio::GetNumFades());
    Step(0.125f);
    EXPECT_NEAR(0.4f, strength(), 1e-3f);
    Step(0.125f);
    EXPECT_NEAR(0.2f, strength(), 1e-3f);
    EXPECT_EQ(0u, Audio::GetNumFades());
    // The fixture's TearDown only stops the kit, so the test takes its match out itself.
    match.Uninstall();
}

TEST_F(AudioCore, OnlyKitGroupsOneAndFourAreSetByAMask)
{
    // The mask's bits are the group numbers themselves: 5 is 1 + 4 and sets both groups. Bit 2
    // sets nothing, and the high bit in 0x105 is ignored.
    const struct {
        s32 mask;
        std::vector<std::string> sent;
    } cases[] = {{5, {"0x01)", "0x04)"}}, {2, {}}, {1, {"0x01)"}}, {4, {"0x04)"}}, {0x105, {"0x01)", "0x04)"}}};
    for (const auto& c : cases) {
        sndHostClearLog();
        // A volume of 0.5 is 63.5 on the kit's scale of 127 and is sent as 64. The prefix matched
        // below is 19 characters long, so substr(19) leaves just the group.
        Audio::SetVolGroupVolume(c.mask, 0.5f, 100);
        std::vector<std::string> sent;
        for (const std::string& line : sndHostLog())
            if (line.rfind("sndVolume(64, 100, ", 0) == 0)
                sent.push_back(line.substr(19));
        EXPECT_EQ(c.sent, sent) << c.mask;
    }
}

TEST_F(AudioCore, ScriptNamesPickTheirPlayerByMarker)
{
    const struct {
        const char* name;
        const char* player;
    } cases[] = {{"STADSFX_BALL_BOUNCE", "gStadGenSFX.Play"},
                 {"REPLAYSFX_CAMERA_ZOOM_IN", "gWorldSFX.Play"},
                 {"WORLDSFX_FE_FLASH", "gWorldSFX.Play"},
                 {"CROWDSFX_EVENT_OH_BIG1", "gCrowdSFX.Play"},
                 {"PWRUPSFX_BOMB_HIT", "gPowerupSFX.Play"}};
    for (const auto& c : cases) {
        // A fresh trace for each name, compared as a whole list, also proves that no second traced
        // call was made. The result is not checked, since the fixture's rows hold no CROWDSFX or
        // PWRUPSFX name.
        ScopedCallTrace trace;
        Audio::PlaySFXEventFromScript({"goal", 2}, c.name, 1.0f, -1.0f);
        EXPECT_EQ(std::vector<std::string>{c.player}, TraceNames()) << c.name;
    }
    Step(0.02f);
    size_t from = LogSize();
    EXPECT_NE(Audio::GetSndIDError(), Audio::PlaySFXEventFromScript({"goal", -1}, "STADSFX_BALL_BOUNCE", 1.0f, -1.0f));
    EXPECT_EQ(1u, CountSince(from, Start(kFxShort)));
    from = LogSize();
    ScopedCallTrace trace;
    // Two ways to fail: a name with a known marker but no such sound, and below it a name without
    // a marker. The second must not fall through to gWorldSFX, which the trace count checks.
    EXPECT_EQ(Audio::GetSndIDError(), Audio::PlaySFXEventFromScript({}, "STADSFX_NO_SUCH_SOUND", 1.0f, -1.0f));
    EXPECT_EQ(Audio::GetSndIDError(), Audio::PlayWorldSFXbyStr("crowd_oh", 1.0f, -1.0f, false, true, nullptr, nullptr));
    EXPECT_EQ(0u, CountSince(from, "sndFX"));
    EXPECT_EQ(0u, zkCallTrace::CountOf("gWorldSFX.Play"));
}

TEST_F(AudioCore, AThreeDSoundByNameIsAContinuousEmitterOnTheGivenVectors)
{
    zkVector3 where{{{1.0f, 0.0f, 2.0f}}}, heading{};
    // The emitter keeps pointers to both vectors, so they must outlive it; the sound is stopped
    // below while they are still in scope.
    const u32 voice = Audio::PlayWorldSFXbyStr("STADSFX_PIPE_STEAM_LOOP", 1.0f, -1.0f, true, true, &where, &heading);
    ASSERT_NE(Audio::GetSndIDError(), voice);
    SFXEmitter* emitter = nullptr;
    // Takes the first active slot, which is the right one only because this test starts a single
    // emitter.
    for (u32 i = 0; i < PlatAudio::kNumEmitters && emitter == nullptr; ++i)
        if (PlatAudio::IsEmitterActive(PlatAudio::GetSFXEmitter(i)))
            emitter = PlatAudio::GetSFXEmitter(i);
    ASSERT_NE(nullptr, emitter);
    EXPECT_EQ(PTRS_TO_VECTORS, emitter->posUpdateMethod);
    EXPECT_EQ(&where, emitter->pos.pVec) << "it reads the caller's vector every update";
    EXPECT_EQ(&Audio::gStadGenSFX, static_cast<Audio::cWorldSFX*>(emitter->pOwner));
    EXPECT_EQ(voice, PlatAudio::GetEmitterVoiceID(emitter));
    EXPECT_TRUE(Audio::gStadGenSFX.IsKeepingTrackOf(STADSFX_PIPE_STEAM_LOOP, nullptr));
    Audio::StopWorldSFXbyStr("STADSFX_PIPE_STEAM_LOOP");
    // The emitter and the tracking are looked at after 0.2 s of updates, so the test asks only
    // that both are gone by then.
    Step(0.2f);
    EXPECT_FALSE(PlatAudio::IsEmitterActive(emitter));
    EXPECT_FALSE(Audio::gStadGenSFX.IsKeepingTrackOf(STADSFX_PIPE_STEAM_LOOP, nullptr));
}

TEST_F(AudioCore, ReverbIsOffByDefaultAndPresetsAreReadByStadium)
{
    const size_t from = LogSize();
    EXPECT_TRUE(AudioLoader::gbDisableReverb);
    // Success does not mean that reverb is running: with the disable flag set the call returns
    // true and installs nothing.
    EXPECT_TRUE(Audio::InitializeReverb(6, 0));
    EXPECT_EQ(0u, CountSince(from, "sndSetAuxProcessingCallbacks"));
    EXPECT_FALSE(AudioLoader::gReverbOn);

    // -1 is a valid choice with a prefix of its own; numbers past 6 or below -1 share the
    // NOT_YET_DEFINED prefix.
    const struct {
        s32 stadium;
        const char* prefix;
    } prefixes[] = {{-1, "DEFAULT"}, {0, "STAD_ZIBBO"}, {5, "STAD_SUPER"}, {6, "STAD_DOME"},
                    {7, "NOT_YET_DEFINED"}, {9, "NOT_YET_DEFINED"}, {-2, "NOT_YET_DEFINED"}};
    for (const auto& p : prefixes)
        EXPECT_STREQ(p.prefix, Audio::GetReverbPrefix(p.stadium)) << p.stadium;

    // The presets come from the disc's options file, clamped to what the kit takes.
    std::string dir = (std::filesystem::temp_directory_path() / "zkaudioXXXXXX").string();
    // mkdtemp writes the real name over the X characters in place, so dir holds the folder's path
    // only after this call.
    ASSERT_NE(nullptr, mkdtemp(dir.data()));
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before anything reads it.
    std::ofstream(std::filesystem::path(dir) / "DefaultAudioOptions.ini")
        << "STAD_DOME Reverb Time = 20\nSTAD_DOME Reverb Mix = 0\nSTAD_DOME Use High Quality Reverb = false\n"
           "STAD_DOME Reverb Damping = nan\n"
           "NOT_YET_DEFINED Reverb Damping = 0.25\nNOT_YET_DEFINED Reverb Pre Delay = 1\n";
    DVDSetRoot(dir.c_str());
    zkInitFileSystem();
    zkCapturePrints prints;
    const Audio::ReverbPreset dome = Audio::ReadReverbPreset(6);
    const Audio::ReverbPreset other = Audio::ReadReverbPreset(9);
    // The store gives the default for a value that is not finite, with its warning.
    EXPECT_NE(std::string::npos, prints.Take().find("Warning: configuration key STAD_DOME Reverb Damping has the value "
                                                    "\"nan\", which is not a finite number"));
    // The disc root is shared by the whole process, so it goes back to "data" before the folder it
    // pointed to is deleted.
    DVDSetRoot("data");
    std::filesystem::remove_all(dir);
    // Out-of-range values land just inside the limit: a time of 20 becomes 9.9999, a mix of 0
    // becomes 0.0001 and a pre delay of 1 becomes 0.0999.
    EXPECT_FLOAT_EQ(9.9999f, dome.time);
    EXPECT_FLOAT_EQ(0.0001f, dome.mix);
    EXPECT_FALSE(dome.bHighQuality);
    EXPECT_FLOAT_EQ(0.9f, dome.coloration) << "a key that is not there keeps its default";
    EXPECT_FLOAT_EQ(0.5f, dome.damping) << "and so does a value that is not a number";
    EXPECT_FLOAT_EQ(0.25f, other.damping);
    EXPECT_FLOAT_EQ(0.0999f, other.preDelay);
    EXPECT_FLOAT_EQ(3.5f, other.time);
    EXPECT_TRUE(other.bHighQuality);

    // Switched on, the first call installs the effect; a later one updates it; switching off removes it.
    AudioLoader::gbDisableReverb = false;
    EXPECT_TRUE(Audio::InitializeReverb(-1, 0));
    EXPECT_TRUE(AudioLoader::gReverbOn);
    // Turning the settings off leaves the effect installed, which is why the ShutdownReverb that
    // follows still has something to remove and returns true.
    EXPECT_TRUE(Audio::UpdateReverbSettingsToOff());
    EXPECT_TRUE(Audio::ShutdownReverb());
    EXPECT_FALSE(AudioLoader::gReverbOn);
    EXPECT_FALSE(Audio::ShutdownReverb()) << "already off";
    // The flag is global and the fixture does not reset it, so the test restores the default that
    // it checked at its start.
    AudioLoader::gbDisableReverb = true;
}

} // namespace
