// The captain-and-sidekick chooser.
#include "global/src/fe/IChooseCaptain.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/fe/FEFinder.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/db/GameSettings.h"
#include "global/src/fe/AsyncImage.h"
#include "global/src/fe/FEAudio.h"
#include "global/src/fe/FEMapMenu.h"
#include "global/src/fe/FENameHelpers.h"
#include "global/src/fe/ICaptainGridComponent.h"
#include "global/src/fe/ISidekickGridComponent.h"
#include "global/src/pad/PadActions.h"

using Phase = IChooseCaptain::ComponentState::Phase;

namespace {

// Runs the captain and sidekick choice as two small state machines, one per side, that share the
// joined controllers and the chosen teams and sidekicks. Each Update lets controllers leave or
// join, routes the buttons of each pad to the side it steers, and returns 1 when the player backs
// out, 2 when both sides are ready and the choice is written, and 0 otherwise. A side goes from
// idle to captain, sidekick and ready; the mystery team skips the sidekick. Initialize must come
// before SceneCreated, which binds the portrait images to the layout and builds the grids the
// phases work on.
constexpr s32 kButtonA = 0x100;
constexpr s32 kButtonB = 0x200;
constexpr u32 kNameLength = 128;

void Show(TLInstance* instance, bool visible)
{
    if (instance != nullptr)
        instance->m_bVisible = visible;
}

void Play(const char* name)
{
    FEAudio::PlayAnimAudioEvent(name, false);
}

void SetSlide(TLComponentInstance* component, const char* slide)
{
    if (component == nullptr)
        return;
    component->SetActiveSlide(slide);
    component->Update(0.0f);
}

TLSlide* ActiveSlide(TLComponentInstance* component)
{
    return component != nullptr ? component->GetActiveSlide() : nullptr;
}

GameInfoManager* Info()
{
    return GameInfoManager::s_pInstance;
}

bool Connected(int pad)
{
    return g_pFEInput != nullptr && g_pFEInput->IsConnected(pad);
}

// Left and right twins of the layout.
const char* const kPortraitPanels[2] = {"LEFT_CAPT", "RIGHT_CAPT"};
// The second index is the same k that LoadPortraits casts to CaptainSidekickFilename::Type, so the
// order of the names must follow that enum, or a picture lands in the wrong instance.
const char* const kPortraitImages[2][3] = {{"CAPT_L", "CAPT_L_OUT", "CAPT_L_WHITE"},
                                           {"CAPT_R", "CAPT_R_OUT", "CAPT_R_WHITE"}};
const char* const kSidekickPanels[2] = {"LEFT_SK", "RIGHT_SK"};
const char* const kCaptainGrids[2] = {"CAPTAIN_CHOOSER_LEFT", "CAPTAIN_CHOOSER_RIGHT"};
const char* const kSidekickGrids[2] = {"CHOOSE_SIDEKICKS_LEFT", "CHOOSE_SIDEKICKS_RIGHT"};
const char* const kMiniHeads[2] = {"sidekick icon left", "sidekick icon right"};
const char* const kMiniHeadImages[2] = {"sidekick left", "sidekick right"};
const char* const kNamePanels[2] = {"CAPTAIN_NAME_LEFT", "CAPTAIN_NAME_RIGHT"};

} // namespace

// ---- NameComponent ----

void IChooseCaptain::NameComponent::SetTextName(const char* instanceName, u32 stringId)
{
    auto* text = FEFinder<TLTextInstance>::Find(ActiveSlide(mComponent), instanceName);
    if (text == nullptr)
        return;
    // Id 0 means no name: the text keeps its old string and is only hidden.
    if (stringId != 0) {
        text->m_LocStrId = stringId;
        text->m_OverloadFlags |= TLT_USE_LOC_STRING;
    }
    text->m_bVisible = stringId != 0;
}

void IChooseCaptain::NameComponent::SetCaptainLogo(const char* name)
{
    auto* logo = FEFinder<TLComponentInstance>::Find(ActiveSlide(mComponent), "component");
    if (logo == nullptr)
        return;
    if (name != nullptr)
        logo->SetActiveSlide(name);
    logo->m_bVisible = name != nullptr;
}

void IChooseCaptain::NameComponent::ShowSlide(const char* slide)
{
    SetSlide(mComponent, slide);
}

// ---- the chooser ----

IChooseCaptain::IChooseCaptain()
{
    for (int s = 0; s < 2; ++s) {
        // Each state machine reaches the chooser's arrays through this pointer and its side index,
        // so both have to be set before the first phase change.
        mComponentState[s].mParent = this;
        mComponentState[s].mHomeAway = s;
    }
}

IChooseCaptain::~IChooseCaptain()
{
    for (auto& side : mAsyncImage)
        for (AsyncImage*& image : side) {
            delete image;
            image = nullptr;
        }
    for (int s = 0; s < 2; ++s) {
        delete mCaptainGridComponents[s];
        delete mSidekickGridComponents[s];
    }
}

