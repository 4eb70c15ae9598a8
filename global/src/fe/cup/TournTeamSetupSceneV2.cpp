// The custom tournament's team set-up.
#include "global/src/fe/cup/TournTeamSetupSceneV2.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/fe/FEFinder.h"
#include "engine/global/src/fe/FEInput.h"
#include "engine/global/src/fe/FEPresentation.h"
#include "engine/global/src/gl/glStartup.h"
#include "global/src/db/AdvanceTournamentToNextMatch.h"
#include "global/src/db/Cup.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/fe/FEAudio.h"
#include "global/src/fe/FEMapMenu.h"
#include "global/src/fe/FENameHelpers.h"
#include "global/src/fe/FENames.h"
#include "global/src/fe/FEPopupMenu.h"
#include "global/src/fe/FEScrollText.h"
#include "global/src/fe/FEStringIds.h"
#include "global/src/fe/GameSceneManager.h"
#include "global/src/fe/ICaptainGridComponent.h"
#include "global/src/fe/ISidekickGridComponent.h"
#include "global/src/fe/cup/CupHubScene.h"
#include "global/src/pad/PadActions.h"

#include <cstdio>
#include <iterator>

namespace {

// Lets the player give each team of a custom tournament a captain, a sidekick and a human or
// computer controller. SceneCreated runs twice: once for the intro slide, and again from Update
// when that slide ends, this time also building the menu, grids and ticker. Update then dispatches
// on the state: scrolling through teams, choosing a captain, choosing a sidekick. Choices live in
// mCurrentCaptain and mCurrentSK until ConfirmTeam stores them in mTeamData. A team's index is its
// on-screen row plus mRowOffset, and mCurrentRow holds that sum. Proceed hands the finished list
// to the game information and opens the standings.
constexpr s32 kButtonA = 0x100;
constexpr s32 kButtonB = 0x200;
constexpr s32 kButtonY = 0x800;
constexpr s32 kButtonStart = 0x1000;

// Slide names indexed by team ID; an entry out of order would show another captain's head.
const char* const kCaptainSlides[NUM_TEAMS] = {"vessa",   "brumm",  "tandro", "zibbo", "quella",
                                               "skelvin", "gorrik", "jorvel", "super"};
const char* const kSidekickSlides[NUM_SIDEKICKS] = {"puffet", "hobble", "bolter", "fessel"};

// The one-line description of each captain by eTeamID.
constexpr const u32* TOURN_CAPTAIN_DESCRIPTIONS = FEStringIds::kTournCaptainDescriptions;
// UpdateCaptainDescription indexes this table with IDs up to NUM_TEAMS - 1, so a team added
// without a description stops the build.
static_assert(std::size(FEStringIds::kTournCaptainDescriptions) == NUM_TEAMS);

// Indices into mComponents, which SceneCreated fills in its scrolling pass.
enum { PANEL_NAME = 0, PANEL_CAPTAIN_GRID = 1, PANEL_SIDEKICK_GRID = 2 };

GameInfoManager* Info()
{
    // May be null, so callers test the result before using it.
    return GameInfoManager::s_pInstance;
}

// The game information's tournament, or a blank one while the game information is missing.
CustomTournament& Tournament()
{
    // Static, so that the returned reference stays valid after the call.
    static CustomTournament blank;
    return Info() != nullptr ? Info()->mCustomTournamentInfo : blank;
}

void Show(TLInstance* instance, bool visible)
{
    if (instance != nullptr)
        instance->m_bVisible = visible;
}

// The component on `slide`, evaluated at time 0.
void SetSlide(TLComponentInstance* component, const char* slide)
{
    if (component == nullptr)
        return;
    component->SetActiveSlide(slide);
    component->Update(0.0f);
}

// The component on `slide`, evaluated at the slide's end; its active slide.
TLSlide* SetSlideAtEnd(TLComponentInstance* component, const char* slide)
{
    if (component == nullptr)
        return nullptr;
    component->SetActiveSlide(slide);
    // The active slide is read after the switch, because the end time belongs to the new slide: a
    // start of 2.0 and a duration of 1.5 evaluate at 3.5.
    TLSlide* active = component->GetActiveSlide();
    if (active != nullptr)
        component->Update(active->m_fStartTime + active->m_fDuration);
    return active;
}

TLSlide* ActiveSlide(TLComponentInstance* component)
{
    return component != nullptr ? component->GetActiveSlide() : nullptr;
}

void SetLocString(TLTextInstance* text, u32 id)
{
    if (text == nullptr)
        return;
    // The ID takes effect through the flag below, so both are set together.
    text->m_LocStrId = id;
    text->m_OverloadFlags |= TLT_USE_LOC_STRING;
}

bool Pressed(s32 button)
{
    // Without an input object a button counts as not pressed, which spares the callers their own
    // test.
    return g_pFEInput != nullptr && g_pFEInput->JustPressed(FE_ALL_PADS, button, false);
}

bool AutoPressed(s32 action)
{
    return g_pFEInput != nullptr && g_pFEInput->IsAutoPressed(FE_ALL_PADS, action, true);
}

// The grid parent on `slide` (evaluated at 0), its icons rebound with their validity kept, the highlight rebound
// and shown or hidden.
template <typename Grid>
void ShowGrid(Grid* grid, const char* slide, bool highlight)
{
    // The order matters: the slide is switched first so that the icons and the highlight are
    // looked up on the new one, and the highlight is shown last, through the pointer just rebound.
    SetSlide(grid->mParentComponent, slide);
    grid->RebuildInstanceTable();
    grid->RebindHighliteComponent("HIGHLIGHT");
    Show(grid->mHighliteComponent, highlight);
}

} // namespace

