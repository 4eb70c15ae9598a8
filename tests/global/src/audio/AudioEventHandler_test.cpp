// The audio layer's game-event listener on the kit's recorder, in a match of passive players: the impact sounds'
// volumes and rate gates, the camera shake's one loop, a fallen target, pause and resume (with the crowd's fade),
// and the start of play.
#include "global/src/ai/AnimTables.h"
#include "global/src/audio/Audio.h"
#include "global/src/audio/AudioLoader.h"
#include "global/src/audio/CrowdMood.h"
#include "global/src/gevent/GameEvents.h"
#include "tests/global/src/ai/PlayerFixture.h"
#include "tests/global/src/audio/AudioKitFixture.h"
#include "tests/global/src/audio/CrowdFixture.h"

#include <cstdio>
#include <optional>

namespace {

// Events travel the real path here: Post builds one with its data in the event manager, Dispatch
// delivers it to Audio::AudioEventHandler, and the sounds that follow are read from the kit's log.
// Between events, Step moves the audio time that the rate gates are measured by. The handler is
// registered only after the kit and the rows are ready, and it is removed before the kit stops.
class AudioEventHandlerTest : public PlayerFixture, protected AudioKit {
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        // The kit swaps the installed match sounds for the audio layer's and puts the old ones
        // back in Stop, so its life has to nest inside that of PlayerFixture.
        AudioKit::Start();
        // The soft net hit and the whistle share kFxShort, but the first is looked for as a 3D
        // start and the second as a 2D one, so the log tells them apart.
        LoadWorld({Row("STADSFX_BALL_HITS_NET_SOFT", kFxShort, 0.5f), Row("STADSFX_BALL_HITS_NET_HARD", kFxHigh, 0.8f),
                   Row("STADSFX_BALL_BOUNCE", kFxLow, 0.5f), Row("STADSFX_GEN_CAMERA_SHAKE", kFxLoop, 0.5f),
                   Row("WORLDSFX_HUD_WHISTLE_PLAY_START", kFxShort, 0.5f)});
        mAudioHandler = g_pEventManager->AddEventHandler(Audio::AudioEventHandler, nullptr, 0x16);
        Step(5.0f);  // the gates start from a timer well past any earlier stamp
    }
    void TearDown() override
    {
        // The handler goes first, so that no event can reach the audio layer once the kit is
        // stopped.
        g_pEventManager->RemoveEventHandler(mAudioHandler);
        AudioKit::Stop();
        PlayerFixture::TearDown();
    }

    template <typename T>
    T* Post(u32 id)
    {
        // The size covers the event header and the data that Construct places with it. The pointer
        // returned is to that data, which the test must fill in before Dispatch.
        Event* event = g_pEventManager->CreateValidEvent(id, sizeof(Event) + sizeof(T));
        EXPECT_NE(nullptr, event);
        return event->Construct<T>();
    }
    void NetHit(f32 speed)
    {
        Post<BallNetmeshEventData>(GE_BALL_NETMESH)->v3CollisionVelocity = {{{speed, 0.0f, 0.0f}}};
        Dispatch();
    }
    void Bounce(f32 z)
    {
        Post<CollisionBallGroundData>(GE_COLLISION_BALL_GROUND)->fVecZComponent = z;
        Dispatch();
    }
    // The 7-bit volume of the last 3D start of an effect since `from`; none when it did not start.
    static std::optional<u32> Volume3D(size_t from, u32 fx)
    {
        // An empty result means that no start was logged, which a volume of 0 would not.
        std::optional<u32> volume;
        const auto& log = sndHostLog();
        for (size_t i = from; i < log.size(); ++i) {
            const size_t at = log[i].find(Start3D(fx));
            const size_t vol = log[i].find("vol ");
            unsigned lo = 0, hi = 0;
            // The log writes the volume as a pair of numbers joined by a dash. Both must parse,
            // and the second is the one kept.
            if (at != std::string::npos && vol != std::string::npos &&
                std::sscanf(log[i].c_str() + vol, "vol %u-%u", &lo, &hi) == 2)
                volume = hi;
        }
        return volume;
    }

    EventHandler* mAudioHandler = nullptr;
};

// Volume is speed / 35, held between 0.3 and 1, times the table volume. A speed of 14 gives 0.4 *
// 0.5 = 0.2; 7 gives 0.2, raised to 0.3, so 0.15; 50 gives about 1.43, capped at 1, so 0.8.
TEST_F(AudioEventHandlerTest, TheNetSoundsByTheBallsSpeed)
{
    struct Case {
        f32 speed;
        u32 fx;
        std::optional<u32> volume;
    } cases[] = {
        {14.0f, kFxShort, PlatAudio::To7Bit(0.4f * 0.5f)}, // soft, at speed / 35 of its table volume
        {7.0f, kFxShort, PlatAudio::To7Bit(0.3f * 0.5f)},  // soft, at the floor of 0.3
        {50.0f, kFxHigh, PlatAudio::To7Bit(0.8f)},         // hard, capped at full table volume
        {0.5f, kFxShort, std::nullopt},                     // too slow to hear
    };
    for (const Case& c : cases) {
        // Longer than the one-second gate on net hits, so no case is silenced by the one before
        // it.
        Step(1.5f);
        const size_t from = LogSize();
        NetHit(c.speed);
        EXPECT_EQ(c.volume, Volume3D(from, c.fx)) << "speed " << c.speed;
    }
}

