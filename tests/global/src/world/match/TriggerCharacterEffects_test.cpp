// The effect functions in the world's scene: the shared electrocution flicker and the overlays the characters wear,
// emitters following the shown snapshot, and the family of effects with the trail the aegis's end fades.
#include "global/src/triggers/CharacterEffects.h"

#include "engine/global/src/core/zkMath.h"
#include "global/src/ai/cGame.h"
#include "global/src/render/EffectsTexturing.h"
#include "global/src/render/ReplayManager.h"
#include "global/src/world/BlurManager.h"
#include "tests/global/src/triggers/TriggerGameFixture.h"
#include "tests/global/src/ai/MatchSoundsFake.h"

using namespace trigger_game_test;

namespace {
// Played in the world's scene: the shown snapshot is the replay manager's, and the kicks start the world's trails.
class CharacterEffectsInWorldTest : private MatchSoundsFake::Scoped, public TriggerGameTest {
protected:
    void TearDown() override
    {
        ReplayManager::Instance()->Uninitialize();
        TriggerGameTest::TearDown();
        BlurManager::Shutdown();
    }
};
}

TEST_F(CharacterEffectsInWorldTest, ElectrocutedCharactersShareOneFlicker)
{
    // The texture toggles of both characters alternate on and off as one sequence, the same for the same seed.
    fxDefineGroup("electrocution", 2.0f);
    auto run = [&] {
        EmissionManager::Shutdown();
        ResetElectrocutionFlicker();
        zkSetRandomSeed(1234, &zkDefaultSeed);
        zkCallTrace::Clear();
        // Each effect's update also runs once as it is made.
        CharacterElectrocutionEffect(g_pCharacters[1], {}, {});
        CharacterElectrocutionEffect(g_pCharacters[2], {}, {});
        for (int i = 0; i < 30; ++i)
            EmissionManager::Update(1.0f / 60.0f);
        std::vector<std::string> toggles;
        for (const std::string& call : Trace()) {
            if (call.find("ElectrocutionTexture") != std::string::npos)
                toggles.push_back(call);
        }
        return toggles;
    };
    const std::vector<std::string> first = run();
    ASSERT_GE(first.size(), 4u);
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(i % 2 == 0, first[i].find("On") != std::string::npos) << i;
    EXPECT_EQ(first, run());

    // Sounds only when the fence effect is not already playing for the character; the fence effect always.
    fxDefineGroup("electric_fence_character");
    EmissionController* fence = EmissionManager::Create(fxGetGroup("electric_fence_character"), 0);
    fence->m_uUserData = 1;
    zkCallTrace::Clear();
    CharacterElectrocutionEffect(g_pCharacters[1], {}, {});
    EXPECT_EQ(0u, zkCallTrace::CountOf("cCharacterSFX::Play"));
    EXPECT_EQ(1u, zkCallTrace::CountOf("EmitElectricFenceCharacterEffect"));

    // The character's electrocution overlay is the table's kind 4; the finished callback takes it off.
    g_pCharacters[1]->SetElectrocutionTextureEnabled(true);
    EXPECT_EQ(eFXTex_Electrocution, g_pCharacters[1]->m_pEffectsTexturing - fxGetTexturing(eFXTex_Nothing));
    EmissionController* shock = FxControllers().back();
    shock->mFinishedCallback(shock);
    EXPECT_EQ(nullptr, g_pCharacters[1]->m_pEffectsTexturing);
}

TEST_F(CharacterEffectsInWorldTest, FollowingEmittersReadTheShownSnapshot)
{
    fxDefineGroup("slide_tackle_trail", 2.0f);
    fxDefineGroup("ball_pass_windup", 2.0f);
    cCharacter* c = g_pCharacters[2];
    c->m_v3Position = {1.0f, 0.0f, 0.0f};
    ReplayManager* replay = ReplayManager::Instance();

    // No snapshot yet: the emitter keeps what it was given.
    EmitSlideTackleTrail(c);
    EXPECT_EQ(0.0f, FxControllers()[0]->m_vPosition.x);

    replay->GrabSnapshot();
    EmitSlideTackleTrail(c);
    EmissionController* e = FxControllers()[1];
    EXPECT_EQ(1.0f, e->m_vPosition.x);
    EXPECT_EQ(2u, e->m_uUserData);

    // The emitter follows the drawn snapshot (here one edited in place, as a cut-scene does), not the live
    // character.
    RenderSnapshot drawn;
    drawn.mCharacters[2].mPosition = {5.0f, 5.0f, 0.0f};
    replay->mRender = drawn.GetMutable();
    c->m_v3Position = {9.0f, 0.0f, 0.0f};
    replay->GrabSnapshot();
    EmissionManager::Update(1.0f / 60.0f);
    EXPECT_EQ(5.0f, e->m_vPosition.x);
    EXPECT_EQ(5.0f, e->m_vPosition.y);

    // A ball-following glow tracks the snapshot's ball.
    drawn.mBall.mPosition = {7.0f, 0.0f, 1.0f};
    EmitWindupAtBall(c, "ball_pass_windup");
    EXPECT_EQ(7.0f, FxControllers()[2]->m_vPosition.x);
    replay->mRender = nullptr;
}

