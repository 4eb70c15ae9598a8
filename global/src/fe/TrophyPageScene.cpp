// The trophy pages' shared input and picture.
#include "global/src/fe/TrophyPageScene.h"

#include "engine/global/src/fe/FEInput.h"
#include "engine/global/src/fe/FEPresentation.h"
#include "global/src/fe/AsyncImage.h"
#include "global/src/fe/FEAudio.h"
#include "global/src/fe/GameSceneManager.h"
#include "global/src/fe/overlay/OverlayText.h"
#include "global/src/pad/PadActions.h"

#include <new>

namespace {

// Drives a page that shows one trophy, leaving its content to the derived class. The pusher's
// SetPage fixes trophy, buttons and mode; the derived page then calls ShowPicture, and Update
// completes the load and reads the pad. A browse step goes through ChangeTrophy, which asks
// StepTrophy for the next trophy and runs the derived SceneCreated again to refill the page.
constexpr s32 kButtonA = 0x100;
constexpr s32 kButtonB = 0x200;
constexpr zkColour kBlack = {{0, 0, 0, 255}};
constexpr zkColour kWhite = {{255, 255, 255, 255}};

} // namespace

TrophyPageScene::TrophyPageScene(const char* changeSlide) : mpChangeSlide(changeSlide)
{
    m_bVisible = true;
    // Built in memory from zkMalloc, so the destructor has to run ~AsyncImage by hand and return
    // the memory with zkFree; a plain delete would not match.
    mAsyncTrophy = new (zkMalloc(sizeof(AsyncImage), 8, false)) AsyncImage(kTrophyBundle, nullptr);
}

TrophyPageScene::~TrophyPageScene()
{
    mAsyncTrophy->~AsyncImage();
    zkFree(mAsyncTrophy);
}

void TrophyPageScene::SetPage(eTrophyType trophy, ButtonComponent::ButtonState buttons, bool isNew)
{
    mTrophy = trophy;
    mIsNew = isNew;
    mButtonState = buttons;
}

bool TrophyPageScene::AcceptsA() const
{
    return mButtonState == ButtonComponent::BS_A_AND_B || mButtonState == ButtonComponent::BS_A_ONLY;
}

bool TrophyPageScene::AcceptsB() const
{
    return mButtonState == ButtonComponent::BS_A_AND_B || mButtonState == ButtonComponent::BS_B_ONLY;
}

void TrophyPageScene::ShowPicture(TLImageInstance* image, const char* picture, bool black)
{
    // The target image is set before the load is queued, so the picture is meant for this slide's
    // image and not the previous one's.
    mAsyncTrophy->mImageInstance = image;
    if (image != nullptr) {
        image->m_bVisible = true;
        const FELibObject* lib = image->GetLibRefObject();
        // Black takes precedence; otherwise the library object's own colour is used, and white if
        // the image has no library object.
        image->SetAssetColour(black ? kBlack : lib != nullptr ? lib->m_attributes.colour : kWhite);
    }
    mAsyncTrophy->QueueLoad(picture, mDoBlockLoad);
    mDoBlockLoad = false;
}

void TrophyPageScene::Update(f32 dt)
{
    BaseSceneHandler::Update(dt);
    // Runs ahead of the checks below, so the picture goes on loading while the slide plays and
    // input is still blocked.
    mAsyncTrophy->Update(true);
    FEPresentation* presentation = m_pFEPresentation;
    if (presentation == nullptr || !SlideAtEnd(presentation->m_pActiveSlide) || g_pFEInput == nullptr)
        return;
    if (mIsNew && AcceptsA() && g_pFEInput->JustPressed(FE_ALL_PADS, kButtonA, false)) {
        Accept();
    } else if (!mIsNew && AcceptsB() && g_pFEInput->JustPressed(FE_ALL_PADS, kButtonB, false)) {
        if (GameSceneManager* menus = GameSceneManager::s_pInstance)
            menus->Push(SCENE_TROPHY_ROOM, SCREEN_BACK, true);
        FEAudio::PlayAnimAudioEvent("sfx_back", false);
    } else if (UpdatePageKeys() || mIsNew) {
        return; // a just-earned page does not change trophy
    } else if (g_pFEInput->IsAutoPressed(FE_ALL_PADS, PAD_DPAD_RIGHT, true)) {
        ChangeTrophy(+1, "sfx_option_scroll_right");
    } else if (g_pFEInput->IsAutoPressed(FE_ALL_PADS, PAD_DPAD_LEFT, true)) {
        ChangeTrophy(-1, "sfx_option_scroll_left");
    }
}

void TrophyPageScene::ChangeTrophy(s32 direction, const char* sound)
{
    // The order matters: StepTrophy starts from the old mTrophy, and the change slide has to be
    // active before SceneCreated, so that the page is refilled on the slide now showing.
    mTrophy = StepTrophy(direction);
    m_pFEPresentation->SetActiveSlide(mpChangeSlide);
    m_pFEPresentation->Update(0.0f);
    SceneCreated();
    FEAudio::PlayAnimAudioEvent(sound, false);
}