void IChooseCaptain::Initialize(const char* bundle, const char*)
{
    for (auto& side : mAsyncImage)
        for (AsyncImage*& image : side) {
            // Deleting first lets Initialize run again on the same chooser without leaking the
            // images of the previous run.
            delete image;
            image = new AsyncImage(bundle, nullptr);
        }
    ResetPushPlayerData();
    const GameInfoManager* info = Info();
    for (int s = 0; s < 2; ++s) {
        // The last stored choice is the starting point, so the portraits and highlights can begin
        // from it; without the manager both values are invalid.
        mHomeAwayTeam[s] = info != nullptr ? info->GetTeam(static_cast<short>(s)) : TEAM_INVALID;
        mHomeAwaySidekicks[s] = info != nullptr ? info->GetSidekick(static_cast<short>(s)) : SK_INVALID;
        mDidSwapCaptains[s] = false;
        // The phase is written directly because SetCurrentPhase would work on grids and components
        // that SceneCreated has yet to set up.
        mComponentState[s].mCurrentPhase = ComponentState::PHASE_IDLE;
        mComponentState[s].mHomeAway = s;
    }
}

void IChooseCaptain::LoadPortraits(int side, bool blocking)
{
    // No captain chosen yet (a fresh game): no portraits to show.
    if (mHomeAwayTeam[side] < 0 || mHomeAwayTeam[side] >= NUM_TEAMS)
        return;
    char name[kNameLength];
    for (int k = 0; k < kNumPortraits; ++k) {
        if (mAsyncImage[side][k] == nullptr)
            continue;
        CaptainSidekickFilename::Build(static_cast<CaptainSidekickFilename::Type>(k), name, kNameLength,
                                       mHomeAwayTeam[side], side);
        mAsyncImage[side][k]->QueueLoad(name, blocking);
    }
    // Clearing the flag makes UpdateAsyncImages swap in the new pictures once they are loaded and
    // the side is ready.
    mDidSwapCaptains[side] = false;
}

void IChooseCaptain::SceneCreated(FEPresentation* presentation)
{
    TLSlide* slide = presentation != nullptr ? presentation->m_pActiveSlide : nullptr;
    for (int s = 0; s < 2; ++s) {
        mCaptainComponents[s] = FEFinder<TLComponentInstance>::Find(slide, "Layer", kPortraitPanels[s]);
        for (int k = 0; k < kNumPortraits; ++k)
            if (mAsyncImage[s][k] != nullptr)
                mAsyncImage[s][k]->mImageInstance =
                    FEFinder<TLImageInstance>::Find(ActiveSlide(mCaptainComponents[s]), kPortraitImages[s][k]);
        Show(mCaptainComponents[s], false);
        LoadPortraits(s, true);
        mSidekickComponents[s] = FEFinder<TLComponentInstance>::Find(slide, "Layer", kSidekickPanels[s]);
        Show(mSidekickComponents[s], false);
        // Grids left from an earlier scene were built on that scene's components, so they are
        // replaced and not reused.
        delete mCaptainGridComponents[s];
        delete mSidekickGridComponents[s];
        mCaptainGridComponents[s] =
            new ICaptainGridComponent(FEFinder<TLComponentInstance>::Find(slide, "Layer", kCaptainGrids[s]), s == 1);
        mCaptainGridComponents[s]->BuildMapMenu();
        mSidekickGridComponents[s] = new ISidekickGridComponent(
            FEFinder<TLComponentInstance>::Find(slide, "Layer", kSidekickGrids[s]), s == 1);
        mSidekickGridComponents[s]->BuildMapMenu();
        Show(mSidekickGridComponents[s]->mParentComponent, false);
        mSidekickMiniHeadComponents[s] = FEFinder<TLComponentInstance>::Find(slide, "Layer", kMiniHeads[s]);
        mNameComponents[s].mComponent = FEFinder<TLComponentInstance>::Find(slide, "Layer", kNamePanels[s]);
        mNameComponents[s].mCaptainObjName = "CAPTAIN_NAME";
        mNameComponents[s].mSidekickObjName = "SIDEKICK_NAME";
    }
    // These calls have to follow the loop: while a side has no grids, SetCurrentPhase records the
    // phase and prepares no slides.
    mComponentState[0].SetCurrentPhase(ComponentState::PHASE_CHOOSING_CAPTAIN);
    mComponentState[1].SetCurrentPhase(ComponentState::PHASE_IDLE);
}

bool IChooseCaptain::HasJoined(int pad) const
{
    for (int i = 0; i < mNumTotalPushedPlayers; ++i)
        if (mAllPushedPlayers[i] == pad)
            return true;
    return false;
}

void IChooseCaptain::PushPlayer(eFEINPUT_PAD pad, int side)
{
    // Four entries: a fifth controller, or one joined already, would overrun the table or count twice.
    if (mNumTotalPushedPlayers >= kMaxPlayers || HasJoined(pad)) {
        zkPrintf("Error: controller %d cannot join the captain choice (%d joined%s)\n", static_cast<int>(pad),
                 mNumTotalPushedPlayers, HasJoined(pad) ? ", it among them" : "");
        return;
    }
    // Side -1 asks for a seat by join order: with 0, 1, 2 or 3 controllers joined, the newcomer
    // gets side 0, 1, 0 or 1.
    if (side == -1)
        side = mNumTotalPushedPlayers % 2;
    mAllPushedPlayers[mNumTotalPushedPlayers] = pad;
    mAllPushedPlayerSides[mNumTotalPushedPlayers] = side;
    ++mNumTotalPushedPlayers;
}

