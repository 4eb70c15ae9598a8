// Front-end task.
#include "global/src/main/FrontEndTask.h"

#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/fe/FEInput.h"
#include "engine/global/src/fe/FEResourceManager.h"
#include "engine/global/src/fe/FESceneManager.h"
#include "engine/global/src/gl/glStartup.h"
#include "engine/global/src/pad/GlobalPad.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/db/StatsTracker.h"
#include "global/src/fe/FEAnimModelManager.h"
#include "global/src/fe/FENameHelpers.h"
#include "global/src/fe/FrontEnd.h"
#include "global/src/fe/GameSceneManager.h"
#include "global/src/main/ResetTask.h"
#include "global/src/main/main.h"
#include "global/src/pad/PadActions.h"
#include "platform/pad/PAD.h"

#include <cmath>

// Runs the menus' share of a frame. Input is updated first; then come the reset combination, the
// kiosk idle check, the button statistics, the in-game front end, and last the resources, scenes
// and animated models. Resets are only requested here, by moving ResetTask::s_ResetState from 0 to
// 1. The idle time below lasts from frame to frame: HandleKioskIdleReset adds to it, and
// controller activity or demo play clears it.
float g_fIdleGameTime = 0.0f;

namespace {

// The pad of a port when one is plugged in; null otherwise (also before the pads exist).
cGlobalPad* ConnectedPad(int port)
{
    cGlobalPad* pad = cPadManager::GetPad(port);
    return pad != nullptr && pad->IsConnected() ? pad : nullptr;
}

void RequestReset()
{
    // Leaves a non-zero state alone, so a second request cannot restart a reset already under way.
    if (ResetTask::s_ResetState == 0)
        ResetTask::s_ResetState = 1;
}

bool IsActive(cGlobalPad* pad)
{
    const int held = PAD_BUTTON_START | PAD_BUTTON_A | PAD_BUTTON_B | PAD_BUTTON_X | PAD_BUTTON_Y | PAD_TRIGGER_R |
                     PAD_TRIGGER_L;
    const int dpad = PAD_BUTTON_UP | PAD_BUTTON_DOWN | PAD_BUTTON_LEFT | PAD_BUTTON_RIGHT;
    if (pad->IsPressed(held, false) || pad->IsPressed(dpad, false))
        return true;
    // Each axis counts alone: 0.4 on two axes at once is still idle, -0.5 on one is activity.
    const float axes[] = {pad->AnalogLeftX(), pad->AnalogLeftY(), pad->AnalogRightX(), pad->AnalogRightY()};
    for (float axis : axes)
        if (std::fabs(axis) >= 0.5f)
            return true;
    return false;
}

int CountJustPressed(cGlobalPad* pad)
{
    int count = 0;
    // Only the press itself counts, so a held button adds one; two buttons pressed together add 2.
    for (int button : {PAD_BUTTON_A, PAD_BUTTON_B, PAD_BUTTON_X, PAD_BUTTON_Y})
        if (pad->JustPressed(button, false))
            ++count;
    return count;
}

} // namespace

void FrontEndTask::Run(float dt)
{
    // Read once, so the steps in this method agree on the state even if one of them changes it.
    const u32 state = zkTaskManager::m_pInstance->m_CurrState;
    g_pFEInput->Update(dt);

    // While g_bEnableQorraPadMonkey is set, holding Start, X and B together requests no reset.
    if (!g_bEnableQorraPadMonkey) {
        for (int port = 0; port < 4; ++port) {
            cGlobalPad* pad = ConnectedPad(port);
            if (pad != nullptr && pad->IsPressed(PAD_BUTTON_START, false) &&
                pad->IsPressed(PAD_BUTTON_X, false) && pad->IsPressed(PAD_BUTTON_B, false)) {
                RequestReset();
                break;
            }
        }
    }

    HandleKioskIdleReset(dt);

    GameInfoManager* info = GameInfoManager::s_pInstance;
    StatsTracker* stats = StatsTracker::Instance();
    if (state == GAMESTATE_PLAY && info != nullptr && stats != nullptr) {
        for (int port = 0; port < 4; ++port) {
            const s16 side = info->GetPlayingSide(static_cast<u16>(port));
            cGlobalPad* pad = ConnectedPad(port);
            // A side of -1 keeps a port out of the statistics.
            if (side == -1 || pad == nullptr)
                continue;
            const int count = CountJustPressed(pad);
            if (count != 0) {
                stats->AddStat(STATS_BUTTON_PRESSES, side, -1, count);
                stats->AddUserStatByPad(STATS_BUTTON_PRESSES, port, count);
            }
        }
    }

    if (state != GAMESTATE_FRONT_END)
        FrontEnd::Update(dt);

    if (FEResourceManager::s_pInstance != nullptr) {
        FEResourceManager::s_pInstance->Run(dt);
        FESceneManager* scenes = FESceneManager::s_pInstance;
        if (scenes != nullptr) {
            scenes->Update(dt);
            scenes->RenderActiveScenes();
            // Half-loaded screens are never shown.
            if (!scenes->AreAllScenesValid())
                glDiscardFrame(1);
        }
    }

    if (FEAnimModelManager::s_pInstance != nullptr)
        FEAnimModelManager::s_pInstance->Update(dt);

    static ConfigSetting<bool> s_memSnapshot("domemsnapshot", false);
    if (state != GAMESTATE_FRONT_END && s_memSnapshot.Get(Config::Global()))
        TakeGameMemSnapshot::Update(dt);
}

void FrontEndTask::HandleKioskIdleReset(float dt)
{
    if (!g_kiosk_Build)
        return;
    const u32 state = zkTaskManager::m_pInstance->m_CurrState;
    GameInfoManager* info = GameInfoManager::s_pInstance;
    // Demo play clears the time every frame, so only time after it counts towards the limit.
    if (info != nullptr && info->IsInDemoMode() && (state & GAMESTATE_PLAY) != 0) {
        g_fIdleGameTime = 0.0f;
        return;
    }
    // Returns without clearing, so time already counted is kept while the setting holds.
    if (Config::Global().Get<bool>("notimeout", false))
        return;
    for (int port = 0; port < 4; ++port) {
        cGlobalPad* pad = ConnectedPad(port);
        if (pad != nullptr && IsActive(pad)) {
            g_fIdleGameTime = 0.0f;
            return;
        }
    }
    // Other states pause the count rather than clear it.
    if ((state & (GAMESTATE_INGAME_MENU | GAMESTATE_PLAY | GAMESTATE_FRONT_END)) == 0)
        return;

    g_fIdleGameTime += dt;
    // At 0.02 s a frame the limit takes about 3000 idle frames.
    if (g_fIdleGameTime < kIdleResetSeconds)
        return;

    if (state == GAMESTATE_FRONT_END) {
        GameSceneManager* menus = GameSceneManager::s_pInstance;
        // With the title screen already on the stack nothing is pushed, and only the time starts
        // over.
        if (menus != nullptr && !menus->IsOnStack(SCENE_TITLE)) {
            // The pops are processed at once, ahead of the push of the title screen.
            menus->PopEntireStack();
            if (FESceneManager::s_pInstance != nullptr)
                FESceneManager::s_pInstance->ForceImmediateStackProcessing();
            menus->Push(SCENE_TITLE, SCREEN_NOTHING, false);
        }
    } else {
        RequestReset();
    }
    g_fIdleGameTime = 0.0f;
}
