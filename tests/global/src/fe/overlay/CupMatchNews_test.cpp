// The news of a cup match: the other games of the round, the places a win or a loss gives the match's teams in a
// league, the tournament's next match-up, and the message box that shows them during the match.
#include "global/src/fe/overlay/CupMatchNews.h"

#include "OverlayFixtures.h"
#include "global/src/fe/QVNMessengerScene.h"
#include "global/src/fe/overlay/FEInGameMessengerManager.h"
#include "global/src/fe/overlay/OverlayManager.h"
#include "global/src/fe/overlay/OverlayText.h"
#include "tests/global/src/fe/cup/CupStarts.h"

namespace {

// Checks how the state of a cup becomes message texts, and how those reach the screen. Most of the
// tests start a cup or tournament, change scores or points in the shared game info, let
// ComposeCupMatchNews fill a messenger manager, and read its list by message number; an empty text
// means there is no such news. The changes come before composing, since the texts are built from
// the values of that moment. The last test goes through StartCupMatchNews instead and runs the
// overlay frames until the box opens and closes.
class CupMatchNewsTest : public OverlayTest {
protected:
    static GameInfoManager& Info() { return *GameInfoManager::Instance(); }
    // The game of the current round that is not the user's.
    static BasicGameInfo* OtherGame()
    {
        const s16 round = Info().GetCurrentRoundNumber();
        for (int g = 0; g < Info().GetNumGamesPerRound(round); ++g) {
            BasicGameInfo* game = Info().GetMatchupInfo(round, static_cast<unsigned short>(g));
            if (game != Info().GetCurrentGameInfo())
                return game;
        }
        return nullptr;
    }
    // Replaces the points instead of adding to them. A team that is not playing in the current cup
    // matches no entry and nothing changes.
    static void SetPoints(eTeamID team, u16 points)
    {
        for (int i = 0; i < Info().GetNumPlayingTeams(); ++i)
            if (TeamStats* entry = Info().pGetTeamStatsByIndex(static_cast<unsigned short>(i));
                entry->mTeamIndex == team)
                entry->mNumPoints = points;
    }
    static std::string Name(eTeamID team) { return Narrow(LocString(GetLOCTeamName(team))); }
    // Keeps the list's order and its empty entries, so the result can be indexed with the message
    // constants.
    static std::vector<std::string> Texts(const FEInGameMessengerManager& news)
    {
        std::vector<std::string> out;
        for (const std::u16string& text : news.m_messageList)
            out.push_back(Narrow(text));
        return out;
    }
};

} // namespace

TEST_F(CupMatchNewsTest, TheOtherGameOfTheRoundAsItStandsAndAsItEnded)
{
    cup::StartCup(Info(), GM_TONIC_CUP);
    BasicGameInfo* other = OtherGame();
    ASSERT_NE(nullptr, other);
    {
        // Composing needs no ticker, so the manager gets a null messenger here and in the next
        // tests.
        FEInGameMessengerManager news(nullptr);
        ComposeCupMatchNews(Info(), news);
        EXPECT_EQ(0, news.m_numWatchGames) << "a game still level is not decided yet";
        EXPECT_TRUE(news.m_messageList[MSG_LIVESCOREUPDATE1].empty());
    }
    // A decided result gives two texts. The live one shows a score from earlier in the game, so 7
    // - 4 appears there as 2 - 1, and the full-time one shows the result itself.
    other->mFinalScore[0] = 7;
    other->mFinalScore[1] = 4;
    FEInGameMessengerManager news(nullptr);
    ComposeCupMatchNews(Info(), news);
    EXPECT_EQ(1, news.m_numWatchGames);
    const std::string home = Name(other->mTeamIndex[0]);
    const std::string away = Name(other->mTeamIndex[1]);
    EXPECT_EQ("Elsewhere now: " + home + " 2 - 1 " + away, Texts(news)[MSG_LIVESCOREUPDATE1]);
    EXPECT_EQ("Full time elsewhere: " + home + " 7 - 4 " + away, Texts(news)[MSG_FINALSCOREUPDATE1]);
    EXPECT_TRUE(news.m_messageList[MSG_CUSTOMTOURNNEXTMATCHUP].empty()) << "a cup has no next match-up news";
}