void IChooseCaptain::ResetPushPlayerData()
{
    for (int i = 0; i < kMaxPlayers; ++i) {
        mAllPushedPlayers[i] = FE_ALL_PADS;
        mAllPushedPlayerSides[i] = -1;
    }
    mNumTotalPushedPlayers = 0;
}

// Seats the connected pads that already have a side in the database. The single-player flag is not
// refreshed here; UpdateJoining does that before Update routes any input.
void IChooseCaptain::PushPlayerWithGameInfoDB()
{
    GameInfoManager* info = Info();
    if (info == nullptr)
        return;
    for (int pad = 0; pad < kMaxPlayers; ++pad) {
        const int side = info->GetPlayingSide(static_cast<unsigned short>(pad));
        // A pad that is gone also loses its side in the database, so the old side is not picked up
        // again later.
        if (!Connected(pad))
            info->SetPlayingSide(static_cast<unsigned short>(pad), -1);
        else if (side != -1)
            PushPlayer(static_cast<eFEINPUT_PAD>(pad), side);
    }
}

void IChooseCaptain::RecomputeSinglePlayerInput()
{
    bool home = false;
    bool away = false;
    for (int i = 0; i < mNumTotalPushedPlayers; ++i) {
        home = home || mAllPushedPlayerSides[i] == 0;
        away = away || mAllPushedPlayerSides[i] == 1;
    }
    // One side's players steer both teams in turn when nobody sits on the other side. Two pads on
    // side 0 give home true and away false, hence true; one pad on each side gives false. With
    // nobody joined it is true as well, so any pad can still back out.
    mIsSinglePlayerInput = mNumTotalPushedPlayers == 1 || !(home && away);
}

int IChooseCaptain::SideOf(int pad) const
{
    // In single-player mode the pad number does not matter: every pad steers the home side until
    // that is ready, and the away side from then on.
    if (mIsSinglePlayerInput)
        return mComponentState[0].mCurrentPhase == ComponentState::PHASE_READY ? 1 : 0;
    for (int i = 0; i < mNumTotalPushedPlayers; ++i)
        if (mAllPushedPlayers[i] == pad)
            return mAllPushedPlayerSides[i];
    return -1;
}

// Takes the finished choice one step back, for when the chooser is entered again after both sides
// were ready.
void IChooseCaptain::SetupForLastPhase(eFEINPUT_PAD pad)
{
    RecomputeSinglePlayerInput();
    if (mIsSinglePlayerInput) {
        // A lone player chose the away side last, so only that side is reopened and the home side
        // stays ready.
        mComponentState[1].GotoPreviousPhase();
    } else if (pad == FE_ALL_PADS) {
        mComponentState[0].GotoPreviousPhase();
        mComponentState[1].GotoPreviousPhase();
    } else {
        const int side = SideOf(pad);
        // A pad that has not joined has side -1, which must not be used as an index; it reopens
        // the away side.
        mComponentState[side == -1 ? 1 : side].GotoPreviousPhase();
    }
}

void IChooseCaptain::SetPhaseReady(int side)
{
    mComponentState[side].SetCurrentPhase(ComponentState::PHASE_READY);
}

void IChooseCaptain::RemovePlayer(int index)
{
    // Closing the gap keeps the entries in join order and the live ones below the count.
    for (int i = index; i + 1 < mNumTotalPushedPlayers; ++i) {
        mAllPushedPlayers[i] = mAllPushedPlayers[i + 1];
        mAllPushedPlayerSides[i] = mAllPushedPlayerSides[i + 1];
    }
    --mNumTotalPushedPlayers;
    mAllPushedPlayers[mNumTotalPushedPlayers] = FE_ALL_PADS;
    mAllPushedPlayerSides[mNumTotalPushedPlayers] = -1;
    RecomputeSinglePlayerInput();
    // The remaining players now choose for both sides, home first, so an unfinished away side goes
    // back to idle. UpdatePad opens it again once home is ready. An away side that is already
    // ready keeps its choice.
    if (mNumTotalPushedPlayers > 0 && mIsSinglePlayerInput &&
        mComponentState[1].mCurrentPhase != ComponentState::PHASE_READY)
        mComponentState[1].SetCurrentPhase(ComponentState::PHASE_IDLE);
}

