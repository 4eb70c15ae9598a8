// The cup hub's league table: one row per team with its name and four numbers, its replay after a round (the
// changed numbers one cell at a time, then the rows sliding to their new places) and the league-to-knockout
// slide of the Vorgath cups.
#include "global/src/fe/cup/CupHubScene.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/fe/FEPresentation.h"
#include "global/src/audio/WorldSFX.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/db/StatsTracker.h"
#include "global/src/fe/FEAudio.h"
#include "global/src/fe/FENames.h"
#include "global/src/fe/cup/CupHubScene_local.h"

using namespace cuphub;

namespace {

// The table's columns: text name and buffer column 1-4 (column 0 is the team name).
const char* const kNumberColumns[4] = {"wins", "draws", "losses", "points"};
// Row components from top to bottom, found under the same names on the league slide and on the
// league-to-knockout slide.
const char* const kRowNames[CupHubScene::kMaxRows] = {"row1", "row2", "row3", "row4",
                                                      "row5", "row6", "row7", "row8"};
// Used on the league-to-knockout slide only, where the team names are texts on the layer and not
// part of the row components.
const char* const kTeamNames[CupHubScene::kMaxRows] = {"Team1", "Team2", "Team3", "Team4",
                                                       "Team5", "Team6", "Team7", "Team8"};
const char* const kRankNames[10] = {"LINE_0", "LINE_1", "LINE_2", "LINE_3", "LINE_4",
                                    "LINE_5", "LINE_6", "LINE_7", "LINE_8", "LINE_9"};

// The order must match kNumberColumns, since both are indexed by the same c when a cell is written
// or compared.
void NumbersOf(const TeamStats& stats, u16 (&out)[4])
{
    out[0] = stats.mNumWins;
    out[1] = stats.mNumOTLosses; // the "draws" column shows the overtime losses
    out[2] = stats.mNumLosses;
    out[3] = stats.mNumPoints;
}

// The shift is relative to the current position, so a second call moves the instance again. Null
// is ignored, which lets callers pass lookups and cleared rows directly.
void MoveY(TLInstance* instance, f32 dy)
{
    if (instance == nullptr)
        return;
    const zkVector3 p = *instance->GetAssetPosition();
    instance->SetAssetPosition(p.x, p.y + dy, p.z);
}

// Guards the rank arrays, which are indexed by team, and logs the entry that is left out.
bool ValidTeam(eTeamID team)
{
    if (team >= 0 && team < NUM_TEAMS)
        return true;
    zkPrintf("Error: cup hub: standings entry of team %d skipped\n", static_cast<int>(team));
    return false;
}

void StopMovementSound()
{
    Audio::gWorldSFX.Stop(WORLDSFX_FE_LETTER_ROTATE_LOOP, SFX_STOP_FIRST);
}

} // namespace

