// The choose-sides screen.
#include "global/src/fe/SHChooseSides2.h"

#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/fe/FEFinder.h"
#include "engine/global/src/gl/glStartup.h"
#include "global/src/ai/cTeam.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/db/GameSettings.h"
#include "global/src/fe/AsyncImage.h"
#include "global/src/fe/FEAudio.h"
#include "global/src/fe/FENameHelpers.h"
#include "global/src/fe/FEPopupMenu.h"
#include "global/src/fe/FEScrollText.h"
#include "global/src/fe/FESlideTime.h"
#include "global/src/fe/FrontEnd.h"
#include "global/src/fe/GameSceneManager.h"
#include "global/src/fe/PauseMenuScene.h"
#include "global/src/fe/overlay/OverlayManager.h"
#include "global/src/render/RenderWorld.h"

#include <cstdio>

namespace {

// Lets controllers take sides before a match or from the pause menu. The context given to the
// constructor fixes the next and back scenes, and SceneCreated fills the slide with the captains'
// images, names and button prompt. Update then runs the countdown, the image loaders and, once the
// opening slide is over, the choose-side component. Its result leads to Proceed, to a popup or to
// the way back. In the pause menu LeavePause applies the choice to the teams already playing.
constexpr const char* kPortraitBundle = "art/fe/LoadingScreensUI.res";
constexpr const char* kIconBundle = "art/fe/CaptainIconsUI.res";
constexpr u32 kNameLength = 128;

struct ContextEntry {
    SceneList mNext;
    SceneList mBack;
};

// PAUSE has no next scene: UpdateChooseSideComponent ignores a proceed result there, so the
// countdown that would push it does not start.
ContextEntry Scenes(SHChooseSides2::eCSContext context)
{
    switch (context) {
    case SHChooseSides2::FRIENDLY:
        // The kiosk build leaves out the stadium and captain choices, so a friendly goes straight
        // to loading, and back leads to the main menu.
        return g_kiosk_Build ? ContextEntry{SCENE_SUPER_LOADING, SCENE_MAIN_MENU}
                             : ContextEntry{SCENE_STADIUM_SELECT, SCENE_CHOOSE_CAPTAINS};
    case SHChooseSides2::CUP:
        return {SCENE_SUPER_LOADING, SCENE_CUP_STANDINGS};
    case SHChooseSides2::SUPERCUP:
        return {SCENE_SUPER_LOADING, SCENE_SUPER_CUP_STANDINGS};
    case SHChooseSides2::TOURNAMENT:
        return {SCENE_SUPER_LOADING, SCENE_TOURNAMENT_STANDINGS};
    case SHChooseSides2::PAUSE:
        break;
    }
    return {SCENE_INVALID, IGSCENE_PAUSE};
}

GameInfoManager* Info()
{
    return GameInfoManager::s_pInstance;
}

const char* const kPortraitPanels[2] = {"LEFT_CAPT", "RIGHT_CAPT"};
// The first index is the side, 0 left and 1 right. The second is also cast to
// CaptainSidekickFilename::Type in SceneCreated, so the three names must stay in the order of that
// enum.
const char* const kPortraitImages[2][3] = {{"CAPT_L", "CAPT_L_OUT", "CAPT_L_WHITE"},
                                           {"CAPT_R", "CAPT_R_OUT", "CAPT_R_WHITE"}};
const char* const kNamePanels[2] = {"CAPTAIN_NAME_LEFT", "CAPTAIN_NAME_RIGHT"};
const char* const kIconImages[2] = {"HOME_AWAY", "HOME_AWAY2"};

// Captain icon words by eTeamID.
const char* const kIconWords[NUM_TEAMS] = {"vessa", "brumm", "tandro", "zibbo", "quella",
                                           "skelvin", "gorrik", "jorvel", "super"};

} // namespace

// Both scene members lack a default value in the class, so they must be set here for every
// context.
SHChooseSides2::SHChooseSides2(eCSContext context) : mContext(context)
{
    const ContextEntry scenes = Scenes(context);
    mNextScene = scenes.mNext;
    mBackScene = scenes.mBack;
    mChooseSide.mContext = context == PAUSE ? IChooseSide::CONTEXT_PAUSE : IChooseSide::CONTEXT_FE;
}