void IChooseCaptain::UpdateJoining()
{
    // The loop runs backwards because RemovePlayer moves the later entries down; a forward loop
    // would skip the entry after each removed one.
    for (int i = mNumTotalPushedPlayers - 1; i >= 0; --i)
        if (!Connected(mAllPushedPlayers[i]))
            RemovePlayer(i);
    if (g_pFEInput != nullptr)
        for (int pad = 0; pad < kMaxPlayers; ++pad) {
            if (HasJoined(pad))
                continue;
            const bool pressed = g_pFEInput->IsAutoPressed(pad, PAD_DPAD_LEFT, true) ||
                                 g_pFEInput->IsAutoPressed(pad, PAD_DPAD_RIGHT, true) ||
                                 g_pFEInput->IsAutoPressed(pad, PAD_DPAD_UP, true) ||
                                 g_pFEInput->IsAutoPressed(pad, PAD_DPAD_DOWN, true) ||
                                 g_pFEInput->JustPressed(pad, kButtonA, false);
            if (!pressed || mNumTotalPushedPlayers >= kMaxPlayers)
                continue;
            // This is the parity rule of PushPlayer, worked out before the push so that the
            // newcomer's side can be opened: with one player joined, 1 % 2 = 1 wakes the away side
            // if it is idle.
            const int side = mNumTotalPushedPlayers % 2;
            if (mComponentState[side].mCurrentPhase == ComponentState::PHASE_IDLE)
                mComponentState[side].SetCurrentPhase(ComponentState::PHASE_CHOOSING_CAPTAIN);
            PushPlayer(static_cast<eFEINPUT_PAD>(pad), side);
        }
    // Both the removals and the joins above can change who shares a side, and SideOf relies on
    // this flag for the rest of the frame.
    RecomputeSinglePlayerInput();
}

bool IChooseCaptain::GridSlidePlayedOut(TLComponentInstance* parent)
{
    return IsSlidePlayedOut(ActiveSlide(parent));
}

void IChooseCaptain::ShowCaptainName(int side, bool hideLockedMystery, bool selected)
{
    // With `selected` the name follows the highlight, which may not be chosen yet; without it, the
    // stored choice of the side is shown.
    const auto team =
        selected ? mCaptainGridComponents[side]->GetSelectedItem() : static_cast<eTeamID>(mHomeAwayTeam[side]);
    NameComponent& name = mNameComponents[side];
    // The slide has to be set first, because the text and logo are looked up in the active slide.
    name.ShowSlide("Slide1");
    name.SetCaptainName(GetLOCCharacterName(team, false, hideLockedMystery));
    // The range test keeps TEAM_INVALID away from GetTeamName; a null name hides the logo.
    name.SetCaptainLogo(team >= 0 && team < NUM_TEAMS ? GetTeamName(team) : nullptr);
}

void IChooseCaptain::ShowCaptainAndSidekick(int side, int sidekick)
{
    // The captain comes from the stored choice, so mHomeAwayTeam must be written before this call.
    // The sidekick is a parameter because it may be only highlighted so far.
    const auto team = static_cast<eTeamID>(mHomeAwayTeam[side]);
    NameComponent& name = mNameComponents[side];
    name.ShowSlide("Slide2");
    name.SetCaptainName(GetLOCCharacterName(team, false, false));
    name.SetSidekickName(GetLOCSidekickName(static_cast<eSidekickID>(sidekick)));
    name.SetCaptainLogo(GetTeamName(team));
}

bool IChooseCaptain::UpdatePad(int pad, int side)
{
    ComponentState& state = mComponentState[side];
    if (g_pFEInput->JustPressed(pad, kButtonB, false)) {
        const bool loneAway = side == 1 && mIsSinglePlayerInput;
        // B leaves the chooser from a captain grid or when nobody has joined. The exception is a
        // lone player on the away grid, who still has the home side to go back to.
        if (mNumTotalPushedPlayers == 0 || (state.mCurrentPhase == ComponentState::PHASE_CHOOSING_CAPTAIN && !loneAway)) {
            Play("sfx_back");
            return true;
        }
        if (state.mCurrentPhase == ComponentState::PHASE_CHOOSING_CAPTAIN) {
            // The lone player returns from the away captain grid to its home sidekick.
            state.GotoPreviousPhase();
            // Home is ready at this point, since SideOf gives a lone player side 1 only then.
            // Taking home out of ready also makes SideOf send the following input to side 0 again.
            mComponentState[0].GotoPreviousPhase();
        } else {
            state.GotoPreviousPhase();
        }
        return false;
    }
    if (g_pFEInput->JustPressed(pad, kButtonA, false)) {
        TLComponentInstance* parent = nullptr;
        if (state.mCurrentPhase == ComponentState::PHASE_CHOOSING_CAPTAIN)
            parent = mCaptainGridComponents[side]->mParentComponent;
        else if (state.mCurrentPhase == ComponentState::PHASE_CHOOSING_SIDEKICK)
            parent = mSidekickGridComponents[side]->mParentComponent;
        // A press counts only when the grid's active slide has played out; one made during the
        // animation is dropped and has to be repeated.
        if (GridSlidePlayedOut(parent))
            state.GotoNextPhase();
        // When this press made home ready, the lone player goes straight on to the away captain.
        // The test also catches an away side that RemovePlayer had put back to idle.
        if (mIsSinglePlayerInput && mComponentState[0].mCurrentPhase == ComponentState::PHASE_READY &&
            mComponentState[1].mCurrentPhase == ComponentState::PHASE_IDLE)
            mComponentState[1].SetCurrentPhase(ComponentState::PHASE_CHOOSING_CAPTAIN);
        return false;
    }
    const auto padId = static_cast<eFEINPUT_PAD>(pad);
    if (state.mCurrentPhase == ComponentState::PHASE_CHOOSING_CAPTAIN) {
        mCaptainGridComponents[side]->Update(padId);
        // The name panel is rebuilt only when the highlight has moved, not on each frame.
        if (mCaptainGridComponents[side]->mHasChangedSinceLastUpdate)
            ShowCaptainName(side, true, true);
    } else if (state.mCurrentPhase == ComponentState::PHASE_CHOOSING_SIDEKICK) {
        ISidekickGridComponent* grid = mSidekickGridComponents[side];
        grid->Update(padId);
        if (grid->mHasChangedSinceLastUpdate)
            ShowCaptainAndSidekick(side, grid->GetSelectedItem());
    }
    return false;
}

