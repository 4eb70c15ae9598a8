// The platform audio layer through the kit's recorder: values sent to the kit, controller lists, the emitter pool
// and its handles, the two stacks, the streamed pushes' window cache, the auxiliary slots, start-up failure and
// frame stepping.
#include "engine/qorra/src/plataudio/PlatAudio.h"

#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkMemory.h"
#include "platform/ar/AR.h"
#include "platform/dvd/DVD.h"
#include "platform/snd/sndHost.h"
#include "tests/platform/snd/sndKitFixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

namespace {

// These index mGroups, so their order must match the way SetUp fills the table. Being unscoped
// with a u32 base, they also pass straight into the u32 group parameters.
enum : u32 { kMain = 0, kLow = 1, kBig = 2, kUnresolved = 3 };

// Each test gets a freshly started kit and a bank that is described but not loaded. A test picks
// its groups with Load() and then reads the kit's log to see which calls were made.
class PlatAudioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The host has to run before PlatAudio::Initialize, which starts the kit on top of it.
        // TearDown undoes the two in the opposite order.
        sndHostDesc desc;
        ASSERT_TRUE(sndHostStartup(desc));
        ASSERT_TRUE(PlatAudio::Initialize(false));
        mBank = MakeTestBank();
        mGroups[kMain] = {"main", kGroupMain};
        mGroups[kLow] = {"low", kGroupLow};
        mGroups[kBig] = {"big", kGroupBig};
        // This entry has a name but no group id, the state of a group that was never matched to
        // the project. Loading it must be refused.
        mGroups[kUnresolved] = {"unresolved"};
        // mData only borrows these bytes from mBank's vectors. Replacing mBank leaves the pointers
        // stale, so whoever does that has to set mData up again.
        mData.proj_buffer = mBank.mProj.data();
        mData.proj_size = u32(mBank.mProj.size());
        mData.pool_buffer = mBank.mPool.data();
        mData.pool_size = u32(mBank.mPool.size());
        mData.sdir_buffer = mBank.mSdir.data();
        mData.sdir_size = u32(mBank.mSdir.size());
        mData.samp_buffer = mBank.mSamp.data();
        mData.samp_size = u32(mBank.mSamp.size());
        mData.soundGroups = mGroups;
        // The count bounds the table, which is why the tests can use index 9 as a group that does
        // not exist.
        mData.numSoundGroups = 4;
    }
    void TearDown() override
    {
        // Resetting a slot drops the controller list it holds, so lists left by a test are gone
        // before the layer shuts down.
        for (u32 i = 0; i < PlatAudio::kNumEmitters; ++i)
            PlatAudio::InitEmitter(i);
        // Undoes the matrix surround that one of the tests switches on. It runs for every test and
        // while the layer is still up.
        PlatAudio::DeactivateDPL2();
        PlatAudio::Shutdown();
        sndHostShutdown();
    }

    // Needs at least one logged call. The result refers into the log itself, so compare it before
    // making another kit call.
    const std::string& Last() const { return sndHostLog().back(); }
    size_t LogSize() const { return sndHostLog().size(); }
    // The last argument is false because the samples already sit in memory. The streamed tests
    // below call LoadSoundGroup themselves with true.
    bool Load(u32 group, u32 stack) { return PlatAudio::LoadSoundGroup(mData, group, stack, false); }

    SndBankFiles mBank;
    SndGroupData mGroups[4];
    AudioFileData mData;
};

