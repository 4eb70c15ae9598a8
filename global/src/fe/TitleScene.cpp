// Title screen.
#include "global/src/fe/TitleScene.h"

#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/fe/FEInput.h"
#include "global/src/audio/AudioLoader.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/db/GameSettings.h"
#include "global/src/fe/FEAudio.h"
#include "global/src/fe/GameSceneManager.h"
#include "global/src/fe/SuperLoadingScene.h"
#include "global/src/pad/PadActions.h"

namespace {

// Waits on the title until a player presses a button or the time runs out. Update keeps a single
// clock, m_fTimeElapsed, which serves both as the delay before input and as the demo's time-out. A
// button leads to the main menu, while the time-out calls StartDemo, which draws a match-up,
// writes it to GameInfoManager and pushes the loading screen that carries on from there.
constexpr s32 kButtonA = 0x100;

// The trade-show build's demo teams.
constexpr eTeamID kTradeShowTeams[] = {TEAM_BRUMM, TEAM_ZIBBO, TEAM_QUELLA, TEAM_GORRIK};

bool IsTradeShowTeam(eTeamID team)
{
    for (eTeamID t : kTradeShowTeams)
        if (t == team)
            return true;
    return false;
}

// A team 0-7 other than `other` (the trade-show build: one of its four).
eTeamID DrawTeam(eTeamID other)
{
    for (;;) {
        // Draws again until a team passes both tests. StartDemo passes the home team as `other`
        // for the second draw, so a demo never pits a team against itself.
        const auto team = static_cast<eTeamID>(zkRandom(8, &zkDefaultSeed));
        if (team != other && (!g_kiosk_Build || IsTradeShowTeam(team)))
            return team;
    }
}

} // namespace

void TitleScene::SceneCreated()
{
    AudioLoader::PlayFETitleMusic();
}

void TitleScene::Update(f32 dt)
{
    BaseSceneHandler::Update(dt);
    m_fTimeElapsed += dt;
    if (m_fTimeElapsed < kInputDelay)
        return;
    const f32 timeOut = Config::Global().Get<float>("fe_demo_mode_time_out", kDefaultTimeOut);
    if (m_fTimeElapsed >= timeOut) {
        GameInfoManager* info = GameInfoManager::s_pInstance;
        if (info != nullptr && info->mDemoEnabled)
            StartDemo();
        // Reset even when no demo was started, so the wait begins afresh. Input is then ignored
        // again for kInputDelay: with the default, a time-out at 60 seconds takes buttons again
        // one second later.
        m_fTimeElapsed = 0.0f;
        return;
    }
    if (g_pFEInput == nullptr)
        return;
    if (g_pFEInput->JustPressed(FE_ALL_PADS, PAD_START, true) ||
        g_pFEInput->JustPressed(FE_ALL_PADS, kButtonA, false)) {
        FEAudio::PlayAnimAudioEvent("sfx_accept", false);
        if (GameSceneManager* menus = GameSceneManager::s_pInstance)
            menus->Push(SCENE_MAIN_MENU, SCREEN_FORWARD, true);
    }
}

void TitleScene::StartDemo()
{
    GameInfoManager* info = GameInfoManager::s_pInstance;
    if (info == nullptr)
        return;
    info->SetMode(GM_DEMO);
    const eTeamID home = DrawTeam(TEAM_INVALID);
    const eTeamID away = DrawTeam(home);
    eSidekickID homeSidekick = SK_PUFFET;
    eSidekickID awaySidekick = SK_HOBBLE;
    // The trade-show build keeps the fixed pair above; otherwise both are drawn from four, the
    // second one again until it differs from the first.
    if (!g_kiosk_Build) {
        homeSidekick = static_cast<eSidekickID>(zkRandom(4, &zkDefaultSeed));
        do
            awaySidekick = static_cast<eSidekickID>(zkRandom(4, &zkDefaultSeed));
        while (awaySidekick == homeSidekick);
    }
    info->SetStadium(info->PickStadium(false, STAD_INVALID));
    info->SetTeam(0, home);
    info->SetTeam(1, away);
    info->SetSidekick(0, homeSidekick);
    info->SetSidekick(1, awaySidekick);
    info->ResetPlayingSides();
    // The match is fully written before the loading screen is pushed, since that screen reads
    // teams and stadium from the same GameInfoManager. The static cast relies on
    // SCENE_SUPER_LOADING making a SuperLoadingScene.
    if (GameSceneManager* menus = GameSceneManager::s_pInstance)
        if (auto* loading = static_cast<SuperLoadingScene*>(menus->Push(SCENE_SUPER_LOADING, SCREEN_NOTHING, true)))
            loading->mType = 0;
}