// Draws the table from mAllTeamStats as it stands. For a replay it then loads the new stats
// without redrawing, so the screen keeps the old numbers and order until UpdateLeague works
// through the differences.
void CupHubScene::CreateLeague()
{
    const s32 n = NumTeams();
    m_pFEPresentation->SetActiveSlide("LEAGUE");
    UpdateProgressIndicator();
    GameInfoManager* info = Info();
    const eGameModes mode = info != nullptr ? info->mCurrentMode : GM_INVALID;
    TLTextInstance* title = FindText(ActiveSlide(), "Layer", "STANDINGS SCREEN");
    ShowStringId(title, GetLOCStandingsName(mode));

    // The table is centred vertically: 12 units per missing team.
    const f32 offset = static_cast<f32>(kMaxRows - n) * 12.0f;
    // Two missing teams give an offset of 24: the title moves by -24, or by -12 in the
    // GM_SUPER_TONIC_CUP mode.
    MoveY(title, mode == GM_SUPER_TONIC_CUP ? 12.0f - offset : -offset);
    TLSlide* league = PresentationSlide("LEAGUE");
    TLComponentInstance* ranks = FindComponent(league, "Layer", "ranks");
    MoveY(ranks, -offset);
    MoveY(FindIn(league, "Layer", "titles"), -offset);

    // After this, mStandingsIndices[r] is the index in mAllTeamStats of the team shown in row r.
    // The replay keeps this order to the end, even after the stats themselves change.
    StatsTracker::GetSortedTeamStats(mAllTeamStats, n, mStandingsIndices, n);
    TLSlide* rankSlide = ranks != nullptr ? ranks->GetActiveSlide() : nullptr;
    for (s32 r = 0; r < kMaxRows; ++r) {
        TLInstance* label = FindIn(rankSlide, kRankNames[r]);
        if (r >= n) {
            if (label != nullptr)
                label->m_bVisible = false;
        } else {
            const eTeamID team = mAllTeamStats[mStandingsIndices[r]].mTeamIndex;
            // During a replay the user's rank may still change, so no rank label is highlighted
            // yet; ColourUserRow does it when the rows have settled.
            if (label != nullptr)
                label->SetAssetColour(IsUserTeam(team) && !mDoAnimations ? HUB_COLOUR_HIGHLIGHT : mTextColour);
            // Remembers each team's row before the round, to be compared with mNewRanks once the
            // counting is over.
            if (mDoAnimations && ValidTeam(team))
                mOldRanks[team] = r;
        }
        // A row is looked up and shifted only while its pointer is null. Shifting it on every call
        // would add the offset again.
        if (mAnimComponents[r] == nullptr) {
            mAnimComponents[r] = FindComponent(league, "Layer", kRowNames[r]);
            MoveY(mAnimComponents[r], -offset);
        }
        if (r >= n) {
            if (mAnimComponents[r] != nullptr)
                mAnimComponents[r]->m_bVisible = false;
            // A cleared pointer keeps the unused row out of later steps, which all check for null.
            mAnimComponents[r] = nullptr;
            continue;
        }
        if (mAnimComponents[r] == nullptr)
            continue;
        const TeamStats& stats = mAllTeamStats[mStandingsIndices[r]];
        const zkColour colour = IsUserTeam(stats.mTeamIndex) ? HUB_COLOUR_HIGHLIGHT : mTextColour;
        TLSlide* row = mAnimComponents[r]->GetActiveSlide();
        if (TLTextInstance* name = FindText(row, "team")) {
            FECopyText(mColumnsByRowsBuffers[0][r], Loc(GetLOCTeamName(stats.mTeamIndex)));
            name->SetAssetColour(colour);
            name->SetString(mColumnsByRowsBuffers[0][r]);
        }
        // mOldStats holds the numbers on screen. UpdateDisplayedStat compares them with the new
        // stats to find the cells still to change.
        NumbersOf(stats, mOldStats[r]);
        for (s32 c = 0; c < 4; ++c)
            if (TLTextInstance* cell = FindText(row, kNumberColumns[c])) {
                FECopyText(mColumnsByRowsBuffers[c + 1][r], Number(mOldStats[r][c]));
                cell->SetAssetColour(colour);
                cell->SetString(mColumnsByRowsBuffers[c + 1][r]);
            }
    }

    if (mDoAnimations) {
        // This must come after the drawing above, which needs the old stats. Entry i has to be the
        // same team before and after, because mStandingsIndices is not sorted again.
        for (s32 i = 0; i < n; ++i)
            mAllTeamStats[i] = info->GetTeamStatsByIndex(static_cast<u16>(i));
        s32 order[kMaxRows] = {};
        StatsTracker::GetSortedTeamStats(mAllTeamStats, n, order, n);
        // The new order goes into a local array, so only the teams' target ranks change and not
        // the mapping of rows to teams.
        for (s32 r = 0; r < n; ++r)
            if (const eTeamID team = mAllTeamStats[order[r]].mTeamIndex; ValidTeam(team))
                mNewRanks[team] = r;
        mUpdatingStats = true;
    }
    RebindTicker();
    HandleButtonComponent();
}