void IChooseCaptain::WriteChoice()
{
    GameInfoManager* info = Info();
    if (info == nullptr)
        return;
    for (short s = 0; s < 2; ++s)
        info->SetTeam(s, static_cast<eTeamID>(mHomeAwayTeam[s]));
    for (short s = 0; s < 2; ++s)
        info->SetSidekick(s, static_cast<eSidekickID>(mHomeAwaySidekicks[s]));
    // Only joined pads are written; the stored sides of the others are left as they are.
    for (int i = 0; i < mNumTotalPushedPlayers; ++i)
        info->SetPlayingSide(static_cast<unsigned short>(mAllPushedPlayers[i]),
                             static_cast<short>(mAllPushedPlayerSides[i]));
}

int IChooseCaptain::Update(f32)
{
    // Joining comes first so that SideOf below works with the current players and single-player
    // flag.
    UpdateJoining();
    if (g_pFEInput != nullptr)
        for (int pad = 0; pad < kMaxPlayers; ++pad) {
            // The side is asked for anew for each pad, because an earlier pad in this loop may
            // have changed a phase and, with it, the side a lone player steers.
            const int side = SideOf(pad);
            if (side != -1 && UpdatePad(pad, side))
                return 1;
        }
    // Testing after the pads lets the press that completes the second side end the choice in the
    // same frame. While both sides remain ready, each further Update writes the choice and returns
    // 2 again.
    if (mComponentState[0].mCurrentPhase == ComponentState::PHASE_READY &&
        mComponentState[1].mCurrentPhase == ComponentState::PHASE_READY) {
        WriteChoice();
        return 2;
    }
    UpdateAsyncImages();
    return 0;
}

void IChooseCaptain::UpdateAsyncImages()
{
    for (auto& side : mAsyncImage)
        for (AsyncImage* image : side)
            if (image != nullptr)
                image->Update(false);
    for (int s = 0; s < 2; ++s) {
        // Pictures are swapped once per LoadPortraits call, and only on a ready side, so a
        // portrait never appears over a grid that is still in use.
        if (mComponentState[s].mCurrentPhase != ComponentState::PHASE_READY || mDidSwapCaptains[s])
            continue;
        // The three pictures of a portrait change together. If two are loaded and the third is
        // not, none is swapped this frame, so parts of two captains never mix.
        bool ready = true;
        for (AsyncImage* image : mAsyncImage[s])
            ready = ready && image != nullptr && image->CanSwapTextures();
        if (!ready)
            continue;
        SetSlide(mCaptainComponents[s], "Slide1");
        Show(mCaptainComponents[s], true);
        for (AsyncImage* image : mAsyncImage[s])
            image->Update(true);
        mDidSwapCaptains[s] = true;
    }
}

void ShowSidekickMiniHead(TLComponentInstance* head, const char* imageName, TLComponentInstance* sidekickGrid,
                          int sidekick)
{
    if (head == nullptr)
        return;
    // The range test also protects the index into SidekickImageNames below; the mystery sidekick
    // shows no head at all.
    if (sidekick == SK_MYSTERY || sidekick < 0 || sidekick >= NUM_SIDEKICKS) {
        head->m_bVisible = false;
        return;
    }
    head->SetActiveSlide(head->GetActiveSlide());
    head->Update(0.0f);
    head->m_bVisible = true;
    // The icon is searched in the grid's active slide, so the sidekick grid must already be on a
    // slide that holds the icons.
    auto* icon = FEFinder<TLImageInstance>::Find(ActiveSlide(sidekickGrid), SidekickImageNames[sidekick]);
    auto* image = FEFinder<TLImageInstance>::Find(head->GetActiveSlide(), imageName);
    if (icon == nullptr || image == nullptr || icon->GetLibRefObject() == nullptr ||
        image->GetLibRefObject() == nullptr)
        return;
    // The head points at the icon's own texture and loads nothing itself, so it depends on that
    // texture staying loaded. Both the library image and the instance have to be given it.
    FETextureResource* texture = static_cast<FEImage*>(icon->GetLibRefObject())->m_pFeTextureResource;
    static_cast<FEImage*>(image->GetLibRefObject())->m_pFeTextureResource = texture;
    image->m_pTextureResource = texture;
}