TournTeamSetupSceneV2::TournTeamSetupSceneV2() : mTournInfo(Tournament())
{
    // Clears the whole array, including entries past the tournament's team count, since Proceed
    // copies those as well.
    for (s32 t = 0; t < kMaxTeams; ++t)
        mTeamData[t] = TeamData{};
}

TournTeamSetupSceneV2::~TournTeamSetupSceneV2()
{
    // The scene owns both grids and the ticker; they may still be null if the intro never
    // finished, and deleting null does nothing.
    delete mCaptainGrid;
    delete mSKGrid;
    delete mTicker;
}

TournTeamSetupSceneV2::SlideName TournTeamSetupSceneV2::FindCaptainSlideName(s32 team)
{
    // An ID outside the table yields an empty name instead of a read past its end.
    return SlideName(team >= 0 && team < NUM_TEAMS ? kCaptainSlides[team] : "");
}

TournTeamSetupSceneV2::SlideName TournTeamSetupSceneV2::FindSidekickSlideName(s32 sidekick)
{
    return SlideName(sidekick >= 0 && sidekick < NUM_SIDEKICKS ? kSidekickSlides[sidekick] : "");
}

s32 TournTeamSetupSceneV2::NumTeams() const
{
    // The parameters screen allows 3-8; a damaged count is held to what the rows can show.
    const s32 n = mTournInfo.m_numTeams;
    // Clamps to 0 through kMaxTeams, so loops over the teams stay inside mTeamData.
    return n < 0 ? 0 : n > kMaxTeams ? kMaxTeams : n;
}

s32 TournTeamSetupSceneV2::NumVisibleRows() const
{
    // The smaller of the two counts: with three teams and room for more rows, three are used.
    return NumTeams() < kNumRows ? NumTeams() : kNumRows;
}

TLComponentInstance* TournTeamSetupSceneV2::Row(s32 onScreenRow) const
{
    char name[32];
    // On-screen rows count from 0 and the layout's names from 1, so row 0 is "MENU ITEM1".
    std::snprintf(name, sizeof(name), "MENU ITEM%d", static_cast<int>(onScreenRow + 1));
    TLSlide* slide = m_pFEPresentation != nullptr ? m_pFEPresentation->m_pActiveSlide : nullptr;
    return FEFinder<TLComponentInstance>::Find(slide, "Layer", name);
}

TLComponentInstance* TournTeamSetupSceneV2::ArrowsComponent() const
{
    TLSlide* slide = m_pFEPresentation != nullptr ? m_pFEPresentation->m_pActiveSlide : nullptr;
    return FEFinder<TLComponentInstance>::Find(slide, "Layer", "ARROWS");
}

s32 TournTeamSetupSceneV2::GetTeamValidity() const
{
    // Returns -1 as soon as a team is empty, -2 when the teams are filled but none is human, and 1
    // when the tournament can start. An empty slot therefore takes precedence over a missing
    // human, which decides the popup shown on Start.
    bool anyHuman = false;
    for (s32 t = 0; t < NumTeams(); ++t) {
        if (mTeamData[t].isEmpty)
            return -1;
        anyHuman = anyHuman || mTeamData[t].isHumanPlayer;
    }
    return anyHuman ? 1 : -2;
}

void TournTeamSetupSceneV2::UpdatePrompt()
{
    // The prompt depends on the state and on the teams, so this has to run after a change to
    // either one.
    Show(mPressStartComponent, mCurrentState == STATE_SCROLLING && GetTeamValidity() == 1);
}

