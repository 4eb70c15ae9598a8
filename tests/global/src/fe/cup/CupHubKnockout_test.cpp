// The cup hub's knockout brackets: the crosses of a tournament whose humans have not played, the user's colour in
// every slide, a replay's hold, sounds and messages for the quarter-final, the semi-final and the final.
#include "tests/global/src/fe/cup/CupHubFixtures.h"

#include "engine/global/src/core/zkFormat.h"
#include "global/src/fe/FELocString.h"

using CupHubKnockout = CupHubSceneTest;
using cupfixture::kLineUp;

namespace {

// Slots follow the bracket's order: game g owns indices 2g and 2g + 1, first team then second.
// Index 2 ("Team3") is therefore game 1's first team, and the same arithmetic indexes the hub's
// mAnimComponents below.
const char* const kSlots[8] = {"Team1", "Team2", "Team3", "Team4", "Team5", "Team6", "Team7", "Team8"};

// Searches only the slide that is active at the moment of the call, so the answer follows the
// slot's slide changes. Callers dereference the result at once, so a missing slot or cross must
// not reach them.
TLInstance* Cross(TLComponentInstance* slot)
{
    return slot != nullptr ? FEFinder<TLInstance>::Find(slot->GetActiveSlide(), "theXfactor") : nullptr;
}

// The component's time is compared with an absolute end, the slide's start plus its duration. A
// slide starting at 2.0 and lasting 0.5 has ended from 2.5 on.
bool Ended(const TLComponentInstance* c)
{
    const TLSlide* s = c->GetActiveSlide();
    return c->m_fCurrentTime >= s->m_fStartTime + s->m_fDuration;
}

} // namespace

TEST_F(CupHubKnockout, BeforeAnyHumanGameTheBracketComesWithoutCrossesThenWithThemASecondLater)
{
    // The choice of team matters: with the user in game 1, game 0 already has a score to cross out
    // while no human game counts as played.
    StartTournament(TM_KNOCKOUT, 8, 1, kLineUp[2]); // the user plays game 1: game 0 is played before
    ASSERT_FALSE(mpInfo->HasHumanGameBeenPlayed());
    const BasicGameInfo& first = *mpInfo->GetMatchupInfo(-4, 0);
    // The loser is picked with a plain greater-than, so a level score would name slot 0 without
    // meaning.
    ASSERT_NE(first.mFinalScore[0], first.mFinalScore[1]);
    // A 3-1 result gives 1, the second team; 0-2 gives 0. Because this is game 0, the value is
    // also the slot's index in kSlots.
    const int loser = first.mFinalScore[0] > first.mFinalScore[1] ? 1 : 0;
    CupHubScene* hub = OpenHub(SCENE_TOURNAMENT_STANDINGS);
    ASSERT_NE(nullptr, hub);
    ASSERT_EQ(HUB_KNOCKOUT8, hub->mHubState);
    TLComponentInstance* slot = LayerComponent(hub, kSlots[loser]);
    ASSERT_NE(nullptr, slot);
    EXPECT_FALSE(Cross(slot)->IsVisible());
    // The two waits bracket the one-second mark: 0.95 s is still short of it, and the further 0.1
    // s brings the total to 1.05 s.
    Wait(hub, 0.95f);
    EXPECT_FALSE(Cross(slot)->IsVisible());
    Wait(hub, 0.1f);
    EXPECT_TRUE(Cross(slot)->IsVisible());
    EXPECT_FALSE(Cross(LayerComponent(hub, kSlots[1 - loser]))->IsVisible()) << "the winner has none";

    // The user's team is written in the highlight in all three slides of its slot (game 1's first team).
    TLComponentInstance* user = LayerComponent(hub, kSlots[2]);
    ASSERT_EQ(kLineUp[2], mpInfo->GetMatchupInfo(-4, 1)->mTeamIndex[0]);
    // TextOf reads the active slide, so each slide has to be made active before its text is looked
    // at. Only the user's slot is switched; the loser's slot stays as it is and serves as the
    // comparison for a team without the highlight.
    for (const char* name : {"Neutral", "Eliminated", "Move"}) {
        user->SetActiveSlide(name);
        EXPECT_TRUE(SameColour(HUB_COLOUR_HIGHLIGHT, *TextOf(user, "team")->GetColour())) << name;
        EXPECT_TRUE(SameColour(HUB_COLOUR_WHITE, *TextOf(slot, "team")->GetColour())) << name;
    }
}

