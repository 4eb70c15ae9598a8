// The cup hub's knockout brackets of eight, four and two teams, with the losers crossed out, and their replay:
// the round's losers are crossed out with a sound, the winners move on, then a message names the next round or,
// after the final, the winner.
#include "global/src/fe/cup/CupHubScene.h"

#include "engine/global/src/fe/FEPresentation.h"
#include "global/src/audio/WorldSFX.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/fe/FEAudio.h"
#include "global/src/fe/FENames.h"
#include "global/src/fe/cup/CupHubScene_local.h"

using namespace cuphub;

namespace {

// One bracket layout: the slide to show, the round number its games are read from and how many
// games it has. Knockout rounds are negative and rise towards the final: -4 with four games, -3
// with two, -2 with one.
struct Bracket {
    const char* mpSlide;
    s16 mRound;
    s32 mGames;
};

// Any state other than the eight- and four-team brackets gets the final's layout.
Bracket BracketOf(eHubState state)
{
    switch (state) {
    case HUB_KNOCKOUT8: return {"KNOCKOUT 8", -4, 4};
    case HUB_KNOCKOUT4: return {"KNOCKOUT4", -3, 2};
    default: return {"KNOCKOUT2", -2, 1};
    }
}

// Game g fills slots 2g and 2g + 1, so Team3 and Team4 belong to game 1. LoserSlot, WinnerSlot and
// the replay rely on this pairing.
const char* const kSlotNames[CupHubScene::kMaxRows] = {"Team1", "Team2", "Team3", "Team4",
                                                       "Team5", "Team6", "Team7", "Team8"};

// The slot of a game's loser (2g + 1 when the first team scored more, 2g when the second did), -1 for a game
// not played (equal scores, or no record).
s32 LoserSlot(const BasicGameInfo* game, s32 g)
{
    if (game == nullptr || game->mFinalScore[0] == game->mFinalScore[1])
        return -1;
    return game->mFinalScore[0] > game->mFinalScore[1] ? 2 * g + 1 : 2 * g;
}

// The winner's slot of a played game; a game not played counts its second team as the winner.
s32 WinnerSlot(const BasicGameInfo* game, s32 g)
{
    return game != nullptr && game->mFinalScore[0] > game->mFinalScore[1] ? 2 * g : 2 * g + 1;
}

// A null component or one without an active slide counts as finished, so an absent slot can't hold
// up the replay.
bool IsRunning(const TLComponentInstance* component)
{
    const TLSlide* slide = component != nullptr ? component->GetActiveSlide() : nullptr;
    return slide != nullptr && component->m_fCurrentTime < slide->m_fStartTime + slide->m_fDuration;
}

} // namespace

