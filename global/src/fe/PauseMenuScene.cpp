// Pause menus.
#include "global/src/fe/PauseMenuScene.h"

#include "engine/global/src/fe/FEFinder.h"
#include "engine/global/src/fe/FEPresentation.h"
#include "engine/global/src/fe/FESceneManager.h"
#include "global/src/ai/cGame.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/db/GameSettings.h"
#include "global/src/db/StatsTracker.h"
#include "global/src/fe/FEAudio.h"
#include "global/src/fe/FENameHelpers.h"
#include "global/src/fe/FENames.h"
#include "global/src/fe/FEPopupMenu.h"
#include "global/src/fe/FESlideTime.h"
#include "global/src/fe/FEStringIds.h"
#include "global/src/fe/FrontEnd.h"
#include "global/src/fe/LessonSelectScene.h"
#include "global/src/fe/overlay/OverlayManager.h"
#include "global/src/fe/overlay/SummaryOverlay.h"
#include "global/src/pad/PadActions.h"

// Runs the pause menu, both for a regular match and for a lesson. SceneCreated fills the list from
// the table of its context, and each entry's member function either puts another scene on the
// overlay stack or starts the closing transition. Update works in a fixed order: a running
// transition blocks everything else, then a lost controller is handled, and only then is input
// read. Quitting goes through a popup whose "yes" leads to Forfeit, which records a result where
// one is due and returns to the front end.
eFEINPUT_PAD PauseMenuScene::mControllingInput = FE_ALL_PADS;

namespace {

constexpr s32 kButtonA = 0x100;
constexpr s32 kButtonB = 0x200;
constexpr s32 kButtonStart = 0x1000;
constexpr u32 kLockedLabel = FEStringIds::Id("MENU_LOCKED");

using Apply = void (PauseMenuScene::*)(TLComponentInstance*);

// One row of a menu: the component that shows it, the member function run when it is chosen, and
// whether a kiosk build locks it in the regular menu.
struct Entry {
    const char* mpComponent;
    Apply mpApply;
    bool mTradeShowDisabled;
};

// The table order is the order of movement, not the number in the component name: "MENU ITEM6" is
// the fourth row. SceneCreated holds the row count as a literal, so a row added or removed here
// needs the 6 there changed too.
const Entry kRegular[] = {
    {"MENU ITEM1", &PauseMenuScene::OnSelectRESUME, false},
    {"MENU ITEM2", &PauseMenuScene::OnSelectCHOOSESIDES, false},
    {"MENU ITEM3", &PauseMenuScene::OnSelectAUDIOOPTIONS, true},
    {"MENU ITEM6", &PauseMenuScene::OnSelectVISUALOPTIONS, true},
    {"MENU ITEM4", &PauseMenuScene::OnSelectSTATISTICS, false},
    {"MENU ITEM5", &PauseMenuScene::OnSelectQUIT, false},
};

// The first entry is the one highlighted on opening, here the lesson list and not resume. Its
// count, 3, is also a literal in SceneCreated.
const Entry kLesson[] = {
    {"MENU ITEM1", &PauseMenuScene::OnSelectLESSONS, false},
    {"MENU ITEM2", &PauseMenuScene::OnSelectRESUME, false},
    {"MENU ITEM3", &PauseMenuScene::OnSelectQUIT, false},
};

OverlayManager* Overlays()
{
    return OverlayManager::s_pInstance;
}

GameInfoManager* Info()
{
    return GameInfoManager::s_pInstance;
}

bool MatchInEndState()
{
    return g_pGame != nullptr && g_pGame->m_eGameState == cGame::GS_END_GAME;
}

bool InLessonMode()
{
    return Info() != nullptr && Info()->mIsInVantors101Mode;
}

// Replaces the top of the overlay stack by `scene`, moving forward.
BaseSceneHandler* PushForward(SceneList scene)
{
    // Null when there is no overlay manager, so a caller that uses the scene has to check the
    // result.
    return Overlays() != nullptr ? Overlays()->Push(scene, SCREEN_FORWARD, true) : nullptr;
}

s32 Top(const OverlayManager* overlays)
{
    // Gives -1 for an empty stack, which the caller must test before using it as an index.
    return overlays->mCurrentStackDepth - 1;
}

TLComponentInstance* Highlite(TLComponentInstance* item)
{
    // The highlight is searched in the item's active slide, so a pointer fetched before
    // SetActiveSlide may belong to the slide just left; callers switch the slide first.
    return item != nullptr ? FEFinder<TLComponentInstance>::Find(item->GetActiveSlide(), "highlite") : nullptr;
}

zkColour HighliteColour()
{
    return zkColour{{MenuHighliteColour[0], MenuHighliteColour[1], MenuHighliteColour[2], MenuHighliteColour[3]}};
}

} // namespace

