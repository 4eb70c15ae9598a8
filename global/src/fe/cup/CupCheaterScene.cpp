// The cup test scene.
#include "global/src/fe/cup/CupCheaterScene.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/fe/FEFinder.h"
#include "engine/global/src/fe/FEInput.h"
#include "global/src/db/AdvanceTournamentToNextMatch.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/db/StatsTracker.h"
#include "global/src/fe/FEAudio.h"
#include "global/src/fe/FESlideMenu.h"
#include "global/src/fe/GameSceneManager.h"
#include "global/src/fe/SuperLoadingScene.h"
#include "global/src/fe/cup/CupHubScene.h"
#include "global/src/pad/PadActions.h"

#include <cstdio>

namespace {

// Lets a cup or tournament be moved on by declared results instead of played matches. Update reads
// the pads and does one thing per frame: run the current item's action, step the menu, or change a
// counter. A counter change goes through UpdateSlides, which rewrites the texts from the counters.
// The four result actions all end in DeclareResult, which books the result and then follows either
// the cup's path or the tournament's. SceneCreated has to run first, since it builds the slide
// menu that tells the other methods which item is current.
constexpr s32 kButtonA = 0x100;
constexpr s32 kTriggerL = 0x40;
constexpr s32 kTriggerR = 0x20;
// Splits the menu in two: items 0-4 index the action table, items 5-8 the counters after this
// number is subtracted. It is also the size of kActions, so a new action has to move it and the
// counter items together.
constexpr s32 kFirstCounterItem = 5;

const char* const kItemSlides[CupCheaterScene::kNumItems] = {"Slide1", "Slide2", "Slide3", "Slide4", "Slide5",
                                                             "Slide6", "Slide7", "Slide8", "Slide9"};
const char* const kNumberTexts[5] = {"number1", "number2", "number3", "number4", "number5"};

// Formats the number as plain digits and widens them one by one. At most 9 characters are copied,
// so 1234567890 would show as 123456789; the 16-byte scratch text holds every 32-bit value, sign
// included.
void WriteCounter(char16_t (&buffer)[CupCheaterScene::kCounterLength], s32 value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    u32 i = 0;
    for (; i + 1 < CupCheaterScene::kCounterLength && text[i] != '\0'; ++i)
        buffer[i] = static_cast<char16_t>(text[i]);
    // The loop stops with i at 9 at the latest, so the terminator stays inside the 10-character
    // buffer.
    buffer[i] = 0;
}

} // namespace

CupCheaterScene::CupCheaterScene() = default;

CupCheaterScene::~CupCheaterScene() = default;

void CupCheaterScene::SceneCreated()
{
    auto* menu = FEFinder<TLComponentInstance>::Find(m_pFEPresentation, "Slide1", "Layer", "Menu");
    if (menu == nullptr)
        zkPrintf("Error: cup_cheater: missing Slide1/Layer/Menu\n");
    m_SlideMenu = std::make_unique<FESlideMenu>(menu);
    // The slide menu calls an item's callback on every step onto it: the items hold no callbacks, so that moving
    // only shows slides, and A runs the item's action from kActions.
    for (s32 i = 0; i < kNumItems; ++i)
        m_SlideMenu->AddMenuItem(kItemSlides[i]);
    m_SlideMenu->m_doWrapAround = true;
    UpdateSlides();
}

// True means that an action was called, not that it got through: the actions return nothing and
// may leave early, for instance when there is no scene manager.
bool CupCheaterScene::ApplyCurrentAction()
{
    using Action = void (CupCheaterScene::*)();
    static constexpr Action kActions[kFirstCounterItem] = {
        &CupCheaterScene::OnSelectGameplay, &CupCheaterScene::OnSelectHomeWin, &CupCheaterScene::OnSelectAwayWin,
        &CupCheaterScene::OnSelectHomeOTWin, &CupCheaterScene::OnSelectAwayOTWin};
    // The item is compared with the table's size before it is used as an index, and a locked menu
    // runs nothing.
    const s32 item = m_SlideMenu->m_currentSlide;
    if (m_SlideMenu->m_lockInput || item >= kFirstCounterItem)
        return false;
    (this->*kActions[item])();
    return true;
}