void TournTeamSetupSceneV2::SceneCreated()
{
    TLSlide* slide = m_pFEPresentation != nullptr ? m_pFEPresentation->m_pActiveSlide : nullptr;
    // Distinguishes the two passes: during the intro the rows are filled in but no menu items are
    // added.
    const bool scrolling = mCurrentState == STATE_SCROLLING;
    for (s32 i = 0; i < kNumRows; ++i) {
        TLComponentInstance* row = Row(i);
        if (row == nullptr) {
            zkPrintf("Error: tournament team set-up: no \"Layer/MENU ITEM%d\"\n", static_cast<int>(i + 1));
            continue;
        }
        // With fewer teams than rows, the spare rows are hidden and never become menu items.
        if (i >= NumTeams()) {
            row->m_bVisible = false;
            continue;
        }
        row->m_bVisible = true;
        row->SetActiveSlide(i == 0 ? "in" : "out");
        UpdateRow(i);
        if (scrolling) {
            // The callback captures the on-screen row, not the team. StartChooseCaptain adds the
            // scroll offset when it runs, so the same items serve after scrolling.
            mMenuItems.AddItem(row, MenuList<TLComponentInstance>::Function([this, i](TLComponentInstance*) {
                                   StartChooseCaptain(i);
                               }),
                               MenuList<TLComponentInstance>::Function(DoubleHighlite::OpenItem),
                               MenuList<TLComponentInstance>::Function(DoubleHighlite::CloseItem));
        }
        if (i == 0) {
            DoubleHighlite::TempDisableSound();
            DoubleHighlite::OpenItem(row);
        } else {
            DoubleHighlite::CloseItem(row);
        }
        // Evaluates the row's current slide at its end, so it appears settled instead of playing
        // its in or out movement.
        if (scrolling)
            SetSlideAtEnd(row, row->GetActiveSlide() != nullptr ? row->GetActiveSlide()->m_szName : "out");
    }
    if (scrolling) {
        // No wrapping: Move relies on the menu refusing to pass its first or last row to know when
        // to scroll the list.
        mMenuItems.mFlags = 0;
        mComponents[PANEL_NAME] = FEFinder<TLComponentInstance>::Find(slide, "Layer", "CAPTAIN_NAME_RIGHT");
        mComponents[PANEL_CAPTAIN_GRID] = FEFinder<TLComponentInstance>::Find(slide, "Layer", "CAPTAIN_CHOOSER_LEFT");
        mComponents[PANEL_SIDEKICK_GRID] =
            FEFinder<TLComponentInstance>::Find(slide, "Layer", "CHOOSE_SIDEKICKS_LEFT");
        static const char* const kPanelNames[3] = {"CAPTAIN_NAME_RIGHT", "CAPTAIN_CHOOSER_LEFT",
                                                   "CHOOSE_SIDEKICKS_LEFT"};
        for (s32 k = 0; k < 3; ++k) {
            if (mComponents[k] == nullptr)
                zkPrintf("Error: tournament team set-up: no \"Layer/%s\"\n", kPanelNames[k]);
            // The choosers start hidden; ChangeState reveals them as the player enters a choice.
            Show(mComponents[k], false);
        }
        UpdateCaptainName();
        // The old objects are deleted before the pointers are replaced, so running this pass again
        // does not leak them.
        delete mCaptainGrid;
        delete mSKGrid;
        mCaptainGrid = new ICaptainGridComponent(mComponents[PANEL_CAPTAIN_GRID], false);
        mCaptainGrid->BuildMapMenu();
        mSKGrid = new ISidekickGridComponent(mComponents[PANEL_SIDEKICK_GRID], false);
        mSKGrid->BuildMapMenu();
        Show(mCaptainGrid->mHighliteComponent, false);
        Show(mSKGrid->mHighliteComponent, false);
        TLComponentInstance* ticker = FEFinder<TLComponentInstance>::Find(slide, "Layer", "Component");
        TLTextInstance* tickerText = FEFinder<TLTextInstance>::Find(ActiveSlide(ticker), "Group", "TickerText");
        if (tickerText == nullptr)
            zkPrintf("Error: tournament team set-up: no \"Layer/Component/Group/TickerText\"\n");
        delete mTicker;
        // The last argument is 50 more than the screen width: a width of 640 gives 690.
        mTicker = new FEScrollText(tickerText, 0, glGetScreenWidth() + 50);
        mTicker->SetDisplayMessage("CHOOSE_CAPTAIN_CUSTOM_TOURNAMENT");
        mPressStartComponent = FEFinder<TLComponentInstance>::Find(slide, "Layer", "START TO CONTINUE");
        Show(mPressStartComponent, false);
        EnableAutoPressed();
    }
    TLComponentInstance* arrows = ArrowsComponent();
    // The arrows appear from five teams on.
    Show(arrows, NumTeams() >= 5);
    mUpArrow = FEFinder<TLImageInstance>::Find(ActiveSlide(arrows), "arrow2");
    mDownArrow = FEFinder<TLImageInstance>::Find(ActiveSlide(arrows), "arrow");
    UpdateArrows();
}

void TournTeamSetupSceneV2::UpdateArrows()
{
    // The arrows follow the selected team, not the scroll offset: up disappears on the first team
    // and down on the last.
    Show(mUpArrow, mCurrentRow != 0);
    Show(mDownArrow, mCurrentRow != NumTeams() - 1);
}

