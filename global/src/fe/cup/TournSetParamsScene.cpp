// The tournament parameters.
#include "global/src/fe/cup/TournSetParamsScene.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/fe/FEFinder.h"
#include "engine/global/src/fe/FEInput.h"
#include "global/src/db/Cup.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/fe/FEAudio.h"
#include "global/src/fe/FENameHelpers.h"
#include "global/src/fe/GameSceneManager.h"
#include "global/src/fe/OptionsSubMenu.h"
#include "global/src/pad/PadActions.h"

namespace {

// Lets the player set up a custom tournament on three rows, each paired with a list of values.
// SceneCreated builds the rows, then the lists, then applies the defaults of the chosen kind.
// Update turns pad input into row moves, value changes or a confirmation. The kind row governs the
// other two: changing it resets the team count and shows or hides the games row. Confirm reads the
// lists back, fills the game database's tournament and moves on once a cup was built.
constexpr s32 kButtonA = 0x100;
constexpr s32 kButtonB = 0x200;
constexpr s32 kFirstTeamCount = 3; // value i of the teams row stands for i + 3 teams
constexpr s32 kWrapSkipDisabled =
    MenuList<TLComponentInstance>::FLAG_WRAP | MenuList<TLComponentInstance>::FLAG_SKIP_DISABLED;

// Both tables are indexed by Row, so their order has to match that enum.
const char* const kRowNames[TournSetParamsScene::kNumRows] = {"MENU ITEM1", "MENU ITEM2", "MENU ITEM3"};
const char* const kValueNames[TournSetParamsScene::kNumRows] = {"CHOICES", "numbers", "numbers2"};
// Team counts 3 to 8 a knockout does not take (it needs 4 or 8).
constexpr bool kKnockoutDisabledTeams[6] = {true, false, true, true, true, false};

TLComponentInstance* FindUnderLayer(FEPresentation* presentation, const char* name)
{
    TLSlide* slide = presentation != nullptr ? presentation->m_pActiveSlide : nullptr;
    auto* found = FEFinder<TLComponentInstance>::Find(slide, "Layer", name);
    // A missing component is logged and returned as null; the list building and the visibility
    // changes test for that.
    if (found == nullptr)
        zkPrintf("Error: custom_tournament_options_v2: missing Layer/%s\n", name);
    return found;
}

} // namespace

TournSetParamsScene::TournSetParamsScene() = default;

TournSetParamsScene::~TournSetParamsScene()
{
    for (SlideMenuList*& list : mSlideMenuLists) {
        delete list;
        list = nullptr;
    }
}

void TournSetParamsScene::SceneCreated()
{
    for (s32 i = 0; i < kNumRows; ++i) {
        TLComponentInstance* row = FindUnderLayer(m_pFEPresentation, kRowNames[i]);
        mMenuItems.AddItem(row, {}, MenuList<TLComponentInstance>::Function(SingleHighlite::OpenItem),
                           MenuList<TLComponentInstance>::Function(SingleHighlite::CloseItem));
        // The first row opens with its sound suppressed, so entering the screen does not play a
        // highlight sound.
        if (i == 0) {
            SingleHighlite::TempDisableSound();
            SingleHighlite::OpenItem(row);
        } else {
            SingleHighlite::CloseItem(row);
        }
    }
    mMenuItems.mFlags = kWrapSkipDisabled;
    // The lists must exist before ApplyMenuDefaults, which reads the kind from the first of them.
    for (s32 i = 0; i < kNumRows; ++i)
        BuildSubMenuList(i, FindUnderLayer(m_pFEPresentation, kValueNames[i]));
    if (mSlideMenuLists[ROW_TEAMS] != nullptr)
        mSlideMenuLists[ROW_TEAMS]->mFlags = kWrapSkipDisabled;
    ApplyMenuDefaults();
}

void TournSetParamsScene::BuildSubMenuList(s32 row, TLComponentInstance* component)
{
    // Deleting the old list first lets a row be rebuilt without leaking; deleting null does
    // nothing.
    delete mSlideMenuLists[row];
    mSlideMenuLists[row] = component != nullptr ? new SlideMenuList(component) : nullptr;
    if (mSlideMenuLists[row] != nullptr)
        OptionsSubMenu::FillSubMenuList(mSlideMenuLists[row], true, 0);
}

s32 TournSetParamsScene::GetValue(s32 row) const
{
    return mSlideMenuLists[row] != nullptr ? mSlideMenuLists[row]->GetValue() : -1;
}