TEST_F(CharacterEffectsInWorldTest, FamilyMakesItsGroupsRumblesAndSounds)
{
    // Each function on a human fielder: the groups it makes, the rumble it starts (or none) and the sound calls.
    struct Case {
        const char* what;
        void (*emit)(cFielder* f);
        std::vector<std::string> groups;
        eRumbleActionPreset rumble;  // eRP_NUM_PRESETS: none
        std::vector<std::string> calls;
    };
    const std::string play = "cCharacterSFX::Play";
    const Case cases[] = {
        {"tackle impact", [](cFielder* f) { EmitTackleImpact(f); }, {"tackle_impact"}, eRP_SOLID_CONTACT, {}},
        {"bomb landing", [](cFielder* f) { EmitBombLanding(f); }, {"bomb_landing"}, eRP_SHOT_CONTACT,
         {Call(play.c_str(), CHARSFX_BODYFALL_BONECRUNCH)}},
        {"landing", [](cFielder* f) { EmitLanding(f); }, {"landing"}, eRP_MEDIUM_CONTACT, {}},
        {"solid rumble", [](cFielder* f) { EmitSolidRumble(f); }, {}, eRP_SHOT_CONTACT, {}},
        {"chain bite", [](cFielder* f) { EmitChainBite(f); }, {"snapjaw_bite"}, eRP_SHOT_CONTACT, {}},
        {"dust", [](cFielder* f) { EmitDust(f, "stop"); }, {"stop"}, eRP_SMALL_CONTACT, {}},
        {"freeze", [](cFielder* f) { EmitFreeze(f); }, {"freeze"}, eRP_SHOT_CONTACT,
         {Call(play.c_str(), CHARSFX_PUCK_FREEZE_HIT)}},
        {"unfreeze", [](cFielder* f) { EmitUnFreeze(f); }, {"unfreeze"}, eRP_MEDIUM_CONTACT,
         {Call(play.c_str(), CHARSFX_PUCK_FREEZE_END), Call("cCharacter::KillEffect", 1)}},
        {"aegis", [](cFielder* f) { EmitAegis(f); }, {"aegis"}, eRP_NUM_PRESETS,
         {Call("gPowerupSFX.Play", PWRUPSFX_AEGIS_ACTIVATE),
          Call(play.c_str(), CHARSFX_PWRUP_AEGIS_IN_EFFECT)}},
        {"kill aegis", [](cFielder* f) { KillAegis(f); }, {}, eRP_NUM_PRESETS,
         {Call("cCharacterSFX::Stop", CHARSFX_PWRUP_AEGIS_IN_EFFECT),
          Call("gPowerupSFX.Play", PWRUPSFX_AEGIS_END), Call("cCharacter::KillEffect", 1)}},
        {"goalie catch", [](cFielder*) { EmitGoalieCatch(static_cast<cPlayer*>(g_pCharacters[8]), "catch"); }, {"catch"}, eRP_NUM_PRESETS, {}},
    };
    for (const Case& c : cases) {
        EmissionManager::Shutdown();
        for (const std::string& g : c.groups)
            fxDefineGroup(g.c_str());
        rumbleActionState[0] = {};
        MakeHuman(1);
        zkCallTrace::Clear();
        c.emit(static_cast<cFielder*>(g_pCharacters[1]));
        EXPECT_EQ(c.groups, Groups()) << c.what;
        EXPECT_EQ(c.rumble == eRP_NUM_PRESETS ? nullptr : Program(c.rumble), Rumbling()) << c.what;
        std::vector<std::string> calls;
        for (const std::string& call : Trace()) {
            if (call.rfind("EmissionManager", 0) != 0)
                calls.push_back(call);
        }
        EXPECT_EQ(c.calls, calls) << c.what;
    }
    // The overlays (the table's kinds 1 and 3): freeze and aegis put theirs on, unfreeze and the aegis's end take
    // them off.
    cFielder* f = static_cast<cFielder*>(g_pCharacters[1]);
    const EffectsTexturing* table = fxGetTexturing(eFXTex_Nothing);
    EmitFreeze(f);
    EXPECT_EQ(eFXTex_Freeze, f->m_pEffectsTexturing - table);
    EmitUnFreeze(f);
    EXPECT_EQ(nullptr, f->m_pEffectsTexturing);
    EmitAegis(f);
    EXPECT_EQ(eFXTex_Aegis, f->m_pEffectsTexturing - table);
    // The aegis's end fades the fielder's trail out.
    f->InitBlur();
    const BlurHandler* trail = f->m_pBlurHandler;
    ASSERT_NE(nullptr, trail);
    KillAegis(f);
    EXPECT_EQ(nullptr, f->m_pBlurHandler);
    EXPECT_TRUE(trail->IsDying());
    BlurManager::Shutdown();
    // The catch posts the save event naming the goalkeeper, nothing else set.
    const std::vector<GoalieSaveData*> saves = Posted<GoalieSaveData>(GE_GOALIE_CATCH_EFFECT);
    ASSERT_EQ(1u, saves.size());
    ASSERT_NE(nullptr, saves[0]->pGoalie);
    EXPECT_EQ(g_pCharacters[8], saves[0]->pGoalie);
    EXPECT_EQ(0.0f, saves[0]->fWowFactor);
}