TEST_F(CupHubKnockout, AQuarterFinalReplayHoldsCrossesSoundsMovesAndEndsOnTheSemiFinals)
{
    StartTournament(TM_KNOCKOUT, 8, 1);
    // The walk after the user's win carries on to the next human game, so the other quarter-finals
    // have scores too, which the loop over four games below relies on.
    PlayTournamentGame(3, 0);
    CupHubScene* hub = OpenHub(SCENE_TOURNAMENT_STANDINGS_ANIM);
    ASSERT_NE(nullptr, hub);
    // The bracket shown first is that of the round just played, not of the semi-final that comes
    // next.
    ASSERT_EQ(HUB_KNOCKOUT8, hub->mHubState);
    ASSERT_TRUE(hub->mDoAnimations);
    EXPECT_FALSE(LayerComponent(hub, "message")->IsVisible());
    // Both markers lead to the same sound, so one call count catches either; which of the two was
    // heard is told by order, elimination first and movement second.
    Sounds("sfx_hub_knockout_elimination = WORLDSFX_FE_DENY\nsfx_hub_knockout_movment = WORLDSFX_FE_DENY\n");
    ScopedCallTrace trace;
    std::vector<int> sounds;
    int end = 0;
    // The limit of 599 frames, a little over nine seconds, ends the test if the replay never
    // finishes. Frames count from 1 so that f / 64 is the time in seconds after the frame.
    for (int f = 1; f < 600 && hub->mDoAnimations; ++f) {
        const u32 before = zkCallTrace::CountOf("Audio::PlayWorldSFXbyStr");
        Frame(hub);
        if (zkCallTrace::CountOf("Audio::PlayWorldSFXbyStr") != before) {
            sounds.push_back(f);
            // The slides are examined on the very frame of the second sound, inside the loop,
            // because the state after the replay would no longer show whether the move had waited.
            if (sounds.size() == 2) // the move starts once every loser's slide has ended
                for (int g = 0; g < 4; ++g) {
                    const BasicGameInfo& game = *mpInfo->GetMatchupInfo(-4, static_cast<u16>(g));
                    // Game 2 won 3-1 by its first team gives 2 * 2 + 1 = 5, the slot "Team6"; lost
                    // 1-3 it gives 4.
                    const int loser = 2 * g + (game.mFinalScore[0] > game.mFinalScore[1] ? 1 : 0);
                    EXPECT_STREQ("Eliminated", hub->mAnimComponents[loser]->GetActiveSlide()->m_szName);
                    EXPECT_TRUE(Ended(hub->mAnimComponents[loser])) << "game " << g;
                }
        }
        end = f;
    }
    ASSERT_EQ(2u, sounds.size());
    // 2.0 s at 64 frames a second is frame 128 exactly.
    EXPECT_EQ(128, sounds[0]) << "the crosses hold for 2.0 s";
    EXPECT_GT(sounds[1], sounds[0]);
    EXPECT_GT(end, sounds[1]);
    EXPECT_EQ(1u, zkCallTrace::CountOf("gWorldSFX.Stop"));
    // The hub opened on the eight-team bracket and has moved on by itself, with no new scene
    // pushed.
    EXPECT_EQ(HUB_KNOCKOUT4, hub->mHubState);
    TLComponentInstance* message = LayerComponent(hub, "message");
    EXPECT_TRUE(message->IsVisible());
    EXPECT_EQ(Key("STANDINGS_SEMI"), Shown(TextOf(message, "Text")));
}

TEST_F(CupHubKnockout, ASemiFinalReplaysMessageNamesTheFinalHigherUp)
{
    StartTournament(TM_KNOCKOUT, 4, 1);
    PlayTournamentGame(3, 0);
    CupHubScene* hub = OpenHub(SCENE_TOURNAMENT_STANDINGS_ANIM);
    ASSERT_NE(nullptr, hub);
    ASSERT_EQ(HUB_KNOCKOUT4, hub->mHubState);
    RunUntil(hub, [&] { return !hub->mDoAnimations; });
    // Unlike the quarter-final's replay, this one leaves the hub on the bracket it started with;
    // only the message speaks of the next round.
    EXPECT_EQ(HUB_KNOCKOUT4, hub->mHubState);
    TLComponentInstance* message = LayerComponent(hub, "message");
    EXPECT_TRUE(message->IsVisible());
    EXPECT_FLOAT_EQ(60.0f, message->GetAssetPosition()->y);
    EXPECT_EQ(Key("STANDINGS_FINAL"), Shown(TextOf(message, "Text")));
}

