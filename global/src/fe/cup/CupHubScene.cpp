// The cup hub: construction (standings, the walk to the next games, the layout), the frame's steps, the end of a
// cup, the captain portrait and the shared lookups.
#include "global/src/fe/cup/CupHubScene.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/fe/FEFinder.h"
#include "engine/global/src/fe/FEInput.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/fe/AsyncImage.h"
#include "global/src/fe/CupTrophyScene.h"
#include "global/src/fe/FEAudio.h"
#include "global/src/fe/FENameHelpers.h"
#include "global/src/fe/FEPopupMenu.h"
#include "global/src/fe/FESlideTime.h"
#include "global/src/fe/GameSceneManager.h"
#include "global/src/fe/SaveLoadScene.h"
#include "global/src/fe/cup/CupHubScene_local.h"

#include <cstdio>

using namespace cuphub;

namespace {

// Runs the hub as a state machine. The constructor copies the standings, advances the cup and
// chooses mHubState, SceneCreated builds the matching layout, and Update plays the replay for that
// state, taking input only when nothing is left to play. mDoAnimations marks a replay in progress,
// while mAllKnockoutAnimations and mCurrentKnockoutAnimationRound queue further knockout rounds.
// The lookups return null for a name the package lacks, so a caller can skip that step.
constexpr u32 kButtonA = 0x100;
constexpr u32 kButtonB = 0x200;

bool IsKnockoutTournament(const GameInfoManager* info)
{
    return info->IsInTournamentMode() && info->mCustomTournamentInfo.m_tournMode == TM_KNOCKOUT;
}

bool IsVorgath(eGameModes mode)
{
    return mode == GM_VORGATH_CUP || mode == GM_SUPER_VORGATH_CUP;
}

// The layout of a hub by the table of modes, rounds and the replay flag (which a knockout tournament clears when
// no round has just ended).
eHubState ChooseHubState(GameInfoManager* info, s16 round, bool* anim, eUserGameResult last)
{
    // Without a replay, rounds -4, -3 and -2 show the brackets of eight, four and two. With one,
    // -3 and -2 go one size up, since the games to replay belong to the round before: -3 gives
    // HUB_KNOCKOUT8.
    if (IsKnockoutTournament(info)) {
        // The constructor passes mDoAnimations itself, so clearing the flag here also cancels the
        // replay in Update.
        if (!info->mDidRoundJustEnd)
            *anim = false;
        switch (round) {
        case -2: return *anim ? HUB_KNOCKOUT4 : HUB_KNOCKOUT2;
        case -3: return *anim ? HUB_KNOCKOUT8 : HUB_KNOCKOUT4;
        case -4: return HUB_KNOCKOUT8;
        case -5:
            if (*anim && last == RESULT_USER_ELIMINATED_QUARTER)
                return HUB_KNOCKOUT8;
            if (*anim && last == RESULT_USER_ELIMINATED_SEMI)
                return HUB_KNOCKOUT4;
            return HUB_KNOCKOUT2;
        default: return HUB_KNOCKOUT2;
        }
    }
    if (IsVorgath(info->mCurrentMode)) {
        // Tested before the switch, which would take -3 straight to the bracket of four and skip
        // the end of the league.
        if ((round == -3 && *anim) || (round == -5 && last == RESULT_USER_DOES_NOT_PLAYOFF_QUALIFY))
            return HUB_VORGATH_TRANSITION;
        switch (round) {
        case -3: return HUB_KNOCKOUT4;
        case -2: return *anim ? HUB_KNOCKOUT4 : HUB_KNOCKOUT2;
        case -5: return last == RESULT_USER_ELIMINATED_SEMI ? HUB_KNOCKOUT4 : HUB_KNOCKOUT2;
        case -1: return HUB_KNOCKOUT2;
        default: return HUB_LEAGUE;
        }
    }
    return HUB_LEAGUE;
}

// Leaves the cup as it is: the whole menu stack goes, the main menu comes.
void LeaveToMainMenu()
{
    if (GameSceneManager* menus = Menus()) {
        menus->PopEntireStack();
        menus->Push(SCENE_MAIN_MENU, SCREEN_FORWARD, false);
    }
}

} // namespace