void TournTeamSetupSceneV2::UpdateRow(s32 onScreenRow)
{
    TLComponentInstance* row = Row(onScreenRow);
    // Row 2 with an offset of 3 is team index 5, whose label is "TOURNAMENT_6".
    const s32 t = onScreenRow + mRowOffset;
    if (row == nullptr || t < 0 || t >= NumTeams())
        return;
    const TeamData& team = mTeamData[t];
    const bool selected = t == mCurrentRow;
    char number[32];
    std::snprintf(number, sizeof(number), "TOURNAMENT_%d", static_cast<int>(t + 1));
    // Both slides are filled in, so the row shows the same team whether it is highlighted or not.
    // OUT comes last, which leaves an unselected row in its OUT pose.
    for (const char* slideName : {"IN", "OUT"}) {
        TLSlide* slide = SetSlideAtEnd(row, slideName);
        TLComponentInstance* controller = FEFinder<TLComponentInstance>::Find(slide, "CONTROLLER");
        SetSlide(controller, team.isHumanPlayer ? "CONTROLLER" : "CPU");
        if (TLTextInstance* text = FEFinder<TLTextInstance>::Find(slide, "NUMBER"))
            text->SetStringId(number);
        // Looked up after the controller's slide was switched, because the arrows are searched for
        // on the active slide. They mark the selected row, where left and right change the
        // controller.
        Show(FEFinder<TLComponentInstance>::Find(ActiveSlide(controller), "arrows"), selected);
        TLComponentInstance* captainHead = FEFinder<TLComponentInstance>::Find(slide, "captain heads");
        TLComponentInstance* sidekickHead = FEFinder<TLComponentInstance>::Find(slide, "sidekick heads");
        TLTextInstance* name = FEFinder<TLTextInstance>::Find(slide, "pauseresume");
        // An empty team shows its number and the empty label; the heads and the controller are
        // hidden and the rest is skipped.
        if (team.isEmpty) {
            Show(captainHead, false);
            Show(sidekickHead, false);
            Show(controller, false);
            SetLocString(name, FEStringIds::Id("FIELD_EMPTY"));
            continue;
        }
        Show(captainHead, true);
        SetSlide(captainHead, FindCaptainSlideName(team.captain).c_str());
        Show(controller, true);
        // The mystery team has no sidekick choice, so the stored sidekick is not displayed.
        Show(sidekickHead, team.captain != TEAM_MYSTERY);
        if (team.captain != TEAM_MYSTERY)
            SetSlide(sidekickHead, FindSidekickSlideName(team.sidekick).c_str());
        SetLocString(name, GetLOCCharacterName(team.captain, false, false));
    }
    if (selected) {
        // The loop ended on OUT, so the selected row is put back on IN and its highlight callback
        // is run again.
        row->SetActiveSlide("IN");
        const s32 current = mMenuItems.mCurrentIndex;
        // The range test covers calls made before the row's menu item was added, as in
        // SceneCreated.
        if (current >= 0 && current < mMenuItems.mNumItemsAdded) {
            MenuItem<TLComponentInstance>& item = mMenuItems.mMenuItems[current];
            item.mCallbacks[MenuItem<TLComponentInstance>::HIGHLIGHT](item.mType);
        }
    }
}

void TournTeamSetupSceneV2::UpdateControllerIcon(s32 onScreenRow)
{
    TLComponentInstance* row = Row(onScreenRow);
    const s32 t = onScreenRow + mRowOffset;
    if (row == nullptr || t < 0 || t >= NumTeams())
        return;
    // The reverse of UpdateRow's order: this runs for the selected row, which must end on IN. It
    // spares a full redraw when just the controller changed.
    for (const char* slideName : {"OUT", "IN"}) {
        TLSlide* slide = SetSlideAtEnd(row, slideName);
        TLComponentInstance* controller = FEFinder<TLComponentInstance>::Find(slide, "CONTROLLER");
        SetSlide(controller, mTeamData[t].isHumanPlayer ? "CONTROLLER" : "CPU");
        Show(FEFinder<TLComponentInstance>::Find(ActiveSlide(controller), "arrows"), true);
    }
}

void TournTeamSetupSceneV2::UpdateForCurrentRow()
{
    // Scrolling shifts which team each row stands for, so the visible rows are redrawn together.
    for (s32 row = 0; row < NumVisibleRows(); ++row)
        UpdateRow(row);
    // Loads the row's stored choice as the working one and moves both grid cursors to it, so a
    // chooser opens on what the team already has.
    mCurrentCaptain = mTeamData[mCurrentRow].captain;
    mCurrentSK = mTeamData[mCurrentRow].sidekick;
    if (mCaptainGrid != nullptr)
        mCaptainGrid->MoveHighlightToTarget(mCurrentCaptain);
    if (mSKGrid != nullptr)
        mSKGrid->MoveHighlightToTarget(mCurrentSK);
    UpdateCaptainName();
}

