// The goal banner: the description rules over scripted goals, the goal's time, its own event handler (goals, own
// goals, a goal without its record, the end of the presentation), the highlight lines and the match-end banner
// by cup mode and round.
#include "global/src/fe/overlay/GoalOverlay.h"

#include "OverlayFixtures.h"
#include "engine/global/src/fe/FEFinder.h"
#include "global/src/ai/cPlayer.h"
#include "global/src/db/Cup.h"
#include "global/src/fe/FEServices.h"
#include "global/src/gevent/GameEventData.h"
#include "global/src/render/PresentationServices.h"

namespace {

// The English text of `key` with "{n}" replaced by the n-th value.
std::string Expected(const char* key, std::initializer_list<std::string> values)
{
    // The template comes from the loaded localization table, looked up by the hash of the
    // lower-cased key, so the tests check which line is chosen and with which values, not the
    // wording of the text.
    std::string text = Narrow(g_pLocalization->GetString(zkStringLowerHash(key)));
    int n = 0;
    // Values fill the marks by position, counted from 0: with {"1", "Zibbo"}, "{0}" becomes "1"
    // and "{1}" becomes "Zibbo".
    for (const std::string& v : values) {
        const std::string mark = "{" + std::to_string(n++) + "}";
        // The search restarts from the beginning after each replacement, so a mark that occurs
        // twice is filled twice. A value must not contain its own mark, or the loop would never
        // end.
        for (size_t at; (at = text.find(mark)) != std::string::npos;)
            text.replace(at, mark.size(), v);
    }
    return text;
}

class GoalOverlayTest : public OverlayTest {
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        Layout("goal_overlay");
        // The capture has to exist before the push, because the overlay reports elements it cannot
        // find while it is being pushed.
        zkCapturePrints prints;
        mpGoal = PushOverlay<GoalOverlay>(OVERLAY_GOAL);
        // A fatal failure here ends SetUp, and GoogleTest then skips the test body, so the tests
        // can use mpGoal without checking it again.
        ASSERT_NE(nullptr, mpGoal);
        EXPECT_TRUE(NoErrors(prints.Take()));
        // The event handler tells captain from sidekick by the scorer's m_ID: 0 counts as the
        // captain, 1 to 4 as sidekicks. The players therefore need their index as ID before a goal
        // is posted.
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i < 5; ++i)
                mPlayers[side][i].m_ID = i;
    }
    TLTextInstance* Line(const char* name) const
    {
        return FEFinder<TLTextInstance>::Find(mpGoal->m_pFEPresentation, "Slide1", "Layer", name);
    }
    std::string Description() const { return Narrow(Shown(Line("Description"))); }
    // A goal through the event manager, as the match posts it.
    static void PostGoal(int side, cPlayer* scorer, u16 type, int worth, cPlayer* lastTouch = nullptr)
    {
        // The record is filled in between posting and DispatchEvents, because the overlay's
        // handler reads it during the dispatch. If the assertion below fails, it leaves this
        // helper but not the calling test.
        GoalScoredData* goal = PostGameEvent<GoalScoredData>(GE_GOAL_SCORED);
        ASSERT_NE(nullptr, goal);
        goal->uTeamIndex = static_cast<u8>(side);
        goal->uNumGoalsScored = static_cast<u8>(worth);
        goal->uGoalType = type;
        goal->pScorer = scorer;
        // The toucher is stored under the side that gets the goal. That is the entry an own goal
        // is credited from, so for the other goal types it can stay null.
        goal->pLastTouch[side] = lastTouch;
        g_pEventManager->DispatchEvents();
    }

    // Set by SetUp. A test that drains the overlays and pushes a new one must store the new
    // pointer here, since Line and Description read through it.
    GoalOverlay* mpGoal = nullptr;
    cPlayer mPlayers[2][5];
};

// One scripted goal. The fields stand in the order of UpdateGoalInfo's arguments, so a case reads
// as a list of calls.
struct Goal {
    int mSide;
    int mPlayer; // 0 the captain
    bool mbS2S;
    int mWorth;
};

} // namespace

