// The player awards.
#include "global/src/fe/BraggingRights.h"

#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/fe/FEFinder.h"
#include "engine/global/src/fe/FEInput.h"
#include "engine/global/src/fe/FEPresentation.h"
#include "engine/global/src/gl/glStartup.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/db/StatsTracker.h"
#include "global/src/fe/FENameHelpers.h"
#include "global/src/fe/FENames.h"
#include "global/src/fe/FEScrollText.h"
#include "global/src/fe/FEStringIds.h"
#include "global/src/fe/FrontEnd.h"
#include "global/src/fe/GameSceneManager.h"
#include "global/src/fe/IChooseSide.h"
#include "global/src/fe/overlay/OverlayText.h"
#include "global/src/pad/PadActions.h"

#include <cstdio>

namespace {

// Works out who comes first in each of five awards, names the winners on screen and explains the
// highlighted award in a ticker. SceneCreated builds the award list, then takes the match or the
// tournament path; both hand an array of candidates to DecideAwards, which leaves the best values
// in mHighestStats and the winners in mAwardWinners. A winner is stored as a position in that
// array: a controller number in a match, a standings slot in a tournament. ShowWinner and
// ChangeTicker read those two arrays, so they give sensible texts only after DecideAwards has run.
constexpr const char* kPackage = "player_awards_v3";
constexpr s32 kButtonA = 0x100;
constexpr s32 kButtonB = 0x200;
// Sizes the candidate array of TournamentSceneCreated, which also caps its team count at this
// number; the four controllers of a match use an array of their own.
constexpr s32 kMaxCandidates = 8; // four controllers, or the teams of a tournament's standings

// A candidate's value for an award and the value that breaks a tie.
struct AwardValue {
    s32 mPrimary;
    s32 mTieBreak;
};

// The five awards of one candidate's statistics; award 4's tie-break of a match is drawn by the caller.
void AwardValues(const PlayerStats& s, bool tournament, AwardValue (&out)[5])
{
    // The tie-break is goals per shot as a whole percentage, multiplied before dividing: 3 goals
    // from 8 shots give 300 / 8 = 37. Without the test a candidate with no shots would divide by
    // zero.
    out[0] = {s.mNumShotsOnGoal, s.mNumShotsOnGoal > 0 ? 100 * s.mNumGoalsFor / s.mNumShotsOnGoal : 0};
    // Between equal hit counts the candidate with more fouls wins, since a higher tie-break is the
    // better one.
    out[1] = {s.mNumHitsMade, s.mNumFouls};
    out[2] = {s.mNumPassesIntercepted + s.mNumSteals, s.mNumSteals};
    out[3] = {s.mNumPowerupsUsed, s.mNumPowerupsHit};
    // Button presses are a 32-bit count: saturate rather than wrap negative.
    const s32 presses = s.mNumButtonPresses > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<s32>(s.mNumButtonPresses);
    out[4] = tournament ? AwardValue{s.mNumPerfectPasses, s.mNumPassesReceived} : AwardValue{presses, 0};
}

const char16_t* TeamCaptainName(GameInfoManager* info, s32 slot)
{
    // The slot must index the same standings order that TournamentSceneCreated used for its
    // candidates. Without a record the name is looked up for TEAM_INVALID.
    const TeamStats* stats = info != nullptr ? info->pGetTeamStatsByIndex(static_cast<unsigned short>(slot)) : nullptr;
    return LocString(GetLOCCharacterName(stats != nullptr ? stats->mTeamIndex : TEAM_INVALID, false, false));
}

bool Pressed(s32 button)
{
    return g_pFEInput != nullptr && g_pFEInput->JustPressed(FE_ALL_PADS, button, false);
}

bool Pulsed(s32 action)
{
    return g_pFEInput != nullptr && g_pFEInput->IsAutoPressed(FE_ALL_PADS, action, true);
}

TLSlide* ActiveSlide(FEPresentation* presentation)
{
    return presentation != nullptr ? presentation->m_pActiveSlide : nullptr;
}

} // namespace