void TournTeamSetupSceneV2::UpdateCaptainDescription(TLSlide* panel)
{
    TLTextInstance* description = FEFinder<TLTextInstance>::Find(panel, "CAPTAIN_NAME2");
    // Without game information the super team counts as locked, and its description gives way to
    // the locked text.
    const bool lockedMystery = mCurrentCaptain == TEAM_MYSTERY && (Info() == nullptr || !Info()->IsSuperTeamUnlocked());
    if (lockedMystery)
        SetLocString(description, FEStringIds::Id("CUP_ATTR_MYSTERY_LOCKED"));
    else if (mCurrentCaptain >= 0 && mCurrentCaptain < NUM_TEAMS)
        SetLocString(description, TOURN_CAPTAIN_DESCRIPTIONS[mCurrentCaptain]);
    TLComponentInstance* logo = FEFinder<TLComponentInstance>::Find(panel, "COMPONENT");
    if (logo != nullptr && mCurrentCaptain >= 0 && mCurrentCaptain < NUM_TEAMS)
        SetSlide(logo, GetTeamName(mCurrentCaptain));
}

void TournTeamSetupSceneV2::UpdateCaptainName()
{
    // The texts are searched for on the panel's active slide, so callers that change the slide do
    // so before calling this.
    TLSlide* panel = ActiveSlide(mComponents[PANEL_NAME]);
    SetLocString(FEFinder<TLTextInstance>::Find(panel, "CAPTAIN_NAME"), GetLOCCharacterName(mCurrentCaptain, false, true));
    UpdateCaptainDescription(panel);
}

void TournTeamSetupSceneV2::UpdateSKName()
{
    TLSlide* panel = ActiveSlide(mComponents[PANEL_NAME]);
    // Needs the panel on "Slide2", which both callers select first.
    SetLocString(FEFinder<TLTextInstance>::Find(panel, "CAPTAIN_NAME"), GetLOCCharacterName(mCurrentCaptain, false, false));
    SetLocString(FEFinder<TLTextInstance>::Find(panel, "SIDEKICK_NAME"), GetLOCSidekickName(mCurrentSK));
    UpdateCaptainDescription(panel);
}

void TournTeamSetupSceneV2::ChangeState(eTeamChooserState from, eTeamChooserState to)
{
    TLComponentInstance* panel = mComponents[PANEL_NAME];
    // Without both grids the visual changes are skipped, but the state still advances below.
    if (mCaptainGrid != nullptr && mSKGrid != nullptr) {
        // The grids are rebound, not rebuilt, so that the captains other teams hold stay locked; the rebinding
        // applies the super-team lock.
        if (from == STATE_SCROLLING && to == STATE_CAPTAIN) {
            Show(panel, true);
            Show(mCaptainGrid->mParentComponent, true);
            ShowGrid(mCaptainGrid, "IN", true);
        } else if (from == STATE_CAPTAIN && to == STATE_SIDEKICK) {
            // The panel's slide is changed before UpdateSKName, which writes to the texts of the
            // active slide.
            SetSlide(panel, "Slide2");
            UpdateSKName();
            ShowGrid(mCaptainGrid, "OUT", false);
            Show(mSKGrid->mParentComponent, true);
            ShowGrid(mSKGrid, "IN", true);
        } else if (from == STATE_SIDEKICK && to == STATE_CAPTAIN) {
            SetSlide(panel, "Slide1");
            UpdateCaptainName();
            // Returning from the sidekicks uses the grid's "SELECT" slide, where a first entry
            // uses "IN".
            ShowGrid(mCaptainGrid, "SELECT", true);
            Show(mSKGrid->mParentComponent, false);
        } else if (from == STATE_CAPTAIN && to == STATE_SCROLLING) {
            SetSlide(mCaptainGrid->mParentComponent, "OUT");
            Show(panel, false);
            Show(mSKGrid->mHighliteComponent, false);
        } else if (from == STATE_SIDEKICK && to == STATE_SCROLLING) {
            SetSlide(mSKGrid->mParentComponent, "OUT");
            SetSlide(panel, "Slide1");
            Show(panel, false);
            Show(mSKGrid->mHighliteComponent, false);
        }
    }
    mCurrentState = to;
    // Runs after the state is stored, because the prompt is hidden outside scrolling.
    UpdatePrompt();
}

void TournTeamSetupSceneV2::StartChooseCaptain(s32 onScreenRow)
{
    mCurrentRow = onScreenRow + mRowOffset;
    // The team's own captain is unlocked while it is being edited, so that it can be picked again.
    // ConfirmTeam locks whichever captain is chosen, and B locks the old one again; otherwise two
    // teams could take the same captain.
    if (mCaptainGrid != nullptr && !mTeamData[mCurrentRow].isEmpty)
        mCaptainGrid->SetValid(mTeamData[mCurrentRow].captain, true);
    ChangeState(STATE_SCROLLING, STATE_CAPTAIN);
}

bool TournTeamSetupSceneV2::IsCaptainTaken(eTeamID captain) const
{
    for (s32 t = 0; t < NumTeams(); ++t)
        if (!mTeamData[t].isEmpty && mTeamData[t].captain == captain)
            return true;
    return false;
}