TEST_F(CupMatchNewsTest, ThePlacesAWinOrALossGivesTheMatchsTeamsTheUsersFirst)
{
    cup::StartCup(Info(), GM_TONIC_CUP);
    const BasicGameInfo* match = Info().GetCurrentGameInfo();
    ASSERT_NE(nullptr, match);
    const eTeamID user = Info().mCurrentCup->mUserSelectedTeam;
    // The user's team may be either entry of the match, so the opponent is whichever entry is not
    // the user's.
    const eTeamID opponent = match->mTeamIndex[0] == user ? match->mTeamIndex[1] : match->mTeamIndex[0];
    const BasicGameInfo* other = OtherGame();
    // Now 9, 5, the opponent 4, the user 3. A win lifts the user to second, a loss leaves him last; the
    // opponent's win lifts it to second, its loss drops it to last.
    SetPoints(other->mTeamIndex[0], 9);
    SetPoints(other->mTeamIndex[1], 5);
    SetPoints(opponent, 4);
    SetPoints(user, 3);
    FEInGameMessengerManager news(nullptr);
    ComposeCupMatchNews(Info(), news);
    const std::vector<std::string> texts = Texts(news);
    EXPECT_EQ("A win lifts " + Name(user) + " to 2nd place", texts[MSG_RANKCHANGE1]);
    // The user is already last with 3 points, so a loss changes no place and the text stays empty.
    EXPECT_EQ("", texts[MSG_RANKCHANGE2]);
    EXPECT_EQ("A win lifts " + Name(opponent) + " to 2nd place", texts[MSG_RANKCHANGE3]);
    // The opponent's loss is the user's win: the user passes its 4 points, and it falls from third
    // to last.
    EXPECT_EQ("A loss drops " + Name(opponent) + " to 4th place", texts[MSG_RANKCHANGE4]);
}

TEST_F(CupMatchNewsTest, ATournamentTellsItsNextMatchUpAndAKnockoutNoPlaces)
{
    cup::StartTournament(Info(), TM_LEAGUE, 3);
    {
        FEInGameMessengerManager news(nullptr);
        ComposeCupMatchNews(Info(), news);
        // The expected names are read from the schedule, so the test does not depend on how the
        // teams were drawn.
        const BasicGameInfo* next = Info().GetMatchupInfo(Info().GetNextRoundNumber(-7), 0);
        ASSERT_NE(nullptr, next) << "three teams play one game a round";
        EXPECT_EQ("Next match: " + Name(next->mTeamIndex[0]) + " against " + Name(next->mTeamIndex[1]),
                  Texts(news)[MSG_CUSTOMTOURNNEXTMATCHUP]);
    }
    cup::StartTournament(Info(), TM_KNOCKOUT, 4);
    // In a league 30 points would move the user up the table. Here they must produce nothing,
    // because a knockout has no places.
    SetPoints(Info().mCurrentCup->mUserSelectedTeam, 30);
    FEInGameMessengerManager news(nullptr);
    ComposeCupMatchNews(Info(), news);
    // The loop counts on the four rank messages having consecutive numbers.
    for (int m = MSG_RANKCHANGE1; m <= MSG_RANKCHANGE4; ++m)
        EXPECT_TRUE(news.m_messageList[m].empty()) << "message " << m;
}

TEST_F(CupMatchNewsTest, ACupMatchShowsItsNewsInTheMessageBox)
{
    Layout("igticker");
    StartCupMatchNews(*Overlays(), Info()); // friendly: nothing
    EXPECT_EQ(nullptr, Overlays()->mIGMessengerManager);
    EXPECT_TRUE(OverlayStack().empty());

    cup::StartCup(Info(), GM_TONIC_CUP);
    // One score is enough to make the other game decided; left level, it would give no news to
    // show.
    OtherGame()->mFinalScore[0] = 3;
    StartCupMatchNews(*Overlays(), Info());
    Process();
    ASSERT_EQ((std::vector<SceneList>{OVERLAY_LESSON_TICKER}), OverlayStack());
    // The cast is unchecked and relies on the assert above, which ends the test unless the ticker
    // is the one overlay.
    auto* box = static_cast<QVNMessengerScene*>(Overlays()->mBaseSceneHandlerStack[0]);
    ASSERT_NE(nullptr, Overlays()->mIGMessengerManager);
    EXPECT_FALSE(box->m_bVisible);
    // 0.3 of the match, the point from which the live scores are queued.
    SetClock(0.3f * 120.0f, 120.0f);
    // The overlay stack updates the manager first, then the box gets its own update, so a message
    // handed over in a frame is seen by the box in that frame.
    auto run = [box](float seconds) {
        for (float t = 0.0f; t < seconds; t += kDt) {
            Overlays()->Update(kDt);
            box->Update(kDt);
        }
    };
    run(25.0f);
    EXPECT_FALSE(box->m_bVisible) << "no keeper holds the ball: the news waits 25 s";
    // Half a second more takes the wait past 25 s.
    run(0.5f);
    ASSERT_TRUE(box->m_bVisible);
    // The result is 3 - 0, yet the earlier score shown is 0 - 0: a live score may be level even
    // though the game ends decided.
    EXPECT_EQ("Elsewhere now: " + Name(OtherGame()->mTeamIndex[0]) + " 0 - 0 " + Name(OtherGame()->mTeamIndex[1]),
              Narrow(box->m_displayMessage));
    run(QVNMessengerScene::MESSAGE_DISPLAY_TIME + 1.0f);
    EXPECT_FALSE(box->m_bVisible) << "the box closes after its message";
    Overlays()->DestroyMessengerManager(); // before the box goes, as the match's teardown does
}
