// The in-game messenger manager over a recorded ticker: the phases by match time, what each queues, and when the
// queued messages are shown (the ticker closed, and 25 s waited or a goalkeeper holding the ball).
#include "global/src/fe/overlay/FEInGameMessengerManager.h"

#include "OverlayFixtures.h"
#include "engine/global/src/core/zkMath.h"
#include "global/src/ai/Goalie.h"
#include "global/src/ai/cBall.h"
#include "global/src/fe/FEIMessenger.h"
#include "global/src/fe/overlay/OverlayManager.h"

namespace {

// Runs the messenger manager against a ticker that merely records its calls, so a test sees each
// text shown and decides itself when the ticker closes. The fixture hands the manager to the
// overlay stack, whose updates drive it: At sets the match time, and the next Run lets the manager
// notice it. Reaching a phase queues that phase's messages: live scores from 0.3 of the match,
// final scores from 0.6, rank changes in the late phase. They are then shown one at a time, after
// the wait or when a goalkeeper holds the ball.
class RecordingMessenger : public FEIMessenger {
public:
    void OpenMessenger() override { mbOpen = true; }
    void OpenMessengerNow() override { mbOpen = true; }
    void SetDisplayMessage(const char16_t* message) override { mShown.emplace_back(message); }
    void SetMessageFinishedCB(const Callback& callback) override { mbHasCallback = static_cast<bool>(callback); }
    void CloseMessenger() override { mbOpen = false; }
    void CloseMessengerNow() override { mbOpen = false; }
    bool IsMessengerOpen() const override { return mbOpen; }

    bool mbOpen = false;
    // Starts true, so the check in TearDown passes only if the manager really set an empty
    // callback; a manager that never touched it would fail.
    bool mbHasCallback = true;
    std::vector<std::u16string> mShown;
};

// Gives each test a manager with a text for every message, so a message missing from the queue was
// left out by the phase logic and not for want of a text.
class FEInGameMessengerManagerTest : public OverlayTest {
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        mpManager = new FEInGameMessengerManager(&mTicker);
        Overlays()->mIGMessengerManager = mpManager; // the overlay stack updates and destroys it
        mpManager->m_numWatchGames = 2;
        // In the order of the message numbers, so that a text seen on the ticker identifies its
        // message.
        const char16_t* texts[MSG_NUMMESSAGES] = {u"live 1", u"live 2", u"final 1", u"final 2", u"rank 1",
                                                  u"rank 2", u"rank 3", u"rank 4", u"next"};
        for (int i = 0; i < MSG_NUMMESSAGES; ++i)
            mpManager->m_messageList[i] = texts[i];
        mKeeper.m_eClassType = GOALIE;
    }
    void TearDown() override
    {
        // Has to happen while mTicker still exists, because the manager clears its callback on the
        // ticker. mpManager must not be used afterwards.
        Overlays()->DestroyMessengerManager();
        EXPECT_FALSE(mTicker.mbHasCallback) << "the finished callback is cleared";
        OverlayTest::TearDown();
    }
    // At(0.3f) sets 36 of 120. Nothing reacts until the next Run.
    void At(float fraction) { SetClock(fraction * 120.0f, 120.0f); }
    // Frames of the overlay stack for `seconds`.
    void Run(float seconds)
    {
        // Run(kDt) is exactly one frame. Longer spans add up rounded steps, so the tests leave a
        // margin around the 25 s.
        for (float t = 0.0f; t < seconds; t += kDt)
            Overlays()->Update(kDt);
    }
    // Walks the list from its head without removing anything, so the result is in the order of
    // showing.
    std::vector<eInGameMessages> Queue()
    {
        std::vector<eInGameMessages> out;
        for (auto* e = mpManager->m_messageQueue.m_Head; e != nullptr; e = e->next)
            out.push_back(e->entry);
        return out;
    }