// Slots that were not filled are null, and deleting null does nothing: in the pause menu just the
// first slot of each side holds an image.
SHChooseSides2::~SHChooseSides2()
{
    delete m_pTicker;
    for (auto& side : mAsyncImage)
        for (AsyncImage* image : side)
            delete image;
    if (mContext == PAUSE)
        g_bRenderWorld = true;
}

const char* SHChooseSides2::CaptainIconName(s32 team, int side)
{
    // The range is checked before the table is indexed; the empty string tells SceneCreated to
    // queue no load.
    if (team < 0 || team >= NUM_TEAMS)
        return "";
    // This captain has a separate icon for the right side: side 1 gives "brumm_r", while side 0
    // falls through to the plain word from the table.
    if (team == TEAM_BRUMM && side == 1)
        return "brumm_r";
    return kIconWords[team];
}

void SHChooseSides2::BindChooseSideInstances()
{
    mChooseSide.Bind(m_pFEPresentation);
}

void SHChooseSides2::SceneCreated()
{
    BindChooseSideInstances();
    TLSlide* slide = m_pFEPresentation != nullptr ? m_pFEPresentation->m_pActiveSlide : nullptr;
    m_pTicker = new FEScrollText(FEFinder<TLTextInstance>::Find(slide, "Layer", "TickerText"), 0,
                                 glGetScreenWidth() + 50);
    m_pTicker->SetDisplayMessage(mContext == PAUSE ? kPauseTicker : kFrontEndTicker);
    const GameInfoManager* info = Info();
    // These two stand in when there is no game database, so the names and images below still have
    // a team to show.
    eTeamID teams[2] = {TEAM_ZIBBO, TEAM_BRUMM};
    if (info != nullptr)
        for (short s = 0; s < 2; ++s)
            teams[s] = info->GetTeam(s);
    char name[kNameLength];
    for (int s = 0; s < 2; ++s) {
        // The front end loads three portrait layers for each side from inside the portrait panel.
        // The pause menu loads one icon into slot 0, from an image placed directly on the layer.
        if (mContext != PAUSE) {
            auto* panel = FEFinder<TLComponentInstance>::Find(slide, "Layer", kPortraitPanels[s]);
            TLSlide* panelSlide = panel != nullptr ? panel->GetActiveSlide() : nullptr;
            for (int k = 0; k < 3; ++k) {
                mAsyncImage[s][k] = new AsyncImage(kPortraitBundle, nullptr);
                mAsyncImage[s][k]->mImageInstance = FEFinder<TLImageInstance>::Find(panelSlide, kPortraitImages[s][k]);
                CaptainSidekickFilename::Build(static_cast<CaptainSidekickFilename::Type>(k), name, kNameLength,
                                               teams[s], s);
                // The image instance and the file name are both settled before the load is queued.
                mAsyncImage[s][k]->QueueLoad(name, true);
            }
            auto* names = FEFinder<TLComponentInstance>::Find(slide, "Layer", kNamePanels[s]);
            auto* logo = names != nullptr ? FEFinder<TLComponentInstance>::Find(names->GetActiveSlide(), "COMPONENT")
                                          : nullptr;
            if (logo != nullptr)
                logo->SetActiveSlide(GetTeamName(teams[s]));
        } else {
            mAsyncImage[s][0] = new AsyncImage(kIconBundle, nullptr);
            mAsyncImage[s][0]->mImageInstance = FEFinder<TLImageInstance>::Find(slide, "Layer", kIconImages[s]);
            // A captain outside the teams has no icon: nothing is read for it.
            const char* word = CaptainIconName(teams[s], s);
            if (word[0] == '\0') {
                zkPrintf("Error: side %d's captain %d has no captain icon\n", s, static_cast<int>(teams[s]));
            } else {
                std::snprintf(name, sizeof name, "fe/captain_icons/captain_icons_%s", word);
                mAsyncImage[s][0]->QueueLoad(name, true);
            }
        }
        auto* names = FEFinder<TLComponentInstance>::Find(slide, "Layer", kNamePanels[s]);
        auto* text =
            names != nullptr ? FEFinder<TLTextInstance>::Find(names->GetActiveSlide(), "CAPTAIN_NAME") : nullptr;
        if (text != nullptr) {
            text->m_LocStrId = GetLOCTeamName(teams[s]);
            // The flag goes with the string id set above: it makes the text show the localized
            // string.
            text->m_OverloadFlags |= TLT_USE_LOC_STRING;
        }
    }
    if (auto* buttons = FEFinder<TLComponentInstance>::Find(slide, "Layer", "buttons"))
        ButtonComponent::SetState(buttons, mContext == PAUSE ? ButtonComponent::BS_B_ONLY
                                                             : ButtonComponent::BS_A_AND_B);
    // In a cup one direction is closed, so one arrow of each pair is hidden. If the user's cup
    // team is team 0, userHome is true: "arrow" goes dark and "arrow2" shows. ClosedSide makes the
    // same comparison, and the two must agree or the arrows would point to a side that cannot be
    // taken.
    if (info != nullptr && info->IsInCupMode()) {
        const bool userHome = info->GetUserSelectedCupTeam() == teams[0];
        auto* chooser = FEFinder<TLComponentInstance>::Find(slide, "Layer", "choose_side");
        char arrows[32];
        // Visits "arrows1" to "arrows4"; without the chooser component the loop ends before its
        // first pass.
        for (int n = 1; n <= 4 && chooser != nullptr; ++n) {
            std::snprintf(arrows, sizeof arrows, "arrows%d", n);
            auto* group = FEFinder<TLComponentInstance>::Find(chooser->GetActiveSlide(), "Group", arrows);
            TLSlide* groupSlide = group != nullptr ? group->GetActiveSlide() : nullptr;
            if (auto* arrow = FEFinder<TLInstance>::Find(groupSlide, "p1arrows1", "arrow"))
                arrow->m_bVisible = !userHome;
            if (auto* arrow2 = FEFinder<TLInstance>::Find(groupSlide, "p1arrows1", "arrow2"))
                arrow2->m_bVisible = userHome;
        }
    }
}