void IChooseCaptain::StartSidekickMiniHead(int side, int sidekick)
{
    ShowSidekickMiniHead(mSidekickMiniHeadComponents[side], kMiniHeadImages[side],
                         mSidekickGridComponents[side] != nullptr ? mSidekickGridComponents[side]->mParentComponent
                                                                  : nullptr,
                         sidekick);
}

namespace {

// The grid parent on `slide` (evaluated at 0), the icons rebound, every item recoloured, the highlight rebound.
template <typename T>
void RefreshGrid(IGridComponent<T>& grid, const char* slide)
{
    // The slide comes first because the icons and the highlight are looked up in the active one.
    // Callers show or hide the highlight after this function, as the rebinding may give them
    // another instance.
    SetSlide(grid.mParentComponent, slide);
    grid.RebuildInstanceTable();
    grid.mMapMenu->UpdateAllItems();
    grid.RebindHighliteComponent("HIGHLIGHT");
}

} // namespace

void IChooseCaptain::RefreshCaptainGrid(int side, const char* slide)
{
    RefreshGrid(*mCaptainGridComponents[side], slide);
}

void IChooseCaptain::RefreshSidekickGrid(int side, const char* slide)
{
    RefreshGrid(*mSidekickGridComponents[side], slide);
}

void IChooseCaptain::LockOtherCaptain(int side)
{
    const int other = 1 - side;
    // The comparison relies on the order of the phases: beyond PHASE_CHOOSING_CAPTAIN the other
    // side has settled on a captain, which this side may then not take. Before that its stored
    // team is no claim.
    if (mComponentState[other].mCurrentPhase > ComponentState::PHASE_CHOOSING_CAPTAIN)
        mCaptainGridComponents[side]->SetValid(static_cast<eTeamID>(mHomeAwayTeam[other]), false);
}

void IChooseCaptain::SelectActiveCaptain(int side)
{
    ICaptainGridComponent* grid = mCaptainGridComponents[side];
    FEMapMenu* menu = grid->mMapMenu;
    const s32 cells = grid->NUM_CAPTAIN_CELL_ITEMS;
    const s32 columns = cells == 4 ? 2 : 3;
    s32 start = 0;
    // The menu knows items and the walk below needs cells, so the selected item is turned into its
    // cell; cell 0 is used if none matches.
    for (s32 k = 0; k < cells; ++k)
        if (grid->CaptainCellItems[k].mIconType == menu->GetSelectedItem())
            start = k;
    s32 cell = start;
    while (!menu->IsSelectedItemActive()) {
        // The walk goes down a column and then on to the top of the next. In the 3 x 3 grid from
        // cell 0 it tries 3 and 6; then 9 is past the end and (9 + 1) % 3 = 1 starts the middle
        // column. From cell 8, 11 becomes 12 % 3 = 0.
        cell += columns;
        if (cell >= cells)
            cell = (cell + 1) % columns;
        // Back at the start, each cell has been tried once; without this test the loop would not
        // end when no captain is active.
        if (cell == start)
            break;
        menu->SetSelectedItem(grid->CaptainCellItems[cell].mIconType);
    }
}

// ---- the state machine of one side ----