eTeamID TournTeamSetupSceneV2::DrawFreeCaptain(u32 captains) const
{
    // At most eight teams among at least eight captains: a free captain always exists. The bound only keeps a
    // generator that never reaches it from holding the frame.
    for (s32 draw = 0; draw < 1000; ++draw) {
        const auto captain = static_cast<eTeamID>(zkRandom(captains, &zkDefaultSeed));
        if (!IsCaptainTaken(captain))
            return captain;
    }
    // The fallback takes the lowest free ID in range, so the result does not depend on the random
    // numbers.
    for (u32 captain = 0; captain < captains; ++captain)
        if (!IsCaptainTaken(static_cast<eTeamID>(captain)))
            return static_cast<eTeamID>(captain);
    return TEAM_ZIBBO;
}

void TournTeamSetupSceneV2::AutoFill()
{
    const bool superTeam = Info() != nullptr && Info()->IsSuperTeamUnlocked();
    // While the super team is locked the range is one shorter, which leaves the highest ID out of
    // the draw.
    const u32 captains = superTeam ? NUM_TEAMS : NUM_TEAMS - 1;
    bool filled = false;
    for (s32 t = 0; t < NumTeams(); ++t) {
        TeamData& team = mTeamData[t];
        // Teams the player already set are kept, and an empty team's controller setting is not
        // touched when it is filled.
        if (!team.isEmpty)
            continue;
        const eTeamID captain = DrawFreeCaptain(captains);
        // Marking the team filled and storing its captain at once makes the next draw avoid that
        // captain.
        team.isEmpty = false;
        team.captain = captain;
        team.sidekick = static_cast<eSidekickID>(zkRandom(NUM_SIDEKICKS, &zkDefaultSeed));
        // Locks the captain in the grid too, matching what ConfirmTeam does for a manual choice.
        if (mCaptainGrid != nullptr)
            mCaptainGrid->SetValid(captain, false);
        filled = true;
    }
    // With nothing to fill, the selection and the scroll position stay where they are.
    if (!filled)
        return;
    // Scrolls to the end of the list: six teams with four visible rows give an offset of 2.
    mRowOffset = NumTeams() - NumVisibleRows();
    const s32 last = NumVisibleRows() - 1;
    // The highlight is moved by calling the callbacks directly, the old row's first, so that one
    // row remains highlighted.
    if (mMenuItems.mNumItemsAdded > last && mMenuItems.mCurrentIndex != last) {
        MenuItem<TLComponentInstance>& old = mMenuItems.mMenuItems[mMenuItems.mCurrentIndex];
        old.mCallbacks[MenuItem<TLComponentInstance>::UNHIGHLIGHT](old.mType);
        mMenuItems.mCurrentIndex = last;
        MenuItem<TLComponentInstance>& now = mMenuItems.mMenuItems[last];
        now.mCallbacks[MenuItem<TLComponentInstance>::HIGHLIGHT](now.mType);
    }
    mCurrentRow = mRowOffset + mMenuItems.mCurrentIndex;
    UpdateForCurrentRow();
}

void TournTeamSetupSceneV2::Proceed()
{
    GameInfoManager* info = Info();
    // Checked again here although Start tests the validity too, because a cup and the game
    // information are also required.
    if (info == nullptr || mTournInfo.m_cup == nullptr || GetTeamValidity() != 1) {
        zkPrintf("Error: tournament team set-up: no tournament to start\n");
        return;
    }
    BaseCup* cup = mTournInfo.m_cup;
    cup->mHumanTeams = 0;
    // Builds a bit mask by captain, not by row: human captains with IDs 2 and 5 give 4 + 32 = 36.
    for (s32 t = 0; t < NumTeams(); ++t)
        if (mTeamData[t].isHumanPlayer)
            cup->mHumanTeams = static_cast<u16>(cup->mHumanTeams | (1u << mTeamData[t].captain));
    info->SetMode(GM_TOURNAMENT);
    eTeamID captains[kMaxTeams];
    eSidekickID sidekicks[kMaxTeams];
    // Copies the whole array, so entries beyond the team count carry their defaults.
    for (s32 t = 0; t < kMaxTeams; ++t) {
        captains[t] = mTeamData[t].captain;
        sidekicks[t] = mTeamData[t].sidekick;
    }
    const bool league = mTournInfo.m_tournMode == TM_LEAGUE;
    if (league) {
        info->SetupRoundRobinSchedule(captains, sidekicks);
        info->SetPreviousTeamStats();
        info->IncreaseRoundNumber();
    } else {
        // The starting round is set before the knockout is built: -3 for a cup of two rounds, -4
        // otherwise.
        info->mCurrentCup->mRoundNumber = info->mCurrentCup->GetNumRounds() == 2 ? -3 : -4;
        info->SetupTournamentKnockout(captains, sidekicks);
    }
    // Runs after either kind of schedule exists, since it looks for the next match in it.
    AdvanceTournamentToNextMatch(*info);
    info->SetResultsOfLastUserGame(RESULT_CUP_START);
    GameSceneManager* menus = GameSceneManager::s_pInstance;
    if (menus != nullptr)
        menus->Pop();
    // A single human team is recorded as the user's; with several, none is singled out.
    if (info->GetNumHumanTeams() == 1)
        for (s32 t = 0; t < NumTeams(); ++t)
            if (mTeamData[t].isHumanPlayer) {
                info->SetUserSelectedCupTeam(mTeamData[t].captain);
                break;
            }
    if (menus == nullptr)
        return;
    const SceneList hub = league ? SCENE_TOURNAMENT_STANDINGS_ANIM : SCENE_TOURNAMENT_STANDINGS;
    // The standings scene does the saving, prompted by this flag.
    if (auto* scene = static_cast<CupHubScene*>(menus->Push(hub, SCREEN_FORWARD, false)))
        scene->mDoAutoSave = true;
}

