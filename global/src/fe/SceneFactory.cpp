// The scene table: one row per scene number, in number order.
#include "global/src/fe/SceneFactory.h"

#include "global/src/fe/BackgroundScene.h"
#include "global/src/fe/BraggingRights.h"
#include "global/src/fe/CrossFaderScene.h"
#include "global/src/fe/CupTrophyScene.h"
#include "global/src/fe/FEPopupMenu.h"
#include "global/src/fe/LessonScene.h"
#include "global/src/fe/LessonSelectScene.h"
#include "global/src/fe/MilestoneTrophyScene.h"
#include "global/src/fe/MoviePlayerScene.h"
#include "global/src/fe/OptionsScene.h"
#include "global/src/fe/PauseMenuScene.h"
#include "global/src/fe/PauseOptionsScene.h"
#include "global/src/fe/PausePostGameScene.h"
#include "global/src/fe/QVNMessengerScene.h"
#include "global/src/fe/QuickGameplayOptionsScene.h"
#include "global/src/fe/SHChooseSides2.h"
#include "global/src/fe/SHMainMenu.h"
#include "global/src/fe/SaveLoadScene.h"
#include "global/src/fe/ScrollingTickerScene.h"
#include "global/src/fe/SpoilsScene.h"
#include "global/src/fe/SuperLoadingScene.h"
#include "global/src/fe/TitleScene.h"
#include "global/src/fe/cup/ChooseCupSceneV2.h"
#include "global/src/fe/cup/CupCheaterScene.h"
#include "global/src/fe/cup/CupChooseCaptainSceneV2.h"
#include "global/src/fe/cup/CupHubScene.h"
#include "global/src/fe/cup/CupOptionsScene.h"
#include "global/src/fe/cup/SuperTeamScene.h"
#include "global/src/fe/cup/TournSetParamsScene.h"
#include "global/src/fe/cup/TournTeamSetupSceneV2.h"
#include "global/src/fe/friendly/ChooseCaptainsSceneV2.h"
#include "global/src/fe/friendly/LoadingTransitionScene.h"
#include "global/src/fe/friendly/StadiumSelectSceneV2.h"
#include "global/src/fe/overlay/GoalOverlay.h"
#include "global/src/fe/overlay/HUDOverlay.h"
#include "global/src/fe/overlay/InGameTextOverlay.h"
#include "global/src/fe/overlay/SummaryOverlay.h"
#include "global/src/fe/overlay/WinnerOverlay.h"

#include <iterator>