TEST_F(PlatAudioTest, LevelsBecomeSevenBitValuesOrTheEffectsOwn)
{
    ASSERT_TRUE(Load(kMain, 0));
    // A volume or pan of 100 is sent as 255, which leaves the choice to the effect. Other volumes
    // are clamped to 0..1 and scaled by 127, so 1.5 gives 127 and -0.2 gives 0. Pan runs from -1
    // to 1 and is moved to 0..1 first: -0.5 becomes 0.25, times 127 is 31.75, which rounds to 32.
    const struct {
        f32 mVolume, mPan;
        const char* mpSent;
    } cases[] = {
        {100.0f, 100.0f, "255, 255"}, {1.5f, -1.0f, "127, 0"}, {-0.2f, 1.0f, "0, 127"},
        {0.5f, 0.0f, "64, 64"},       {1.0f, -0.5f, "127, 32"},
    };
    for (const auto& c : cases) {
        SFXStartInfo info;
        info.uSFXID = kFxShort;
        info.fVolume = c.mVolume;
        info.fPan = c.mPan;
        EXPECT_NE(SND_ID_ERROR, PlatAudio::PlaySFX(info));
        // Matching volume and pan side by side catches a swap of the two. The empty brackets show
        // that a plain start carries no controllers.
        EXPECT_NE(std::string::npos, Last().find(std::string("(10, ") + c.mpSent + ", 0, []")) << Last();
    }
    // 0.5 * 127 is 63.5, the exact half. The next two checks sit just either side of the first
    // step: 1e-4 is about 0.013 after scaling, so they scale to roughly 0.487 and 0.513.
    EXPECT_EQ(64, PlatAudio::To7Bit(0.5f)) << "halves round away from zero";
    EXPECT_EQ(0, PlatAudio::To7Bit(0.5f / 127.0f - 1e-4f));
    EXPECT_EQ(1, PlatAudio::To7Bit(0.5f / 127.0f + 1e-4f));
    // 0.8 * 127 is 101.6, which rounds to 102. The 500 and the group number pass through
    // unchanged.
    PlatAudio::SetVolGroupVolume(5, 0.8f, 500);
    EXPECT_EQ("sndVolume(102, 500, 0x05)", Last());
}

TEST_F(PlatAudioTest, ControllersGoInTheOrderReverbPitchFilter)
{
    ASSERT_TRUE(Load(kMain, 0));
    SFXStartInfo info;
    info.uSFXID = kFxShort;
    info.fVolReverb = 0.5f;
    info.uPitchBend = 0x1000;
    info.bActivateFilter = true;
    // 0x5000 is 20480, above the 14-bit limit, so it arrives as 16383 in the list checked below.
    info.filterFreq = 0x5000;
    const SND_VOICEID v = PlatAudio::PlaySFX(info);
    ASSERT_NE(SND_ID_ERROR, v);
    // Reverb 0.5 becomes 64 on controller 91 and pitch 0x1000 is 4096 on 132. The filter takes two
    // entries, its switch on 79 before its frequency on 1. The whole bracket is compared, so an
    // extra entry or another order fails.
    EXPECT_NE(std::string::npos, Last().find("[91=64 132=4096 79=8192 1=16383]")) << Last();

    // Starting from an empty struct clears the filter flag, which would otherwise still add its
    // two entries.
    info = {};
    info.uSFXID = kFxShort;
    info.fVolReverb = 100.0f;
    info.uPitchBend = 0x2000;
    PlatAudio::PlaySFX(info);
    EXPECT_NE(std::string::npos, Last().find("[]")) << "reverb 100 and pitch 0x2000 send nothing: " << Last();

    // On a voice that already plays, 100 cannot simply be left out as it is at the start. It is
    // sent as 0 on controller 0x5B, the same 91 as above.
    PlatAudio::SetSFXReverbVol(v, 100.0f);
    EXPECT_NE(std::string::npos, Last().find("0x5B, 0) = 1")) << Last();
    // The setters for a live voice clamp like the start does: 0x5000 goes out as 0x3FFF here, and
    // volume 2.0 as 127 below.
    PlatAudio::SetFilterFreqOnSFX(v, 0x5000);
    EXPECT_NE(std::string::npos, Last().find("0x01, 0x3FFF) = 1")) << Last();
    PlatAudio::SetSFXVolume(v, 2.0f);
    EXPECT_NE(std::string::npos, Last().find("0x07, 127) = 1")) << Last();

    const size_t before = LogSize();
    EXPECT_FALSE(PlatAudio::StopSFX(SND_ID_ERROR));
    EXPECT_EQ(before, LogSize()) << "no kit call for no voice";
    EXPECT_TRUE(PlatAudio::StopSFX(v));
    EXPECT_FALSE(PlatAudio::IsSFXPlaying(v));
    EXPECT_EQ(SND_ID_ERROR, PlatAudio::PlaySFX({})) << "no effect id";
}