TEST_F(AudioEventHandlerTest, NetHitsSoundAtMostOnceASecond)
{
    // The hits come at 0, 0.5 and 1.0 s. The second is dropped without restarting the gate, and
    // the third sounds at exactly one second, so the limit itself counts as open.
    const size_t from = LogSize();
    NetHit(20.0f);
    Step(0.5f);
    NetHit(20.0f);
    EXPECT_EQ(1u, CountSince(from, Start3D(kFxHigh)));
    Step(0.5f);
    NetHit(20.0f);
    EXPECT_EQ(2u, CountSince(from, Start3D(kFxHigh))) << "a second after the first";
}

// The row's volume is 0.5, so the full 1.0 at a z of -16 is possible only if the table volume is
// left out. No Step separates the cases, yet both audible ones sound: bounces have no gate like
// that of the net hits.
TEST_F(AudioEventHandlerTest, TheBallBouncesAtItsFallSpeedWithoutTheTableVolume)
{
    struct Case {
        f32 z;
        std::optional<u32> volume;
    } cases[] = {{-1.5f, std::nullopt}, {-4.0f, PlatAudio::To7Bit(0.5f)}, {-16.0f, PlatAudio::To7Bit(1.0f)}};
    for (const Case& c : cases) {
        const size_t from = LogSize();
        Bounce(c.z);
        EXPECT_EQ(c.volume, Volume3D(from, kFxLow)) << "z " << c.z;
    }
}

TEST_F(AudioEventHandlerTest, OneCameraShakeLoopAtATime)
{
    const size_t from = LogSize();
    // Both events wait for the same Dispatch, so the second is handled with no audio time in
    // between and must find the loop already tracked.
    PostGameEvent(GE_RUMBLE_STARTED);
    PostGameEvent(GE_RUMBLE_STARTED);
    Dispatch();
    EXPECT_EQ(1u, CountSince(from, Start(kFxLoop)));
    EXPECT_TRUE(Audio::gStadGenSFX.IsKeepingTrackOf(STADSFX_GEN_CAMERA_SHAKE, nullptr));
    PostGameEvent(GE_RUMBLE_RESET);
    Dispatch();
    EXPECT_FALSE(Audio::gStadGenSFX.IsKeepingTrackOf(STADSFX_GEN_CAMERA_SHAKE, nullptr));
}

// The gCrowdSFX.Stop call serves as the sign that the hit was acted on: one for a standing target,
// none for a target in ANIM_SQUASH.
TEST_F(AudioEventHandlerTest, AHitSoundsUnlessItsTargetLiesOnTheGround)
{
    for (bool fallen : {false, true}) {
        // Both passes run in one test, so the trace is emptied to count each pass alone.
        zkCallTrace::Clear();
        PlayerAttackData* d = Post<PlayerAttackData>(GE_ATTACK_LANDS);
        d->pAttacker = &mMatch.mFielders[0][0];
        d->pTarget = &mMatch.mFielders[1][0];
        d->fAttackIntensity = 1.0f;
        // Set after the event is posted but before it is delivered, which works because the
        // handler looks at the target's animation during Dispatch.
        mMatch.mFielders[1][0].m_eAnimID = fallen ? ANIM_SQUASH : 0;
        Dispatch();
        // The target's reaction first stops the crowd's anticipation.
        EXPECT_EQ(fallen ? 0u : 1u, zkCallTrace::CountOf("gCrowdSFX.Stop")) << (fallen ? "fallen" : "standing");
    }
}

TEST_F(AudioEventHandlerTest, KickOffWhistlesAndClearsTheEmittersOnce)
{
    // Makes the next kick-off count as the first of a game, the only one that clears the emitters.
    Audio::ResetForNewGame();
    Audio::SoundAttributes shake;
    shake.SetSoundType(STADSFX_GEN_CAMERA_SHAKE, true);
    // A position makes this a 3D sound, which gives it an emitter that the kick-off can clear.
    shake.UseStationaryPosVector(zkVector3{});
    Audio::gStadGenSFX.Play(shake);
    // Without this check the later test for a null emitter would also pass if the shake had never
    // started.
    ASSERT_NE(nullptr, EmitterOf(&Audio::gStadGenSFX, STADSFX_GEN_CAMERA_SHAKE));
    const size_t from = LogSize();
    PostGameEvent(GE_KICKOFF_READY);
    Dispatch();
    EXPECT_EQ(1u, CountSince(from, Start(kFxShort))) << "the whistle";
    EXPECT_EQ(nullptr, EmitterOf(&Audio::gStadGenSFX, STADSFX_GEN_CAMERA_SHAKE)) << "the first start clears them";
    Step(2.0f);
    const size_t second = LogSize();
    PostGameEvent(GE_KICKOFF_READY);
    Dispatch();
    EXPECT_EQ(1u, CountSince(second, Start(kFxShort))) << "the whistle again";
    EXPECT_EQ(0u, CountSince(second, "sndRemoveEmitter(")) << "the emitters are cleared only at the first start";
}

