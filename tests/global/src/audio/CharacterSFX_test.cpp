// The character effect player: random footsteps and dialogue, the breathing loop, the cut-scene class table, and a
// footstep heard through the offline mixer from where the top camera is.
#include "engine/global/src/core/zkMath.h"
#include "global/src/db/GameInfoManager.h"
#include "tests/global/src/ai/PlayerFixture.h"
#include "tests/global/src/audio/AudioKitFixture.h"

#include <cmath>
#include <memory>
#include <set>

namespace {

// These tests drive one character's effect player over the audio kit, bound to this small table of
// rows. A play that succeeds gives a voice number, and the helpers find the pooled emitter that
// carries the voice, since the emitter tells which type was picked and which body or owner it
// points at. Sounds that must still be heard when a test looks at them are bound to the looping
// effect, so only a stop ends them. Time moves only through Step, which delayed sounds and
// repeated footsteps depend on. The last test builds its own kit and measures rendered samples
// instead.
const std::vector<SoundProperties> kCharacterRows = {
    Row("CHARSFX_WALK_01", kFxShort), Row("CHARSFX_WALK_02", kFxShort), Row("CHARSFX_WALK_03", kFxShort),
    Row("CHARSFX_WALK_04", kFxShort), Row("CHARSFX_WALK_05", kFxShort), Row("CHARSFX_BREATH_WITH_BALL", kFxLoop),
    Row("CHARSFX_EFFORTS_EXERT_01", kFxLoop, 0.5f, 4), Row("CHARSFX_CALL_HEY_01", kFxLoop, 0.5f, 4),
    Row("CHARSFX_EFFORTS_KICK_01", kFxLoop, 0.5f, 4), Row("CHARSFX_EFFORTS_HIT_01", kFxLoop, 0.5f, 4),
    Row("CHARSFX_EFFORTS_HIT_02", kFxLoop, 0.5f, 4), Row("CHARSFX_EFFORTS_HIT_03", kFxLoop, 0.5f, 4)};

class CharacterSFX : public AudioKitTest {
protected:
    void SetUp() override
    {
        AudioKitTest::SetUp();
        mPlayer.Init();
        mPlayer.SetSFX(Table(kCharacterRows));
        mPlayer.mpPhysObj = &mBody;
    }
    void TearDown() override
    {
        // The player is a member and outlives TearDown, so it is shut down here, before the base
        // fixture takes the audio layer down.
        mPlayer.DeInit();
        AudioKitTest::TearDown();
    }
    // The type of the pooled emitter a play's voice sounds on, or -1.
    static s32 TypeOfVoice(u32 voice)
    {
        // Walks the whole emitter pool, because a voice number alone does not tell its type. Only
        // active slots are compared, and a refused play matches none of them, so the footstep
        // test's lower bound fails on -1.
        for (u32 i = 0; i < PlatAudio::kNumEmitters; ++i) {
            SFXEmitter* e = PlatAudio::GetSFXEmitter(i);
            if (PlatAudio::IsEmitterActive(e) && PlatAudio::GetEmitterVoiceID(e) == voice)
                return static_cast<s32>(e->soundType);
        }
        return -1;
    }
    // A looping 3D sound of the character's that follows it.
    u32 PlayLoop(u32 type)
    {
        Audio::SoundAttributes a;
        a.SetSoundType(type, true);
        // No body is named here, so the sound follows the player's own mpPhysObj; the test of the
        // gone body checks this on the emitter.
        a.UsePhysObj(nullptr);
        return mPlayer.Play(a);
    }