// Returns the side index that is closed, or -1 when both are open. With the user's cup team at
// home (team 0) the result is 1; with it away the result is 0.
int SHChooseSides2::ClosedSide() const
{
    const GameInfoManager* info = Info();
    if (info == nullptr || !info->IsInCupMode())
        return -1;
    return info->GetUserSelectedCupTeam() == info->GetTeam(0) ? 1 : 0;
}

void SHChooseSides2::Update(f32 dt)
{
    BaseSceneHandler::Update(dt);
    // Proceed sets the counter to 2. The next update lowers it to 1 and returns, and the one after
    // reaches 0 and pushes the scene. Until then neither the loaders nor the sides are updated, so
    // the choice cannot change during the countdown.
    if (mProceedDelay > 0) {
        if (--mProceedDelay == 0) {
            FEAudio::PlayAnimAudioEvent("sfx_accept", false);
            // The sides are saved before the controller state is set and the next scene is pushed,
            // so both follow the final choice.
            mChooseSide.SaveChanges();
            FrontEnd::SetControllerState();
            if (GameSceneManager* menus = GameSceneManager::s_pInstance)
                menus->Push(mNextScene == SCENE_SUPER_LOADING ? SCENE_LOADING_TRANSITION : mNextScene,
                            SCREEN_FORWARD, true);
            mProceedDelay = -1;
        }
        return;
    }
    // Turned off again on each such update while the screen is up in the pause menu; the
    // destructor turns it back on.
    if (mContext == PAUSE)
        g_bRenderWorld = false;
    for (auto& side : mAsyncImage)
        for (AsyncImage* image : side)
            if (image != nullptr && image->Update(true) && mContext == PAUSE)
                image->FreeLoadBuffer();
    // While the opening slide plays, just the connection state of each pad is refreshed and no
    // choice is read.
    if (!IsActiveSlideOver(m_pFEPresentation)) {
        for (int p = 0; p < IChooseSide::kNumPads; ++p)
            mChooseSide.ShowConnection(p);
        return;
    }
    if (m_pTicker != nullptr)
        m_pTicker->Update(dt);
    UpdateChooseSideComponent(dt);
}