// Each case plays its goals directly into UpdateGoalInfo and compares the text left by the last
// one. Several cases satisfy two rules at once to fix their order: the captain's equalising third
// reads as an equaliser and not a hat trick, and the shot to score that turns 1-1 into 3-1 beats
// both the lead and the hat trick it completes.
TEST_F(GoalOverlayTest, TheDescriptionRulesInOrder)
{
    // Side 0 is Zibbo, side 1 Brumm. The expected line is that of the last goal.
    const struct {
        const char* mpWhat;
        // The number in the captain and sidekick lines is the tally of that kind of scorer, not
        // the team's score. In the 3-1 sidekick case players 1 and 2 have one goal each, which
        // gives "2" although the side has three.
        std::vector<Goal> mGoals;
        std::string mWant;
    } cases[] = {
        {"first goal by a sidekick", {{0, 2, false, 1}}, Expected("goal_first", {})},
        {"1-1", {{0, 0, false, 1}, {1, 1, false, 1}}, Expected("goal_equalizer", {})},
        {"2-1 from 1-1", {{0, 0, false, 1}, {1, 1, false, 1}, {0, 3, false, 1}}, Expected("goal_lead", {"Zibbo"})},
        {"3-1 from 2-1, captain", {{0, 1, false, 1}, {1, 1, false, 1}, {0, 1, false, 1}, {0, 0, false, 1}},
         Expected("goal_captain", {"1", "Zibbo"})},
        {"3-1 from 2-1, sidekick", {{0, 1, false, 1}, {1, 1, false, 1}, {0, 0, false, 1}, {0, 2, false, 1}},
         Expected("goal_sidekick", {"2", "Zibbo"})},
        {"a captain's hat trick", {{0, 0, false, 1}, {0, 0, false, 1}, {0, 0, false, 1}},
         Expected("goal_captain_3_goals", {"Zibbo"})},
        {"a captain's equalising third",
         {{1, 0, false, 1}, {0, 0, false, 1}, {1, 1, false, 1}, {0, 0, false, 1}, {1, 1, false, 1}, {0, 0, false, 1}},
         Expected("goal_equalizer", {})},
        {"a sidekick's lead for the away side", {{0, 1, false, 1}, {1, 1, false, 1}, {1, 2, false, 1}},
         Expected("goal_lead", {"Brumm"})},
        {"a captain's shot to score", {{1, 1, false, 1}, {0, 0, false, 1}, {0, 0, true, 2}},
         Expected("goal_captain_s2s", {})},
    };
    for (const auto& c : cases) {
        // The four tallies carry over from goal to goal, and no match score is set here, so they
        // are all that tells a first goal from an equaliser. Without the reset a case would start
        // from the score of the one before it.
        mpGoal->mCaptainGoals[0] = mpGoal->mCaptainGoals[1] = mpGoal->mSidekickGoals[0] = mpGoal->mSidekickGoals[1] = 0;
        for (const Goal& g : c.mGoals)
            mpGoal->UpdateGoalInfo(g.mSide, g.mPlayer, g.mbS2S, g.mWorth);
        EXPECT_EQ(c.mWant, Description()) << c.mpWhat;
    }
    // These two checks read what the last case left behind: one normal captain goal plus the shot
    // to score worth 2 makes 3.
    EXPECT_EQ(3, mpGoal->mCaptainGoals[0]) << "the shot to score counted 2 for the captain";
    EXPECT_EQ(u"Zibbo", Shown(Line("Name")));
}

TEST_F(GoalOverlayTest, TheMysteryTeamsGoalsAreCaptainGoalsWithoutAHatTrick)
{
    // The team changes after the overlay was pushed, so the test also relies on the side's team
    // being looked up when the goal is handled.
    GameInfoManager::Instance()->SetTeam(0, TEAM_MYSTERY);
    // Player 2 would count as a sidekick in another team. Here all three goals land in the captain
    // tally, and the third gives the plain captain line with "3" instead of the hat trick line.
    for (int i = 0; i < 3; ++i)
        mpGoal->UpdateGoalInfo(0, 2, false, 1);
    EXPECT_EQ(3, mpGoal->mCaptainGoals[0]);
    EXPECT_EQ(0, mpGoal->mSidekickGoals[0]);
    EXPECT_EQ(Expected("goal_captain", {"3", Narrow(g_pLocalization->GetString(GetLOCTeamName(TEAM_MYSTERY)))}),
              Description());
}

