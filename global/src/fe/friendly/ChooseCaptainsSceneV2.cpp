// The friendly choose-captains screen.
#include "global/src/fe/friendly/ChooseCaptainsSceneV2.h"

#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/fe/FEFinder.h"
#include "engine/global/src/gl/glStartup.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/db/GameSettings.h"
#include "global/src/fe/FENameHelpers.h"
#include "global/src/fe/FEPopupMenu.h"
#include "global/src/fe/FEScrollText.h"
#include "global/src/fe/FrontEnd.h"
#include "global/src/fe/GameSceneManager.h"
#include "global/src/fe/SuperLoadingScene.h"

namespace {

// Drives one layout through two parts, the captain chooser and then the choose-side component,
// with mSceneType saying which of them Update runs. SceneCreated prepares both and enters the part
// named by mDesiredSceneType; ChangeSceneType then swaps the visible component, ticker text and
// buttons. Once the sides are accepted, a short frame countdown ends in MoveForward, which picks
// the next screen for lessons, kiosk or an ordinary friendly.
constexpr s32 kButtonY = 0x800;
constexpr f32 kTickerStart = 1.0f;

GameInfoManager* Info()
{
    return GameInfoManager::s_pInstance;
}

bool InLessons()
{
    const GameInfoManager* info = Info();
    return info != nullptr && info->mIsInVantors101Mode;
}

TLSlide* Active(FEPresentation* presentation)
{
    return presentation != nullptr ? presentation->m_pActiveSlide : nullptr;
}

} // namespace

// Both fields start equal, but SceneCreated reads only mDesiredSceneType, so whoever pushes this
// scene can still change the opening part until then.
ChooseCaptainsSceneV2::ChooseCaptainsSceneV2(SceneType type) : mSceneType(type), mDesiredSceneType(type) {}

ChooseCaptainsSceneV2::~ChooseCaptainsSceneV2()
{
    delete mTicker;
}

void ChooseCaptainsSceneV2::SceneCreated()
{
    mChooseCaptain.Initialize("art/fe/LoadingScreensUI.res", "art/fe/LoadingScreensSidekicksUI.res");
    mChooseCaptain.SceneCreated(m_pFEPresentation);
    GameInfoManager* info = Info();
    if (mDesiredSceneType == ST_CHOOSE_SIDES) {
        // Opening at the sides skips the captain part, so both of its phases are marked ready and
        // each pad that already has a side is pushed as a player.
        mChooseCaptain.SetPhaseReady(0);
        mChooseCaptain.SetPhaseReady(1);
        for (int pad = 0; pad < 4 && info != nullptr; ++pad)
            if (info->GetPlayingSide(static_cast<unsigned short>(pad)) != -1)
                mChooseCaptain.PushPlayer(static_cast<eFEINPUT_PAD>(pad), -1);
    } else if (info != nullptr) {
        if (g_pFEInput != nullptr && g_pFEInput->IsConnected(info->mMainUserPadNumber))
            mChooseCaptain.PushPlayer(static_cast<eFEINPUT_PAD>(info->mMainUserPadNumber), 0);
        // The user's saved options are copied only when the captain part opens; coming back at the
        // side part leaves the current match's options as they are.
        info->mCurGameGameplayOptions = info->mUserInfo.mGameplayOptions;
    }
    BindChooseSideInstances();
    CreateTicker();
    // Comes after CreateTicker because the reset methods set the ticker's message and skip it when
    // there is no ticker.
    ChangeSceneType(mDesiredSceneType);
}

void ChooseCaptainsSceneV2::BindChooseSideInstances()
{
    mChooseSide.Bind(m_pFEPresentation);
}

void ChooseCaptainsSceneV2::CreateTicker()
{
    delete mTicker;
    mTicker = new FEScrollText(FEFinder<TLTextInstance>::Find(Active(m_pFEPresentation), "Layer", "TickerText"), 0,
                               glGetScreenWidth() + 50);
}

void ChooseCaptainsSceneV2::SetButtons(s32 state)
{
    ButtonComponent::SetState(FEFinder<TLComponentInstance>::Find(Active(m_pFEPresentation), "Layer", "buttons"),
                              static_cast<ButtonComponent::ButtonState>(state));
}

void ChooseCaptainsSceneV2::ChangeSceneType(SceneType type)
{
    mSceneType = type;
    if (type == ST_CHOOSE_CAPTAINS)
        ResetForCHOOSECAPTAINS();
    else
        ResetForCHOOSESIDES();
}

void ChooseCaptainsSceneV2::ResetForCHOOSECAPTAINS()
{
    if (auto* sides = FEFinder<TLComponentInstance>::Find(Active(m_pFEPresentation), "Layer", "CHOOSE_SIDE"))
        sides->m_bVisible = false;
    if (mTicker != nullptr)
        mTicker->SetDisplayMessage(kCaptainTicker);
    SetButtons(ButtonComponent::BS_A_AND_B);
}

void ChooseCaptainsSceneV2::ResetForCHOOSESIDES()
{
    if (auto* sides = FEFinder<TLComponentInstance>::Find(Active(m_pFEPresentation), "Layer", "CHOOSE_SIDE"))
        sides->m_bVisible = true;
    if (mTicker != nullptr)
        mTicker->SetDisplayMessage(kSidesTicker);
    // Lessons and kiosk builds keep the buttons they had: the special prompt goes with the Y
    // shortcut, which UpdateSides refuses under the same condition.
    if (!InLessons() && !g_kiosk_Build)
        SetButtons(ButtonComponent::BS_SPECIAL_CHOOSE_CAPTAINS_SIDE_SELECT);
}