// Fills the pool with playing emitters, each stamped by `stamp`; returns the voices.
std::vector<SND_VOICEID> FillPool(f32 (*stamp)(u32 index))
{
    std::vector<SND_VOICEID> voices;
    for (u32 i = 0; i < PlatAudio::kNumEmitters; ++i) {
        // 99 lies past the 64 slots, so a call that leaves the index unwritten fails the check
        // below.
        u32 index = 99;
        SFXEmitter* e = PlatAudio::GetFreeEmitter(&index);
        // Holds only when the pool is empty on entry, so callers have to reset every slot between
        // two fills.
        EXPECT_EQ(i, index) << "free slots are taken from the bottom";
        EmitterStartInfo info;
        info.pSFXEmitter = e;
        // A looping effect on a continuous emitter does not run out, so the slots stay taken until
        // the test gives them up.
        info.uSFXID = kFxLoop;
        info.bContinuous = true;
        voices.push_back(PlatAudio::Add3DSFXEmitter(info));
        EXPECT_NE(SND_ID_ERROR, voices.back());
        // Written after the start so that the test's own time is the one that stands when the
        // oldest slot is looked for.
        e->fTimeStamp = stamp(i);
        // Any value other than the reset one will do. It lets a test see that a takeover cleared
        // the field.
        e->soundType = 7;
    }
    return voices;
}

TEST_F(PlatAudioTest, TheSixtyFifthEmitterTakesOverTheOldest)
{
    ASSERT_TRUE(Load(kMain, 0));
    // In the first case slot 37 has time 1 and the others 10 or more. In the second, slots 12 and
    // 40 share time 2 and the lower index wins. With all times equal, slot 0 goes. A search that
    // let an equal time replace the current choice would fail the last two.
    const struct {
        const char* mpName;
        f32 (*mStamp)(u32);
        u32 mWant;
    } cases[] = {
        {"distinct times", [](u32 i) { return i == 37 ? 1.0f : 10.0f + f32(i); }, 37},
        {"equal oldest", [](u32 i) { return i == 12 || i == 40 ? 2.0f : 5.0f; }, 12},
        {"all equal", [](u32) { return 3.0f; }, 0},
    };
    for (const auto& c : cases) {
        FillPool(c.mStamp);
        SFXEmitter* victim = PlatAudio::GetSFXEmitter(c.mWant);
        // Copied before the takeover, because the slot's own field is reset along with the rest
        // and could no longer name the old kit emitter.
        const SND_EMITTER oldKit = victim->emitter;
        u32 index = 99;
        EXPECT_EQ(victim, PlatAudio::GetFreeEmitter(&index)) << c.mpName;
        EXPECT_EQ(c.mWant, index) << c.mpName;
        SND_EMITTER stale = oldKit;
        EXPECT_FALSE(sndCheckEmitter(&stale)) << c.mpName << ": the kit's emitter was removed";
        // -1 and 0xFFFFFFFF are the values of a slot that has been reset, so the caller gets the
        // victim as if it had been free.
        EXPECT_EQ(-1.0f, victim->fTimeStamp) << c.mpName;
        EXPECT_EQ(0xFFFFFFFFu, victim->soundType) << c.mpName;
        // Empties the pool for the next case. RemoveEmitter comes first because it needs the
        // slot's kit emitter, which InitEmitter then clears.
        for (u32 i = 0; i < PlatAudio::kNumEmitters; ++i) {
            PlatAudio::RemoveEmitter(i);
            PlatAudio::InitEmitter(i);
        }
    }
}