    RecordingMessenger mTicker;
    FEInGameMessengerManager* mpManager = nullptr;
    Goalie mKeeper;
};

} // namespace

TEST_F(FEInGameMessengerManagerTest, LiveScoresShowAfterTheWaitOrWhenAKeeperHoldsTheBall)
{
    // Just under the threshold of 0.3, so the phase must not have begun.
    At(0.29f);
    Run(kDt);
    EXPECT_TRUE(Queue().empty());
    At(0.3f);
    Run(kDt);
    EXPECT_EQ(TS_GAME_EARLYMID, mpManager->m_curTimeState);
    ASSERT_EQ((std::vector<eInGameMessages>{MSG_LIVESCOREUPDATE1, MSG_LIVESCOREUPDATE2}), Queue());
    EXPECT_TRUE(mpManager->m_waitingToDisplay);

    // The first waits 25 s; the ticker then opens with it.
    Run(24.9f);
    EXPECT_TRUE(mTicker.mShown.empty());
    Run(0.2f);
    ASSERT_EQ(1u, mTicker.mShown.size());
    EXPECT_EQ(u"live 1", mTicker.mShown[0]);
    EXPECT_FALSE(mpManager->m_waitingToDisplay);
    // The second follows as soon as the ticker has closed, since the first waited the 25 s.
    Run(1.0f);
    EXPECT_EQ(1u, mTicker.mShown.size()) << "the ticker is open";
    // The recorder does not close by itself, so the test plays the part of the message ending.
    mTicker.mbOpen = false;
    Run(kDt);
    ASSERT_EQ(2u, mTicker.mShown.size());
    EXPECT_EQ(u"live 2", mTicker.mShown[1]);

    // The final scores: the first when a keeper holds the ball, before the 25 s.
    mTicker.mbOpen = false;
    CreateBall();
    At(0.6f);
    // The live scores had used up their 25 s, yet five seconds show nothing here: the new phase
    // starts the wait again from zero.
    Run(5.0f);
    EXPECT_EQ(2u, mTicker.mShown.size());
    g_pBall->m_pOwner = &mKeeper;
    Run(kDt);
    ASSERT_EQ(3u, mTicker.mShown.size());
    EXPECT_EQ(u"final 1", mTicker.mShown[2]);
    // The second waits for the ticker to close and the next hold: the wait counter stopped.
    g_pBall->m_pOwner = nullptr;
    mTicker.mbOpen = false;
    // Longer than the full wait, and still nothing. The first final score was released by the
    // keeper, not by the wait, so no time is being counted for the second.
    Run(30.0f);
    EXPECT_EQ(3u, mTicker.mShown.size());
    g_pBall->m_pOwner = &mKeeper;
    Run(kDt);
    ASSERT_EQ(4u, mTicker.mShown.size());
    EXPECT_EQ(u"final 2", mTicker.mShown[3]);
    // The ball lets go of the fixture's keeper before it is destroyed.
    g_pBall->m_pOwner = nullptr;
    DestroyBall();
}

TEST_F(FEInGameMessengerManagerTest, AJumpEntersOnlyTheLastPhaseReached)
{
    At(0.2f);
    Run(kDt);
    // From 0.2 to 0.7 the clock skips the phase that starts at 0.3. Its live scores must not be
    // queued late, so the queue holds just the two final scores.
    At(0.7f);
    Run(kDt);
    EXPECT_EQ(TS_GAME_MIDLATE, mpManager->m_curTimeState);
    EXPECT_EQ((std::vector<eInGameMessages>{MSG_FINALSCOREUPDATE1, MSG_FINALSCOREUPDATE2}), Queue());
    At(0.5f);
    Run(kDt);
    EXPECT_EQ(TS_GAME_MIDLATE, mpManager->m_curTimeState) << "the phase never goes back";
}