void ChooseCaptainsSceneV2::MoveForward()
{
    GameSceneManager* menus = GameSceneManager::s_pInstance;
    GameInfoManager* info = Info();
    if (InLessons()) {
        BaseSceneHandler* next = menus != nullptr ? menus->Push(SCENE_SUPER_LOADING, SCREEN_FORWARD, true) : nullptr;
        if (auto* loading = dynamic_cast<SuperLoadingScene*>(next))
            loading->mType = 0;
        // Lessons and kiosk builds bypass the stadium select, so the stadium has to be set here.
        if (info != nullptr)
            info->SetStadium(STAD_ZIBBO_STADIUM);
    } else if (g_kiosk_Build) {
        if (menus != nullptr)
            menus->Push(SCENE_LOADING_TRANSITION, SCREEN_FORWARD, true);
        if (info != nullptr)
            info->SetStadium(STAD_GORRIK_STADIUM);
    } else if (menus != nullptr) {
        menus->Push(SCENE_STADIUM_SELECT, SCREEN_FORWARD, true);
    }
    // Runs after the pushes above, so this scene must outlive them: mChooseSide is one of its
    // members.
    mChooseSide.SaveChanges();
    FrontEnd::SetControllerState();
}

void ChooseCaptainsSceneV2::Update(f32 dt)
{
    BaseSceneHandler::Update(dt);
    // A positive count means the sides are accepted. Set to 2, it drops to 1 on the next Update
    // and to 0 on the one after, which calls MoveForward; -1 is idle. The early return keeps input
    // from being read meanwhile.
    if (mMoveForwardFrameDelay > 0) {
        if (--mMoveForwardFrameDelay == 0) {
            MoveForward();
            mMoveForwardFrameDelay = -1;
        }
        return;
    }
    if (mTicker != nullptr && m_pFEPresentation != nullptr && m_pFEPresentation->m_fCurrentTime >= kTickerStart)
        mTicker->Update(dt);
    if (mSceneType == ST_CHOOSE_CAPTAINS) {
        const int result = mChooseCaptain.Update(dt);
        if (result == 1) {
            if (GameSceneManager* menus = GameSceneManager::s_pInstance) {
                // Clearing the stack takes this scene off it too, so no member is used between
                // here and the return.
                menus->PopEntireStack();
                menus->Push(SCENE_MAIN_MENU, SCREEN_BACK, false);
            }
        } else if (result == 2) {
            ChangeSceneType(ST_CHOOSE_SIDES);
            mChooseSide.ResetAndPositionControllers();
        }
        return;
    }
    UpdateSides(dt);
}

void ChooseCaptainsSceneV2::UpdateSides(f32 dt)
{
    if (!InLessons() && !g_kiosk_Build && g_pFEInput != nullptr && g_pFEInput->JustPressed(FE_ALL_PADS, kButtonY, false)) {
        if (GameSceneManager* menus = GameSceneManager::s_pInstance)
            menus->Push(SCENE_QUICK_GAMEPLAY_OPTIONS, SCREEN_FORWARD, false);
        // Returns so that the choose-side component does not also handle input in the frame that
        // opens the options.
        return;
    }
    eFEINPUT_PAD pad = FE_ALL_PADS;
    const s32 result = mChooseSide.Update(dt, &pad, -1);
    if (result == IChooseSide::RESULT_BACK) {
        ChangeSceneType(ST_CHOOSE_CAPTAINS);
        // The sides are saved before the captain chooser's players are cleared and pushed again.
        // The pad filled in by mChooseSide.Update is then handed to the chooser's last phase.
        mChooseSide.SaveChanges();
        mChooseCaptain.ResetPushPlayerData();
        mChooseCaptain.PushPlayerWithGameInfoDB();
        mChooseCaptain.SetupForLastPhase(pad);
    } else if (result == IChooseSide::RESULT_PROCEED) {
        // One of the three conditions is enough; the no_humans setting lets a match go ahead with
        // no controller on a side.
        if (mChooseSide.AllPlayersReady() || mChooseSide.AllPluggedInAreReady() ||
            Config::Global().Get<bool>("no_humans", false)) {
            if (TLInstance* prompt = mChooseSide.mInstanceTable[IChooseSide::kContinue])
                prompt->m_bVisible = false;
            mMoveForwardFrameDelay = 2;
            return;
        }
        // The popup is for nobody being ready. With some players ready but not all, the request is
        // ignored and the screen stays.
        if (!mChooseSide.AtLeastOnePlayerReady())
            if (GameSceneManager* menus = GameSceneManager::s_pInstance)
                if (auto* popup = static_cast<FEPopupMenu*>(menus->Push(SCENE_POPUP_MENU, SCREEN_NOTHING, false)))
                    popup->Create(POPUP_NO_SIDES_CHOSEN);
    }
    // The captain chooser's own Update does not run in this part, so its image loading is kept
    // going from here.
    mChooseCaptain.UpdateAsyncImages();
}