// Returns a pointer so that left and right can share one lookup. Item 5 gives counters[0], the
// sniper, and item 8 gives counters[3], the paramedic; without a menu the item counts as 0, which
// gives null. The veteran counter is not in the table because the triggers change it from whatever
// item is current.
s32* CupCheaterScene::CurrentCounter()
{
    s32* const counters[] = {&mSniper, &mStriker, &mTactician, &mParamedic};
    const s32 item = m_SlideMenu != nullptr ? m_SlideMenu->m_currentSlide : 0;
    return item >= kFirstCounterItem && item < kNumItems ? counters[item - kFirstCounterItem] : nullptr;
}

void CupCheaterScene::Update(f32 dt)
{
    BaseSceneHandler::Update(dt);
    if (g_pFEInput == nullptr || m_SlideMenu == nullptr)
        return;
    FEInput& input = *g_pFEInput;
    // The tests form one else-if chain, so A wins over a direction held in the same frame, and a
    // direction over the triggers.
    if (input.JustPressed(FE_ALL_PADS, kButtonA, false)) {
        if (ApplyCurrentAction())
            FEAudio::PlayAnimAudioEvent("sfx_accept", false);
    } else if (input.IsAutoPressed(FE_ALL_PADS, PAD_DPAD_UP, true)) {
        // The sound depends on the menu's answer, so a refused step stays silent.
        if (m_SlideMenu->PrevItem())
            FEAudio::PlayAnimAudioEvent("sfx_menu_move_up", false);
    } else if (input.IsAutoPressed(FE_ALL_PADS, PAD_DPAD_DOWN, true)) {
        if (m_SlideMenu->NextItem())
            FEAudio::PlayAnimAudioEvent("sfx_menu_move_down", false);
    } else if (input.IsAutoPressed(FE_ALL_PADS, PAD_DPAD_LEFT, true)) {
        if (s32* counter = CurrentCounter()) {
            // At 0 the value stays put, yet the sound and the refresh still follow.
            if (*counter > 0)
                --*counter;
            FEAudio::PlayAnimAudioEvent("sfx_option_scroll_left", false);
            UpdateSlides();
        }
    } else if (input.IsAutoPressed(FE_ALL_PADS, PAD_DPAD_RIGHT, true)) {
        if (s32* counter = CurrentCounter()) {
            ++*counter;
            FEAudio::PlayAnimAudioEvent("sfx_option_scroll_right", false);
            UpdateSlides();
        }
    } else if (input.JustPressed(FE_ALL_PADS, kTriggerL, false)) {
        if (mVeteran > 0)
            --mVeteran;
        UpdateSlides();
    } else if (input.JustPressed(FE_ALL_PADS, kTriggerR, false)) {
        ++mVeteran;
        UpdateSlides();
    }
}

// The buffers are written before the menu is looked at, so they are up to date even when there is
// no menu to show them.
void CupCheaterScene::UpdateSlides()
{
    WriteCounter(mSniperBuffer, mSniper);
    WriteCounter(mStrikerBuffer, mStriker);
    WriteCounter(mTacticianBuffer, mTactician);
    WriteCounter(mParamedicBuffer, mParamedic);
    WriteCounter(mVeteranBuffer, mVeteran);
    TLComponentInstance* menu = m_SlideMenu != nullptr ? m_SlideMenu->m_pMenuComp : nullptr;
    if (menu == nullptr)
        return;
    const char16_t* const texts[5] = {mSniperBuffer, mStrikerBuffer, mTacticianBuffer, mParamedicBuffer,
                                      mVeteranBuffer};
    // Each slide holds its own five texts; all of them show the same buffers.
    for (const char* slide : kItemSlides) {
        // The texts are looked up in the active slide, so each slide has to be made active before
        // its five can be found. A text that is not found is skipped.
        menu->SetActiveSlide(slide);
        for (s32 n = 0; n < 5; ++n)
            if (auto* text = FEFinder<TLTextInstance>::Find(menu->GetActiveSlide(), kNumberTexts[n]))
                text->SetString(texts[n]);
    }
    // The loop leaves the last slide, "Slide9", active; this puts the menu back on the current
    // item.
    m_SlideMenu->UpdatePresentation();
}