void TournTeamSetupSceneV2::Move(s32 direction)
{
    const MenuResult moved = direction < 0 ? mMenuItems.MovePrevious() : mMenuItems.MoveNext();
    // The cursor is at the edge of the visible rows, so the list scrolls under it if teams remain
    // in that direction.
    if (moved != RES_OK) {
        // With six teams, going down works from offset 1 (1 + 3 < 5) but not from offset 2 (2 + 3
        // = 5), where the last team is already visible.
        const bool canScroll = direction < 0 ? mRowOffset >= 1 : mRowOffset + 3 < NumTeams() - 1;
        if (!canScroll) {
            FEAudio::PlayAnimAudioEvent("sfx_deny", false);
            return;
        }
        mRowOffset += direction;
    }
    // Holds for both cases: either the menu index or the offset has changed by one.
    mCurrentRow = mRowOffset + mMenuItems.mCurrentIndex;
    UpdateForCurrentRow();
    FEAudio::PlayAnimAudioEvent(direction < 0 ? "sfx_menu_move_up" : "sfx_menu_move_down", false);
}

void TournTeamSetupSceneV2::UpdateScrolling()
{
    GameSceneManager* menus = GameSceneManager::s_pInstance;
    if (Pressed(kButtonA)) {
        // Runs the callback stored for the highlighted row, which opens the captain chooser.
        mMenuItems.ApplyCurrent();
        FEAudio::PlayAnimAudioEvent("sfx_accept", false);
    } else if (Pressed(kButtonB)) {
        if (menus != nullptr)
            menus->Push(SCENE_CUP_OPTIONS_INITIAL_TOURN, SCREEN_BACK, true);
        FEAudio::PlayAnimAudioEvent("sfx_back", false);
    } else if (Pressed(kButtonY)) {
        AutoFill();
        // Filling the last empty slot can make the teams valid, so the prompt is checked again.
        UpdatePrompt();
    } else if (AutoPressed(PAD_DPAD_UP)) {
        Move(-1);
    } else if (AutoPressed(PAD_DPAD_DOWN)) {
        Move(+1);
    } else if (AutoPressed(PAD_DPAD_LEFT) || AutoPressed(PAD_DPAD_RIGHT)) {
        // Both directions flip the same setting; the direction just selects the sound.
        const bool left = AutoPressed(PAD_DPAD_LEFT);
        TeamData& team = mTeamData[mCurrentRow];
        // An empty team has no controller to switch, so the press is ignored without a sound.
        if (!team.isEmpty) {
            team.isHumanPlayer = !team.isHumanPlayer;
            // The icon is addressed by on-screen row, so the scroll offset is taken off again.
            UpdateControllerIcon(mCurrentRow - mRowOffset);
            UpdatePrompt();
            FEAudio::PlayAnimAudioEvent(left ? "sfx_option_scroll_left" : "sfx_option_scroll_right", false);
        }
    } else if (Pressed(kButtonStart)) {
        const s32 validity = GetTeamValidity();
        if (validity == 1) {
            Proceed();
            FEAudio::PlayAnimAudioEvent("sfx_accept", false);
        } else if (menus != nullptr) {
            // The popup names the obstacle: -1 asks for the slots to be filled, and otherwise a
            // human player is missing.
            if (auto* popup = static_cast<FEPopupMenu*>(menus->Push(SCENE_POPUP_MENU, SCREEN_NOTHING, false)))
                popup->Create(validity == -1 ? POPUP_FILLALLSLOTS : POPUP_NO_HUMAN_TOURNAMENT);
        }
    }
}

void TournTeamSetupSceneV2::ConfirmTeam()
{
    TeamData& team = mTeamData[mCurrentRow];
    team.captain = mCurrentCaptain;
    team.sidekick = mCurrentSK;
    team.isEmpty = false;
    // From here on the other teams cannot pick this captain.
    if (mCaptainGrid != nullptr)
        mCaptainGrid->SetValid(mCurrentCaptain, false);
    UpdateRow(mCurrentRow - mRowOffset);
}