TEST_F(AudioEventHandlerTest, PauseSilencesAndResumeClearsThePause)
{
    const size_t from = LogSize();
    PostGameEvent(GE_PAUSE_MENU_OPENED);
    Dispatch();
    EXPECT_TRUE(Audio::IsPaused());
    EXPECT_EQ(1u, CountSince(from, "sndSilence()"));
    PostGameEvent(GE_RESUME);
    Dispatch();
    EXPECT_FALSE(Audio::IsPaused());
}

TEST_F(AudioEventHandlerTest, ARecordOfAnotherKindIsReportedAndIgnored)
{
    zkCapturePrints prints;
    const size_t from = LogSize();
    // The id says net hit but the data is that of a wall hit, so the type check in GetData has to
    // catch the mismatch.
    Post<CollisionBallWallData>(GE_BALL_NETMESH);
    Dispatch();
    EXPECT_NE(std::string::npos, prints.Take().find("Error: GetData() failed! Data types do not match!"));
    // This text is also the beginning of sndAddEmitter2StudioPara, so the count covers the 3D
    // start that a net hit would log.
    EXPECT_EQ(0u, CountSince(from, "sndAddEmitter"));
}

// The crowd's beds in a match of passive players, the events handed to the listener as the dispatch would.
class AudioEventHandlerCrowdTest : public CrowdKitTest {
protected:
    void SetUp() override
    {
        CrowdKitTest::SetUp();
        mMatch.Install();
        CrowdMood::Init();
        // A fade time of 0 sets the volume at once, so the level a test reads first is already
        // settled.
        CrowdMood::SetCrowdVolume(127, 0);
    }
    void TearDown() override
    {
        mMatch.Uninstall();
        // The global configuration outlives a test, so it is emptied here to keep keys from
        // reaching the next one.
        Config::Global().Clear();
        CrowdKitTest::TearDown();
    }
    static void Handle(u32 id)
    {
        // Only the id is filled in, which is enough for pause and resume. The listener is called
        // directly, so nothing needs to be registered or dispatched.
        Event event{};
        event.m_uEventID = id;
        Audio::AudioEventHandler(&event, nullptr);
    }

    PlayerMatch mMatch;
};

TEST_F(AudioEventHandlerCrowdTest, PauseFadesTheCrowdOutAndResumeRestartsItsLoopsBeforeFadingIn)
{
    const f32 full = CrowdMood::GetCrowdVolume();
    // The checks below are fractions of this level, and at 0 they would hold without any fade.
    ASSERT_GT(full, 0.0f);
    Handle(GE_PAUSE_MENU_OPENED);
    // 0.12 s of 0.25 s leaves 52% of the level, within the 5% margin around half. The 0.14 s that
    // follow bring the total to 0.26 s, just past the end.
    Run(0.12f);
    EXPECT_NEAR(0.5f * full, CrowdMood::GetCrowdVolume(), 0.05f * full) << "half way through 250 ms";
    Run(0.14f);
    EXPECT_EQ(0.0f, CrowdMood::GetCrowdVolume());

    const size_t from = LogSize();
    Handle(GE_RESUME);
    EXPECT_EQ(3u, CountSince(from, AudioKit::Start(kFxLoop))) << "the three beds start again";
    EXPECT_EQ(0.0f, CrowdMood::GetCrowdVolume()) << "silent, then faded in";
    Run(0.12f);
    EXPECT_NEAR(0.5f * full, CrowdMood::GetCrowdVolume(), 0.05f * full);
    Run(0.14f);
    EXPECT_FLOAT_EQ(full, CrowdMood::GetCrowdVolume());

    // With 1000 ms, 0.26 s leaves about 74% of the level; with the earlier 250 ms the crowd would
    // already be silent.
    AudioLoader::FEStreamConfig().Set("InterruptFadeOut", 1000);
    Handle(GE_PAUSE_MENU_OPENED);
    Run(0.26f);
    EXPECT_GT(CrowdMood::GetCrowdVolume(), 0.5f * full) << "the music settings' interrupt time";
    // Puts back the fade time that the first part of the test ran with.
    AudioLoader::FEStreamConfig().Set("InterruptFadeOut", 250);
}

} // namespace