namespace cuphub {

GameInfoManager* Info()
{
    return GameInfoManager::s_pInstance;
}

GameSceneManager* Menus()
{
    return GameSceneManager::s_pInstance;
}

s16 CurrentRound()
{
    return Info() != nullptr ? Info()->GetCurrentRoundNumber() : BaseCup::kRoundOver;
}

} // namespace cuphub

// ---- Construction ----

CupHubScene::CupHubScene(bool doAnimations, bool finalAnimations)
    : mDoAnimations(doAnimations), mAllKnockoutAnimations(finalAnimations)
{
    GameInfoManager* info = Info();
    if (info == nullptr)
        return;
    eUserGameResult last = info->GetResultsOfLastUserGame();
    mHasHumanTeamPlayed = info->HasHumanGameBeenPlayed();

    const BaseCup* cup = info->mCurrentCup;
    // At round 0, game 0 no earlier round exists to replay, so the current standings are used even
    // with animations on.
    const bool cupStart = info->GetCurrentRoundNumber() == 0 && cup != nullptr && cup->mGameNumber == 0;
    const s32 n = NumTeams();
    for (s32 i = 0; i < n; ++i)
        mAllTeamStats[i] = mDoAnimations && !cupStart ? info->mPreviousTeamStats[i]
                                                      : info->GetTeamStatsByIndex(static_cast<u16>(i));
    // Has to follow the loop, which still reads the older standings from mPreviousTeamStats.
    info->SetPreviousTeamStats();
    info->DetermineNextMatchups(info->IsInTournamentMode() ? 1 : 3);

    // Read again because DetermineNextMatchups can move the cup to another round; cupStart needed
    // the value before that.
    const s16 round = info->GetCurrentRoundNumber();
    mHubState = ChooseHubState(info, round, &mDoAnimations, last);

    // ChooseHubState may just have cleared mDoAnimations, so this test must come after it. A
    // knockout of two rounds starts at -3 and replays the brackets of four and two; otherwise -4
    // puts the bracket of eight in front.
    if (mAllKnockoutAnimations && !mDoAnimations) {
        if (IsVorgath(info->mCurrentMode)) {
            mCurrentKnockoutAnimationRound = -3;
            mHubState = HUB_KNOCKOUT4;
        } else if (IsKnockoutTournament(info)) {
            mCurrentKnockoutAnimationRound = info->GetNumRounds() == 2 ? -3 : -4;
        }
    } else if (mDoAnimations) {
        // The round just played is replayed first and the rounds without the user are queued
        // behind it: after a lost semi the final (-2), after a lost quarter or a missed playoff
        // the semis (-3) and then the final.
        if (last == RESULT_USER_ELIMINATED_SEMI) {
            mAllKnockoutAnimations = true;
            mCurrentKnockoutAnimationRound = -2;
        } else if (last == RESULT_USER_ELIMINATED_QUARTER || last == RESULT_USER_DOES_NOT_PLAYOFF_QUALIFY) {
            mAllKnockoutAnimations = true;
            mCurrentKnockoutAnimationRound = -3;
        }
    }
}

CupHubScene::~CupHubScene()
{
    delete mCaptainImage;
}

void CupHubScene::SceneCreated()
{
    if (m_pFEPresentation == nullptr)
        return;
    LoadCaptainImage();
    // UpdateLeague runs both of these states, so both need the league layout; every other state,
    // HUB_INVALID included, gets a bracket.
    if (mHubState == HUB_LEAGUE || mHubState == HUB_VORGATH_TRANSITION)
        CreateLeague();
    else
        CreateKnockout();
}

// ---- The frame ----