const char* const TEXT_NAMES[5] = {"PLAYER", "PLAYER2", "PLAYER3", "PLAYER4", "PLAYER5"};
// One entry longer than the award count: ChangeTicker replaces index 4 by 5 in a tournament,
// because award 4 counts button presses in a match but perfect passes there.
const u32 DETAIL_NAMES[6] = {FEStringIds::Id("AWARD_DETAIL_SHOTS"),    FEStringIds::Id("AWARD_DETAIL_HITS"),
                             FEStringIds::Id("AWARD_DETAIL_STEALS"),   FEStringIds::Id("AWARD_DETAIL_POWERUPS"),
                             FEStringIds::Id("AWARD_DETAIL_BUTTONS"),  FEStringIds::Id("AWARD_DETAIL_PERFECT_PASSES")};
const u32 CONTROLLER_TEXT[4] = {FEStringIds::Id("AWARD_CONTROLLER_1"), FEStringIds::Id("AWARD_CONTROLLER_2"),
                                FEStringIds::Id("AWARD_CONTROLLER_3"), FEStringIds::Id("AWARD_CONTROLLER_4")};

BraggingRightsOverlay::~BraggingRightsOverlay()
{
    // Still null when SceneCreated returned early, and deleting null does nothing.
    delete mTicker;
}

void BraggingRightsOverlay::SceneCreated()
{
    TLSlide* active = ActiveSlide(m_pFEPresentation);
    if (active == nullptr) {
        zkPrintf("Error: %s: no active slide\n", kPackage);
        return;
    }
    const OverlayLayout layout(kPackage, m_pFEPresentation);
    const char* slide = active->m_szName;
    TLComponentInstance* box = layout.Find<TLComponentInstance>(slide, {"Layer", "Component"});
    mTicker = new FEScrollText(box != nullptr ? layout.FindIn<TLTextInstance>(box, {"Group", "TickerText"}) : nullptr,
                               0, glGetScreenWidth() + 50);
    using Function = MenuList<TLComponentInstance>::Function;
    for (s32 i = 0; i < kNumAwards; ++i) {
        char name[24];
        // Layout names count from 1 while awards count from 0, so award 0 is "MENU ITEM1" and
        // award 4 is "MENU ITEM5".
        std::snprintf(name, sizeof name, "MENU ITEM%d", i + 1);
        TLComponentInstance* item = layout.Find<TLComponentInstance>(slide, {"Layer", name});
        if (item != nullptr)
            item->SetActiveSlide(i == 0 ? "in" : "out");
        // An entry is added even when the layout has no such item, so that a position in the list
        // stays equal to the award number; MoveAward passes that position straight to
        // ChangeTicker.
        mMenuItems.AddItem(item, Function(), Function(SingleHighlite::OpenItem), Function(SingleHighlite::CloseItem));
        if (i == 0)
            SingleHighlite::OpenItem(item);
        else
            SingleHighlite::CloseItem(item);
    }
    mMenuItems.mFlags = MenuList<TLComponentInstance>::FLAG_WRAP;
    const GameInfoManager* info = GameInfoManager::s_pInstance;
    // Must be set before ChangeTicker runs below, as it decides whether a winner index is read as
    // a standings slot or as a controller. Update uses it as well to choose where A and B lead.
    mIsTournamentScene = info != nullptr && info->IsInTournamentMode();
    if (mIsTournamentScene)
        TournamentSceneCreated();
    else
        IngameSceneCreated();
    ButtonComponent::SetState(layout.Find<TLComponentInstance>(slide, {"Layer", "buttons"}),
                              mIsTournamentScene ? ButtonComponent::BS_A_AND_B : ButtonComponent::BS_A_ONLY);
    // Comes after the awards are decided, because the text is built from mHighestStats and
    // mAwardWinners.
    ChangeTicker(0);
}