// Starts the countdown that Update runs down, and hides the continue prompt so that it does not
// ask again meanwhile.
void SHChooseSides2::Proceed()
{
    mProceedDelay = 2;
    if (TLInstance* prompt = mChooseSide.mInstanceTable[IChooseSide::kContinue])
        prompt->m_bVisible = false;
}

// Hands the component the closed side and acts on its result. The pad that caused the result comes
// back through the pointer.
void SHChooseSides2::UpdateChooseSideComponent(f32 dt)
{
    eFEINPUT_PAD pad = FE_ALL_PADS;
    const s32 result = mChooseSide.Update(dt, &pad, ClosedSide());
    if (result == IChooseSide::RESULT_PROCEED && mContext != PAUSE) {
        // The pad starts as FE_ALL_PADS and need not name a single controller, so its range is
        // checked before it indexes mPlayerReady.
        const bool padReady = pad >= 0 && pad < IChooseSide::kNumPads && mChooseSide.mPlayerReady[pad];
        // A press from a pad that is already ready goes on when all players are ready, and
        // otherwise does nothing.
        if (padReady) {
            if (mChooseSide.AllPlayersReady())
                Proceed();
            return;
        }
        FEAudio::PlayAnimAudioEvent("sfx_accept", false);
        // From a pad that is not ready, the press goes on if every plugged-in pad is ready and
        // opens the popup if nobody is. With some ready and some not, the screen just stays.
        if (mChooseSide.AllPluggedInAreReady()) {
            Proceed();
        } else if (!mChooseSide.AtLeastOnePlayerReady()) {
            if (GameSceneManager* menus = GameSceneManager::s_pInstance)
                if (auto* popup = static_cast<FEPopupMenu*>(menus->Push(SCENE_POPUP_MENU, SCREEN_NOTHING, false)))
                    popup->Create(POPUP_NO_SIDES_CHOSEN);
        }
        return;
    }
    // A proceed result in the pause menu also ends here, since the branch above excludes that
    // context.
    if (result != IChooseSide::RESULT_BACK)
        return;
    FEAudio::PlayAnimAudioEvent("sfx_back", false);
    if (mContext != PAUSE) {
        if (GameSceneManager* menus = GameSceneManager::s_pInstance)
            menus->Push(mBackScene, SCREEN_BACK, true);
        return;
    }
    LeavePause();
}

// Leaves for the pause menu, but with no controller on a side it shows a popup and stays, with
// nothing saved. The "no_humans" setting lifts that rule.
void SHChooseSides2::LeavePause()
{
    if (mChooseSide.AllControllersAreCentred() && !Config::Global().Get<bool>("no_humans", false)) {
        if (OverlayManager* overlays = OverlayManager::s_pInstance)
            if (auto* popup = static_cast<FEPopupMenu*>(overlays->Push(SCENE_POPUP_MENU, SCREEN_NOTHING, false)))
                popup->Create(POPUP_NO_SIDES_CHOSEN);
        return;
    }
    GameInfoManager* info = Info();
    // The order matters: the sides are saved first, then the teams pick up their controllers, and
    // the difficulty is worked out before it is copied to each team.
    mChooseSide.SaveChanges();
    for (cTeam* team : g_pTeams)
        if (team != nullptr)
            team->UpdateControllers();
    if (info != nullptr) {
        info->ApplyDifficultySettings();
        for (int s = 0; s < 2; ++s)
            if (g_pTeams[s] != nullptr)
                g_pTeams[s]->SetDifficulty(info->mCurrentDifficulty[s]);
    }
    if (OverlayManager* overlays = OverlayManager::s_pInstance)
        if (auto* pause = dynamic_cast<PauseMenuScene*>(overlays->Push(
                info != nullptr && info->mIsInVantors101Mode ? IGSCENE_VANTORS_101_PAUSE : IGSCENE_PAUSE, SCREEN_BACK,
                true)))
            pause->mStartAnimAtEnd = true; // back from the side choice: the menu is shown opened
}