TEST_F(CupHubKnockout, TheFinalsReplayHidesTheWinnerAndNamesItsCaptain)
{
    StartTournament(TM_KNOCKOUT, 4, 1);
    PlayTournamentGame(3, 0);
    PlayTournamentGame(3, 0);
    // Round -5 is how a finished tournament reads here; the final itself stays available as round
    // -2.
    ASSERT_EQ(-5, mpInfo->GetCurrentRoundNumber());
    CupHubScene* hub = OpenHub(SCENE_TOURNAMENT_STANDINGS_ANIM);
    ASSERT_NE(nullptr, hub);
    ASSERT_EQ(HUB_KNOCKOUT2, hub->mHubState);
    ASSERT_TRUE(hub->mDoAnimations);
    EXPECT_FALSE(LayerComponent(hub, "message2")->IsVisible());
    RunUntil(hub, [&] { return !hub->mDoAnimations; });
    const BasicGameInfo& final = *mpInfo->GetMatchupInfo(-2, 0);
    // This index is the winner's, the reverse of the loser computed in the other tests: 3-0 gives
    // 0.
    const int winner = final.mFinalScore[0] > final.mFinalScore[1] ? 0 : 1;
    // The message expected below is built from the user's captain, so the user's team has to be
    // the one that won.
    ASSERT_EQ(kLineUp[0], final.mTeamIndex[winner]);
    EXPECT_FALSE(LayerComponent(hub, kSlots[winner])->IsVisible());
    EXPECT_TRUE(LayerComponent(hub, kSlots[1 - winner])->IsVisible());
    TLComponentInstance* message2 = LayerComponent(hub, "message2");
    EXPECT_TRUE(message2->IsVisible());
    using Wide = Detail::LexicalWideString;
    // The expected text goes through the same localised format and captain lookup rather than a
    // literal, so it holds whatever the string table says.
    const Wide expected = Format(Wide(reinterpret_cast<const u16*>(Key("STANDINGS_WINNER").c_str())),
                                 Wide(reinterpret_cast<const u16*>(
                                     FELocString(GetLOCCharacterName(kLineUp[0], false, false)))));
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(expected.c_str())), Shown(TextOf(message2, "Text")));
    EXPECT_STREQ("A", LayerComponent(hub, "buttons")->GetActiveSlide()->m_szName);
}

TEST_F(CupHubKnockout, EveryRoundOfAFinishedKnockoutIsReplayedInTurn)
{
    StartTournament(TM_KNOCKOUT, 8, 1);
    PlayTournamentGame(0, 3); // out in the quarter-final: the rest is played out
    ASSERT_EQ(-5, mpInfo->GetCurrentRoundNumber());
    CupHubScene* hub = OpenHub(SCENE_TOURNAMENT_STANDINGS_FINAL_ANIM);
    ASSERT_NE(nullptr, hub);
    std::vector<eHubState> states;
    // Either flag keeps the loop going, so a frame on which only one of them is set, as between
    // two rounds, does not end it early.
    for (int f = 0; f < 3000 && (hub->mAllKnockoutAnimations || hub->mDoAnimations); ++f) {
        Frame(hub);
        // Only changes are recorded. Many frames in one state collapse to one entry, and the
        // comparison then proves both the order and that no bracket comes back.
        if (states.empty() || states.back() != hub->mHubState)
            states.push_back(hub->mHubState);
    }
    EXPECT_EQ((std::vector<eHubState>{HUB_KNOCKOUT8, HUB_KNOCKOUT4, HUB_KNOCKOUT2}), states);
    EXPECT_EQ(-5, hub->mCurrentKnockoutAnimationRound);
    EXPECT_FALSE(hub->mDoAnimations);
}