void CupHubScene::Update(f32 dt)
{
    BaseSceneHandler::Update(dt);
    if (m_pFEPresentation == nullptr)
        return;
    // The portrait's Update stands first so that it runs every frame, with or without a pending
    // save. mDoAutoSave stays set until all the conditions hold and is cleared even if the cast
    // fails, so the save screen is pushed once.
    if (mCaptainImage != nullptr && mCaptainImage->Update(true) && mDoAutoSave && SaveLoadScene::IsIOEnabled() && Menus() != nullptr) {
        if (auto* save = dynamic_cast<SaveLoadScene*>(Menus()->Push(SCENE_SAVE, SCREEN_NOTHING, false)))
            save->mIsAutoSaving = true;
        mDoAutoSave = false;
        return;
    }

    // A tournament whose human teams have not played shows its bracket first without crosses.
    if (!mHasHumanTeamPlayed && mHubState != HUB_LEAGUE) {
        // Setting mHasHumanTeamPlayed closes this phase: the bracket is built a second time with
        // the flag on, and the same frame goes on to the replay. Until then the return keeps
        // replay and input waiting.
        if (mSlideSwitchDelay > 0.0f) {
            mSlideSwitchDelay -= dt;
            return;
        }
        mSlideSwitchDelay = 0.0f;
        mHasHumanTeamPlayed = true;
        CreateKnockout();
    }

    bool done = true;
    if (mDoAnimations) {
        switch (mHubState) {
        case HUB_LEAGUE:
        case HUB_VORGATH_TRANSITION: done = UpdateLeague(dt); break;
        case HUB_KNOCKOUT2: done = UpdateKnockout2(dt); break;
        case HUB_KNOCKOUT4: done = UpdateKnockout4(dt); break;
        case HUB_KNOCKOUT8: done = UpdateKnockout8(dt); break;
        default: break;
        }
    }
    if (!done)
        return;

    // The slide can outlast UpdateLeague, so its end is awaited here. Changing mHubState keeps the
    // block from running twice, and the one-second delay holds the message before the next bracket
    // or any input.
    if (mHubState == HUB_VORGATH_TRANSITION) {
        if (!IsActiveSlideOver(m_pFEPresentation))
            return;
        UpdateProgressIndicator();
        mHubState = HUB_KNOCKOUT4;
        if (TLTextInstance* text = ShowMessage("message"))
            text->SetStringId(kStandingsSemiKey);
        mSlideSwitchDelay = 1.0f;
        return;
    }
    if (mSlideSwitchDelay > 0.0f) {
        mSlideSwitchDelay -= dt;
        return;
    }
    // NextKnockoutRound switches mDoAnimations back on, so this point is reached again only once
    // that round's replay is done.
    if (mAllKnockoutAnimations) {
        NextKnockoutRound();
        return;
    }

    // Idle: the ticker runs and the hub takes input.
    mTickerManager.Update(dt);
    if (g_pFEInput == nullptr)
        return;
    const bool over = CurrentRound() == BaseCup::kRoundOver;
    s32 pad = 0;
    if (g_pFEInput->JustPressed(FE_ALL_PADS, kButtonA, false, &pad)) {
        if (over)
            EndCup();
        else
            PushChooseSides(pad);
    } else if (!over && g_pFEInput->JustPressed(FE_ALL_PADS, kButtonB, false)) {
        FEAudio::PlayAnimAudioEvent("sfx_back", false);
        if (Menus() == nullptr)
            return;
        if (auto* popup = dynamic_cast<FEPopupMenu*>(Menus()->Push(SCENE_POPUP_MENU, SCREEN_NOTHING, false)))
            popup->Create(POPUP_END_CUP, FEPopupMenu::Callback([] {}), FEPopupMenu::Callback(LeaveToMainMenu));
    }
}