void TournSetParamsScene::ApplyMenuDefaults()
{
    // Value 0 of the kind row is the league; a missing list gives -1 and so counts as a knockout.
    m_isLeagueMode = GetValue(ROW_KIND) == 0;
    MenuItem<TLComponentInstance>& gamesRow = mMenuItems.mMenuItems[ROW_GAMES];
    // Disabling makes the menu skip the row, and hiding takes it off the screen; a knockout needs
    // both.
    gamesRow.mDisabled = !m_isLeagueMode;
    if (gamesRow.mType != nullptr)
        gamesRow.mType->m_bVisible = m_isLeagueMode;
    if (SlideMenuList* teams = mSlideMenuLists[ROW_TEAMS]) {
        // Entry 0 stands for three teams and entry 1 for four, so a knockout starts on a count it
        // accepts.
        teams->Start(m_isLeagueMode ? 0 : 1);
        // The bound of 6 keeps the index inside the table should the component have more slides
        // than team counts.
        for (s32 i = 0; i < teams->mNumItemsAdded; ++i)
            teams->mMenuItems[i].mDisabled = !m_isLeagueMode && i < 6 && kKnockoutDisabledTeams[i];
    }
    if (SlideMenuList* games = mSlideMenuLists[ROW_GAMES]) {
        games->Start(0);
        games->mMenuItems[0].mDisabled = !m_isLeagueMode;
        if (games->mComponentInstance != nullptr)
            games->mComponentInstance->m_bVisible = m_isLeagueMode;
    }
}

bool TournSetParamsScene::Confirm()
{
    GameInfoManager* info = GameInfoManager::s_pInstance;
    GameSceneManager* menus = GameSceneManager::s_pInstance;
    if (info == nullptr || menus == nullptr)
        return false;
    m_isLeagueMode = GetValue(ROW_KIND) == 0;
    // For example, entry 5 gives 5 + 3 = 8 teams, and entry 1 gives 4.
    m_numTeams = GetValue(ROW_TEAMS) + kFirstTeamCount;
    m_numGames = GetValue(ROW_GAMES) == 0 ? 1 : 2;
    CustomTournament& tournament = info->mCustomTournamentInfo;
    tournament.m_tournMode = m_isLeagueMode ? TM_LEAGUE : TM_KNOCKOUT;
    tournament.m_numTeams = static_cast<u8>(m_numTeams);
    // A knockout has no games per pairing: the stored value stays for the next league.
    if (m_isLeagueMode)
        tournament.m_numGamesPerTeam = static_cast<u8>(m_numGames);
    // A choice the tournament cannot be built for (reported by ConstructCup) keeps the screen and the mode.
    if (tournament.ConstructCup() == nullptr)
        return false;
    // The mode changes after the cup is built, so a refused choice leaves the game in its former
    // mode.
    info->SetMode(GM_TOURNAMENT);
    // The new cup starts from the user's own gameplay options.
    if (info->mCurrentCup != nullptr)
        info->mCurrentCup->mCupSettings = info->mUserInfo.mGameplayOptions;
    menus->Push(SCENE_CUP_OPTIONS_INITIAL_TOURN, SCREEN_FORWARD, true);
    return true;
}

void TournSetParamsScene::ChangeValue(s32 direction)
{
    const s32 row = mMenuItems.mCurrentIndex;
    SlideMenuList* list = row >= 0 && row < kNumRows ? mSlideMenuLists[row] : nullptr;
    if (list == nullptr)
        return;
    const MenuResult moved = direction < 0 ? list->MovePrevious() : list->MoveNext();
    // A list that cannot move plays the deny sound and keeps its value.
    if (moved != RES_OK) {
        FEAudio::PlayAnimAudioEvent("sfx_deny", false);
        return;
    }
    FEAudio::PlayAnimAudioEvent(direction < 0 ? "sfx_option_scroll_left" : "sfx_option_scroll_right", false);
    // Switching the kind discards earlier choices: a league set to 7 teams becomes a knockout of
    // 4, and switching back gives 3.
    if (row == ROW_KIND)
        ApplyMenuDefaults();
}

void TournSetParamsScene::Update(f32 dt)
{
    BaseSceneHandler::Update(dt);
    if (g_pFEInput == nullptr)
        return;
    FEInput& input = *g_pFEInput;
    if (input.JustPressed(FE_ALL_PADS, kButtonA, false)) {
        // Confirm runs while the argument is evaluated, so the sound reflects whether it
        // succeeded.
        FEAudio::PlayAnimAudioEvent(Confirm() ? "sfx_accept" : "sfx_deny", false);
    } else if (input.JustPressed(FE_ALL_PADS, kButtonB, false)) {
        if (GameSceneManager* menus = GameSceneManager::s_pInstance) {
            // The stack is emptied before the push; the other order would remove the main menu
            // again.
            menus->PopEntireStack();
            menus->Push(SCENE_MAIN_MENU, SCREEN_BACK, false);
        }
        FEAudio::PlayAnimAudioEvent("sfx_back", false);
    } else if (input.IsAutoPressed(FE_ALL_PADS, PAD_DPAD_UP, true)) {
        mMenuItems.MovePrevious();
    } else if (input.IsAutoPressed(FE_ALL_PADS, PAD_DPAD_DOWN, true)) {
        mMenuItems.MoveNext();
    } else if (input.IsAutoPressed(FE_ALL_PADS, PAD_DPAD_LEFT, true)) {
        ChangeValue(-1);
    } else if (input.IsAutoPressed(FE_ALL_PADS, PAD_DPAD_RIGHT, true)) {
        ChangeValue(+1);
    }
}