// Fills the bracket for mHubState from the game records. With mDoAnimations set it also arms
// ReplayStep by naming the losers' slots and starting the hold; otherwise it only shows the
// round's message.
void CupHubScene::CreateKnockout()
{
    if (!mHasHumanTeamPlayed)
        mSlideSwitchDelay = 1.0f;
    const Bracket bracket = BracketOf(mHubState);
    m_pFEPresentation->SetActiveSlide(bracket.mpSlide);
    GameInfoManager* info = Info();
    // This can be true only in the two-team bracket, and it is passed on for game 0 alone: for a
    // replay once the current round is already -1, or when mSuperTeamAnimation is set.
    const bool storedFinal =
        mHubState == HUB_KNOCKOUT2 && ((mDoAnimations && CurrentRound() == -1) || mSuperTeamAnimation);

    eTeamID teams[kMaxRows];
    s32 losers[4] = {-1, -1, -1, -1};
    const BasicGameInfo* games[4] = {};
    // A game without a record leaves both its slots at TEAM_INVALID, so the loop over the slots
    // never reads an unset team.
    for (s32 i = 0; i < kMaxRows; ++i)
        teams[i] = TEAM_INVALID;
    for (s32 g = 0; g < bracket.mGames; ++g) {
        games[g] = Game(bracket.mRound, g, g == 0 && storedFinal);
        losers[g] = LoserSlot(games[g], g);
        if (games[g] != nullptr) {
            teams[2 * g] = games[g]->mTeamIndex[0];
            teams[2 * g + 1] = games[g]->mTeamIndex[1];
        }
    }

    UpdateProgressIndicator();
    ShowStringId(FindText(ActiveSlide(), "Layer", "STANDINGS SCREEN"),
                 GetLOCStandingsName(info != nullptr ? info->mCurrentMode : GM_INVALID));

    const char* const slides[3] = {"Eliminated", "Move", "Neutral"};
    for (s32 i = 0; i < 2 * bracket.mGames; ++i) {
        const zkColour colour = IsUserTeam(teams[i]) ? HUB_COLOUR_HIGHLIGHT : mTextColour;
        TLComponentInstance* slot = FindComponent(ActiveSlide(), "Layer", kSlotNames[i]);
        mAnimComponents[i] = slot;
        if (slot == nullptr)
            continue;
        // Name, colour and cross are set on all three slides now, because the replay later
        // switches slides without filling them again. "Neutral" comes last and so stays the active
        // slide.
        for (const char* name : slides) {
            slot->SetActiveSlide(name);
            slot->Update(0.0f);
            TLSlide* slide = slot->GetActiveSlide();
            if (TLTextInstance* text = FindText(slide, "team")) {
                ShowStringId(text, GetLOCTeamName(teams[i]));
                text->SetAssetColour(colour);
            }
            // The "Move" slide belongs to a winner and never shows the cross. If game 1's second
            // team lost, losers[1] is 3, so only slot 3 is crossed out.
            if (TLInstance* cross = FindIn(slide, "theXfactor"))
                cross->m_bVisible = name != slides[1] && losers[i / 2] == i && mHasHumanTeamPlayed;
        }
    }

    if (mDoAnimations) {
        // Each entry starts as the losing slot: a 3-1 result in game 2 gives 2 * 2 + 1 = 5. Unlike
        // LoserSlot, this gives an unplayed game its first slot, the opposite of what WinnerSlot
        // returns for it.
        for (s32 g = 0; g < bracket.mGames; ++g)
            mAnimatingKnockoutTeams[g] = 2 * g + (games[g] != nullptr && games[g]->mFinalScore[0] >
                                                                             games[g]->mFinalScore[1]
                                                      ? 1
                                                      : 0);
        // Tells ReplayStep that the losers are still to be shown and the winners have not moved
        // yet.
        mKnockoutLoserAnimations = true;
        HideInstance(ActiveSlide(), "Layer", "message");
        mSlideSwitchDelay = kLoserHoldTime;
    } else if (TLComponentInstance* message = FindComponent(ActiveSlide(), "Layer", "message")) {
        const char* key = mHubState == HUB_KNOCKOUT8   ? kStandingsQuarterKey
                          : mHubState == HUB_KNOCKOUT4 ? kStandingsSemiKey
                                                       : kStandingsFinalKey;
        if (TLTextInstance* text = FindText(message->GetActiveSlide(), "Text"))
            text->SetStringId(key);
    }
    // The final's second message stays hidden until UpdateKnockout2 has a winner to name.
    if (bracket.mRound == -2)
        HideInstance(ActiveSlide(), "Layer", "message2");
    RebindTicker();
    HandleButtonComponent();
}

// Returns false on each frame the replay still runs. On the frame it ends, the hub goes on to the
// four-team bracket and true is returned.
bool CupHubScene::UpdateKnockout8(f32 dt)
{
    if (!ReplayStep(dt, 4, -4))
        return false;
    UpdateProgressIndicator();
    if (TLTextInstance* text = ShowMessage("message"))
        text->SetStringId(kStandingsSemiKey);
    mHubState = HUB_KNOCKOUT4;
    // ReplayStep has cleared mDoAnimations by now, so this builds a still bracket and does not
    // start a second replay.
    CreateKnockout();
    Audio::gWorldSFX.Stop(WORLDSFX_FE_LETTER_ROTATE_LOOP, SFX_STOP_FIRST);
    return true;
}

bool CupHubScene::UpdateKnockout4(f32 dt)
{
    if (!ReplayStep(dt, 2, -3))
        return false;
    UpdateProgressIndicator();
    if (TLTextInstance* text = ShowMessage("message")) {
        TLComponentInstance* message = FindComponent(ActiveSlide(), "Layer", "message");
        const zkVector3 p = *message->GetAssetPosition();
        // Only the height changes; x and z keep the values just read.
        message->SetAssetPosition(p.x, 60.0f, p.z);
        text->SetStringId(kStandingsFinalKey);
    }
    Audio::gWorldSFX.Stop(WORLDSFX_FE_LETTER_ROTATE_LOOP, SFX_STOP_FIRST);
    return true;
}