namespace {

// The trade-show build's own title and captain choice.
constexpr const char* kTradeShowTitle = "art/fe/start_screen_v2_german.fen";
// Unlike the title path above, this one starts with a slash, as the regular captain row in the
// table does. Nothing in the factory normalises paths, so the string reaches the loader exactly as
// written here.
constexpr const char* kTradeShowCaptains = "/art/fe/choose_captains_kiosk_v3.fen";

// SceneEntry::mpCreate is a plain function pointer without parameters, so constructor arguments
// have to be fixed at compile time. Making them template parameters gives each combination its own
// function whose address can stand in a table row. The standings rows use <false, false>, <true,
// false> for the _ANIM ids and <false, true> for the _FINAL_ANIM ids.
template <bool doAnimations, bool finalAnimations>
BaseSceneHandler* MakeHub()
{
    // The cup, super cup and tournament rows share these instances, so the constructor arguments
    // do not tell the hub which of the three it was created for.
    return new CupHubScene(doAnimations, finalAnimations);
}

// Screens and overlays with a default constructor.
template <typename Screen>
BaseSceneHandler* MakeScreen()
{
    // Returning the new object as a BaseSceneHandler pointer requires Screen to derive from
    // BaseSceneHandler, so a row naming an unrelated class fails to compile.
    return new Screen();
}

// Rows exist for ST_SAVE, ST_LOAD, ST_ASK_SAVE and ST_ASK_LOAD. The remaining eSaveLoad values,
// such as ST_FORMAT, have no scene number and cannot be reached through the table.
template <eSaveLoad kind>
BaseSceneHandler* MakeSaveLoad()
{
    // Just the kind is passed. mNextScene and mIsAutoSaving are not set here, so code that needs
    // them must fill them in on the handler it gets back.
    return new SaveLoadScene(kind);
}

// The pause menu's two variants are plain functions instead of a template. Each has a package file
// of its own, so the constant given here must match the file in the same row.
BaseSceneHandler* MakePause()
{
    return new PauseMenuScene(SC_REGULAR_PAUSE);
}

// Used by the IGSCENE_VANTORS_101_PAUSE row with pausemenu101_v3.fen; it creates the same class as
// MakePause and differs in the constant alone.
BaseSceneHandler* MakePause101()
{
    return new PauseMenuScene(SC_101_PAUSE);
}

// The audio and visual rows load the same package, pause_options_v2.fen, so this mode is what
// makes them two different screens.
template <PauseOptionsScene::Mode mode>
BaseSceneHandler* MakePauseOptions()
{
    return new PauseOptionsScene(mode);
}

// ENDGAME and PAUSE also share one package, summary.fen; the context given to the constructor is
// the sole difference between the two summary rows.
template <eSummaryContext context>
BaseSceneHandler* MakeSummary()
{
    return new SummaryOverlay(context);
}

// Five rows use this: FRIENDLY, CUP, SUPERCUP and TOURNAMENT with choose_sides_v3.fen, and PAUSE
// with choose_sides_v4.fen. The handler therefore has to work with both packages.
template <SHChooseSides2::eCSContext context>
BaseSceneHandler* MakeSides()
{
    return new SHChooseSides2(context);
}

// The forward scene comes first and the back scene second. Both are SceneList values, so swapping
// them still compiles and would reverse the navigation. For the super cup row, forward is
// SCENE_SUPER_CUP_CHOOSE_CAPTAIN and back is SCENE_SUPER_CUP_CHOOSE_CUP.
template <SceneList forwardScene, SceneList backScene>
BaseSceneHandler* MakeCupOptions()
{
    return new CupOptionsScene(forwardScene, backScene);
}

// The cup and super cup rows share choose_cup_v2.fen, so the flag alone separates them.
template <bool isSuperCup>
BaseSceneHandler* MakeChooseCup()
{
    return new ChooseCupSceneV2(isSuperCup);
}

// Works like MakeChooseCup: one package for both rows, with the flag telling the handler which
// competition it serves.
template <bool isSuperCup>
BaseSceneHandler* MakeCupCaptain()
{
    return new CupChooseCaptainSceneV2(isSuperCup);
}

// The trade-show build replaces the package file of this scene but not its creator, so this
// handler must cope with either layout.
BaseSceneHandler* MakeCaptains()
{
    return new ChooseCaptainsSceneV2(ChooseCaptainsSceneV2::ST_CHOOSE_CAPTAINS);
}

// GetSceneEntry uses the scene number as the index and never compares mScene, so a row's position
// decides which scene it serves. Insert a new row at the place its id has in SceneList. A number
// without a handler still needs a row, as OVERLAY_START shows: dropping it would shift the ten
// overlays after it by one.
const SceneEntry kSceneEntryTable[] = {
    {SCENE_FRIENDLY_BACKGROUND, "art/fe/background.fen",
     MakeScreen<BackgroundScene>, "SCENE_FRIENDLY_BACKGROUND"},
    {SCENE_ZIBBO_BACKGROUND, "art/fe/zibbobg.fen", MakeScreen<BackgroundScene>, "SCENE_ZIBBO_BACKGROUND"},
    {SCENE_TITLE, "art/fe/start_screen_v2.fen", MakeScreen<TitleScene>, "SCENE_TITLE"},
    {SCENE_MAIN_MENU, "art/fe/main_menuv2.fen", MakeScreen<SHMainMenu>, "SCENE_MAIN_MENU"},
    {SCENE_CHOOSE_SIDES_FRIENDLY, "art/fe/choose_sides_v3.fen",
     MakeSides<SHChooseSides2::FRIENDLY>, "SCENE_CHOOSE_SIDES_FRIENDLY"},
    {SCENE_CHOOSE_SIDES_CUP, "art/fe/choose_sides_v3.fen", MakeSides<SHChooseSides2::CUP>, "SCENE_CHOOSE_SIDES_CUP"},
    {SCENE_CHOOSE_SIDES_SUPER_CUP, "art/fe/choose_sides_v3.fen",
     MakeSides<SHChooseSides2::SUPERCUP>, "SCENE_CHOOSE_SIDES_SUPER_CUP"},
    {SCENE_CHOOSE_SIDES_TOURNAMENT, "art/fe/choose_sides_v3.fen",
     MakeSides<SHChooseSides2::TOURNAMENT>, "SCENE_CHOOSE_SIDES_TOURNAMENT"},
    {SCENE_CHOOSE_CAPTAINS, "/art/fe/choose_captains_v3.fen", MakeCaptains, "SCENE_CHOOSE_CAPTAINS"},
    {SCENE_STADIUM_SELECT, "art/fe/choose_stadiums_v2.fen", MakeScreen<StadiumSelectSceneV2>, "SCENE_STADIUM_SELECT"},
    {SCENE_CUP_CHEATER, "art/fe/cup_cheater.fen", MakeScreen<CupCheaterScene>, "SCENE_CUP_CHEATER"},
    {SCENE_CUP_BACKGROUND, "art/fe/cup_background.fen", MakeScreen<BackgroundScene>, "SCENE_CUP_BACKGROUND"},
    {SCENE_SUPER_CUP_BACKGROUND, "art/fe/super_cup_background.fen",
     MakeScreen<BackgroundScene>, "SCENE_SUPER_CUP_BACKGROUND"},
    {SCENE_CUP_CHOOSE_CUP, "art/fe/choose_cup_v2.fen", MakeChooseCup<false>, "SCENE_CUP_CHOOSE_CUP"},
    {SCENE_SUPER_CUP_CHOOSE_CUP, "art/fe/choose_cup_v2.fen", MakeChooseCup<true>, "SCENE_SUPER_CUP_CHOOSE_CUP"},
    {SCENE_CUP_CHOOSE_CAPTAIN, "art/fe/cup_choose_captains_v3.fen", MakeCupCaptain<false>,
     "SCENE_CUP_CHOOSE_CAPTAIN"},
    {SCENE_SUPER_CUP_CHOOSE_CAPTAIN, "art/fe/cup_choose_captains_v3.fen", MakeCupCaptain<true>,
     "SCENE_SUPER_CUP_CHOOSE_CAPTAIN"},
    {SCENE_CUP_STANDINGS, "art/fe/cup_standings_v2.fen",
     MakeHub<false, false>, "SCENE_CUP_STANDINGS"},
    {SCENE_CUP_STANDINGS_ANIM, "art/fe/cup_standings_v2.fen",
     MakeHub<true, false>, "SCENE_CUP_STANDINGS_ANIM"},
    {SCENE_CUP_STANDINGS_FINAL_ANIM, "art/fe/cup_standings_v2.fen",
     MakeHub<false, true>, "SCENE_CUP_STANDINGS_FINAL_ANIM"},
    {SCENE_SUPER_CUP_STANDINGS, "art/fe/cup_standings_v2.fen",
     MakeHub<false, false>, "SCENE_SUPER_CUP_STANDINGS"},
    {SCENE_SUPER_CUP_STANDINGS_ANIM, "art/fe/cup_standings_v2.fen",
     MakeHub<true, false>, "SCENE_SUPER_CUP_STANDINGS_ANIM"},
    {SCENE_SUPER_CUP_STANDINGS_FINAL_ANIM, "art/fe/cup_standings_v2.fen",
     MakeHub<false, true>, "SCENE_SUPER_CUP_STANDINGS_FINAL_ANIM"},
    {SCENE_TOURNAMENT_STANDINGS, "art/fe/cup_standings_v2.fen",
     MakeHub<false, false>, "SCENE_TOURNAMENT_STANDINGS"},
    {SCENE_TOURNAMENT_STANDINGS_ANIM, "art/fe/cup_standings_v2.fen",
     MakeHub<true, false>, "SCENE_TOURNAMENT_STANDINGS_ANIM"},
    {SCENE_TOURNAMENT_STANDINGS_FINAL_ANIM, "art/fe/cup_standings_v2.fen",
     MakeHub<false, true>, "SCENE_TOURNAMENT_STANDINGS_FINAL_ANIM"},
    {SCENE_CUP_SUPER_TEAM, "art/fe/super_team_reveal_v3.fen", MakeScreen<SuperTeamScene>, "SCENE_CUP_SUPER_TEAM"},
    {SCENE_POPUP_MENU, "art/fe/popup_menu.fen", MakeScreen<FEPopupMenu>, "SCENE_POPUP_MENU"},
    {SCENE_TROPHY_ROOM, "art/fe/spoils_menu_v2.fen", MakeScreen<SpoilsScene>, "SCENE_TROPHY_ROOM"},
    {SCENE_SCROLLING_TICKER, "art/fe/ticker.fen", MakeScreen<ScrollingTickerScene>, "SCENE_SCROLLING_TICKER"},
    {SCENE_MAIN_BACKGROUND, "art/fe/mainstart_background.fen",
     MakeScreen<BackgroundScene>, "SCENE_MAIN_BACKGROUND"},
    {SCENE_SAVE, "art/fe/saving_loading.fen", MakeSaveLoad<ST_SAVE>, "SCENE_SAVE"},
    {SCENE_LOAD, "art/fe/saving_loading.fen", MakeSaveLoad<ST_LOAD>, "SCENE_LOAD"},
    {SCENE_ASK_SAVE, "art/fe/saving_loading.fen", MakeSaveLoad<ST_ASK_SAVE>, "SCENE_ASK_SAVE"},
    {SCENE_ASK_LOAD, "art/fe/saving_loading.fen", MakeSaveLoad<ST_ASK_LOAD>, "SCENE_ASK_LOAD"},
    {SCENE_TOURN_SETPARAMS, "art/fe/custom_tournament_options_v2.fen",
     MakeScreen<TournSetParamsScene>, "SCENE_TOURN_SETPARAMS"},
    {SCENE_TOURN_SETTEAMS, "art/fe/custom_tournament_capt_chooser.fen",
     MakeScreen<TournTeamSetupSceneV2>, "SCENE_TOURN_SETTEAMS"},
    {SCENE_OPTIONS, "art/fe/main_options_v2.fen", MakeScreen<OptionsScene>, "SCENE_OPTIONS"},
    {SCENE_LEGAL, "art/fe/englegal.fen", MakeScreen<CrossFaderScene>, "SCENE_LEGAL"},
    {SCENE_CUP_OPTIONS_INITIAL_CUP, "art/fe/main_options_v2.fen",
     MakeCupOptions<SCENE_CUP_CHOOSE_CAPTAIN, SCENE_CUP_CHOOSE_CUP>, "SCENE_CUP_OPTIONS_INITIAL_CUP"},
    {SCENE_CUP_OPTIONS_INITIAL_SUPER, "art/fe/main_options_v2.fen",
     MakeCupOptions<SCENE_SUPER_CUP_CHOOSE_CAPTAIN, SCENE_SUPER_CUP_CHOOSE_CUP>, "SCENE_CUP_OPTIONS_INITIAL_SUPER"},
    {SCENE_CUP_OPTIONS_INITIAL_TOURN, "art/fe/main_options_v2.fen",
     MakeCupOptions<SCENE_TOURN_SETTEAMS, SCENE_TOURN_SETPARAMS>, "SCENE_CUP_OPTIONS_INITIAL_TOURN"},
    {SCENE_SUPER_LOADING, "art/fe/loadingtest.fen",
     MakeScreen<SuperLoadingScene>, "SCENE_SUPER_LOADING"},
    {SCENE_CUP_TROPHY, "art/fe/spoils_battles_history_v2.fen", MakeScreen<CupTrophyScene>, "SCENE_CUP_TROPHY"},
    {SCENE_MILESTONE_TROPHY, "art/fe/spoils_milestone_history_v2.fen",
     MakeScreen<MilestoneTrophyScene>, "SCENE_MILESTONE_TROPHY"},
    {SCENE_CUP_BRAG, "art/fe/bragging_rights.fen", MakeScreen<BraggingRightsScene>, "SCENE_CUP_BRAG"},
    {SCENE_TOURNEY_BRAG, "art/fe/player_awards_v3.fen", MakeScreen<BraggingRightsOverlay>, "SCENE_TOURNEY_BRAG"},
    {SCENE_MOVIE_PLAYER, "art/fe/movieplayer.fen", MakeScreen<MoviePlayerScene>, "SCENE_MOVIE_PLAYER"},
    {SCENE_QUICK_GAMEPLAY_OPTIONS, "art/fe/main_options_v2.fen",
     MakeScreen<QuickGameplayOptionsScene>, "SCENE_QUICK_GAMEPLAY_OPTIONS"},
    {SCENE_LOADING_TRANSITION, "art/fe/vs_transition.fen",
     MakeScreen<LoadingTransitionScene>, "SCENE_LOADING_TRANSITION"},
    {IGSCENE_PAUSE, "art/fe/pausemenu_v3.fen", MakePause, "IGSCENE_PAUSE"},
    {IGSCENE_CHOOSE_SIDES, "art/fe/choose_sides_v4.fen", MakeSides<SHChooseSides2::PAUSE>, "IGSCENE_CHOOSE_SIDES"},
    {IGSCENE_PAUSE_AUDIO, "art/fe/pause_options_v2.fen", MakePauseOptions<PauseOptionsScene::MODE_AUDIO>,
     "IGSCENE_PAUSE_AUDIO"},
    {IGSCENE_PAUSE_VISUAL, "art/fe/pause_options_v2.fen", MakePauseOptions<PauseOptionsScene::MODE_VISUAL>,
     "IGSCENE_PAUSE_VISUAL"},
    {IGSCENE_PAUSE_POST_GAME, "art/fe/post_game_menu_v2.fen",
     MakeScreen<PausePostGameScene>, "IGSCENE_PAUSE_POST_GAME"},
    {IGSCENE_VANTORS_101_PAUSE, "art/fe/pausemenu101_v3.fen", MakePause101, "IGSCENE_VANTORS_101_PAUSE"},
    {IGSCENE_LESSON, "art/fe/lesson.fen", MakeScreen<LessonScene>, "IGSCENE_LESSON"},
    {IGSCENE_LESSON_SELECT, "art/fe/vantors_101_lessons_v3.fen",
     MakeScreen<LessonSelectScene>, "IGSCENE_LESSON_SELECT"},
    {IGSCENE_LESSON_MOVIE_PLAYER, "art/fe/lessonmovieplayer.fen",
     MakeScreen<LessonMoviePlayerScene>, "IGSCENE_LESSON_MOVIE_PLAYER"},
    {OVERLAY_START, nullptr, nullptr, "OVERLAY_START"},
    {OVERLAY_HUD, "art/fe/hud.fen", MakeScreen<HUDOverlay>, "OVERLAY_HUD"},
    {OVERLAY_TEXT, "art/fe/ingame_text.fen", MakeScreen<InGameTextOverlay>, "OVERLAY_TEXT"},
    {OVERLAY_POPUP, "art/fe/popup_menu.fen", MakeScreen<FEPopupMenu>, "OVERLAY_POPUP"},
    {OVERLAY_SUMMARY, "art/fe/summary.fen", MakeSummary<ENDGAME>, "OVERLAY_SUMMARY"},
    {OVERLAY_SUMMARY_PAUSE, "art/fe/summary.fen", MakeSummary<PAUSE>, "OVERLAY_SUMMARY_PAUSE"},
    {OVERLAY_GOAL, "art/fe/goal_overlay.fen", MakeScreen<GoalOverlay>, "OVERLAY_GOAL"},
    {OVERLAY_BRAG, "art/fe/player_awards_v3.fen", MakeScreen<BraggingRightsOverlay>, "OVERLAY_BRAG"},
    {OVERLAY_DEMO, "art/fe/demo_overlay.fen", MakeScreen<DemoOverlay>, "OVERLAY_DEMO"},
    {OVERLAY_WINNER, "art/fe/winner.fen", MakeScreen<WinnerOverlay>, "OVERLAY_WINNER"},
    {OVERLAY_LESSON_TICKER, "art/fe/igticker.fen", MakeScreen<QVNMessengerScene>, "OVERLAY_LESSON_TICKER"},
};
// The array takes its size from its rows, so an id added to SceneList without a row, or the
// reverse, stops the build. This checks the count and not the order: two swapped rows would pass
// and open each other's screens.
static_assert(std::size(kSceneEntryTable) == NUM_SCENES);

} // namespace