TEST_F(PlatAudioTest, EmittersKeepTheirControllerListUntilReset)
{
    ASSERT_TRUE(Load(kMain, 0));
    // The index is optional. On a fresh pool this is slot 0, which the InitEmitter(0) further down
    // relies on.
    SFXEmitter* e = PlatAudio::GetFreeEmitter(nullptr);
    EmitterStartInfo info;
    info.pSFXEmitter = e;
    info.uSFXID = kFxLoop;
    // 0.25 * 127 is 31.75, hence the 32 in the expected list, and maxVol 0.5 below becomes the 64
    // in the log.
    info.fVolReverb = 0.25f;
    info.pitch = 0x3000;
    info.bActivateFilter = true;
    info.filterFreq = 0x100;
    info.maxVol = 0.5f;
    ASSERT_NE(SND_ID_ERROR, PlatAudio::Add3DSFXEmitter(info));
    // 0x20 appears with a slot and none of the four options set. The restart below sets all four
    // and adds the low bits, giving 0x2F.
    EXPECT_NE(std::string::npos, Last().find("flags 0x20, vol 0-64")) << Last();
    ASSERT_NE(nullptr, e->pMIDIControllerInfo);
    // This reference is good only until the slot is started again, since that replaces the list.
    // The later count is therefore read through e.
    const SND_PARAMETER_INFO& list = *e->pMIDIControllerInfo;
    ASSERT_EQ(4u, list.mCount);
    const u8 ctrls[] = {SND_CTRL_SEND_A, SND_CTRL_PITCH_BEND, SND_CTRL_FILTER_SWITCH, SND_CTRL_FILTER_FREQ};
    const u16 values[] = {32, 0x3000, 0x2000, 0x100};
    for (u32 i = 0; i < 4; ++i) {
        EXPECT_EQ(ctrls[i], list.mpParams[i].mCtrl) << i;
        EXPECT_EQ(values[i], list.mpParams[i].mValue) << i;
    }
    EXPECT_TRUE(e->bIsFilterOn);
    EXPECT_TRUE(PlatAudio::IsEmitterActive(e));
    EXPECT_TRUE(PlatAudio::IsSFXPlaying(PlatAudio::GetEmitterVoiceID(e)));

    // Starting the slot again replaces the list (the sanitizer's leak check sees one that is lost).
    info.bContinuous = info.bRestartable = info.bPausable = info.bUseDoppler = true;
    // Without the filter its two entries go, leaving reverb and pitch, so the new list has two
    // where the old one had four.
    info.bActivateFilter = false;
    ASSERT_NE(SND_ID_ERROR, PlatAudio::Add3DSFXEmitter(info));
    EXPECT_NE(std::string::npos, Last().find("flags 0x2F")) << Last();
    EXPECT_EQ(2u, e->pMIDIControllerInfo->mCount);
    PlatAudio::RemoveEmitter(e);
    PlatAudio::InitEmitter(0);
    EXPECT_EQ(nullptr, e->pMIDIControllerInfo);
    EXPECT_FALSE(e->bIsFilterOn);

    // Without a slot the sound is a one-shot that ends with its voice.
    info.pSFXEmitter = nullptr;
    // The four options are still set in info, yet the flags come out as 0x0: without a slot they
    // are not passed on.
    info.uSFXID = kFxShort;
    const SND_VOICEID oneShot = PlatAudio::Add3DSFXEmitter(info);
    ASSERT_NE(SND_ID_ERROR, oneShot);
    EXPECT_NE(std::string::npos, Last().find("flags 0x0,")) << Last();
    // Long enough for the short effect to run out by itself, with nobody stopping it.
    sndHostAdvance(20);
    EXPECT_FALSE(PlatAudio::IsSFXPlaying(oneShot));
}

TEST_F(PlatAudioTest, EmitterHandlesNeverLookLikeVoices)
{
    ASSERT_TRUE(Load(kMain, 0));
    // Voices and handles are both plain u32 values and callers may hold either in one variable, so
    // the two sets must never meet. Three rounds make each slot be reused.
    std::set<u32> voices, handles;
    for (u32 round = 0; round < 3; ++round) {
        for (u32 i = 0; i < 100; ++i) {
            SFXStartInfo info;
            info.uSFXID = kFxShort;
            voices.insert(PlatAudio::PlaySFX(info));
        }
        for (SND_VOICEID v : FillPool([](u32 i) { return f32(i); }))
            voices.insert(v);
        for (u32 i = 0; i < PlatAudio::kNumEmitters; ++i) {
            const u32 h = PlatAudio::GetEmitterHandle(PlatAudio::GetSFXEmitter(i));
            EXPECT_TRUE(PlatAudio::IsEmitterHandle(h));
            EXPECT_EQ(PlatAudio::GetSFXEmitter(i), PlatAudio::GetEmitterFromHandle(h));
            handles.insert(h);
        }
        // The reset is what ends a handle's life. The next round's use of the same slot has to
        // produce a new one, or the count of handles below falls short.
        for (u32 i = 0; i < PlatAudio::kNumEmitters; ++i) {
            PlatAudio::RemoveEmitter(i);
            PlatAudio::InitEmitter(i);
        }
    }
    // Three rounds of 64 slots must give 192 different handles.
    EXPECT_EQ(3u * PlatAudio::kNumEmitters, handles.size()) << "each use of a slot has its own handle";
    EXPECT_EQ(0u, voices.count(SND_ID_ERROR));
    // The rounds ask for 3 * (100 + 64) = 492 voices. Demanding over 400 different ids keeps the
    // checks below from passing on a handful of repeated values.
    EXPECT_GT(voices.size(), 400u);
    for (u32 v : voices) {
        EXPECT_FALSE(PlatAudio::IsEmitterHandle(v)) << v;
        EXPECT_EQ(0u, handles.count(v));
        EXPECT_EQ(nullptr, PlatAudio::GetEmitterFromHandle(v));
    }
    for (u32 h : handles) {
        // 0 is what GetEmitterHandle returns when there is no emitter, so no real handle may equal
        // it.
        EXPECT_NE(0u, h);
        EXPECT_NE(0xFFFFFFFFu, h);
        EXPECT_EQ(nullptr, PlatAudio::GetEmitterFromHandle(h)) << "every slot was reset since";
    }
    // An emitter that is not an element of the pool has no index, so it gets 0 just as a null
    // pointer does.
    SFXEmitter outside;
    EXPECT_EQ(0u, PlatAudio::GetEmitterHandle(&outside));
    EXPECT_EQ(0u, PlatAudio::GetEmitterHandle(nullptr));
    EXPECT_EQ(nullptr, PlatAudio::GetEmitterFromHandle(0xFFFFFFFFu));
    // A value can have the form of a handle and still name no slot, so the lookup has to check the
    // index against the pool size before using it.
    EXPECT_EQ(nullptr, PlatAudio::GetEmitterFromHandle(0xFFu)) << "index 127 is outside the pool";
}