TEST_F(GoalOverlayTest, OvertimeGoalsWinAndTheEndOfThePresentationClears)
{
    // Two updates are needed: the first sees the overtime state and sets the flag, the second runs
    // in normal play and shows that the flag is not taken back.
    mpGame->m_eGameState = cGame::GS_OVERTIME;
    mpGoal->Update(kDt);
    mpGame->m_eGameState = cGame::GS_GAMEPLAY;
    mpGoal->Update(kDt);
    EXPECT_TRUE(mpGoal->mIsInOvertime) << "stays set until the end of the presentation";
    // This is also the first goal of the match, so the expected text shows that the match winner
    // line goes before the first goal line.
    PostGoal(1, &mPlayers[1][0], NORMAL_SHOT, 1);
    EXPECT_EQ(Expected("goal_match_winner", {}), Description());
    Post(GE_PRESENTATION_ENDED);
    EXPECT_FALSE(mpGoal->mIsInOvertime);
    EXPECT_EQ(0, mpGoal->mCaptainGoals[1]);
    // The same side scores again. It reads as a first goal because the end of the presentation
    // cleared the tally along with the overtime flag.
    PostGoal(1, &mPlayers[1][1], NORMAL_SHOT, 1);
    EXPECT_EQ(Expected("goal_first", {}), Description());
}

TEST_F(GoalOverlayTest, AnOwnGoalIsTheScoringSidesLastToucher)
{
    // The scorer belongs to side 1 but the goal counts for side 0, whose last toucher is its
    // captain. The captain tally of side 0 rises and side 1 gets nothing.
    PostGoal(0, &mPlayers[1][2], OWN_GOAL, 1, &mPlayers[0][0]);
    EXPECT_EQ(1, mpGoal->mCaptainGoals[0]);
    EXPECT_EQ(0, mpGoal->mSidekickGoals[1]);
    // For an own goal the scorer field is ignored even when it names a player of the scoring side:
    // the captain is given as scorer, yet the sidekick who touched last is credited.
    PostGoal(0, &mPlayers[0][0], OWN_GOAL, 1, &mPlayers[0][3]);
    EXPECT_EQ(1, mpGoal->mSidekickGoals[0]);
    // Side 0 has two goals by now, so this goal worth 2 makes it 2-2. The shot to score line still
    // wins over the equaliser line.
    PostGoal(1, &mPlayers[1][0], CAPTAIN_SHOOT_TO_SCORE, 2);
    EXPECT_EQ(Expected("goal_captain_s2s", {}), Description());
    EXPECT_EQ(2, mpGoal->mCaptainGoals[1]);

    // The capture starts before the event is posted so that the handler's error message is caught.
    // The text is saved as well, to show that an event without a record changes nothing on the
    // banner.
    zkCapturePrints prints;
    const std::string before = Description();
    Post(GE_GOAL_SCORED); // no record
    EXPECT_NE(std::string::npos, prints.Take().find("Error: Trying to get event data on event with none!"));
    EXPECT_EQ(before, Description());
}