// A single pass keeps the best candidate so far for each award. It relies on mHighestStats still
// holding its initial -1, which lets a first candidate with a value of 0 take the award; the
// members are not reset here, so a second call would compete with the results of the first. With
// no candidates the values stay -1 and the winners 0.
void BraggingRightsOverlay::DecideAwards(const PlayerStats* const* candidates, s32 count, bool tournament)
{
    s32 bestTieBreak[kNumAwards] = {};
    for (s32 c = 0; c < count; ++c) {
        // Absent candidates are skipped rather than packed out of the array, so c remains the
        // controller number or standings slot.
        if (candidates[c] == nullptr)
            continue;
        AwardValue values[kNumAwards];
        AwardValues(*candidates[c], tournament, values);
        if (!tournament)
            values[4].mTieBreak = static_cast<s32>(zkRandom(100, &zkDefaultSeed));
        for (s32 a = 0; a < kNumAwards; ++a) {
            // A full tie keeps the earlier candidate.
            const bool better = values[a].mPrimary > mHighestStats[a] ||
                                (values[a].mPrimary == mHighestStats[a] && values[a].mTieBreak > bestTieBreak[a]);
            // For instance, 12 hits with 3 fouls are beaten by a later 12 hits with 5 fouls, but
            // not by a later 12 with 3.
            if (!better)
                continue;
            // Value, tie-break and winner change together; a stale tie-break would make the next
            // comparison use another candidate's number.
            mHighestStats[a] = values[a].mPrimary;
            bestTieBreak[a] = values[a].mTieBreak;
            mAwardWinners[a] = c;
        }
    }
}

void BraggingRightsOverlay::IngameSceneCreated()
{
    const StatsTracker* stats = StatsTracker::Instance();
    const GameInfoManager* info = GameInfoManager::s_pInstance;
    const PlayerStats* candidates[4] = {};
    for (unsigned short pad = 0; pad < 4; ++pad)
        if (stats != nullptr && info != nullptr && info->GetPlayingSide(pad) != -1)
            candidates[pad] = &stats->mCumulativeUserStats[pad];
    // The array position is the controller: with controllers 0 and 2 playing, entries 1 and 3 are
    // null and a winner of 2 selects CONTROLLER_TEXT[2].
    DecideAwards(candidates, 4, false);
    for (s32 a = 0; a < kNumAwards; ++a) {
        const s32 pad = mAwardWinners[a];
        // The winner index is 0 when nobody scored in the award, so the colour is applied only if
        // ShowWinner returns a text; otherwise the no-winner name would take controller 0's
        // colour.
        if (TLTextInstance* text = ShowWinner(a, CONTROLLER_TEXT[pad]))
            text->SetAssetColour(zkColour{{PAD_COLOURS[pad][0], PAD_COLOURS[pad][1], PAD_COLOURS[pad][2], 255}});
    }
    const OverlayLayout layout(kPackage, m_pFEPresentation);
    // Only the tournament path fills the placement text, so a match hides it together with its
    // title.
    SetShown(layout.Find<TLInstance>("Slide1", {"Layer", "Placement"}), false);
    SetShown(layout.Find<TLInstance>("Slide1", {"Layer", "Placement_Title"}), false);
}

void BraggingRightsOverlay::TournamentSceneCreated()
{
    GameInfoManager* info = GameInfoManager::s_pInstance;
    const BaseCup* cup = info != nullptr ? info->GetCup(GM_TOURNAMENT) : nullptr;
    const PlayerStats* candidates[kMaxCandidates] = {};
    // Six playing teams give 6, ten give 8. Without game information the count is 8 too, but the
    // entries are then all null and DecideAwards skips them.
    const s32 count = info != nullptr && info->GetNumPlayingTeams() < kMaxCandidates ? info->GetNumPlayingTeams()
                                                                                      : kMaxCandidates;
    for (s32 i = 0; cup != nullptr && i < count; ++i) {
        const TeamStats* stats = info->pGetTeamStatsByIndex(static_cast<unsigned short>(i));
        // mHumanTeams has one bit per team number: with 0x24, teams 2 and 5 are human, since 0x24
        // >> 5 is 1, while 0x24 >> 3 is 4, whose lowest bit is 0. The test for a negative team
        // comes first because shifting by a negative amount is undefined.
        if (stats != nullptr && stats->mTeamIndex >= 0 && (cup->mHumanTeams >> stats->mTeamIndex & 1) != 0)
            candidates[i] = &stats->mPlayerTotalStats;
    }
    DecideAwards(candidates, count, true);
    for (s32 a = 0; a < kNumAwards; ++a) {
        const TeamStats* winner =
            info != nullptr ? info->pGetTeamStatsByIndex(static_cast<unsigned short>(mAwardWinners[a])) : nullptr;
        ShowWinner(a, GetLOCCharacterName(winner != nullptr ? winner->mTeamIndex : TEAM_INVALID, false, false));
    }
    const OverlayLayout layout(kPackage, m_pFEPresentation);
    const eTeamID champion = info != nullptr ? info->FindWinningTeam() : TEAM_INVALID;
    SetText(layout.Find<TLTextInstance>("Slide1", {"Layer", "Placement"}),
            LocString(GetLOCCharacterName(champion, false, false)));
    // The last award is the tournament's own: its label in both of the entry's slides.
    TLComponentInstance* last = layout.Find<TLComponentInstance>("Slide1", {"Layer", "MENU ITEM5"});
    // The order matters: the loop ends on OUT, so the fifth entry is left unhighlighted while the
    // first award is the one open.
    for (const char* name : {"IN", "OUT"}) {
        SetComponentSlide(last, name);
        if (last != nullptr)
            SetLocText(layout.FindIn<TLTextInstance>(last, {"R JUST"}), FEStringIds::kAwardPerfectPasses);
    }
}

