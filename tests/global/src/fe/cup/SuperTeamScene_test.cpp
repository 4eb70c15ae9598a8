// The super team's reveal made by the scene table: A ignored while the reveal plays, the first A after its end
// opening the plain cup hub with its autosave, in every mode, without a sound.
#include "global/src/fe/cup/SuperTeamScene.h"

#include "global/src/fe/cup/CupHubScene.h"
#include "tests/global/src/fe/cup/CupScreenFixtures.h"

using namespace chooser;

using SuperTeamSceneTest = CupScreenTest;

TEST_F(SuperTeamSceneTest, AOpensThePlainHubWithItsAutosaveOnlyOnceTheRevealHasPlayed)
{
    mPads[2].mbConnected = true;
    for (eGameModes mode : {GM_VORGATH_CUP, GM_SUPER_VORGATH_CUP, GM_TONIC_CUP, GM_TOURNAMENT}) {
        Info()->SetMode(mode);
        auto* reveal = Open<SuperTeamScene>(SCENE_CUP_SUPER_TEAM);
        ASSERT_NE(nullptr, reveal) << mode;
        EXPECT_STREQ("a", Layer(reveal, "buttons")->GetActiveSlide()->m_szName);
        // Pressed all through the three seconds: nothing.
        EXPECT_EQ(0, Heard("sfx_accept", [&] {
            for (f32 t = 0.0f; t < 2.9f; t += kDt)
                Frame(reveal, {{static_cast<int>(t * 8) % 2 * 2, kA}});
        }));
        EXPECT_EQ(SCENE_CUP_SUPER_TEAM, Top()) << mode;
        Wait(reveal, 0.2f);
        EXPECT_EQ(SCENE_CUP_SUPER_TEAM, Top()) << "no A, no hub";
        Sounds("sfx_accept = WORLDSFX_FE_DENY\nsfx_screen_forward = WORLDSFX_FE_DENY\n"
               "sfx_screen_back = WORLDSFX_FE_DENY\n");
        {
            ScopedCallTrace trace;
            Frame(reveal, {{2, kA}});
            EXPECT_EQ(0u, zkCallTrace::CountOf("Audio::PlayWorldSFXbyStr")) << "no sound";
        }
        Sounds("");
        ASSERT_EQ(1, Menus()->mCurrentStackDepth) << "the reveal is replaced";
        EXPECT_EQ(SCENE_CUP_STANDINGS, Top()) << mode;
        auto* hub = dynamic_cast<CupHubScene*>(TopHandler());
        ASSERT_NE(nullptr, hub);
        EXPECT_TRUE(hub->mDoAutoSave);
        Menus()->PopEntireStack();
        Process();
    }
}