TEST_F(PlatAudioTest, GroupsComeOffTheTopOfTheirStackOnly)
{
    ASSERT_TRUE(Load(kMain, 0));
    ASSERT_TRUE(Load(kLow, 0));
    ASSERT_TRUE(Load(kBig, 1));
    EXPECT_EQ(2u, PlatAudio::GetNumGroupsOnStack(0));
    EXPECT_EQ(1u, PlatAudio::GetNumGroupsOnStack(1));
    // Load order is a position counted from 0 on the group's own stack: main is 0 and low is 1 on
    // stack 0.
    EXPECT_EQ(1, mGroups[kLow].uLoadOrder);
    EXPECT_EQ(1, mGroups[kBig].stackEnum);

    // All the refusals up to the matching check must be decided from the table and the stacks
    // alone, before the kit is touched.
    size_t before = LogSize();
    EXPECT_FALSE(PlatAudio::UnloadSoundGroup(mData, kMain)) << "not on top";
    EXPECT_FALSE(PlatAudio::UnloadSoundGroup(mData, kUnresolved)) << "not loaded";
    EXPECT_FALSE(PlatAudio::UnloadSoundGroup(mData, 9)) << "outside the table";
    EXPECT_FALSE(Load(kMain, 1)) << "already on a stack";
    EXPECT_FALSE(Load(kUnresolved, 1));
    EXPECT_FALSE(Load(9, 1));
    EXPECT_FALSE(Load(kBig, 2)) << "no such stack";
    EXPECT_EQ(before, LogSize()) << "refused without a kit call";
    EXPECT_EQ(2u, PlatAudio::GetNumGroupsOnStack(0));
    EXPECT_EQ(1u, PlatAudio::GetNumGroupsOnStack(1));
    EXPECT_EQ(0, mGroups[kMain].uLoadOrder);

    EXPECT_TRUE(PlatAudio::UnloadSoundGroup(mData, kLow));
    // -1 marks a group that is on no stack, and it is what allows the group to be loaded again.
    EXPECT_EQ(-1, mGroups[kLow].stackEnum);
    EXPECT_TRUE(Load(kLow, 0)) << "back on top";

    // A table that disagrees with the stack stops the emptying.
    mGroups[kMain].uLoadOrder = 5;
    // Stack 1 holds only the big group and empties. On stack 0 the low group comes off, then main
    // claims position 5 while it sits at 0, so the call stops, returns false and leaves main
    // loaded.
    EXPECT_TRUE(PlatAudio::UnloadAllSoundGroupsOnStack(mData, 1));
    EXPECT_FALSE(PlatAudio::UnloadAllSoundGroupsOnStack(mData, 0));
    EXPECT_EQ(1u, PlatAudio::GetNumGroupsOnStack(0)) << "the low group went first";
    // With the true position back, main can be unloaded again. The big group is reloaded so that
    // the final call has something on both stacks.
    mGroups[kMain].uLoadOrder = 0;
    ASSERT_TRUE(Load(kBig, 1));
    EXPECT_TRUE(PlatAudio::UnloadAllSoundGroups(mData));
    for (const SndGroupData& g : mGroups)
        EXPECT_EQ(-1, g.stackEnum);
    // The counts are unsigned, so a sum of zero means that both stacks are empty.
    EXPECT_EQ(0u, PlatAudio::GetNumGroupsOnStack(0) + PlatAudio::GetNumGroupsOnStack(1));
    SFXStartInfo info;
    info.uSFXID = kFxShort;
    EXPECT_EQ(SND_ID_ERROR, PlatAudio::PlaySFX(info)) << "every group is gone";
}