PauseMenuScene::PauseMenuScene(ScreenContext context) : mContext(context) {}

PauseMenuScene::~PauseMenuScene() = default;

void PauseMenuScene::SceneCreated()
{
    // A context other than these two gets no entries and a count of 0, which leaves the menu
    // empty.
    const Entry* entries = mContext == SC_REGULAR_PAUSE ? kRegular : mContext == SC_101_PAUSE ? kLesson : nullptr;
    const s32 count = mContext == SC_REGULAR_PAUSE ? 6 : mContext == SC_101_PAUSE ? 3 : 0;
    TLSlide* slide = m_pFEPresentation != nullptr ? m_pFEPresentation->m_pActiveSlide : nullptr;
    using Function = MenuList<TLComponentInstance>::Function;
    // Only the regular menu can have locked rows, so only it needs the member OpenItem, which adds
    // the locked label.
    const Function open = mContext == SC_REGULAR_PAUSE
                              ? Function([this](TLComponentInstance* item) { OpenItem(item); })
                              : Function(DoubleHighlite::OpenItem);
    for (s32 i = 0; i < count; ++i) {
        TLComponentInstance* item = FEFinder<TLComponentInstance>::Find(slide, "Layer", entries[i].mpComponent);
        if (item == nullptr)
            zkPrintf("Error: pause menu: no \"%s\" under \"Layer\"\n", entries[i].mpComponent);
        if (item != nullptr) {
            item->SetActiveSlide(i == 0 ? "in" : "out");
            item->Update(0.0f);
        }
        // The member pointer is copied into the callback together with `this`. The callbacks live
        // in the scene's own list, so they rely on the scene staying at the same address.
        const Apply apply = entries[i].mpApply;
        mMenuItems.AddItem(item, Function([this, apply](TLComponentInstance* it) { (this->*apply)(it); }), open,
                           Function(DoubleHighlite::CloseItem));
        // Set after AddItem, when slot i is filled, and before the first row is opened, because
        // OpenItem reads the flag.
        if (mContext == SC_REGULAR_PAUSE && g_kiosk_Build)
            mMenuItems.mMenuItems[i].mDisabled = entries[i].mTradeShowDisabled;
        if (i == 0) {
            // The first row is opened by the menu and not by the player, so its highlight sound is
            // held back.
            DoubleHighlite::TempDisableSound();
            open(item);
        } else if (TLComponentInstance* highlite = Highlite(item)) {
            highlite->m_bVisible = false;
        }
    }
    // Disabled rows are not skipped: in a kiosk build the player can still move onto a locked row,
    // see its label and get the deny sound on A.
    mMenuItems.mFlags = MenuList<TLComponentInstance>::FLAG_WRAP;
    EnableAutoPressed();
}

void PauseMenuScene::OpenItem(TLComponentInstance* item)
{
    // The highlight runs first, as the label is then looked up in whichever slide the item has
    // active.
    DoubleHighlite::OpenItem(item);
    // Whether the row is locked is read through the current index and not from `item`, so the list
    // must already have moved to this row when it calls the function.
    const s32 current = mMenuItems.mCurrentIndex;
    if (item == nullptr || current < 0 || current >= mMenuItems.mNumItemsAdded ||
        !mMenuItems.mMenuItems[current].mDisabled)
        return;
    if (auto* label = FEFinder<TLTextInstance>::Find(item->GetActiveSlide(), "pauseresume")) {
        label->m_LocStrId = kLockedLabel;
        label->m_OverloadFlags |= TLT_USE_LOC_STRING;
    }
}

