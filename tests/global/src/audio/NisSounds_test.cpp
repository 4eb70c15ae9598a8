// What a cut-scene's sounds leave when the scene is destroyed: a looping world sound its trigger started is stopped,
// a positional one at a helper of the world too, and the time dilation a trigger set goes back to 1.
#include "global/src/render/Nis.h"

#include "engine/global/src/core/zkTaskManager.h"
#include "engine/qorra/src/plataudio/PlatAudio.h"
#include "global/src/audio/Audio.h"
#include "global/src/main/main.h"
#include "tests/global/src/audio/AudioKitFixture.h"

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
    }
    void TearDown() override
    {
        zkTaskManager::Shutdown();
        AudioKitTest::TearDown();
    }

    NisPlayer mPlayer{"none/nis_dict.txt", "none/nis_triggers.byte_code"}; // no scenes, no script
    NisHeader mHeader;
};

TEST_F(NisSounds, DestructionStopsTheSoundsItsTriggersStartedAndRestoresTheTimeDilation)
{
    u32 loop = 0;
    {
        Nis nis(mPlayer, &mHeader, nullptr, 0);
        TriggerParams dilation;
        dilation.float1 = 0.5f;
        nis.AddTrigger(NIS_TRIGGER_TYPE_PLAY_SOUND, 3.0f, "WORLDSFX_FE_DENY", "");
        nis.AddTrigger(NIS_TRIGGER_TYPE_PLAY_SOUND, 3.0f, "STADSFX_PIPE_STEAM_LOOP", "no_such_helper");
        nis.AddTrigger(NIS_TRIGGER_TYPE_TIME_DILATION, 3.0f, "", "", dilation);
        nis.AddTrigger(NIS_TRIGGER_TYPE_PLAY_SOUND, 3.0f, "CHARSFX_NOTHING", "", [] {
            TriggerParams p;
            p.param1 = 2;
            return p;
        }());
        nis.UpdateTriggers(0.0f, 0.2f, 1.0f);
        Step(0.02f);
        ASSERT_NE(nullptr, nis.AudioList()) << "the world sound is recorded";
        EXPECT_EQ(nullptr, nis.AudioList()->next) << "no helper, no character: nothing else started";
        loop = nis.AudioList()->index;
        EXPECT_TRUE(Audio::IsSFXPlaying(loop));
        EXPECT_FLOAT_EQ(0.5f, zkTaskManager::m_pInstance->m_TimeDilation);
        nis.UpdateTriggers(0.2f, 0.4f, 1.0f);
        EXPECT_EQ(nullptr, nis.AudioList()->next) << "passed moments do not fire again";
    }
    Step(0.02f);
    EXPECT_FALSE(Audio::IsSFXPlaying(loop));
    EXPECT_FLOAT_EQ(1.0f, zkTaskManager::m_pInstance->m_TimeDilation);
}

} // namespace