void CupHubScene::NextKnockoutRound()
{
    // The member holds the round to play now and moves on before the bracket is built. Starting at
    // -4, three calls show the brackets of eight, four and two and leave -5, unless the final is
    // shown twice.
    switch (mCurrentKnockoutAnimationRound) {
    case -4:
        mDoAnimations = true;
        mCurrentKnockoutAnimationRound = -3;
        mHubState = HUB_KNOCKOUT8;
        CreateKnockout();
        break;
    case -3:
        mDoAnimations = true;
        mCurrentKnockoutAnimationRound = -2;
        mHubState = HUB_KNOCKOUT4;
        CreateKnockout();
        break;
    case -2: {
        mDoAnimations = true;
        mHubState = HUB_KNOCKOUT2;
        GameInfoManager* info = Info();
        const BasicGameInfo* final = Game(-2, 0);
        // For a final whose first team is TEAM_MYSTERY the round stays at -2 and
        // mAllKnockoutAnimations stays set, so Update calls again and the final is built twice.
        // mSuperTeamAnimation sends the second call to the else branch, which ends the sequence.
        if (!mSuperTeamAnimation && final != nullptr && final->mTeamIndex[0] == TEAM_MYSTERY && info != nullptr &&
            info->GetUserSelectedCupTeam() != TEAM_MYSTERY && info->IsInCupMode()) {
            mSuperTeamAnimation = true; // the final once more, now against the super team
        } else {
            mCurrentKnockoutAnimationRound = -5;
            mAllKnockoutAnimations = false;
            mSuperTeamAnimation = false;
        }
        CreateKnockout();
        break;
    }
    default: break;
    }
}

void CupHubScene::PushChooseSides(s32 pad)
{
    GameInfoManager* info = Info();
    GameSceneManager* menus = Menus();
    if (info == nullptr || menus == nullptr)
        return;
    // All four pads are reset to -1 so that no side from an earlier match remains. Then the pad
    // that pressed A gets side 0 if the user's team is the match's team 0, else side 1; with
    // TEAM_INVALID no pad gets one.
    for (u16 p = 0; p < 4; ++p)
        info->SetPlayingSide(p, -1);
    const eTeamID user = info->GetUserSelectedCupTeam();
    if (user != TEAM_INVALID)
        info->SetPlayingSide(static_cast<u16>(pad), info->GetTeam(0) == user ? 0 : 1);
    SceneList next = SCENE_CHOOSE_SIDES_TOURNAMENT;
    switch (menus->GetSceneType(this)) {
    case SCENE_CUP_STANDINGS:
    case SCENE_CUP_STANDINGS_ANIM: next = SCENE_CHOOSE_SIDES_CUP; break;
    case SCENE_SUPER_CUP_STANDINGS:
    case SCENE_SUPER_CUP_STANDINGS_ANIM: next = SCENE_CHOOSE_SIDES_SUPER_CUP; break;
    default: break;
    }
    menus->Push(next, SCREEN_FORWARD, true);
}

// ---- Leaving ----

void CupHubScene::ReturnToMainMenu()
{
    LeaveToMainMenu();
}

void CupHubScene::EndCup()
{
    GameInfoManager* info = Info();
    GameSceneManager* menus = Menus();
    if (info == nullptr || menus == nullptr)
        return;
    // The trophy page's flag stands for a cup ended since start-up (it is not saved, and the page clears it):
    // a finished cup continued after a reload goes to the bragging rights.
    if (info->mDisplayTrophy[0] && info->IsInCupMode()) {
        // This hub is on the stack being emptied, so from here on only the locals info and menus
        // are used, no members.
        menus->PopEntireStack();
        if (auto* page = static_cast<CupTrophyScene*>(menus->Push(SCENE_CUP_TROPHY, SCREEN_FORWARD, false)))
            page->CreateTrophyScene(info->GetTrophyTypeByCurrentMode(), ButtonComponent::BS_A_ONLY, true);
    } else if (info->IsInTournamentMode() && info->GetNumHumanTeams() > 1) {
        menus->PopEntireStack();
        menus->Push(SCENE_TOURNEY_BRAG, SCREEN_FORWARD, false);
    } else if (info->IsInTournamentMode()) {
        if (auto* popup = dynamic_cast<FEPopupMenu*>(menus->Push(SCENE_POPUP_MENU, SCREEN_NOTHING, false)))
            popup->Create(POPUP_TOURNEY_OVER, FEPopupMenu::Callback([] {}), FEPopupMenu::Callback(LeaveToMainMenu));
    } else {
        menus->PopEntireStack();
        menus->Push(SCENE_CUP_BRAG, SCREEN_FORWARD, false);
    }
}