TEST_F(FEInGameMessengerManagerTest, EmptyTextsAreNeverQueued)
{
    for (std::u16string& text : mpManager->m_messageList)
        text.clear();
    // A value to recognise: a phase with nothing to queue must neither start the waiting nor reset
    // the time already waited.
    mpManager->m_waitedToDisplay = 3.0f;
    for (float t : {0.3f, 0.6f, 0.9f}) {
        At(t);
        Run(kDt);
        EXPECT_TRUE(Queue().empty()) << t;
        EXPECT_FALSE(mpManager->m_waitingToDisplay) << t;
        EXPECT_EQ(3.0f, mpManager->m_waitedToDisplay) << t;
    }
    mpManager->m_messageList[MSG_LIVESCOREUPDATE2] = u"live 2";
    // Put back by hand, as the phase does not return to an earlier one when the clock does.
    mpManager->m_curTimeState = TS_GAME_BEGINNING;
    At(0.3f);
    Run(kDt);
    EXPECT_EQ((std::vector<eInGameMessages>{MSG_LIVESCOREUPDATE2}), Queue());
}

TEST_F(FEInGameMessengerManagerTest, RankChangesOnceEachAndTheMatchUpOnlyInTournaments)
{
    struct Case {
        eGameModes mMode;
        u32 mSeed;
    };
    std::vector<std::vector<eInGameMessages>> seen;
    // The first two cases are identical, so that their orders can be compared after the loop; the
    // third adds the tournament's match-up.
    for (const Case& c : {Case{GM_TONIC_CUP, 7u}, Case{GM_TONIC_CUP, 7u}, Case{GM_TOURNAMENT, 1234u}}) {
        GameInfoManager::Instance()->SetMode(c.mMode);
        mpManager->m_messageQueue.Clear();
        // The cases share one manager, so the queue, the phase and the seed are all set again
        // before the late phase is entered directly, without the clock.
        mpManager->m_curTimeState = TS_GAME_MIDLATE;
        zkDefaultSeed = c.mSeed;
        mpManager->EnterNewTimeState(TS_GAME_LATE);
        std::vector<eInGameMessages> q = Queue();
        const bool tournament = c.mMode == GM_TOURNAMENT;
        // Four rank texts exist but two different ones are picked; a tournament adds the next
        // match-up behind them.
        ASSERT_EQ(tournament ? 3u : 2u, q.size());
        EXPECT_NE(q[0], q[1]);
        for (int i = 0; i < 2; ++i)
            EXPECT_TRUE(q[i] >= MSG_RANKCHANGE1 && q[i] <= MSG_RANKCHANGE4) << q[i];
        if (tournament) {
            EXPECT_EQ(MSG_CUSTOMTOURNNEXTMATCHUP, q[2]);
        }
        // Replays three draws on a copy of the starting seed. Equal seeds at the end show that the
        // manager drew the same number, in a cup as well as in a tournament.
        u32 seed = c.mSeed;
        for (int i = 0; i < 3; ++i)
            zkRandom(1, &seed);
        EXPECT_EQ(seed, zkDefaultSeed) << "three draws of the shared seed";
        seen.push_back(q);
    }
    EXPECT_EQ(seen[0], seen[1]) << "the same seed, the same order";

    // Only two exist: both, once each.
    for (int m = MSG_RANKCHANGE1; m <= MSG_RANKCHANGE2; ++m)
        mpManager->m_messageList[m].clear();
    mpManager->m_messageQueue.Clear();
    GameInfoManager::Instance()->SetMode(GM_TONIC_CUP);
    mpManager->EnterNewTimeState(TS_GAME_LATE);
    std::vector<eInGameMessages> q = Queue();
    // The order of the two is random, so they are sorted before the comparison. With two texts
    // left, both must appear, with no repeat and no empty one.
    std::sort(q.begin(), q.end());
    EXPECT_EQ((std::vector<eInGameMessages>{MSG_RANKCHANGE3, MSG_RANKCHANGE4}), q);
}