    // Declared before the player and so destroyed after it: the player's mpPhysObj does not
    // outlive the body it points at.
    StillBody mBody;
    Audio::cCharacterSFX mPlayer;
};

TEST_F(CharacterSFX, SeededWalkingFootstepsNeverRepeatThePreviousOne)
{
    for (bool avoid : {true, false}) {
        // Both passes start from the same seed, so the difference in repeats comes from the avoid
        // flag and not from luck. Changing the seed or the number of plays can break the second
        // pass, which needs at least one repeat and all five types within 40 plays.
        zkDefaultSeed = 7;
        // -1 is no footstep type, so the first play cannot count as a repeat.
        s32 last = -1;
        u32 repeats = 0;
        std::set<s32> heard;
        for (int i = 0; i < 40; ++i) {
            const s32 type = TypeOfVoice(mPlayer.PlayRandomWalkFootstep(0.1f, avoid));
            ASSERT_GE(type, s32{CHARSFX_WALK_01});
            ASSERT_LE(type, s32{CHARSFX_WALK_05});
            repeats += type == last;
            last = type;
            heard.insert(type);
            // 0.02 s is longer than the hundredth of a second in which the effect player base
            // refuses the same type again, so an allowed repeat really sounds.
            Step(0.02f);
        }
        EXPECT_EQ(5u, heard.size());
        if (avoid)
            EXPECT_EQ(0u, repeats);
        else
            EXPECT_LT(0u, repeats) << "the same seed repeats when allowed to";
    }
}

TEST_F(CharacterSFX, ADialogueCutsEffortsCallsAndTheBreathingLoop)
{
    mPlayer.StartMovementLoop();
    ASSERT_TRUE(mPlayer.IsMovementLoopPlaying());
    const u32 exert = PlayLoop(CHARSFX_EFFORTS_EXERT_01);
    const u32 call = PlayLoop(CHARSFX_CALL_HEY_01);
    const u32 kick = PlayLoop(CHARSFX_EFFORTS_KICK_01);
    for (u32 v : {exert, call, kick})
        ASSERT_TRUE(Audio::IsSFXPlaying(v));

    // The hit rows are bound to the loop, so the dialogue is still sounding when it is checked,
    // whichever row is picked.
    const u32 hit = mPlayer.PlayRandomCharDialogue(CHAR_DIALOGUE_HIT, PHYSOBJ, 1.0f, -1.0f);
    EXPECT_TRUE(Audio::IsSFXPlaying(hit));
    EXPECT_FALSE(Audio::IsSFXPlaying(exert));
    EXPECT_FALSE(Audio::IsSFXPlaying(call));
    EXPECT_TRUE(Audio::IsSFXPlaying(kick)) << "kicks are not cut";
    EXPECT_FALSE(mPlayer.IsMovementLoopStarted());
    EXPECT_FALSE(mPlayer.IsMovementLoopPlaying());

    Audio::SoundAttributes none;
    none.SetSoundType(CHARSFX_NONE, true);
    // Two requests that have nothing to play, the none type and a dialogue value of 11, both
    // answer with the error ID.
    EXPECT_EQ(Audio::GetSndIDError(), mPlayer.Play(none));
    EXPECT_EQ(Audio::GetSndIDError(), mPlayer.PlayRandomCharDialogue(static_cast<CharDialogueType>(11), VECTORS, 1, -1));
}

// A body or a player that goes while its sounds play leaves no sound pointing at it: what followed the body stays
// where the body was and a delayed sound starts there; a gone player's sounds stop and its delayed ones never start.
// Heard at the device, a thrown bomb's flight sound outlived the bomb and the next update read the freed body.
TEST_F(CharacterSFX, AGoneBodyOrPlayerLeavesNoSoundPointingAtIt)
{
    // On the heap, so that the test can end the body's life while one sound follows it and another
    // is still waiting.
    auto* body = new StillBody;
    mPlayer.mpPhysObj = body;
    ASSERT_TRUE(Audio::IsSFXPlaying(PlayLoop(CHARSFX_BREATH_WITH_BALL)));
    Audio::SoundAttributes later;
    later.SetSoundType(CHARSFX_CALL_HEY_01, true);
    later.UsePhysObj(nullptr);
    later.mf_DelayTime = 0.5f;
    mPlayer.Play(later);
    SFXEmitter* following = EmitterOf(&mPlayer, CHARSFX_BREATH_WITH_BALL);
    ASSERT_NE(nullptr, following);
    ASSERT_EQ(body, following->pPhysObj);

    delete body;
    // The player's own pointer still holds the deleted body, so it is moved to a living one before
    // anything updates. The emitter is then checked before any Step: it has to let go when the
    // body is deleted, not at the next update.
    mPlayer.mpPhysObj = &mBody;
    EXPECT_EQ(nullptr, following->pPhysObj);
    EXPECT_EQ(VECTORS, following->posUpdateMethod);
    // Two steps of 0.3 s make 0.6 s, just past the 0.5 s delay, so the waiting sound has started
    // by now.
    Step(0.3f, 2);
    EXPECT_TRUE(PlatAudio::IsEmitterActive(following)) << "the sound plays on where the body was";
    const SFXEmitter* delayed = EmitterOf(&mPlayer, CHARSFX_CALL_HEY_01);
    ASSERT_NE(nullptr, delayed) << "the delayed sound starts";
    EXPECT_EQ(nullptr, delayed->pPhysObj);
    EXPECT_EQ(VECTORS, delayed->posUpdateMethod);

    auto gone = std::make_unique<Audio::cCharacterSFX>();
    gone->Init();
    gone->SetSFX(Table(kCharacterRows));
    Audio::SoundAttributes loop;
    loop.SetSoundType(CHARSFX_BREATH_WITH_BALL, true);
    loop.UseStationaryPosVector(zkVector3{{{1.0f, 2.0f, 0.0f}}});
    ASSERT_TRUE(Audio::IsSFXPlaying(gone->Play(loop)));
    loop.SetSoundType(CHARSFX_EFFORTS_EXERT_01, true);
    loop.mf_DelayTime = 0.5f;
    gone->Play(loop);
    // The emitter belongs to the pool and not to the player, so it can still be read after the
    // player is destroyed.
    SFXEmitter* owned = EmitterOf(gone.get(), CHARSFX_BREATH_WITH_BALL);
    ASSERT_NE(nullptr, owned);
    // Converted to the base type while the player lives; afterwards the address is only compared,
    // never followed.
    const cGameSFX* address = gone.get();
    const size_t from = LogSize();
    gone.reset();
    EXPECT_FALSE(PlatAudio::IsEmitterActive(owned)) << "a gone player's sound stops";
    EXPECT_EQ(0xFFFFFFFFu, owned->soundType) << "and its slot is free again";
    for (u32 i = 0; i < PlatAudio::kNumEmitters; ++i)
        EXPECT_NE(address, PlatAudio::GetSFXEmitter(i)->pOwner) << "emitter " << i;
    Step(0.3f, 2);
    EXPECT_EQ(0u, CountSince(from, "sndAddEmitter")) << "its delayed sound never starts";
}

TEST_F(CharacterSFX, CutSceneClassesNameGoalkeepersSidekicksAndCaptains)
{
    PlayerMatch match;
    match.Install();
    GameInfoManager::CreateInstance()->SetMode(GM_FRIENDLY);
    // Both teams get the same sidekick on purpose: HOBBLE then fits two players, and the lookup
    // has to give the one of team 0.
    GameInfoManager::Instance()->SetSidekick(0, SK_HOBBLE);
    GameInfoManager::Instance()->SetSidekick(1, SK_HOBBLE);
    match.mFielders[0][0].m_eCharacterClass = ZIBBO;
    match.mFielders[1][0].m_eCharacterClass = GORRIK;
    const struct {
        s32 nisClass;
        cPlayer* who;
    } cases[] = {{13, &match.mGoalies[0]},        {14, &match.mGoalies[1]},       {HOBBLE, &match.mFielders[0][1]},
                 {PUFFET, nullptr},                {ZIBBO, &match.mFielders[0][0]}, {GORRIK, &match.mFielders[1][0]},
                 {VESSA, nullptr},                 {-1, nullptr},                  {15, nullptr}};
    for (const auto& c : cases)
        EXPECT_EQ(c.who, Audio::cCharacterSFX::GetCharacterFromNisCharClass(c.nisClass)) << c.nisClass;
    // With different sidekicks each class has one owner, so PUFFET, which found nobody above, now
    // names the second fielder of team 1.
    GameInfoManager::Instance()->SetSidekick(1, SK_PUFFET);
    EXPECT_EQ(&match.mFielders[1][1], Audio::cCharacterSFX::GetCharacterFromNisCharClass(PUFFET));
    EXPECT_EQ(Audio::GetSndIDError(), Audio::PlayCharSFXbyStr("CHARSFX_WALK_01", VESSA, 1.0f, -1.0f, false, nullptr,
                                                              nullptr));
    GameInfoManager::DestroyInstance();
    match.Uninstall();
}

// The top camera of the fake camera stack: at (0, 0, 3) looking along +x, so the origin is on its left.
bool CameraPosition(zkVector3* p)
{
    *p = zkVector3{{{0.0f, 0.0f, 3.0f}}};
    return true;
}
bool CameraView(zkVector3* p)
{
    *p = zkVector3{{{1.0f, 0.0f, 0.0f}}};
    return true;
}
bool CameraUp(zkVector3* p)
{
    *p = zkVector3{{{0.0f, 1.0f, 0.0f}}};
    return true;
}

TEST(CharacterSFXMixer, AFootstepLeftOfTheListenerIsLouderOnTheLeft)
{
    // A kit of its own in place of the fixture's, because the output is chosen at Start and only
    // rendered samples can show the panning.
    AudioKit kit;
    kit.Start(sndHostOutput::Mixer);
    ASSERT_EQ(2u, sndHostChannels());
    g_audioServices.GetTopCameraPosition = CameraPosition;
    g_audioServices.GetTopCameraViewVector = CameraView;
    g_audioServices.GetTopCameraUpVector = CameraUp;
    Audio::SetListenerActive(true);
    Audio::Update(0.016f);

    StillBody body; // at the origin
    Audio::cCharacterSFX player;
    player.Init();
    player.SetSFX(kit.Table(kCharacterRows));
    player.mpPhysObj = &body;
    ASSERT_NE(Audio::GetSndIDError(), player.PlayRandomWalkFootstep(1.0f, true));
    // Room for 6 x 160 = 960 frames of two channels, 1920 samples, with left and right
    // alternating.
    std::vector<f32> out(6 * 160 * 2);
    ASSERT_TRUE(sndHostRender(out.data(), 6));
    f64 left = 0, right = 0;
    for (size_t i = 0; i + 1 < out.size(); i += 2) {
        // Squares are summed, so the samples' signs do not cancel out and the final check compares
        // energy: the left has to carry more than twice that of the right.
        left += f64(out[i]) * out[i];
        right += f64(out[i + 1]) * out[i + 1];
    }
    EXPECT_GT(left, 0.0);
    EXPECT_GT(left, 2.0 * right) << "left " << left << " right " << right;
    player.DeInit();
}

} // namespace