void TournTeamSetupSceneV2::UpdateCaptainChoice()
{
    if (Pressed(kButtonA)) {
        // Refuses a captain the grid marks as invalid, such as one held by another team, and stays
        // in the chooser.
        if (!mCaptainGrid->IsValid(mCurrentCaptain)) {
            FEAudio::PlayAnimAudioEvent("sfx_deny", false);
            return;
        }
        FEAudio::PlayAnimAudioEvent("sfx_accept", false);
        FECharacterSound::PlayCaptainName(mCurrentCaptain);
        if (mCurrentCaptain == TEAM_MYSTERY) {
            // The super team brings its own sidekicks: the one last under the cursor is stored as it is.
            ConfirmTeam();
            ChangeState(STATE_CAPTAIN, STATE_SCROLLING);
        } else {
            ChangeState(STATE_CAPTAIN, STATE_SIDEKICK);
        }
    } else if (Pressed(kButtonB)) {
        const TeamData& team = mTeamData[mCurrentRow];
        // Undoes the unlocking done by StartChooseCaptain, since the team keeps its old captain.
        if (!team.isEmpty)
            mCaptainGrid->SetValid(team.captain, false);
        ChangeState(STATE_CAPTAIN, STATE_SCROLLING);
        // Drops the unconfirmed choice, so the cursor and the name panel show the stored captain
        // next time.
        mCurrentCaptain = team.captain;
        mCaptainGrid->MoveHighlightToTarget(mCurrentCaptain);
        UpdateCaptainName();
        FEAudio::PlayAnimAudioEvent("sfx_back", false);
    } else {
        // The grid reads the pads when neither A nor B was pressed, so the cursor cannot move in
        // the frame of a decision.
        mCaptainGrid->Update(FE_ALL_PADS);
        if (mCaptainGrid->mHasChangedSinceLastUpdate) {
            mCurrentCaptain = mCaptainGrid->GetSelectedItem();
            SetSlide(mComponents[PANEL_NAME], "Slide1");
            UpdateCaptainName();
        }
    }
}

void TournTeamSetupSceneV2::UpdateSidekickChoice()
{
    if (Pressed(kButtonA)) {
        // Sidekicks need no validity test: several teams may have the same one. Confirming before
        // the state change lets the prompt count this team.
        ConfirmTeam();
        ChangeState(STATE_SIDEKICK, STATE_SCROLLING);
        FEAudio::PlayAnimAudioEvent("sfx_accept", false);
        FECharacterSound::PlaySidekickName(mCurrentSK);
    } else if (Pressed(kButtonB)) {
        ChangeState(STATE_SIDEKICK, STATE_CAPTAIN);
        // Reverts the sidekick to the stored one; the captain picked a step earlier stays as the
        // working choice and is still unconfirmed.
        mCurrentSK = mTeamData[mCurrentRow].sidekick;
        mSKGrid->MoveHighlightToTarget(mCurrentSK);
        FEAudio::PlayAnimAudioEvent("sfx_back", false);
    } else {
        mSKGrid->Update(FE_ALL_PADS);
        if (mSKGrid->mHasChangedSinceLastUpdate) {
            mCurrentSK = mSKGrid->GetSelectedItem();
            // Selects the slide that holds the sidekick's name before UpdateSKName looks for it.
            SetSlide(mComponents[PANEL_NAME], "Slide2");
            UpdateSKName();
        }
    }
}

void TournTeamSetupSceneV2::Update(f32 dt)
{
    BaseSceneHandler::Update(dt);
    if (m_pFEPresentation == nullptr)
        return;
    if (mCurrentState == STATE_IN) {
        const TLSlide* slide = m_pFEPresentation->m_pActiveSlide;
        // Input is ignored until the intro slide reaches its end.
        if (slide != nullptr && m_pFEPresentation->m_fCurrentTime < slide->m_fStartTime + slide->m_fDuration)
            return;
        // Must precede SceneCreated, which builds the menu and grids just in this state; the new
        // slide must be active too, because the components are looked up on it.
        mCurrentState = STATE_SCROLLING;
        m_pFEPresentation->SetActiveSlide("CHANGER");
        SceneCreated();
        return;
    }
    if (mTicker != nullptr) {
        TLSlide* slide = m_pFEPresentation->m_pActiveSlide;
        TLComponentInstance* ticker = FEFinder<TLComponentInstance>::Find(slide, "Layer", "Component");
        // The message starts to scroll once the ticker's own slide has finished, and it keeps
        // running while a captain or sidekick is chosen.
        if (IsSlidePlayedOut(ActiveSlide(ticker)))
            mTicker->Update(dt);
    }
    switch (mCurrentState) {
    case STATE_SCROLLING:
        UpdateScrolling();
        // Refreshed after the input, since a move or an automatic fill may have changed the
        // selected team.
        UpdateArrows();
        break;
    case STATE_CAPTAIN:
        // UpdateCaptainChoice uses the grid without testing it, so the test is made here; the
        // sidekick case does the same.
        if (mCaptainGrid != nullptr)
            UpdateCaptainChoice();
        break;
    case STATE_SIDEKICK:
        if (mSKGrid != nullptr)
            UpdateSidekickChoice();
        break;
    default:
        break;
    }
}