void PauseMenuScene::Update(f32 dt)
{
    // Jumps the opening slide to a time meant to lie past its end, so that the menu appears
    // already open. It is done before the base update, which then works from that time, and once
    // only, as the flag is cleared.
    if (mStartAnimAtEnd && m_pFEPresentation != nullptr && m_pFEPresentation->m_pActiveSlide != nullptr) {
        m_pFEPresentation->m_fCurrentTime = 999.9f;
        mStartAnimAtEnd = false;
    }
    BaseSceneHandler::Update(dt);
    // While the menu closes, each path through this block returns, so neither input nor a lost
    // controller can start a second action.
    if (mIsInTransition) {
        // The closing slide has ended (a layout without it has nothing to play). The match resumes only once
        // every scene is valid: until then the menu stays in its closing state and tries again next frame.
        const bool over = m_pFEPresentation == nullptr || m_pFEPresentation->m_pActiveSlide == nullptr ||
                          IsActiveSlideOver(m_pFEPresentation);
        if (!over)
            return;
        if (mTransitionTo == TRANSITION_TO_UNPAUSE) {
            FrontEnd::ExitMenuState();
            if (FrontEnd::m_bInPauseMenuState)
                return;
        }
        mIsInTransition = false;
        mTransitionTo = TRANSITION_INVALID;
        return;
    }
    if (HandleUnpluggedController())
        return;
    if (m_pFEPresentation == nullptr || m_pFEPresentation->m_pActiveSlide == nullptr)
        return;
    HandleInput();
}

bool PauseMenuScene::HandleUnpluggedController()
{
    if (g_pFEInput == nullptr)
        return false;
    bool lost = false;
    for (s32 pad = 0; pad < 4; ++pad) {
        const bool connected = g_pFEInput->IsConnected(pad);
        const bool playing = Info() != nullptr && Info()->GetPlayingSide(static_cast<unsigned short>(pad)) != -1;
        // Only the change from connected to unplugged counts, and only for a pad that plays a
        // side. If pad 2 was recorded as connected and now is not, it is lost in this update; the
        // new state is recorded below, so the next update does not push the scene again. With two
        // pads lost at once, `lost` keeps it to one push.
        if (playing && FrontEnd::m_ctrlConnectedState[pad] && !connected && !lost) {
            lost = true;
            OverlayManager* overlays = Overlays();
            if (overlays != nullptr) {
                // Whatever lies over the menu (a popup) goes first, at once.
                for (s32 guard = overlays->mCurrentStackDepth; guard > 0 && Top(overlays) >= 0; --guard) {
                    // Stops once this menu is on top, so that the push below replaces the menu and
                    // not a popup over it. The guard limits the loop to the depth found at the
                    // start, even if a pop does not shorten the stack.
                    if (overlays->mBaseSceneHandlerStack[Top(overlays)] == this)
                        break;
                    overlays->Pop();
                    if (FESceneManager::s_pInstance != nullptr)
                        FESceneManager::s_pInstance->ProcessPushPopQueue();
                }
                overlays->Push(IGSCENE_CHOOSE_SIDES, SCREEN_FORWARD, true);
            }
        }
        // Recorded for all four pads, including those without a side and those after a lost one; a
        // stale entry would report a loss late or twice.
        FrontEnd::m_ctrlConnectedState[pad] = connected;
    }
    return lost;
}