// Takes a plain s32, so numbers that are no valid scene can be passed and are answered with null.
// With the 70 rows above, 0 and 69 give the first and last row, while -1 and 70 give null.
const SceneEntry* GetSceneEntry(s32 scene)
{
    // Both bounds must be tested before the table is indexed; the number is signed, so a negative
    // value would pass the upper test alone.
    if (scene < 0 || scene >= NUM_SCENES)
        return nullptr;
    // The row lives in a constant static table, so the pointer stays valid for the whole run and
    // must not be freed.
    return &kSceneEntryTable[scene];
}

// The caller says whether this is the trade-show build; the function holds no state of its own and
// gives the same answer for the same arguments.
const char* GetScenePushFileName(s32 scene, bool tradeShow)
{
    const SceneEntry* entry = GetSceneEntry(scene);
    // This comes before the trade-show choice, so an unknown number gives null in either build. A
    // row without a creator gives null too, even if it named a file, which keeps a package from
    // being loaded with no handler to run it.
    if (entry == nullptr || entry->mpCreate == nullptr)
        return nullptr;
    // Two ids have a replacement. With tradeShow set, SCENE_TITLE gives the German start screen,
    // while SCENE_MAIN_MENU falls through to its usual row.
    if (tradeShow && scene == SCENE_TITLE)
        return kTradeShowTitle;
    if (tradeShow && scene == SCENE_CHOOSE_CAPTAINS)
        return kTradeShowCaptains;
    return entry->mpFileName;
}

// Each successful call allocates a fresh handler and keeps no reference to it, so the caller
// becomes responsible for deleting it. There is no trade-show argument because both builds use the
// same handler classes.
BaseSceneHandler* CreateSceneHandler(s32 scene)
{
    const SceneEntry* entry = GetSceneEntry(scene);
    // The creator is tested as well as the row: OVERLAY_START has a valid row with a null
    // mpCreate, and calling through that would crash. Callers see the same null for it as for a
    // number out of range.
    return entry != nullptr && entry->mpCreate != nullptr ? entry->mpCreate() : nullptr;
}
