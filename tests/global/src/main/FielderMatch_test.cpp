// A person's fielder in a whole headless match, its controller scripted: the kick-off pass that a team-mate traps.
#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/eventman/zkEventManager.h"
#include "global/src/ai/AIPadManager.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/cGame.h"
#include "global/src/ai/cTeam.h"
#include "global/src/audio/AudioLoader.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/audio/CrowdMood.h"
#include "global/src/gevent/GameEventData.h"
#include "global/src/gevent/GameEvents.h"
#include "global/src/main/TransitionTask.h"
#include "global/src/main/main.h"
#include "global/src/pad/PadActions.h"
#include "global/src/render/PresentationHandlers.h"
#include "platform/gx/gxHost.h"
#include "platform/vi/VI.h"
#include "tests/engine/global/src/gl/GlTestDisc.h"
#include "tests/global/src/main/FakePad.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

class FielderMatchTest : public ::testing::Test {
protected:
    // An event and the players its record names.
    struct Posted {
        u32 id;
        const cPlayer* who;    // passer, receiver or shooter
        const cPlayer* target; // of a pass
    };

    void SetUp() override
    {
        VISetHeadless(true);
        Config::Global().Clear();
        CrowdMood::s_bConfigRead = false;
        AudioLoader::s_bStarted = false;
        TransitionTask::ResetStatics();
        SetStartupOverrides({{"skipfe", "true"}, {"draw", "false"}, {"DisableComListener", "true"},
                             {"no_audio", "true"}, {"no_presentation", "true"}, {"Game Duration", "60"},
                             {"seed", "7"}});
        MainStart();
        // Controller 0 is the scripted pad, from the first frame on.
        mPad.m_nPadNum = 0;
        mpSavedPad = cPadManager::m_aPads[0];
        cPadManager::m_aPads[0] = &mPad;
        AIPadManager::mAIPads[0].m_pGlobalPad = &mPad;
        GameInfoManager::Instance()->SetPlayingSide(0, 0); // a person plays the home side
        MainPass();
        ASSERT_NE(nullptr, g_pGame);
        g_pEventManager->AddEventHandler(Collect, this, 0xFFFFFFFFu);
    }
    void TearDown() override
    {
        cPadManager::m_aPads[0] = mpSavedPad;
        AIPadManager::mAIPads[0].m_pGlobalPad = mpSavedPad;
        ShutdownForTests();
        Config::Global().Clear();
        gxHostShutdown();
        Presentation::Instance()->Reset();
    }

    static void Collect(Event* event, void* param)
    {
        auto& self = *static_cast<FielderMatchTest*>(param);
        Posted p{event->m_uEventID, nullptr, nullptr};
        if (EventData* d = event->GetData()) {
            if (d->GetID() == PassBallData::kTypeID) {
                p.who = static_cast<PassBallData*>(d)->pPasser;
                p.target = static_cast<PassBallData*>(d)->pTarget;
            } else if (d->GetID() == ReceiveBallData::kTypeID) {
                p.who = static_cast<ReceiveBallData*>(d)->pReceiver;
            } else if (d->GetID() == ShotAtGoalData::kTypeID) {
                p.who = static_cast<ShotAtGoalData*>(d)->pShooter;
            }
        }
        self.mPosted.push_back(p);
    }
    // The index of the first event `id` from `from` on whose record names `who` (any player when null); -1 if none.
    int Find(u32 id, const cPlayer* who, size_t from = 0) const
    {
        for (size_t i = from; i < mPosted.size(); ++i)
            if (mPosted[i].id == id && (who == nullptr || mPosted[i].who == who))
                return static_cast<int>(i);
        return -1;
    }
    // Runs frames until `done` holds (at most `limit`); whether it does.
    static bool RunUntil(const std::function<bool()>& done, int limit)
    {
        for (int i = 0; i < limit && !done(); ++i)
            MainPass();
        return done();
    }
    // Presses `buttons` (an edge, held on) until `taken` holds, at most 60 frames; then the edge ends.
    bool Press(u32 buttons, const std::function<bool()>& taken)
    {
        mPad.mJustPressed = buttons;
        mPad.mHeld |= buttons;
        const bool ok = RunUntil(taken, 60);
        mPad.mJustPressed = 0;
        return ok;
    }
    static bool Receiving(const cFielder* f)
    {
        return f->m_eFielderDesireState == FIELDERDESIRE_RECEIVE_PASS_FROM_RUN ||
               f->m_eFielderDesireState == FIELDERDESIRE_RECEIVE_PASS_FROM_IDLE;
    }
    // The home captain, on the scripted controller, kicks off with a pass; the receiver it passed to.
    cFielder* KickOffPass()
    {
        auto* kicker = static_cast<cFielder*>(g_pTeams[0]->GetCaptain());
        EXPECT_TRUE(RunUntil([kicker] { return kicker->mbCanKickoff && kicker->m_pBall != nullptr; }, 2000));
        EXPECT_EQ(&mPad, kicker->GetGlobalPad()) << "the kicker is the person's";
        EXPECT_TRUE(Press(PAD_PASS, [kicker] { return !kicker->mbCanKickoff; }));
        mPad.mHeld = 0;
        EXPECT_TRUE(RunUntil([this] { return Find(GE_PASS, nullptr) >= 0; }, 120));
        const int pass = Find(GE_PASS, nullptr);
        if (pass < 0)
            return nullptr;
        EXPECT_EQ(kicker, mPosted[static_cast<size_t>(pass)].who);
        auto* receiver = const_cast<cFielder*>(static_cast<const cFielder*>(mPosted[static_cast<size_t>(pass)].target));
        EXPECT_NE(kicker, receiver);
        EXPECT_EQ(kicker->m_pTeam, receiver->m_pTeam);
        return receiver;
    }

    GlTestDisc mDisc;
    FakePad mPad;
    cGlobalPad* mpSavedPad = nullptr;
    std::vector<Posted> mPosted;
};

// The kick-off pass: the receiver starts a receive as the ball leaves, runs or turns to meet it and traps it.
TEST_F(FielderMatchTest, APassedBallIsTrappedByTheTeamMate)
{
    cFielder* receiver = KickOffPass();
    ASSERT_NE(nullptr, receiver);
    EXPECT_TRUE(Receiving(receiver));
    EXPECT_EQ(receiver, g_pBall->m_pPassTarget) << "the receiver claims the pass";
    ASSERT_TRUE(RunUntil([&] { return Find(GE_BALL_RECEIVED, receiver) >= 0; }, 300));
    const auto pass = static_cast<size_t>(Find(GE_PASS, nullptr));
    EXPECT_EQ(Find(GE_BALL_RECEIVED, receiver, pass), Find(GE_BALL_RECEIVED, nullptr, pass))
        << "nobody else touched it first";
    EXPECT_EQ(receiver, g_pBall->m_pOwner);
}

} // namespace