TEST_F(PlatAudioTest, MatrixSurroundRefusesAnEffectBehindSendB)
{
    SND_AUX_REVERBSTD reverb;
    SND_AUX_CHORUS chorus;
    EXPECT_TRUE(PlatAudio::AddAuxEffect(PlatAudio::KIT_EFFECT_CHORUS, &chorus, true, 0)) << "B with normal output";
    ASSERT_TRUE(PlatAudio::ActivateDPL2());
    // The same kind of call that has just worked is now refused, and before any kit call, so the
    // log must not grow.
    const size_t before = LogSize();
    EXPECT_FALSE(PlatAudio::AddAuxEffect(PlatAudio::KIT_EFFECT_REVERB, &reverb, true, 0));
    EXPECT_EQ(before, LogSize());
    // Shutting down an empty slot counts as success, so callers need not track whether an effect
    // is there.
    EXPECT_TRUE(PlatAudio::ShutdownAuxEffectA()) << "the surround set's A slot is empty";
    EXPECT_TRUE(PlatAudio::AddAuxEffectA(PlatAudio::KIT_EFFECT_REVERB, &reverb, 0));
    EXPECT_EQ("sndSetAuxProcessingCallbacks(0, A, 255, none, 255)", Last());
    // The update must reject the bad time and return false. The value is put back in range below,
    // before the effect is shut down.
    reverb.mTime = 50.0f;
    EXPECT_FALSE(PlatAudio::UpdateAuxEffectA(PlatAudio::KIT_EFFECT_REVERB, &reverb)) << "out of range";
    // Updating no effect succeeds because there is nothing to do, while adding no effect, checked
    // further down, is an error.
    EXPECT_TRUE(PlatAudio::UpdateAuxEffectA(PlatAudio::KIT_EFFECT_NONE, nullptr));
    reverb.mTime = 2.0f;
    EXPECT_TRUE(PlatAudio::ShutdownAuxEffectA());
    EXPECT_FALSE(PlatAudio::AddAuxEffectA(PlatAudio::KIT_EFFECT_NONE, nullptr, 0));
    // The parameters are valid here, so only the unknown type can be the reason for the refusal.
    EXPECT_FALSE(PlatAudio::AddAuxEffectA(static_cast<PlatAudio::KitEffectType>(9), &reverb, 0));
    PlatAudio::SetOutputMode(PlatAudio::KIT_OUTPUT_SURROUND);
    EXPECT_EQ("sndOutputMode(2)", Last());
}

TEST_F(PlatAudioTest, StartUpFailsWithoutAudioRAM)
{
    // SetUp has already started the layer. It has to go down first, or the Initialize below would
    // not be a fresh start.
    PlatAudio::Shutdown();
    EXPECT_FALSE(sndIsInstalled());
    ARInit(nullptr, 4);
    // Claims all but 0x100000 bytes of the audio RAM, which leaves the kit too little to start. A
    // result of 0 would mean that the claim itself failed and the test proved nothing.
    ASSERT_NE(0u, ARAlloc(AR_SIZE - 0x100000));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(PlatAudio::Initialize(false));
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find("Error: the sound kit could not start"));
    EXPECT_FALSE(PlatAudio::IsInitialized());
    EXPECT_FALSE(sndIsInstalled());
    // Gives the claimed audio RAM up again, so the next start can succeed.
    ARReset();
    EXPECT_TRUE(PlatAudio::Initialize(true));
    // The whole log is searched because other kit calls may follow sndInit during start-up.
    const auto& log = sndHostLog();
    EXPECT_NE(log.end(), std::find(log.begin(), log.end(), "sndInit(64, 0, 64, 1, 0x3, 0x46D000) = 0"))
        << "matrix surround asks for surround output";
}

