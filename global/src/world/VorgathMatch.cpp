// The villain's questions to the match, its options and its cameras.
#include "global/src/world/VorgathMatch.h"

#include "global/src/ai/cGame.h"
#include "global/src/camera/cCameraManager.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/db/GameSettings.h"

namespace VorgathMatch {

namespace {

// Answers the villain's questions from the gameplay options, the cheat options, the running match
// and the active camera, and passes his two timer requests on to g_pGame. A missing manager, match
// or camera gives a fixed answer instead of a crash, and the timer requests are then dropped.
const GameplaySettings* Gameplay()
{
    return GameInfoManager::Exists() ? GameInfoManager::Instance()->GetGameplayOptions() : nullptr;
}

} // namespace

bool AttackOptionOn()
{
    const GameplaySettings* g = Gameplay();
    // Without settings the option counts as on, but a kiosk build turns it off whatever the
    // settings say.
    return !g_kiosk_Build && (g == nullptr || g->VorgathAttackEnabled);
}

bool PowerUpsOn()
{
    const GameplaySettings* g = Gameplay();
    return g == nullptr || g->PowerUps;
}

bool TiltCheatOn()
{
    return GameInfoManager::Exists() && GameInfoManager::Instance()->GetCheatOptions()->mCheatTBD1Enabled;
}

bool InLessons()
{
    return GameInfoManager::Exists() && GameInfoManager::Instance()->mIsInVantors101Mode;
}

bool PureGame()
{
    return g_pGame != nullptr && g_pGame->mIsPure;
}

bool InPlay()
{
    return g_pGame != nullptr &&
           (g_pGame->m_eGameState == cGame::GS_GAMEPLAY || g_pGame->m_eGameState == cGame::GS_OVERTIME);
}

float SecondsLeft()
{
    // The difference is not clamped, so a game time past m_fGameDuration gives a negative number.
    return g_pGame != nullptr ? g_pGame->m_fGameDuration - g_pGame->GetGameTime() : 0.0f;
}

zkVector3 CameraTarget()
{
    const cBaseCamera* camera = cCameraManager::GetActiveCamera();
    return camera != nullptr ? camera->GetTargetPosition() : zkVector3{};
}

void CallAgainAfter(float seconds)
{
    if (g_pGame != nullptr)
        g_pGame->ResetVorgathTimer(seconds);
}

void RearmVillain()
{
    if (g_pGame != nullptr)
        g_pGame->ResetVorgath();
}

} // namespace VorgathMatch