void IChooseCaptain::ComponentState::SetCurrentPhase(Phase phase)
{
    IChooseCaptain& p = *mParent;
    const int s = mHomeAway;
    ICaptainGridComponent* captains = p.mCaptainGridComponents[s];
    ISidekickGridComponent* sidekicks = p.mSidekickGridComponents[s];
    // Before SceneCreated has built the grids there is nothing to show or hide, so only the phase
    // is recorded.
    if (captains == nullptr || sidekicks == nullptr) {
        mCurrentPhase = phase;
        return;
    }
    // Each case builds the picture of its phase from whatever was shown before, without sounds or
    // closing slides. The two Goto methods make the animated steps between neighbouring phases.
    switch (phase) {
    case PHASE_IDLE:
        Show(captains->mParentComponent, false);
        Show(sidekicks->mParentComponent, false);
        Show(p.mCaptainComponents[s], false);
        Show(p.mSidekickComponents[s], false);
        Show(p.mSidekickMiniHeadComponents[s], false);
        p.mNameComponents[s].SetCaptainName(0);
        p.mNameComponents[s].SetCaptainLogo(nullptr);
        break;
    case PHASE_CHOOSING_CAPTAIN:
        p.RefreshCaptainGrid(s, "IN");
        Show(captains->mParentComponent, true);
        Show(captains->mHighliteComponent, false);
        // The highlight is hidden while the grid slides in, and the flag asks the grid to show it
        // when the animation ends.
        captains->mHighliteVisibilityAtAnimEnd = true;
        // The order of these four calls matters: everything is opened, the super team and the
        // other side's captain are closed again, and only then is the selection moved off a cell
        // that turned out to be closed.
        captains->SetAllItemsActive();
        captains->UpdateSuperTeamIconState();
        p.LockOtherCaptain(s);
        p.SelectActiveCaptain(s);
        Show(sidekicks->mParentComponent, false);
        Show(p.mCaptainComponents[s], false);
        Show(p.mSidekickComponents[s], false);
        p.ShowCaptainName(s, true, true);
        Show(p.mSidekickMiniHeadComponents[s], false);
        break;
    case PHASE_CHOOSING_SIDEKICK:
        Show(captains->mParentComponent, false);
        p.RefreshSidekickGrid(s, "IN");
        Show(sidekicks->mHighliteComponent, false);
        sidekicks->mHighliteVisibilityAtAnimEnd = true;
        sidekicks->SetVisibleInstanceTable(true);
        Show(sidekicks->mParentComponent, true);
        p.ShowCaptainAndSidekick(s, sidekicks->GetSelectedItem());
        Show(p.mCaptainComponents[s], false);
        Show(p.mSidekickComponents[s], false);
        Show(p.mSidekickMiniHeadComponents[s], false);
        break;
    case PHASE_READY:
        Show(captains->mParentComponent, false);
        Show(sidekicks->mParentComponent, true);
        p.RefreshSidekickGrid(s, "in"); // the icons and highlight of that slide are the ones hidden
        sidekicks->SetVisibleInstanceTable(false);
        Show(sidekicks->mHighliteComponent, false);
        // The load blocks here, unlike in GotoNextPhase, because the portrait is shown on the next
        // line with no closing animation to cover the wait.
        p.LoadPortraits(s, true);
        Show(p.mCaptainComponents[s], true);
        if (p.mHomeAwayTeam[s] != TEAM_MYSTERY) {
            Show(p.mSidekickComponents[s], false);
            p.ShowCaptainAndSidekick(s, p.mHomeAwaySidekicks[s]);
        } else {
            p.ShowCaptainName(s, false, false);
        }
        for (int k = 0; k < 2; ++k) {
            ICaptainGridComponent* grid = p.mCaptainGridComponents[k];
            if (grid == nullptr)
                continue;
            grid->MoveHighlightToTarget(static_cast<eTeamID>(p.mHomeAwayTeam[k]));
            grid->mMapMenu->SetItemActive(grid->mMapMenu->GetSelectedItem(), false);
        }
        // This has to follow RefreshSidekickGrid above, since the head takes its texture from an
        // icon on the grid's active slide.
        p.StartSidekickMiniHead(s, p.mHomeAwaySidekicks[s]);
        break;
    }
    mCurrentPhase = phase;
}

void IChooseCaptain::ComponentState::GotoNextPhase()
{
    IChooseCaptain& p = *mParent;
    const int s = mHomeAway;
    ICaptainGridComponent* captains = p.mCaptainGridComponents[s];
    ISidekickGridComponent* sidekicks = p.mSidekickGridComponents[s];
    if (captains == nullptr || sidekicks == nullptr)
        return;
    switch (mCurrentPhase) {
    case PHASE_IDLE:
        return;
    case PHASE_CHOOSING_CAPTAIN: {
        // An inactive cell is the other side's captain or the locked super team; the press is
        // refused and the phase stays.
        if (!captains->mMapMenu->IsSelectedItemActive()) {
            Play("sfx_deny");
            return;
        }
        p.RefreshCaptainGrid(s, "OUT");
        Show(captains->mHighliteComponent, false);
        const eTeamID team = captains->GetSelectedItem();
        p.mHomeAwayTeam[s] = team;
        // The other side may be choosing at the same moment, so the captain is closed in its grid
        // at once.
        if (ICaptainGridComponent* other = p.mCaptainGridComponents[1 - s])
            other->SetValid(team, false);
        // The mystery team has no sidekick to choose, so the side is ready at once. The load does
        // not block; UpdateAsyncImages shows the portrait when all its pictures have arrived.
        if (team == TEAM_MYSTERY) {
            p.LoadPortraits(s, false);
            mCurrentPhase = PHASE_READY;
        } else {
            p.RefreshSidekickGrid(s, "IN");
            Show(sidekicks->mHighliteComponent, false);
            sidekicks->mHighliteVisibilityAtAnimEnd = true;
            sidekicks->SetVisibleInstanceTable(true);
            Show(sidekicks->mParentComponent, true);
            // The phase must be set before the trade-show branch below calls GotoNextPhase again,
            // or that call would run the captain case a second time.
            mCurrentPhase = PHASE_CHOOSING_SIDEKICK;
            p.ShowCaptainAndSidekick(s, sidekicks->GetSelectedItem());
            if (g_kiosk_Build) {
                const eSidekickID preset = s == 0 ? SK_PUFFET : SK_HOBBLE;
                // The highlight is moved to the preset because the nested call reads the sidekick
                // from the grid's selection; it then leaves the side ready without a press from
                // the player.
                sidekicks->MoveHighlightToTarget(preset);
                p.ShowCaptainAndSidekick(s, preset);
                GotoNextPhase();
            }
        }
        Play("sfx_accept");
        FECharacterSound::PlayCaptainName(team);
        return;
    }
    case PHASE_CHOOSING_SIDEKICK: {
        p.RefreshSidekickGrid(s, "OUT");
        Show(sidekicks->mHighliteComponent, false);
        if (g_kiosk_Build)
            sidekicks->SetVisibleInstanceTable(false);
        const eSidekickID sidekick = sidekicks->GetSelectedItem();
        p.mHomeAwaySidekicks[s] = sidekick;
        // LoadPortraits clears the swap flag, so once the side is ready the new pictures appear as
        // soon as they are loaded, while the sidekick grid slides out.
        p.LoadPortraits(s, false);
        p.StartSidekickMiniHead(s, sidekick);
        mCurrentPhase = PHASE_READY;
        Play("sfx_accept");
        // In the trade-show build the sidekick was preset and not picked, so only the captain's
        // name is spoken.
        if (!g_kiosk_Build)
            FECharacterSound::PlaySidekickName(sidekick);
        return;
    }
    case PHASE_READY:
        // There is no phase after ready; a further press changes no choice and gives only the
        // sound.
        if (p.mHomeAwayTeam[s] != TEAM_MYSTERY)
            Show(p.mSidekickComponents[s], false);
        Play("sfx_accept");
        return;
    }
}