// Called each frame during the replay. It first changes the numbers, then slides the rows, and
// returns true on the frame when both are done.
bool CupHubScene::UpdateLeague(f32 dt)
{
    mStatUpdateDelay += dt;
    if (mUpdatingStats) {
        // At most one cell changes per kStatStepTime. While UpdateDisplayedStat finds a
        // difference, the rows stay where they are.
        if (mStatUpdateDelay < kStatStepTime)
            return false;
        mStatUpdateDelay = 0.0f;
        if (UpdateDisplayedStat())
            return false;
        // Counting is over: each team that changed place moves from its old row to its new one.
        const s32 n = NumTeams();
        for (s32 r = 0; r < n; ++r) {
            const eTeamID team = mAllTeamStats[mStandingsIndices[r]].mTeamIndex;
            if (team < 0 || team >= NUM_TEAMS)
                continue;
            const s32 from = mOldRanks[team];
            // A team going from row 4 to row 1 gets 3 * kRowSpacing, a positive amount that raises
            // its y; a team that drops gets a negative one. The amount is stored under the old
            // row, because mAnimComponents stays in the old order.
            if (from >= 0 && from < kMaxRows && from != mNewRanks[team])
                mRowMovement[from] = static_cast<f32>(from - mNewRanks[team]) * kRowSpacing;
        }
        // Ends the counting for good; the rows begin to move in this same call.
        mUpdatingStats = false;
        FEAudio::PlayAnimAudioEvent("sfx_hub_league_movement", true);
    }

    // One unit per row per frame, whatever dt; a remainder of one unit or less stays unapplied.
    bool moved = false;
    for (s32 r = 0; r < kMaxRows; ++r) {
        // A movement of 3.0 is applied as two steps and stops at 1.0, since the comparison is
        // strict.
        if (mRowMovement[r] > 1.0f) {
            mRowMovement[r] -= 1.0f;
            MoveY(mAnimComponents[r], 1.0f);
            moved = true;
        } else if (mRowMovement[r] < -1.0f) {
            mRowMovement[r] += 1.0f;
            MoveY(mAnimComponents[r], -1.0f);
            moved = true;
        }
    }
    // The replay goes on until no row has moved in a frame, so the longest slide decides when it
    // ends.
    if (moved)
        return false;

    ColourUserRow();
    if (mHubState == HUB_VORGATH_TRANSITION) {
        CreateVorgathLeague();
        // Needed a second time because the active slide has changed and ColourUserRow looks for
        // the ranks on the active one.
        ColourUserRow();
        mDoAnimations = false;
    } else {
        // Cleared before the strip is refreshed, so that it shows the current round and not the
        // one just replayed.
        mDoAnimations = false;
        UpdateProgressIndicator();
    }
    StopMovementSound();
    return true;
}

// Changes the first differing cell, going through the rows in their old order and each row from
// wins to points, and returns false when none is left. A value jumps straight to its new number: a
// row whose wins go from 2 to 3 and points from 6 to 9 takes two calls.
bool CupHubScene::UpdateDisplayedStat()
{
    const s32 n = NumTeams();
    for (s32 t = 0; t < n; ++t) {
        u16 now[4];
        NumbersOf(mAllTeamStats[mStandingsIndices[t]], now);
        for (s32 c = 0; c < 4; ++c) {
            if (mOldStats[t][c] == now[c])
                continue;
            // Recording the new number makes the next call pass over this cell and find the
            // following one.
            mOldStats[t][c] = now[c];
            FECopyText(mColumnsByRowsBuffers[c + 1][t], Number(now[c]));
            if (mAnimComponents[t] != nullptr)
                if (TLTextInstance* cell = FindText(mAnimComponents[t]->GetActiveSlide(), kNumberColumns[c]))
                    cell->SetString(mColumnsByRowsBuffers[c + 1][t]);
            FEAudio::PlayAnimAudioEvent("sfx_stat", false);
            return true;
        }
    }
    return false;
}