TEST_F(GoalOverlayTest, TheSniperTrophyIsAnnouncedOnce)
{
    // The overlay is pushed anew once the cup mode and its match are in place, because
    // mHasSniperCup is checked straight after the push.
    Drain();
    GameInfoManager::Instance()->SetMode(GM_TONIC_CUP);
    BasicGameInfo game;
    // The pointer refers to a local object, so it has to be cleared again before the test returns.
    GameInfoManager::Instance()->mGameInfo[GM_TONIC_CUP] = &game; // the cup's match being played
    GameInfoManager::Instance()->SetTeam(0, TEAM_ZIBBO);
    GameInfoManager::Instance()->SetTeam(1, TEAM_BRUMM);
    mpGoal = PushOverlay<GoalOverlay>(OVERLAY_GOAL);
    ASSERT_NE(nullptr, mpGoal);
    EXPECT_FALSE(mpGoal->mHasSniperCup);
    mpGoal->UpdateGoalInfo(0, 1, false, 1);
    EXPECT_EQ(Expected("goal_first", {}), Description());
    // Trophies are packed eight to an element: the ID divided by 8 picks the element and the
    // remainder picks the bit. An ID of 10, for example, would be bit 2 of element 1.
    GameInfoManager::Instance()->mUserInfo.mTrophies[TROPHY_SNIPER_CUP / 8] |= 1u << (TROPHY_SNIPER_CUP % 8);
    // This goal makes it 1-1, so the unlock line replaces the equaliser line. The next goal, with
    // the trophy still held, is back to the usual rules.
    mpGoal->UpdateGoalInfo(1, 1, false, 1);
    EXPECT_EQ(Expected("goal_unlocked_sniper", {}), Description());
    mpGoal->UpdateGoalInfo(1, 1, false, 1);
    EXPECT_EQ(Expected("goal_lead", {"Brumm"}), Description());
    GameInfoManager::Instance()->mGameInfo[GM_TONIC_CUP] = nullptr;
    // In a friendly the trophy never matters.
    Drain();
    GameInfoManager::Instance()->SetMode(GM_FRIENDLY);
    // The trophy is taken away again before the push, so a true flag in a friendly cannot come
    // from the trophy itself. With the flag already set there is nothing new to announce.
    GameInfoManager::Instance()->mUserInfo.mTrophies[TROPHY_SNIPER_CUP / 8] = 0;
    EXPECT_TRUE(PushOverlay<GoalOverlay>(OVERLAY_GOAL)->mHasSniperCup);
}

TEST_F(GoalOverlayTest, TheGoalsTimeRoundsUpExceptInTheLastThirtySeconds)
{
    // The same 119.6 s gives two results: with 180.4 s left it rounds up to 120 and reads 2:00,
    // with 20.4 s left it is cut to 119 and reads 1:59. The exact 65.0 s shows that a whole second
    // is not pushed up to the next.
    const struct {
        float mfElapsed, mfDuration;
        const char* mpWant;
    } cases[] = {{119.6f, 300.0f, "2:00"}, {119.6f, 140.0f, "1:59"}, {5.2f, 300.0f, "0:06"}, {65.0f, 300.0f, "1:05"}};
    for (const auto& c : cases) {
        SetClock(c.mfElapsed, c.mfDuration);
        mpGoal->UpdateGoalInfo(0, 0, false, 1);
        EXPECT_EQ(c.mpWant, Narrow(Shown(Line("Time")))) << c.mfElapsed << " of " << c.mfDuration;
        EXPECT_TRUE(Line("Time")->m_bVisible);
    }
}

TEST_F(GoalOverlayTest, HighlightLinesThroughThePresentationsServices)
{
    InstallFrontEndServices();
    // With 1-3 the away side has won. The title takes the winner's name, then the winner's goals
    // and then the loser's, so the 3 comes before the 1.
    Score(1, 3);
    g_presentationServices.SetHighlightNumber(0);
    EXPECT_EQ(Expected("highlights_title", {"Brumm", "3", "1"}), Narrow(Shown(Line("Name"))));
    EXPECT_FALSE(Line("Time")->m_bVisible);
    EXPECT_EQ(Expected("HIGHLIGHTS1", {}), Description());
    EXPECT_NE(0u, Line("Description")->m_OverloadFlags & TLT_USE_LOC_STRING);
    // Highlight numbers count from 0. Number 0 has a line of its own without values, while number
    // 2 fills the other line with "3".
    g_presentationServices.SetHighlightNumber(2);
    EXPECT_EQ(Expected("HIGHLIGHTS2", {"3"}), Description());
    // The services are global, so they are put back before the test ends and this overlay goes
    // away.
    ResetPresentationServices();
}