void PauseMenuScene::HandleInput()
{
    if (g_pFEInput == nullptr)
        return;
    const s32 pads = mControllingInput;
    // Receives the pad that pressed A, since mControllingInput may stand for all pads at once.
    s32 pressing = FE_ALL_PADS;
    if (g_pFEInput->IsAutoPressed(pads, PAD_DPAD_UP, true)) {
        mMenuItems.MovePrevious();
    } else if (g_pFEInput->IsAutoPressed(pads, PAD_DPAD_DOWN, true)) {
        mMenuItems.MoveNext();
    } else if (g_pFEInput->JustPressed(pads, kButtonA, false, &pressing)) {
        // Stored before ApplyCurrent, because OnSelectQUIT runs inside that call and uses it to
        // choose the popup and who controls it.
        mQuittingController = static_cast<eFEINPUT_PAD>(pressing);
        const MenuResult result = mMenuItems.ApplyCurrent();
        if (result == RES_OK)
            FEAudio::PlayAnimAudioEvent("sfx_accept", false);
        else if (result == RES_ITEM_DISABLED)
            FEAudio::PlayAnimAudioEvent("sfx_deny", false);
    } else if (g_pFEInput->JustPressed(pads, kButtonB, false) ||
               (!FrontEnd::m_bGameOver && g_pFEInput->JustPressed(pads, kButtonStart, false))) {
        // After the end of the game there is no play to resume, so B leaves the menu state
        // directly without the closing slide. Start does nothing then, as the condition above
        // leaves it out.
        if (!FrontEnd::m_bGameOver)
            OnSelectRESUME();
        else
            FrontEnd::ExitMenuState();
        FEAudio::PlayAnimAudioEvent("sfx_back", false);
    }
}

void PauseMenuScene::TransitionOut(TransitionType type)
{
    // Only marks the menu as closing; Update waits for the slide to end and then leaves the menu
    // state. Other transition types set the same two fields but change no slide.
    mIsInTransition = true;
    mTransitionTo = type;
    if (type != TRANSITION_TO_UNPAUSE)
        return;
    if (m_pFEPresentation != nullptr) {
        m_pFEPresentation->SetActiveSlide("menu in2");
        m_pFEPresentation->Update(0.0f);
    }
    for (s32 i = 0; i < mMenuItems.mNumItemsAdded; ++i) {
        TLComponentInstance* item = mMenuItems.mMenuItems[i].mType;
        if (item == nullptr)
            continue;
        item->SetActiveSlide("out");
        item->Update(0.0f);
        TLComponentInstance* highlite = Highlite(item);
        if (highlite == nullptr)
            continue;
        // Only the selected row plays its highlight out, in the highlight colour; the other
        // highlights are hidden at once so that they do not show during the closing slide.
        if (i == mMenuItems.mCurrentIndex) {
            highlite->SetActiveSlide("out");
            highlite->Update(0.0f);
            highlite->SetAssetColour(HighliteColour());
        } else {
            highlite->m_bVisible = false;
        }
    }
}

void PauseMenuScene::OnSelectRESUME(TLComponentInstance*)
{
    // The match does not resume here: Update calls ExitMenuState when the closing slide is over.
    TransitionOut(TRANSITION_TO_UNPAUSE);
    if (g_pFEInput != nullptr)
        g_pFEInput->Reset();
    FEAudio::PlayAnimAudioEvent("sfx_screen_back", false);
}

void PauseMenuScene::OnSelectCHOOSESIDES(TLComponentInstance*)
{
    PushForward(IGSCENE_CHOOSE_SIDES);
}

void PauseMenuScene::OnSelectAUDIOOPTIONS(TLComponentInstance*)
{
    PushForward(IGSCENE_PAUSE_AUDIO);
}

void PauseMenuScene::OnSelectVISUALOPTIONS(TLComponentInstance*)
{
    PushForward(IGSCENE_PAUSE_VISUAL);
}

void PauseMenuScene::OnSelectSTATISTICS(TLComponentInstance*)
{
    // The cast gives null both when nothing was pushed and when the scene has another type. The
    // summary is given this menu's pads, so whoever controls the pause menu also controls the
    // summary.
    if (auto* summary = dynamic_cast<SummaryOverlay*>(PushForward(OVERLAY_SUMMARY_PAUSE))) {
        summary->m_controllingInput = mControllingInput;
        summary->mButtonState = ButtonComponent::BS_B_ONLY;
    }
}