// Ends the final's replay by naming the winner. When ReplayStep stops for the super team it
// returns false, so nothing below runs.
bool CupHubScene::UpdateKnockout2(f32 dt)
{
    if (!ReplayStep(dt, 1, -2))
        return false;
    UpdateProgressIndicator();
    // Picks the record by the same test as ReplayStep, so the name shown and the slot hidden below
    // belong to the same result.
    const BasicGameInfo* final = Game(-2, 0, CurrentRound() == -1);
    const eTeamID winner =
        final == nullptr ? TEAM_INVALID : final->mTeamIndex[WinnerSlot(final, 0)];
    if (TLTextInstance* text = ShowMessage("message2")) {
        FECopyText(mColumnsByRowsBuffers[0][0],
                 Format(Loc(FEStringIds::kStandingsWinner), Loc(GetLOCCharacterName(winner, false, false))));
        text->SetString(mColumnsByRowsBuffers[0][0]);
    }
    // ReplayStep left the winner's slot in entry 0, so this hides the winner's own slot once the
    // message names the team.
    if (const s32 slot = mAnimatingKnockoutTeams[0]; slot >= 0 && slot < kMaxRows && mAnimComponents[slot] != nullptr)
        mAnimComponents[slot]->m_bVisible = false;
    Audio::gWorldSFX.Stop(WORLDSFX_FE_LETTER_ROTATE_LOOP, SFX_STOP_FIRST);
    return true;
}

// Runs the replay over many frames: hold the losers, let "Eliminated" play out, start "Move" for
// the winners, wait for that to end, then return true. The round must be the one the bracket on
// screen was built from.
bool CupHubScene::ReplayStep(f32 dt, s32 games, s16 round)
{
    // Looks the slot up afresh at each call, so the same helper yields the losers at first and the
    // winners once the entries have been rewritten.
    auto concerned = [&](s32 g) -> TLComponentInstance* {
        const s32 slot = mAnimatingKnockoutTeams[g];
        return slot >= 0 && slot < kMaxRows ? mAnimComponents[slot] : nullptr;
    };
    // The losers' hold: restarting "Eliminated" keeps each cross at its first frame.
    if (mKnockoutLoserAnimations && mSlideSwitchDelay > 0.0f) {
        mSlideSwitchDelay -= dt;
        for (s32 g = 0; g < games; ++g)
            if (TLComponentInstance* c = concerned(g))
                c->SetActiveSlide("Eliminated");
        // Plays once, on the frame the hold runs out; from the next frame on the delay is no
        // longer positive and this block is skipped.
        if (mSlideSwitchDelay <= 0.0f)
            FEAudio::PlayAnimAudioEvent("sfx_hub_knockout_elimination", false);
        return false;
    }
    mSlideSwitchDelay = 0.0f;
    // Both the crossing out and the later move are waited for here, until the slowest slot has
    // finished.
    for (s32 g = 0; g < games; ++g)
        if (IsRunning(concerned(g)))
            return false;

    const bool final = round == -2;
    if (final) {
        const BasicGameInfo* record = Game(-2, 0, CurrentRound() == -1);
        mAnimatingKnockoutTeams[0] = WinnerSlot(record, 0);
    }
    // The flag is cleared inside this block, so the move starts only once. When the moving slides
    // have ended, control passes this block and reaches the end.
    if (mKnockoutLoserAnimations && !(final && mSuperTeamAnimation)) {
        for (s32 g = 0; g < games; ++g) {
            // The final's entry was already set to its winner above.
            if (!final)
                mAnimatingKnockoutTeams[g] = WinnerSlot(Game(round, g), g);
            if (TLComponentInstance* c = concerned(g)) {
                c->SetActiveSlide("Move");
                if (TLSlide* slide = c->GetActiveSlide())
                    slide->Update(0.0f);
            }
        }
        if (TLComponentInstance* vs = FindComponent(ActiveSlide(), "Layer", "vs"))
            vs->SetActiveSlide("Slide2");
        mKnockoutLoserAnimations = false;
        FEAudio::PlayAnimAudioEvent("sfx_hub_knockout_movment", true);
        return false;
    }
    if (final && mSuperTeamAnimation) {
        // The final against the super team follows: no move, no winner message.
        mDoAnimations = false;
        mKnockoutLoserAnimations = false;
        return false;
    }
    // Cleared before reporting the end, because the callers then refresh the progress strip and
    // may rebuild the bracket, and both act on this flag.
    mDoAnimations = false;
    return true;
}
