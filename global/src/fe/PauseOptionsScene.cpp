// Pause options.
#include "global/src/fe/PauseOptionsScene.h"

#include "global/src/db/GameInfoManager.h"
#include "global/src/fe/FEAudio.h"
#include "global/src/fe/OptionsAudioMenuV2.h"
#include "global/src/fe/OptionsVisualMenuV2.h"
#include "global/src/fe/PauseMenuScene.h"
#include "global/src/fe/overlay/OverlayManager.h"

namespace {

// Runs the audio or visual options page inside a match. The scene builds one page for the mode it
// was constructed with, and the per-frame update feeds that page until B is pressed. B then saves
// the page, pushes the pause menu and hands it the pad that was driving this screen.
constexpr s32 kButtonB = 0x200;

} // namespace

PauseOptionsScene::PauseOptionsScene(Mode mode) : BaseOverlayHandler(POSITION_ALL, 1u), m_desiredMode(mode) {}

// Defined here because the unique_ptr needs the complete OptionsSubMenu to delete it, and the
// header only declares that class.
PauseOptionsScene::~PauseOptionsScene() = default;

void PauseOptionsScene::SceneCreated()
{
    GameInfoManager* info = GameInfoManager::s_pInstance;
    if (info == nullptr)
        return;
    if (m_desiredMode == MODE_AUDIO)
        m_pauseMenu = std::make_unique<OptionsAudioMenuV2>(m_pFEPresentation, ButtonComponent::BS_B_ONLY,
                                                           info->GetAudioOptions());
    else if (m_desiredMode == MODE_VISUAL)
        m_pauseMenu = std::make_unique<OptionsVisualMenuV2>(m_pFEPresentation, ButtonComponent::BS_B_ONLY,
                                                            &info->mUserInfo.mVisualOptions);
}

void PauseOptionsScene::Update(f32 dt)
{
    BaseOverlayHandler::Update(dt);
    if (g_pFEInput != nullptr && g_pFEInput->JustPressed(m_controllingInput, kButtonB, false)) {
        // A mode without a page still goes back.
        if (m_pauseMenu != nullptr)
            m_pauseMenu->Save();
        if (OverlayManager* overlays = OverlayManager::s_pInstance)
            if (auto* pause = dynamic_cast<PauseMenuScene*>(overlays->Push(IGSCENE_PAUSE, SCREEN_BACK, true)))
                pause->mStartAnimAtEnd = true;
        // The pause menu reads its driving pad from a static, so it goes on listening to the pad
        // that opened the options. The return below keeps the saved page from being updated again
        // in this frame.
        PauseMenuScene::mControllingInput = m_controllingInput;
        FEAudio::PlayAnimAudioEvent("sfx_back", false);
        return;
    }
    if (m_pauseMenu != nullptr)
        m_pauseMenu->Update(dt);
}