TLTextInstance* BraggingRightsOverlay::ShowWinner(s32 award, u32 name)
{
    const OverlayLayout layout(kPackage, m_pFEPresentation);
    TLTextInstance* text = layout.Find<TLTextInstance>("Slide1", {"Layer", TEXT_NAMES[award]});
    // Both -1 (no candidate) and 0 (candidates, but nothing achieved) count as no winner;
    // ChangeTicker draws the same line, which keeps the name and the explanation in agreement.
    const bool won = mHighestStats[award] >= 1;
    SetLocText(text, won ? name : FEStringIds::kAwardNoWinner);
    return won ? text : nullptr;
}

void BraggingRightsOverlay::ChangeTicker(s32 award)
{
    if (award < 0 || award >= kNumAwards)
        return;
    const s32 value = mHighestStats[award];
    // Tested before any winner is looked up, because mAwardWinners holds 0 even when nobody won.
    if (value < 1) {
        CopyText(mBuffer, kBufferLength, LocString(FEStringIds::kAwardNoWinnerDetail));
    } else if (mIsTournamentScene) {
        LocFormat(mBuffer, kBufferLength, DETAIL_NAMES[award == 4 ? 5 : award],
                  {TeamCaptainName(GameInfoManager::s_pInstance, mAwardWinners[award]), NumberText(value)});
    } else {
        LocFormat(mBuffer, kBufferLength, DETAIL_NAMES[award],
                  {LocString(CONTROLLER_TEXT[mAwardWinners[award]]), NumberText(value)});
    }
    if (mTicker != nullptr)
        mTicker->SetDisplayMessage(mBuffer);
}

void BraggingRightsOverlay::MoveAward(s32 direction)
{
    if (direction > 0)
        mMenuItems.MoveNext();
    else
        mMenuItems.MovePrevious();
    ChangeTicker(mMenuItems.mCurrentIndex);
}

void BraggingRightsOverlay::Update(f32 dt)
{
    BaseSceneHandler::Update(dt);
    // Leaves before any button is read, so the press that skips the opening slide cannot also
    // leave the screen in that frame.
    if (PlayingOpeningSlide(m_pFEPresentation))
        return;
    TLComponentInstance* box =
        m_pFEPresentation != nullptr
            ? FEFinder<TLComponentInstance>::Find(m_pFEPresentation, "Slide1", "Layer", "Component")
            : nullptr;
    if (mTicker != nullptr && ComponentAtEnd(box))
        mTicker->Update(dt);
    // One action at most is taken per frame, with A ahead of B, then down, then up.
    if (Pressed(kButtonA)) {
        if (mIsTournamentScene)
            LeaveForMainMenu();
        else
            FrontEnd::ReturnToFE();
    } else if (Pressed(kButtonB)) {
        GameSceneManager* menus = GameSceneManager::s_pInstance;
        const SceneList standings = FinalStandingsScene(GameInfoManager::s_pInstance);
        // In a match B reaches this test and does nothing, which fits the A-only buttons set in
        // SceneCreated.
        if (mIsTournamentScene && menus != nullptr && standings != SCENE_INVALID)
            menus->Push(standings, SCREEN_BACK, true);
    } else if (Pulsed(PAD_DPAD_DOWN)) {
        MoveAward(+1);
    } else if (Pulsed(PAD_DPAD_UP)) {
        MoveAward(-1);
    }
}
