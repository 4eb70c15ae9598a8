// The effect player base on the kit's recorder: the repeat filter, priorities, delayed requests, stops, 3D sounds,
// table binding and the group filter.
#include "tests/global/src/audio/AudioKitFixture.h"

namespace {

// The tests ask the world effect player for sounds and judge the result in two ways: by the handle
// it returns, where the error ID means refused, and by the calls the kit's recorder has logged
// since a remembered position. The player keeps track of what it started, and priorities, stops by
// type and the filter work on those tracked sounds. Its state carries over from one play to the
// next, so loops over cases stop everything and step time on between rounds.
class GameSFX : public AudioKitTest {
protected:
    void SetUp() override
    {
        AudioKitTest::SetUp();
        // The last two numbers of a row are its group and its priority. Group 4 is the voice
        // group, and a row without a priority has 0. Most rows use the looping effect, so a sound
        // ends only when a test stops it.
        LoadWorld({Row("WORLDSFX_FE_FLASH", kFxShort), Row("WORLDSFX_FE_DENY", kFxLoop),
                   Row("WORLDSFX_HUD_ACCEPT", kFxLoop, 0.5f, 1, 1), Row("WORLDSFX_HUD_TOGGLE_UP", kFxLoop, 0.5f, 1, 2),
                   Row("WORLDSFX_HUD_TOGGLE_DOWN", kFxLoop, 0.5f, 1, 3), Row("WORLDSFX_FE_USER_POPUP", kFxLow, 0.5f, 4),
                   Row("WORLDSFX_FE_ACCEPT_ZIBBO", kFxBig)});
    }
    static u32 Play(u32 type, bool repeatFilter = true, f32 delay = -1.0f)
    {
        Audio::SoundAttributes a;
        a.SetSoundType(type, false);
        // True turns the repeat filter on, although the flag's name reads the other way round. A
        // delay of -1 means the sound starts at once.
        a.mb_NoPhasingFilter = repeatFilter;
        a.mf_DelayTime = delay;
        return Audio::gWorldSFX.Play(a);
    }
    static u32 Play3D(u32 type, bool continuous)
    {
        Audio::SoundAttributes a;
        a.SetSoundType(type, true);
        a.UseStationaryPosVector(zkVector3{{{1.0f, 0.0f, 1.0f}}});
        a.mb_Update3DContinuously = continuous;
        return Audio::gWorldSFX.Play(a);
    }
    static u32 Tracked(u32 type)
    {
        u32 n = 0;
        while (Audio::gWorldSFX.IsKeepingTrackOf(type, nullptr) && n < 100) {
            Audio::gWorldSFX.Stop(type, SFX_STOP_FIRST);
            ++n;
        }
        return n;
    }
};

TEST_F(GameSFX, TheSameTypeWithinAHundredthOfASecondIsRefusedUnlessTheRepeatFilterIsOff)
{
    EXPECT_NE(Audio::GetSndIDError(), Play(WORLDSFX_FE_DENY));
    EXPECT_EQ(Audio::GetSndIDError(), Play(WORLDSFX_FE_DENY));
    Step(0.005f);
    EXPECT_EQ(Audio::GetSndIDError(), Play(WORLDSFX_FE_DENY));
    // The window runs from the last play that was accepted: 0.005 + 0.006 = 0.011 s have passed
    // since the first one. Had the refusal at 0.005 s begun a new window, this play would come
    // only 0.006 s into it and be refused.
    Step(0.006f);
    EXPECT_NE(Audio::GetSndIDError(), Play(WORLDSFX_FE_DENY));
    const size_t from = LogSize();
    EXPECT_NE(Audio::GetSndIDError(), Play(WORLDSFX_FE_DENY, false));
    EXPECT_NE(Audio::GetSndIDError(), Play(WORLDSFX_FE_DENY, false));
    EXPECT_EQ(2u, CountSince(from, Start(kFxLoop)));
}

TEST_F(GameSFX, SmallerPositivePrioritiesWinAndZeroMeansNone)
{
    // Type priorities: accept 1, toggle up 2, toggle down 3, the rest 0.
    const struct {
        u32 sounding;
        u32 asked;
        bool plays;
    } cases[] = {{WORLDSFX_HUD_ACCEPT, WORLDSFX_HUD_TOGGLE_DOWN, false},
                 {WORLDSFX_HUD_TOGGLE_UP, WORLDSFX_HUD_TOGGLE_DOWN, false},
                 {WORLDSFX_HUD_TOGGLE_DOWN, WORLDSFX_HUD_ACCEPT, true},
                 {WORLDSFX_HUD_TOGGLE_UP, WORLDSFX_HUD_ACCEPT, true},
                 {WORLDSFX_HUD_ACCEPT, WORLDSFX_FE_DENY, true},
                 {WORLDSFX_HUD_ACCEPT, WORLDSFX_HUD_TOGGLE_UP, false}};
    for (const auto& c : cases) {
        ASSERT_NE(Audio::GetSndIDError(), Play(c.sounding)) << c.sounding;
        EXPECT_EQ(c.plays, Play(c.asked) != Audio::GetSndIDError()) << c.sounding << " then " << c.asked;
        // Everything is stopped first, since a leftover accept of priority 1 would refuse the next
        // case's toggle up of priority 2. The step then gets past the repeat filter, because the
        // cases use the same types again.
        Audio::gWorldSFX.StopPlayingAllTrackedSFX();
        Step(0.02f);
    }
    // Once the higher priority has ended, the lower one plays.
    ASSERT_NE(Audio::GetSndIDError(), Play(WORLDSFX_HUD_ACCEPT));
    Audio::gWorldSFX.Stop(WORLDSFX_HUD_ACCEPT);
    EXPECT_NE(Audio::GetSndIDError(), Play(WORLDSFX_HUD_TOGGLE_DOWN));
}

TEST_F(GameSFX, ADelayedRequestGivesItsEffectIdAndItsSetExpiresFifteenSecondsAfterItIsDue)
{
    // A delayed request has no voice yet, so the value returned is the effect ID of the table and
    // must not be used as a voice handle. The sound is tracked from the request on.
    EXPECT_EQ(u32{kFxShort}, Play(WORLDSFX_FE_FLASH, true, 2.0f));
    ASSERT_TRUE(Audio::gWorldSFX.IsKeepingTrackOf(WORLDSFX_FE_FLASH, nullptr));
    // Nothing plays it: the delay slot is taken away.
    Audio::RemoveDelayedSFX(0);
    Step(1.0f, 16);
    EXPECT_TRUE(Audio::gWorldSFX.IsKeepingTrackOf(WORLDSFX_FE_FLASH, nullptr)) << "16 s: one second to go";
    // Due at 2 s and kept for 15 s more, the entry ends at 17 s; this step reaches 17.1 s.
    Step(1.1f);
    EXPECT_FALSE(Audio::gWorldSFX.IsKeepingTrackOf(WORLDSFX_FE_FLASH, nullptr));
    // A stop of a delayed sound takes it out of the delay table.
    Play(WORLDSFX_FE_FLASH, true, 2.0f);
    // The result is a slot index in the delay table, with -1 for none, so 0 is a hit and must not
    // be read as false. Getting slot 0 also shows that the earlier removal freed it.
    ASSERT_EQ(0, Audio::IsDelayedCharSFX(WORLDSFX_FE_FLASH, &Audio::gWorldSFX));
    Audio::gWorldSFX.Stop(WORLDSFX_FE_FLASH);
    EXPECT_EQ(-1, Audio::IsDelayedCharSFX(WORLDSFX_FE_FLASH, &Audio::gWorldSFX));
}

TEST_F(GameSFX, StopsPickAllTheMostRecentOrTheOldestInstance)
{
    const struct {
        eSFXStopFlag flag;
        std::vector<bool> stopped; // of the three, in the order played
    } cases[] = {{SFX_STOP_ALL, {true, true, true}},
                 {SFX_STOP_FIRST, {false, false, true}},
                 {SFX_STOP_OLDEST, {true, false, false}}};
    for (const auto& c : cases) {
        std::vector<u32> voices;
        for (int i = 0; i < 3; ++i) {
            voices.push_back(Play(WORLDSFX_FE_DENY));
            // Without the step the second and third play would fall into the repeat filter and
            // there would not be three voices to choose from.
            Step(0.02f);
        }
        Audio::gWorldSFX.Stop(WORLDSFX_FE_DENY, c.flag);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(c.stopped[i], !Audio::IsSFXPlaying(voices[i])) << c.flag << " " << i;
        Audio::gWorldSFX.StopPlayingAllTrackedSFX();
    }
}

TEST_F(GameSFX, ThreeDSoundsAreTrackedOnlyWhenContinuousAndUnboundTypesPlayNothing)
{
    size_t from = LogSize();
    EXPECT_NE(Audio::GetSndIDError(), Play3D(WORLDSFX_FE_DENY, false));
    EXPECT_EQ(1u, CountSince(from, Start3D(kFxLoop)));
    EXPECT_FALSE(Audio::gWorldSFX.IsKeepingTrackOf(WORLDSFX_FE_DENY, nullptr));
    EXPECT_EQ(nullptr, EmitterOf(&Audio::gWorldSFX, WORLDSFX_FE_DENY)) << "a one-shot takes no emitter of the pool";

    Step(0.02f);
    EXPECT_NE(Audio::GetSndIDError(), Play3D(WORLDSFX_FE_DENY, true));
    EXPECT_TRUE(Audio::gWorldSFX.IsKeepingTrackOf(WORLDSFX_FE_DENY, nullptr));
    EXPECT_NE(nullptr, EmitterOf(&Audio::gWorldSFX, WORLDSFX_FE_DENY));

    // A type no table names: nothing reaches the kit, no emitter is taken.
    u32 unbound = 1;
    // A kit ID of 0xFFFFFFFF marks a type that no table has bound. The search relies on at least
    // one such type being left, which the assertion after it checks.
    while (unbound < NUM_WORLDSFX && Audio::gWorldSFX.GetTypeRecord(unbound)->kitID != 0xFFFFFFFFu)
        ++unbound;
    ASSERT_LT(unbound, u32{NUM_WORLDSFX});
    from = LogSize();
    EXPECT_EQ(Audio::GetSndIDError(), Play(unbound));
    EXPECT_EQ(Audio::GetSndIDError(), Play3D(unbound, true));
    // The recorded calls begin with this prefix, so a count of 0 means that neither request got as
    // far as the sound library.
    EXPECT_EQ(0u, CountSince(from, "snd"));
    EXPECT_FALSE(Audio::gWorldSFX.IsKeepingTrackOf(unbound, nullptr));
}

TEST_F(GameSFX, ASecondTableOverridesOnlyItsOwnTypes)
{
    const SoundStrToIDNode* flash = Audio::gWorldSFX.GetTypeRecord(WORLDSFX_FE_FLASH);
    const SoundStrToIDNode* deny = Audio::gWorldSFX.GetTypeRecord(WORLDSFX_FE_DENY);
    ASSERT_EQ(u32{kFxShort}, flash->kitID);
    // Binding writes into the existing records, so the pointers taken above show the new values. A
    // type named only by the first table keeps its binding, and the row with an unknown name
    // changes nothing checked here.
    Audio::gWorldSFX.SetSFX(Table({Row("WORLDSFX_FE_FLASH", kFxHigh, 0.25f), Row("NOT_A_TYPE", kFxShort)}));
    EXPECT_EQ(u32{kFxHigh}, flash->kitID);
    EXPECT_FLOAT_EQ(0.25f, Audio::gWorldSFX.GetSFXVol(WORLDSFX_FE_FLASH));
    EXPECT_EQ(u32{kFxLoop}, deny->kitID);
    // The four world players share their records: the crowd's binding reaches the world player.
    Audio::gCrowdSFX.SetSFX(Table({Row("CROWDSFX_EVENT_CLAP_BIG", kFxShort, 0.75f)}));
    EXPECT_FLOAT_EQ(0.75f, Audio::gWorldSFX.GetSFXVol(CROWDSFX_EVENT_CLAP_BIG));
    const size_t from = LogSize();
    EXPECT_NE(Audio::GetSndIDError(), Audio::gWorldSFX.Play(CROWDSFX_EVENT_CLAP_BIG, 100.0f, -1.0f, true, 100.0f));
    // The volume is that of the crowd's row: 0.75 x 127 = 95.25, logged as 95.
    EXPECT_EQ(1u, CountSince(from, Start(kFxShort) + " 95,"));
}

TEST_F(GameSFX, VoiceGroupSoundsArePitchedAndTheOthersFiltered)
{
    Audio::gWorldSFX.ActivateFilterOnAllTrackedSFX(true);
    Audio::gWorldSFX.SetFilterFreqOnAllTrackedSFX(0x5000);
    // 0x5000 is 20480, more than the largest value kept, 0x3FFF or 16383.
    EXPECT_EQ(0x3FFF, Audio::gWorldSFX.GetGroupFilterFreq()) << "clamped";
    size_t from = LogSize();
    Play(WORLDSFX_FE_DENY);
    EXPECT_EQ(1u, CountSince(from, "79=8192")) << "started with the filter on";
    from = LogSize();
    Play(WORLDSFX_FE_USER_POPUP);
    EXPECT_EQ(0u, CountSince(from, "79=")) << "the voice group is never filtered";
    // Switching off resets the voices' pitch and switches every sounding filter off.
    from = LogSize();
    Audio::gWorldSFX.ActivateFilterOnAllTrackedSFX(false);
    // 0x4F is the 79 of the start parameters above, written in hexadecimal. Both sounding voices
    // get this message, the voice-group one too, although it was started without the filter; the
    // pitch reset below goes to that one alone.
    EXPECT_EQ(2u, CountSince(from, "0x4F, 0x1FFF)"));
    EXPECT_EQ(1u, CountSince(from, "0x84, 0x2000)"));
}

} // namespace
