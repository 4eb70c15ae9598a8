// The audio layer on the kit's recorder with the sound kit tests' small bank pushed, and property tables made by
// the test whose rows play that bank's effects: the fixture of the audio core's and the effect players' tests.
#pragma once

#include "engine/global/src/physics/PhysicsObject.h"
#include "global/src/ai/MatchSounds.h"
#include "global/src/audio/Audio.h"
#include "global/src/audio/AudioServices.h"
#include "global/src/audio/SoundPropAccessor.h"
#include "platform/snd/sndHost.h"
#include "tests/platform/snd/sndKitFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// The kit define name of an effect id of the bank (the define table lists the sound groups first).
inline const char* EffectDefine(u32 id)
{
    for (u32 i = 0; i < GetNumSoundDefines(); ++i)
        if (OrvaneSoundDefines[i].kitID == id && std::strncmp(OrvaneSoundDefines[i].kitStr, "GRP", 3) != 0)
            return OrvaneSoundDefines[i].kitStr;
    return "";
}

// One row: a type name played by an effect of the test bank at a volume, in a kit volume group, at a priority.
inline SoundProperties Row(const char* type, u32 fx, f32 volume = 0.5f, s32 group = 1, s32 priority = 0)
{
    return {type, EffectDefine(fx), volume, 0.0f, 0.25f, group, priority};
}

// A position source without a body: it stays at the origin.
struct StillBody : PhysicsObject {
    StillBody() : PhysicsObject(nullptr) {}
    int GetObjectType() const override { return 0; }
};

// A property table of rows given by the test.
struct TestSoundRows {
    std::vector<SoundProperties> mRows;
};
class TestSoundTable final : private TestSoundRows, public SoundPropTable {
public:
    explicit TestSoundTable(std::vector<SoundProperties> rows)
        : TestSoundRows{std::move(rows)}, SoundPropTable(mRows.data(), static_cast<u32>(mRows.size()), "TEST",
                                                          "test.htm")
    {
    }
};

// The kit on the recorder with the test bank pushed and the audio core started, for any fixture: Start in SetUp,
// Stop in TearDown.
class AudioKit {
public:
    AudioKit() = default;
    AudioKit(const AudioKit&) = delete;
    AudioKit& operator=(const AudioKit&) = delete;
    ~AudioKit() { Stop(); }

    // On the recorder, or on the offline mixer (tests render its blocks).
    void Start(sndHostOutput output = sndHostOutput::Recorder)
    {
        mStarted = true;
        ResetAudioServices();
        // The match's sounds are the audio layer's while the kit runs; Stop puts back what was installed.
        mMatchSounds = g_matchSounds;
        Audio::InstallMatchSounds();
        sndHostDesc desc;
        desc.mOutput = output;
        ASSERT_TRUE(sndHostStartup(desc));
        ASSERT_TRUE(Audio::Initialize(false));
        mBank = MakeTestBank();
        mGroups[0] = {"main", kGroupMain};
        mGroups[1] = {"low", kGroupLow};
        mData.proj_buffer = mBank.mProj.data();
        mData.proj_size = u32(mBank.mProj.size());
        mData.pool_buffer = mBank.mPool.data();
        mData.pool_size = u32(mBank.mPool.size());
        mData.sdir_buffer = mBank.mSdir.data();
        mData.sdir_size = u32(mBank.mSdir.size());
        mData.samp_buffer = mBank.mSamp.data();
        mData.samp_size = u32(mBank.mSamp.size());
        mData.soundGroups = mGroups;
        mData.numSoundGroups = 2;
        ASSERT_TRUE(PlatAudio::LoadSoundGroup(mData, 0, 0, false));
        ASSERT_TRUE(PlatAudio::LoadSoundGroup(mData, 1, 0, false));
    }
    void Stop()
    {
        if (!mStarted)
            return;
        mStarted = false;
        Audio::UnloadInGameSFX();
        Audio::UnloadWorldSFX();
        Audio::Shutdown();
        sndHostShutdown();
        ResetAudioServices();
        g_matchSounds = mMatchSounds;
    }

    // A table of these rows, living as long as the kit.
    const SoundPropAccessor* Table(std::vector<SoundProperties> rows)
    {
        mTables.push_back(std::make_unique<TestSoundTable>(std::move(rows)));
        return mTables.back().get();
    }
    // The world players loaded, each then given these rows on top of its own table.
    void LoadWorld(std::vector<SoundProperties> rows)
    {
        Audio::LoadWorldSFX();
        const SoundPropAccessor* table = Table(std::move(rows));
        for (Audio::cWorldSFX* player : {&Audio::gWorldSFX, &gPowerupSFX, &Audio::gStadGenSFX, &Audio::gCrowdSFX})
            player->SetSFX(table);
    }

    // Kit calls logged since `from` that contain `text`.
    static size_t CountSince(size_t from, const std::string& text)
    {
        const auto& log = sndHostLog();
        return static_cast<size_t>(
            std::count_if(log.begin() + static_cast<std::ptrdiff_t>(std::min(from, log.size())), log.end(),
                          [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }
    static size_t LogSize() { return sndHostLog().size(); }
    // A 2D start of an effect, and a 3D one, as the log writes them.
    static std::string Start(u32 fx) { return "sndFXStartParaInfo(" + std::to_string(fx) + ","; }
    static std::string Start3D(u32 fx) { return "sndAddEmitter2StudioPara(fx " + std::to_string(fx) + ","; }
    // Moves audio time on.
    static void Step(f32 dt, int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
            Audio::Update(dt);
    }
    // The active emitter that plays a type for a player, or null.
    static SFXEmitter* EmitterOf(const cGameSFX* pOwner, u32 type)
    {
        for (u32 i = 0; i < PlatAudio::kNumEmitters; ++i) {
            SFXEmitter* e = PlatAudio::GetSFXEmitter(i);
            if (PlatAudio::IsEmitterActive(e) && e->pOwner == pOwner && e->soundType == type)
                return e;
        }
        return nullptr;
    }

private:
    bool mStarted = false;
    MatchSounds mMatchSounds{};
    SndBankFiles mBank;
    SndGroupData mGroups[2];
    AudioFileData mData;
    std::vector<std::unique_ptr<TestSoundTable>> mTables;
};

class AudioKitTest : public ::testing::Test, protected AudioKit {
protected:
    void SetUp() override { Start(); }
    void TearDown() override { Stop(); }
};