TEST_F(PlatAudioTest, AFrameSteppedKitFollowsTheFramesTime)
{
    ASSERT_TRUE(Load(kMain, 0));
    SFXStartInfo info;
    info.uSFXID = kFxShort;  // 1600 samples: ten blocks
    const SND_VOICEID v = PlatAudio::PlaySFX(info);
    // 1/60 s is 3.33 blocks: 3, 3, then 4 with the carried thirds.
    PlatAudio::StepHost(1.0f / 60.0f);
    PlatAudio::StepHost(1.0f / 60.0f);
    EXPECT_TRUE(PlatAudio::IsSFXPlaying(v)) << "nine blocks";
    // Zero and negative times must move nothing and leave the carried fraction alone. The next
    // real step then brings 3 + 3 + 4 = 10 blocks, exactly the length of the effect.
    PlatAudio::StepHost(0.0f);
    PlatAudio::StepHost(-1.0f);
    EXPECT_TRUE(PlatAudio::IsSFXPlaying(v));
    PlatAudio::StepHost(1.0f / 60.0f);
    EXPECT_FALSE(PlatAudio::IsSFXPlaying(v));
    EXPECT_FALSE(PlatAudio::StartHost(false)) << "not while the kit runs";
}

// A streamed push: the sample file is read from disc in 128 KB windows while the group is pushed.
class PlatAudioStreamTest : public PlatAudioTest {
protected:
    void SetUp() override
    {
        PlatAudioTest::SetUp();
        // mkdtemp writes the chosen name over the six X characters, so the string must be writable
        // and is read back afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "plataudioXXXXXX").string();
        ASSERT_NE(nullptr, mkdtemp(pattern.data()));
        mDisc = pattern;
        DVDSetRoot(mDisc.c_str());
        zkInitMemory();
        zkInitFileSystem();
        // A group whose samples span five windows: two long tones around a short one.
        SndBankWriter w;
        // 150000 and 120000 samples of 16 bits are 300000 and 240000 bytes, and the short ADPCM
        // tone adds under 2 KB. That is a little over four windows of 131072 bytes, so the fifth
        // is only partly filled.
        w.AddSample(1, SND_SAMPLE_PCM16, 32000, Tone(150000, 440));
        w.AddSample(2, SND_SAMPLE_ADPCM, 32000, Tone(3000, 880));
        w.AddSample(3, SND_SAMPLE_PCM16, 32000, Tone(120000, 220));
        w.AddEffect({20, 1, 127, 64, 0, 1, 2});
        w.AddEffect({21, 2, 127, 64, 0, 1, 2});
        w.AddEffect({22, 3, 127, 64, 0, 1, 2});
        w.AddGroup(200, {20, 21, 22});
        mBank = w.Build();
        Write("s.proj", mBank.mProj);
        Write("s.pool", mBank.mPool);
        Write("s.sdir", mBank.mSdir);
        Write("s.samp", mBank.mSamp);
        // Replacing mBank has freed what the base SetUp pointed mData at. Clearing it also matters
        // for TearDown, which passes these pointers to zkFree and must not be given a vector's
        // memory.
        mData = {};
        mData.szProjectFile = "/s.proj";
        mData.szPoolFile = "/s.pool";
        mData.szDirFile = "/s.sdir";
        mData.szSampleFile = "/s.samp";
        mGroups[0] = {"streamed", 200};
        mData.soundGroups = mGroups;
        // Only the first entry was rewritten. The count of 1 keeps the base fixture's other groups
        // out of reach.
        mData.numSoundGroups = 1;
    }
    void TearDown() override
    {
        // The layer goes down first, so the kit no longer uses the buffers when they are freed.
        PlatAudioTest::TearDown();
        for (void* p : {mData.proj_buffer, mData.pool_buffer, mData.sdir_buffer, mData.samp_buffer})
            zkFree(p);
        // A failed ASSERT leaves a test early with recording still on, so it is switched off here
        // as well.
        DVDRecordTransfers(false);
        DVDSetRoot("data");
        std::filesystem::remove_all(mDisc);
    }
    void Write(const char* pName, const std::vector<u8>& bytes)
    {
        // Names are given without a leading slash: joining an absolute path would drop mDisc and
        // write outside the temporary directory.
        std::ofstream out(mDisc / pName, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::filesystem::path mDisc;
};

// The mixer reads each window of the group's samples once, in order; the recorder, which never plays a sample,
// reads none of them, and its push succeeds all the same.
TEST_F(PlatAudioStreamTest, TheMixerReadsEachWindowOnceAndTheRecorderNone)
{
    for (const sndHostOutput output : {sndHostOutput::Mixer, sndHostOutput::Recorder}) {
        SCOPED_TRACE(output == sndHostOutput::Mixer ? "mixer" : "recorder");
        // The fixture started the host with its default output. The layer is taken down and
        // brought up again so that each pass runs on its own output.
        PlatAudio::Shutdown();
        sndHostDesc desc;
        desc.mOutput = output;
        ASSERT_TRUE(sndHostStartup(desc));
        ASSERT_TRUE(PlatAudio::Initialize(false));
        PlatAudio::SetupSoundBuffers(mData, true);
        ASSERT_NE(nullptr, mData.proj_buffer);
        EXPECT_EQ(nullptr, mData.samp_buffer) << "streamed samples stay on disc";
        // Cleared after the set-up has read the other three files, so the log holds only what the
        // push itself reads.
        DVDClearTransferLog();
        DVDRecordTransfers(true);
        ASSERT_TRUE(PlatAudio::LoadSoundGroup(mData, 0, 1, true));
        DVDRecordTransfers(false);

        const u32 size = u32(mBank.mSamp.size());
        // Guards the set-up: with four windows or fewer the test would no longer cover a partly
        // filled fifth.
        ASSERT_GT(size, 4 * PlatAudio::kTransferBlockSize);
        std::map<u32, u32> bytesPerWindow;
        u32 lastWindow = 0;
        for (const DVDTransfer& t : DVDGetTransferLog()) {
            // Rounds the offset down to the start of its window: 200000 / 131072 is 1, so the
            // window is 131072. The check below does the same with the read's last byte.
            const u32 window = t.offset / PlatAudio::kTransferBlockSize * PlatAudio::kTransferBlockSize;
            EXPECT_EQ(window,
                      (t.offset + t.length - 1) / PlatAudio::kTransferBlockSize * PlatAudio::kTransferBlockSize)
                << "a read stays inside its window";
            EXPECT_GE(window, lastWindow) << "windows are read in order, none again";
            lastWindow = window;
            bytesPerWindow[window] += t.length;
        }
        // Rounds up, so the partly filled last window counts too.
        const size_t windows = (size + PlatAudio::kTransferBlockSize - 1) / PlatAudio::kTransferBlockSize;
        ASSERT_EQ(output == sndHostOutput::Mixer ? windows : 0u, bytesPerWindow.size());
        // Full windows must add up to the block size and the last one to what remains of the file.
        // Less means a gap and more means a repeated read. The recorder's map is empty, so nothing
        // is checked for it here.
        for (const auto& [window, bytes] : bytesPerWindow)
            EXPECT_EQ(std::min(PlatAudio::kTransferBlockSize, size - window), bytes) << "window " << window;

        SFXStartInfo info;
        for (u32 fx : {20u, 21u, 22u}) {
            info.uSFXID = fx;
            EXPECT_NE(SND_ID_ERROR, PlatAudio::PlaySFX(info)) << fx;
        }
        // Needed before the second pass, since a group still marked as on a stack would be refused
        // there.
        EXPECT_TRUE(PlatAudio::UnloadSoundGroup(mData, 0));
    }
}

TEST_F(PlatAudioStreamTest, AMissingSampleFileFailsThePush)
{
    PlatAudio::SetupSoundBuffers(mData, true);
    // Removed only after the set-up, so the failure happens inside the push, when the first window
    // is wanted.
    std::filesystem::remove(mDisc / "s.samp");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(PlatAudio::LoadSoundGroup(mData, 0, 1, true));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, err.find("Error: Failed to open file /s.samp")) << err;
    EXPECT_NE(std::string::npos, err.find("Error: sndPushGroup() failed on sound group 200")) << err;
    // A failed push must leave the table and the stack as they were, or the group could never be
    // loaded again.
    EXPECT_EQ(-1, mGroups[0].stackEnum);
    EXPECT_EQ(0u, PlatAudio::GetNumGroupsOnStack(1));
}

} // namespace
