// What a cut-scene's sounds leave when the scene is destroyed: a looping world sound its trigger started is stopped,
// a positional one at a helper of the world (started as an emitter) is removed with its emitter, and the time
// dilation a trigger set goes back to 1.
#include "global/src/render/Nis.h"

#include "engine/global/src/core/zkTaskManager.h"
#include "engine/qorra/src/plataudio/PlatAudio.h"
#include "global/src/ai/GameStates.h"
#include "global/src/audio/Audio.h"
#include "engine/global/src/core/zkMemory.h"
#include "global/src/world/WorldManager.h"
#include "tests/global/src/audio/AudioKitFixture.h"
#include "tools/world/WldWriter.h"

#include <cstring>

namespace {

class NisSounds : public AudioKitTest {
protected:
    void SetUp() override
    {
        AudioKitTest::SetUp();
        LoadWorld({Row("WORLDSFX_FE_DENY", kFxLoop), Row("STADSFX_PIPE_STEAM_LOOP", kFxLoop)});
        zkTaskManager::Startup(GAMESTATE_CUTSCENE);
        std::strcpy(mHeader.name, "sounds.nis");
        // A world with one helper point, where a positional sound plays.
        WldFile file;
        WldHelper speaker{"Level/speaker", 0, true, kWldIdentity};
        speaker.mMatrix[12] = 5.0f;
        file.mHelpers = {speaker};
        const std::vector<u8> bytes = WriteWorldFile(file);
        u8* block = static_cast<u8*>(zkMalloc(bytes.size(), 32, false));
        std::memcpy(block, bytes.data(), bytes.size());
        ASSERT_TRUE(mWorld.LoadObjectDataFromMemory(block, static_cast<u32>(bytes.size()), "sounds.wld"));
        zkFree(block);
        WorldManager::s_World = &mWorld;
    }
    void TearDown() override
    {
        WorldManager::s_World = nullptr;
        zkTaskManager::Shutdown();
        AudioKitTest::TearDown();
    }

    NisPlayer mPlayer{"none/nis_dict.txt", "none/nis_triggers.byte_code"}; // no scenes, no script
    NisHeader mHeader;
    World mWorld{"Level"};
};

TEST_F(NisSounds, DestructionStopsTheSoundsItsTriggersStartedAndRestoresTheTimeDilation)
{
    u32 loop = 0, positional = 0;
    {
        Nis nis(mPlayer, &mHeader, nullptr, 0);
        TriggerParams dilation;
        dilation.float1 = 0.5f;
        nis.AddTrigger(NIS_TRIGGER_TYPE_PLAY_SOUND, 3.0f, "WORLDSFX_FE_DENY", "");
        nis.AddTrigger(NIS_TRIGGER_TYPE_PLAY_SOUND, 3.0f, "STADSFX_PIPE_STEAM_LOOP", "no_such_helper");
        nis.AddTrigger(NIS_TRIGGER_TYPE_PLAY_SOUND, 3.0f, "STADSFX_PIPE_STEAM_LOOP", "speaker");
        nis.AddTrigger(NIS_TRIGGER_TYPE_TIME_DILATION, 3.0f, "", "", dilation);
        nis.AddTrigger(NIS_TRIGGER_TYPE_PLAY_SOUND, 3.0f, "CHARSFX_NOTHING", "", [] {
            TriggerParams p;
            p.param1 = 2;
            return p;
        }());
        nis.UpdateTriggers(0.0f, 0.2f, 1.0f);
        Step(0.02f);
        // Newest first: the positional sound, then the plain one; no helper, no character: nothing else.
        const NisAudioData* a = nis.AudioList();
        ASSERT_NE(nullptr, a);
        ASSERT_NE(nullptr, a->next);
        EXPECT_EQ(nullptr, a->next->next);
        EXPECT_TRUE(a->isEmitter) << "a positional sound is an emitter";
        positional = a->index;
        EXPECT_TRUE(PlatAudio::IsEmitterActive(PlatAudio::GetEmitterFromHandle(positional)));
        EXPECT_FALSE(a->next->isEmitter);
        loop = a->next->index;
        EXPECT_TRUE(Audio::IsSFXPlaying(loop));
        EXPECT_FLOAT_EQ(0.5f, zkTaskManager::m_pInstance->m_TimeDilation);
        nis.UpdateTriggers(0.2f, 0.4f, 1.0f);
        EXPECT_EQ(nullptr, nis.AudioList()->next->next) << "passed moments do not fire again";
    }
    Step(0.02f);
    EXPECT_FALSE(Audio::IsSFXPlaying(loop));
    const SFXEmitter* emitter = PlatAudio::GetEmitterFromHandle(positional);
    EXPECT_TRUE(emitter == nullptr || !PlatAudio::IsEmitterActive(const_cast<SFXEmitter*>(emitter)))
        << "the emitter is gone";
    EXPECT_FLOAT_EQ(1.0f, zkTaskManager::m_pInstance->m_TimeDilation);
}

} // namespace