TEST_F(CupHubKnockout, AVorgathNonQualifierSeesTheTableThenTheHandOverThenTheSemiFinalsAndTheFinal)
{
    StartCup(GM_VORGATH_CUP);
    // Seven rounds lost 0-3 keep the user out of the playoffs, and the cup is then already
    // finished, with the knockout rounds decided without a user game.
    PlayLeagueRounds(7, 0, 3);
    ASSERT_EQ(-5, mpInfo->GetCurrentRoundNumber());
    ASSERT_EQ(RESULT_USER_DOES_NOT_PLAYOFF_QUALIFY, mpInfo->GetResultsOfLastUserGame());
    CupHubScene* hub = OpenHub(SCENE_CUP_STANDINGS_ANIM);
    ASSERT_NE(nullptr, hub);
    ASSERT_EQ(HUB_VORGATH_TRANSITION, hub->mHubState);
    std::vector<std::string> slides;
    // The slide count keeps the loop alive at the start as well: it cannot end on the flags until
    // a second slide has been seen.
    for (int f = 0; f < 4000 && (hub->mAllKnockoutAnimations || hub->mDoAnimations || slides.size() < 2); ++f) {
        // A is held out on every frame to show that the press does not leave the hub while a
        // replay runs.
        Frame(hub, {{0, kA}});
        const std::string now = hub->m_pFEPresentation->m_pActiveSlide->m_szName;
        if (slides.empty() || slides.back() != now)
            slides.push_back(now);
        // The stack is checked only while a flag is still set after the frame; once both are
        // clear, A is no longer expected to wait.
        if (hub->mAllKnockoutAnimations || hub->mDoAnimations) {
            ASSERT_EQ(std::vector<SceneList>{SCENE_CUP_STANDINGS_ANIM}, MenuStack()) << "A waits, frame " << f;
        }
    }
    EXPECT_EQ((std::vector<std::string>{"LEAGUE", "LEAGUE2KNOCKOUT", "KNOCKOUT4", "KNOCKOUT2"}), slides);
    EXPECT_EQ(-5, hub->mCurrentKnockoutAnimationRound);
    EXPECT_STREQ("A", LayerComponent(hub, "buttons")->GetActiveSlide()->m_szName);
}

TEST_F(CupHubKnockout, WhenTheFinalsSlotHoldsTheSuperTeamMatchTheFinalIsReplayedTwice)
{
    StartCup(GM_VORGATH_CUP); // the super team still locked: the final's winner meets it
    PlayLeagueRounds(9, 3, 0); // the league, the semi-final and the final won
    ASSERT_EQ(-1, mpInfo->GetCurrentRoundNumber());
    PlayLeagueRounds(1, 0, 3); // the super-team match
    ASSERT_EQ(-5, mpInfo->GetCurrentRoundNumber());
    // The super-team match now occupies the final's place in round -2, so the real final has to be
    // read from the copy kept in mUserInfo.
    ASSERT_EQ(TEAM_MYSTERY, mpInfo->GetMatchupInfo(-2, 0)->mTeamIndex[0]);
    const BasicGameInfo& stored = mpInfo->mUserInfo.mVorgathCupFinalRound;
    ASSERT_NE(stored.mFinalScore[0], stored.mFinalScore[1]);
    const int storedLoser = stored.mFinalScore[0] > stored.mFinalScore[1] ? 1 : 0;
    CupHubScene* hub = OpenHub(SCENE_CUP_STANDINGS_FINAL_ANIM); // B on the bragging rights
    ASSERT_NE(nullptr, hub);
    int finals = 0;
    int superRuns = 0;
    // Runs are counted on the change from not-final to final. Frames reading no, yes, yes, no, yes
    // make two runs, not three.
    bool wasFinal = false;
    for (int f = 0; f < 4000 && (hub->mAllKnockoutAnimations || hub->mDoAnimations); ++f) {
        Frame(hub);
        const bool final = hub->mHubState == HUB_KNOCKOUT2 && hub->mDoAnimations;
        if (final && !wasFinal) {
            ++finals;
            // Looked at only on a run's first frame, where the flag tells the stored final's
            // replay from that of the super-team match.
            if (hub->mSuperTeamAnimation) {
                ++superRuns;
                EXPECT_EQ(storedLoser, hub->mAnimatingKnockoutTeams[0]) << "the stored final's loser is crossed out";
            }
        }
        wasFinal = final;
    }
    EXPECT_EQ(2, finals);
    EXPECT_EQ(1, superRuns);
    EXPECT_EQ(-5, hub->mCurrentKnockoutAnimationRound);
    EXPECT_FALSE(hub->mSuperTeamAnimation);
}