TEST_F(GoalOverlayTest, TheMatchEndBannerByCupModeAndRound)
{
    GameInfoManager* info = GameInfoManager::Instance();
    const std::string matchText = Expected("end_game_overlay_match", {"Zibbo", "Brumm"});
    Score(2, 1);
    mpGoal->DoMatchEndOverlay();
    EXPECT_EQ(matchText, Description()) << "a friendly";

    // The Vorgath cup's final: side 0 (Zibbo, the user's team) against Brumm.
    const struct {
        bool mbUnlocked;
        s16 mRound;
        int mHome, mAway;
        std::string mWant;
    } cases[] = {
        {false, BaseCup::kRoundFinal, 2, 1, matchText}, // the user wins: the super team's match follows
        {false, BaseCup::kRoundFinal, 1, 2, Expected("end_game_overlay_cup", {"Brumm", "Vorgath Cup"})},
        {true, BaseCup::kRoundFinal, 2, 1, Expected("end_game_overlay_cup", {"Zibbo", "Vorgath Cup"})},
        {false, BaseCup::kRoundSuperTeamMatch, 2, 1, Expected("end_game_overlay_cup", {"Zibbo", "Vorgath Cup"})},
        {true, BaseCup::kRoundSemiFinal, 2, 1, matchText},
    };
    for (const auto& c : cases) {
        // Element 0 holds trophy IDs 0 to 7, so this works while the Vorgath cup's ID is below 8.
        // The assignment also clears the other trophies in that element for the case.
        info->mUserInfo.mTrophies[0] = c.mbUnlocked ? 1u << TROPHY_VORGATH_CUP : 0;
        // The knockout round is set twice on purpose: it is over while GetCup is asked for the cup
        // whose round is ended next, and takes the case's round only after that. SetMode follows
        // once both rounds are in place.
        info->mVorgathCupKnockout.mRoundNumber = BaseCup::kRoundOver;
        info->GetCup(GM_VORGATH_CUP)->mRoundNumber = BaseCup::kRoundOver; // the league is over
        info->mVorgathCupKnockout.mRoundNumber = c.mRound;
        info->SetMode(GM_VORGATH_CUP);
        info->SetUserSelectedCupTeam(TEAM_ZIBBO);
        // mCurrentCup is read after SetMode, so that the match comes from the cup this case has
        // just prepared.
        BasicGameInfo* final = info->mCurrentCup->GetGameInfo(1, 0);
        ASSERT_NE(nullptr, final);
        info->mGameInfo[GM_VORGATH_CUP] = final; // the match being played
        final->mTeamIndex[0] = TEAM_ZIBBO;
        final->mTeamIndex[1] = TEAM_BRUMM;
        final->mFinalScore[0] = static_cast<s16>(c.mHome);
        final->mFinalScore[1] = static_cast<s16>(c.mAway);
        // The result is written to the cup's match record and to the running match, so the banner
        // sees the same score whichever of the two it reads.
        Score(c.mHome, c.mAway);
        mpGoal->DoMatchEndOverlay();
        EXPECT_EQ(c.mWant, Description()) << "round " << c.mRound << (c.mbUnlocked ? " unlocked" : " locked");
    }
    // This runs on the state of the last case, with the Vorgath cup selected and Zibbo as the
    // user's team. The match pointer is cleared only afterwards.
    mpGoal->DoCupWinOverlay();
    info->mGameInfo[GM_VORGATH_CUP] = nullptr;
    EXPECT_EQ(Expected("cup_win_title", {"Zibbo"}), Narrow(Shown(Line("Name"))));
    EXPECT_EQ(Expected("cup_win_description", {"Vorgath Cup"}), Description());
    EXPECT_FALSE(Line("Time")->m_bVisible);
}

TEST_F(GoalOverlayTest, EveryShowingRewindsTheBanner)
{
    // 40 frames of 1/64 s make 0.625 s. The assertion after the loop makes sure the banner has
    // really played past 0.5 s, otherwise finding time 0 later would prove nothing.
    for (int i = 0; i < 40; ++i)
        mpGoal->Update(kDt);
    ASSERT_LT(0.5f, mpGoal->m_pFEPresentation->m_fCurrentTime);
    mpGoal->SetVisible(true);
    EXPECT_TRUE(mpGoal->m_bVisible);
    EXPECT_EQ(0.0f, mpGoal->m_pFEPresentation->m_fCurrentTime);
}