void CupCheaterScene::OnSelectGameplay()
{
    GameSceneManager* menus = GameSceneManager::s_pInstance;
    if (menus == nullptr)
        return;
    if (auto* loading = static_cast<SuperLoadingScene*>(menus->Push(SCENE_SUPER_LOADING, SCREEN_NOTHING, true)))
        loading->mType = 0;
}

void CupCheaterScene::OnSelectHomeWin()
{
    DeclareResult(0, false);
}

void CupCheaterScene::OnSelectAwayWin()
{
    DeclareResult(1, false);
}

void CupCheaterScene::OnSelectHomeOTWin()
{
    DeclareResult(0, true);
}

void CupCheaterScene::OnSelectAwayOTWin()
{
    DeclareResult(1, true);
}

// Side 0 is home and side 1 away. The three managers are checked before anything is changed, so an
// early return leaves no half-booked result.
void CupCheaterScene::DeclareResult(int winningSide, bool overtime)
{
    GameInfoManager* info = GameInfoManager::s_pInstance;
    StatsTracker* stats = StatsTracker::Instance();
    GameSceneManager* menus = GameSceneManager::s_pInstance;
    if (info == nullptr || stats == nullptr || menus == nullptr)
        return;
    // Outside a cup or tournament there is no standings to book into.
    if (!info->IsInCupOrTournamentMode()) {
        zkPrintf("Error: cup test scene: mode %d is no cup or tournament; no result booked\n",
                 static_cast<int>(info->mCurrentMode));
        return;
    }
    // Read once, so that the steps before and after the booking take the same branch.
    const bool inCup = info->IsInCupMode();
    if (inCup) {
        // In a cup the other games are simulated and the pre-game state is entered before the
        // current game is fetched and its result booked.
        stats->SimulateRemainingGames();
        info->OnPreCupGameState();
    }
    BasicGameInfo* game = info->GetCurrentGameInfo();
    // The tracker is pointed at this game first, ahead of the stats tracked below.
    stats->SetBasicGameInfoPointer(game, true);
    stats->TrackStat(STATS_GOALS_FOR, winningSide, static_cast<int>(zkRandom(4, &zkDefaultSeed)), -1, 0, 1);
    // The two flags name the winner: side 0 passes 1 and 0, side 1 passes 0 and 1. Overtime
    // changes which stat is booked, not the flags.
    stats->TrackStat(overtime ? STATS_OT_WIN : STATS_WIN, winningSide, 0, winningSide == 0 ? 1 : 0,
                     winningSide == 1 ? 1 : 0, 0);
    info->SetRoundResult(overtime, winningSide);
    menus->PopEntireStack();
    if (inCup) {
        // The user is side 0 when the game's first team is the user's cup team, otherwise side 1.
        // The side may differ from winningSide, so the counters go to the user even when the
        // opponent is declared the winner.
        const int userSide = game != nullptr && game->mTeamIndex[0] == info->GetUserSelectedCupTeam() ? 0 : 1;
        const struct {
            ePlayerStats mStat;
            s32 mAmount;
        } added[] = {{STATS_GOALS_FOR, mSniper},
                     {STATS_STS_ATTEMPTS, mStriker},
                     {STATS_PERFECT_PASSES, mTactician},
                     {STATS_HITS_MADE, mParamedic}};
        // With mSniper at 3 and the rest at 0, a single call adds 3 goals to the user's side; zero
        // counters make no call.
        for (const auto& a : added)
            if (a.mAmount > 0)
                stats->AddStat(a.mStat, userSide, 0, a.mAmount);
        // Games played take a call of their own, which is given no side.
        if (mVeteran > 0)
            stats->AddMilestoneUserStat(STATS_GAMES_PLAYED, mVeteran);
    }
    // Comes after the counters are added, so that the compiled stats can include them.
    stats->CompileEndOfGameStats();
    if (inCup) {
        // A cup leaves the next step to its post-game state; the lines below serve tournaments
        // alone.
        info->OnPostCupGameState();
        return;
    }
    // The game number goes up before the tournament is advanced, and the standings are pushed
    // last, onto the stack emptied above.
    info->IncreaseGameNumber(true);
    AdvanceTournamentToNextMatch(*info);
    if (auto* hub = static_cast<CupHubScene*>(menus->Push(SCENE_TOURNAMENT_STANDINGS_ANIM, SCREEN_NOTHING, false)))
        hub->mDoAutoSave = true;
}