void PauseMenuScene::OnSelectLESSONS(TLComponentInstance*)
{
    if (auto* list = static_cast<LessonSelectScene*>(PushForward(IGSCENE_LESSON_SELECT)))
        list->mStartAnimAtEnd = true;
}

void PauseMenuScene::OnSelectQUIT(TLComponentInstance*)
{
    OverlayManager* overlays = Overlays();
    if (overlays == nullptr)
        return;
    // Once the game is over there is nothing to forfeit, so no question is asked: the two top
    // overlays are removed and the brag overlay takes their place.
    if (FrontEnd::m_bGameOver) {
        overlays->Pop();
        overlays->Pop();
        overlays->Push(OVERLAY_BRAG, SCREEN_FORWARD, false);
        return;
    }
    auto* popup = dynamic_cast<FEPopupMenu*>(overlays->Push(OVERLAY_POPUP, SCREEN_NOTHING, false));
    if (popup == nullptr)
        return;
    popup->mControlInput = mQuittingController;
    const GameInfoManager* info = Info();
    const eFEINPUT_PAD pad = mQuittingController;
    const FEPopupMenu::Callback no(OnSelectPopupNOFORFEIT);
    // The answer acts on the pad captured here: the popup's callback runs after it has closed.
    const FEPopupMenu::Callback yes([pad] { Forfeit(pad); });
    // The range is tested before the cast, because a negative pad would become a large number as
    // an unsigned short.
    const bool playsSide =
        info != nullptr && pad >= 0 && pad < 4 && info->GetPlayingSide(static_cast<unsigned short>(pad)) != -1;
    // The order decides the question. A lesson comes first; a friendly or a match already ended is
    // simply quit, even in a cup; a cup match, or a tournament match when this pad plays a side,
    // is forfeited. A pad without a side in a running tournament match reaches the last case,
    // which offers no "yes".
    if (InLessonMode())
        popup->Create(POPUP_INGAME_QUIT_VANTORS_101, no, yes);
    else if ((info != nullptr && info->IsInFriendlyMode()) || MatchInEndState())
        popup->Create(POPUP_INGAME_QUIT_MATCH, no, yes);
    else if ((info != nullptr && info->IsInCupMode()) || (info != nullptr && info->IsInTournamentMode() && playsSide))
        popup->Create(POPUP_INGAME_FORFEIT_MATCH, no, yes);
    else
        popup->Create(POPUP_NO_FORFEIT, no);
}

void PauseMenuScene::OnSelectPopupYESFORFEIT()
{
    Forfeit(mQuittingController);
}

void PauseMenuScene::Forfeit(eFEINPUT_PAD pad)
{
    GameInfoManager* info = Info();
    // Leaving a lesson or a finished match is not a forfeit, so the stored result stays untouched.
    if (InLessonMode() || MatchInEndState() || info == nullptr) {
        FrontEnd::ReturnToFE();
        return;
    }
    // Stays -1 when no side can be blamed, and then no result is set below.
    s32 side = -1;
    if (info->IsInCupMode()) {
        const eTeamID cupTeam = info->GetUserSelectedCupTeam();
        // In a cup the forfeiting side is the user's cup team, whichever pad asked. If that team
        // is team 1, side is 1 and the result becomes RESULT_AWAY_FORFEITS.
        side = info->GetTeam(0) == cupTeam ? 0 : info->GetTeam(1) == cupTeam ? 1 : -1;
    } else if (info->IsInTournamentMode() && pad >= 0 && pad < 4) {
        // In a tournament the pad decides: the side it plays is the side that forfeits.
        side = info->GetPlayingSide(static_cast<unsigned short>(pad));
    }
    if ((side == 0 || side == 1) && StatsTracker::Instance() != nullptr)
        StatsTracker::Instance()->TrackWinner(side);
    if (side == 0)
        info->SetResultsOfLastUserGame(RESULT_HOME_FORFEITS);
    else if (side == 1)
        info->SetResultsOfLastUserGame(RESULT_AWAY_FORFEITS);
    // Reached with or without a forfeit, and last, so the result is stored before the return to
    // the front end begins.
    FrontEnd::ReturnToFE();
}