// ---- Portrait and prompt ----

void CupHubScene::LoadCaptainImage()
{
    // The portrait's bundle is opened with the package: a hub whose package never loads shows nothing.
    if (mCaptainImage == nullptr)
        mCaptainImage = new AsyncImage(kPortraitBundle, nullptr);
    mCaptainImage->mImageInstance =
        static_cast<TLImageInstance*>(FindIn(ActiveSlide(), "Layer", "SKELVIN_L"));
    // The cast above is made before the type is known; an instance that is not an image is dropped
    // here, before the load is queued.
    if (mCaptainImage->mImageInstance != nullptr && mCaptainImage->mImageInstance->type != TLAT_IMAGE)
        mCaptainImage->mImageInstance = nullptr;
    GameInfoManager* info = Info();
    if (info == nullptr)
        return;
    eTeamID team = TEAM_INVALID;
    // In a cup, or with a single human team, the user's own team is shown. Otherwise it is the
    // winner once the cup is over and a random playing team before that.
    if (info->IsInCupMode() || info->GetNumHumanTeams() == 1) {
        team = info->GetUserSelectedCupTeam();
    } else if (CurrentRound() == BaseCup::kRoundOver) {
        team = info->FindWinningTeam();
    } else {
        // With no team there is nothing to draw from: no portrait.
        const s32 n = NumTeams();
        if (n <= 0)
            return;
        team = info->GetTeamStatsByIndex(static_cast<u16>(zkRandom(static_cast<u32>(n), &zkDefaultSeed))).mTeamIndex;
    }
    if (team < 0 || team >= NUM_TEAMS)
        return;
    char name[128];
    zkSNPrintf(name, sizeof name, "fe/cup_loadingscreens/%s_l", GetTeamName(team));
    mCaptainImage->QueueLoad(name, true);
}

void CupHubScene::HandleButtonComponent()
{
    // Uses the same round-over test as Update, which ignores B at the end of a cup, so prompt and
    // input agree.
    if (TLComponentInstance* buttons = FindComponent(ActiveSlide(), "Layer", "buttons"))
        buttons->SetActiveSlide(CurrentRound() == BaseCup::kRoundOver ? "A" : "a and b");
}

bool CupHubScene::IsUserTeam(eTeamID team)
{
    GameInfoManager* info = Info();
    if (info == nullptr || info->mCurrentCup == nullptr || team < 0 || team >= NUM_TEAMS)
        return false;
    // mHumanTeams has one bit per team, so team 3 is tested with mask 8; the range check above
    // keeps the shift valid. With two human teams the answer is false for both.
    return (info->mCurrentCup->mHumanTeams & (1u << team)) != 0 && info->GetNumHumanTeams() == 1 &&
           team == info->GetUserSelectedCupTeam();
}

// ---- Lookups ----

TLSlide* CupHubScene::ActiveSlide() const
{
    return m_pFEPresentation != nullptr ? m_pFEPresentation->m_pActiveSlide : nullptr;
}

bool CupHubScene::FirstReport(u32 pathHash)
{
    // Linear search over the hashes kept so far. When all 32 places are taken a new path is not
    // stored but still counts as first.
    for (s32 i = 0; i < mNumReported; ++i)
        if (mReported[i] == pathHash)
            return false;
    if (mNumReported < static_cast<s32>(sizeof mReported / sizeof mReported[0]))
        mReported[mNumReported++] = pathHash;
    return true;
}

void CupHubScene::ReportMissing(const char* a, const char* b, const char* c)
{
    char path[128];
    zkSNPrintf(path, sizeof path, "%s%s%s%s%s", a, b != nullptr ? "/" : "", b != nullptr ? b : "",
               c != nullptr ? "/" : "", c != nullptr ? c : "");
    if (FirstReport(zkStringLowerHash(path)))
        zkPrintf("Error: cup_standings_v2: missing %s\n", path);
}