// Highlights the rank label at the user's place in the new standings. It sorts again because
// mStandingsIndices still holds the order from before the replay.
void CupHubScene::ColourUserRow()
{
    const s32 n = NumTeams();
    s32 order[kMaxRows] = {};
    StatsTracker::GetSortedTeamStats(mAllTeamStats, n, order, n);
    TLComponentInstance* ranks = FindComponent(ActiveSlide(), "Layer", "ranks");
    for (s32 r = 0; r < n; ++r) {
        if (!IsUserTeam(mAllTeamStats[order[r]].mTeamIndex))
            continue;
        if (TLInstance* label = ranks != nullptr ? FindIn(ranks->GetActiveSlide(), kRankNames[r]) : nullptr)
            label->SetAssetColour(HUB_COLOUR_HIGHLIGHT);
        // Only the best placed user team gets its label coloured here.
        break;
    }
}

// Fills the league-to-knockout slide from the new standings, so its rows are already in their
// final order and nothing has to be counted or moved.
void CupHubScene::CreateVorgathLeague()
{
    m_pFEPresentation->SetActiveSlide("LEAGUE2KNOCKOUT");
    // The slide plays once and then holds its last frame.
    if (TLSlide* slide = ActiveSlide())
        slide->m_uPlayMode = TLPM_STOP_AT_END;
    UpdateProgressIndicator();
    GameInfoManager* info = Info();
    ShowStringId(FindText(ActiveSlide(), "Layer", "STANDINGS SCREEN"),
                 GetLOCStandingsName(info != nullptr ? info->mCurrentMode : GM_INVALID));

    const s32 n = NumTeams();
    s32 order[kMaxRows] = {};
    StatsTracker::GetSortedTeamStats(mAllTeamStats, n, order, n);
    // The rank labels coloured here are those of the "LEAGUE" slide, although another slide is
    // active by now.
    TLComponentInstance* ranks = FindComponent(PresentationSlide("LEAGUE"), "Layer", "ranks");
    TLSlide* rankSlide = ranks != nullptr ? ranks->GetActiveSlide() : nullptr;
    TLSlide* knockout = PresentationSlide("LEAGUE2KNOCKOUT");
    for (s32 r = 0; r < n; ++r) {
        const TeamStats& stats = mAllTeamStats[order[r]];
        const zkColour colour = IsUserTeam(stats.mTeamIndex) ? HUB_COLOUR_HIGHLIGHT : mTextColour;
        if (TLInstance* label = FindIn(rankSlide, kRankNames[r]))
            label->SetAssetColour(colour);
        if (TLTextInstance* name = FindText(ActiveSlide(), "Layer", kTeamNames[r])) {
            FECopyText(mColumnsByRowsBuffers[0][r], Loc(GetLOCTeamName(stats.mTeamIndex)));
            name->SetAssetColour(colour);
            name->SetString(mColumnsByRowsBuffers[0][r]);
        }
        // From here mOldStats and the text buffers follow the new order, so row r no longer stands
        // for the team it held during the replay.
        NumbersOf(stats, mOldStats[r]);
        TLComponentInstance* row = FindComponent(knockout, "Layer", kRowNames[r]);
        for (s32 c = 0; c < 4 && row != nullptr; ++c)
            if (TLTextInstance* cell = FindText(row->GetActiveSlide(), kNumberColumns[c])) {
                FECopyText(mColumnsByRowsBuffers[c + 1][r], Number(mOldStats[r][c]));
                cell->SetAssetColour(colour);
                cell->SetString(mColumnsByRowsBuffers[c + 1][r]);
            }
    }
    HideInstance(ActiveSlide(), "Layer", "message");
    RebindTicker();
    HandleButtonComponent();
}