void IChooseCaptain::ComponentState::GotoPreviousPhase()
{
    IChooseCaptain& p = *mParent;
    const int s = mHomeAway;
    ICaptainGridComponent* captains = p.mCaptainGridComponents[s];
    ISidekickGridComponent* sidekicks = p.mSidekickGridComponents[s];
    if (captains == nullptr || sidekicks == nullptr)
        return;
    // Back onto the captain grid with the side's captain selected.
    const auto backToCaptains = [&] {
        // Shared by the way back from the sidekick grid and by the mystery team's way back from
        // ready, which has no sidekick step.
        mCurrentPhase = PHASE_CHOOSING_CAPTAIN;
        // The SELECT slide is used here in place of IN, and the highlight is shown at once without
        // waiting for an animation to end.
        p.RefreshCaptainGrid(s, "SELECT");
        Show(captains->mHighliteComponent, true);
        Show(captains->mParentComponent, true);
        captains->MoveHighlightToTarget(static_cast<eTeamID>(p.mHomeAwayTeam[s]));
        for (ICaptainGridComponent* grid : p.mCaptainGridComponents)
            if (grid != nullptr) {
                grid->RebuildInstanceTable();
                // Both grids are reopened, which gives this side's captain back to the other side
                // as well.
                grid->SetAllItemsActive();
            }
        p.ShowCaptainName(s, false, true);
        // The reopening above also freed the other side's captain in this grid, so it has to be
        // closed again if that side has settled on one.
        p.LockOtherCaptain(s);
        Play("sfx_back");
    };
    switch (mCurrentPhase) {
    case PHASE_IDLE:
        return;
    case PHASE_CHOOSING_CAPTAIN:
        mCurrentPhase = PHASE_IDLE;
        // The grid's parent stays visible so that its OUT slide can be seen; SetCurrentPhase hides
        // it when it sets the idle phase.
        p.RefreshCaptainGrid(s, "OUT");
        Show(captains->mHighliteComponent, false);
        p.mNameComponents[s].SetCaptainName(0);
        p.mNameComponents[s].SetCaptainLogo(nullptr);
        Show(p.mSidekickMiniHeadComponents[s], false);
        Play("sfx_back");
        return;
    case PHASE_CHOOSING_SIDEKICK:
        Show(sidekicks->mParentComponent, false);
        backToCaptains();
        Show(p.mSidekickMiniHeadComponents[s], false);
        return;
    case PHASE_READY:
        // The way back mirrors the way forward: the mystery team went from captain straight to
        // ready, so it returns straight to the captains.
        if (p.mHomeAwayTeam[s] == TEAM_MYSTERY) {
            Show(p.mCaptainComponents[s], false);
            backToCaptains();
            return;
        }
        mCurrentPhase = PHASE_CHOOSING_SIDEKICK;
        p.RefreshSidekickGrid(s, "SELECT");
        Show(sidekicks->mHighliteComponent, true);
        sidekicks->SetVisibleInstanceTable(true);
        // The stored sidekick is highlighted again, so pressing A at once repeats the earlier
        // choice.
        sidekicks->MoveHighlightToTarget(static_cast<eSidekickID>(p.mHomeAwaySidekicks[s]));
        Show(sidekicks->mParentComponent, true);
        Show(p.mSidekickComponents[s], false);
        Show(p.mCaptainComponents[s], false);
        Show(p.mSidekickMiniHeadComponents[s], false);
        // The trade-show build has no sidekick step for the player, so a second step back leads on
        // to the captain grid. That nested call plays the back sound, which is why it is played
        // here only in the other branch.
        if (g_kiosk_Build)
            GotoPreviousPhase();
        else
            Play("sfx_back");
        return;
    }
}