TLInstance* CupHubScene::FindIn(TLSlide* slide, const char* a, const char* b, const char* c)
{
    TLInstance* found = slide != nullptr ? FEFinder<TLInstance>::Find(slide, a, b, c) : nullptr;
    if (found == nullptr)
        ReportMissing(a, b, c);
    return found;
}

TLTextInstance* CupHubScene::FindText(TLSlide* slide, const char* a, const char* b, const char* c)
{
    TLInstance* found = FindIn(slide, a, b, c);
    // The type is checked before the cast; an instance of another type gives null without a
    // report, since the name itself was found.
    return found != nullptr && found->type == TLAT_TEXT ? static_cast<TLTextInstance*>(found) : nullptr;
}

TLComponentInstance* CupHubScene::FindComponent(TLSlide* slide, const char* a, const char* b, const char* c)
{
    TLInstance* found = FindIn(slide, a, b, c);
    return found != nullptr && found->type == TLAT_COMPONENT ? static_cast<TLComponentInstance*>(found) : nullptr;
}

TLSlide* CupHubScene::PresentationSlide(const char* name)
{
    TLSlide* slide = FEFinder<TLSlide>::Find(m_pFEPresentation, name);
    if (slide == nullptr)
        ReportMissing(name, nullptr, nullptr);
    return slide;
}

TLTextInstance* CupHubScene::ShowMessage(const char* message)
{
    TLComponentInstance* component = FindComponent(ActiveSlide(), "Layer", message);
    if (component == nullptr)
        return nullptr;
    // The slide is chosen before the text is looked up, because FindText searches the component's
    // active slide.
    component->SetActiveSlide("Slide1");
    component->Update(0.0f);
    component->m_bVisible = true;
    return FindText(component->GetActiveSlide(), "Text");
}

void CupHubScene::HideInstance(TLSlide* slide, const char* a, const char* b)
{
    if (TLInstance* instance = FindIn(slide, a, b))
        instance->m_bVisible = false;
}

void CupHubScene::RebindTicker()
{
    TLComponentInstance* ticker = FindComponent(ActiveSlide(), "Layer", "TICKER2");
    // The text belongs to the active slide, so a new slide needs a new binding. A null text is
    // ignored by the manager, which keeps its old one.
    if (ticker != nullptr)
        mTickerManager.SetTickerTextInstance(FindText(ticker->GetActiveSlide(), "Group", "TickerText"));
}

s32 CupHubScene::NumTeams()
{
    const s32 n = Info() != nullptr ? Info()->GetNumPlayingTeams() : 0;
    // A cup of 10 teams is cut to 8, which keeps loops over mAllTeamStats inside the array;
    // without a database the count is 0.
    if (n > kMaxRows) {
        if (!mNumTeamsReported)
            zkPrintf("Error: cup hub: %d teams in the cup, the table shows %d\n", static_cast<int>(n), kMaxRows);
        mNumTeamsReported = true;
        return kMaxRows;
    }
    return n < 0 ? 0 : n;
}

BasicGameInfo* CupHubScene::Game(s16 round, s32 game, bool storedFinal)
{
    GameInfoManager* info = Info();
    if (info == nullptr)
        return nullptr;
    // The stored final ignores round and game and is the database's own record, not a copy.
    if (storedFinal)
        return &info->mUserInfo.mVorgathCupFinalRound;
    BasicGameInfo* record = info->GetMatchupInfo(round, static_cast<u16>(game));
    // One flag covers every game, so after the first missing record later ones pass silently.
    if (record == nullptr && !mMissingRecordReported) {
        zkPrintf("Error: cup hub: no game %d in round %d; shown as not played\n", static_cast<int>(game),
                 static_cast<int>(round));
        mMissingRecordReported = true;
    }
    return record;
}

void cuphub::ShowStringId(TLTextInstance* text, u32 id)
{
    if (text == nullptr)
        return;
    text->m_LocStrId = id;
    text->m_OverloadFlags |= TLT_USE_LOC_STRING;
}
