// The audio script events in a match of passive players: what the game events queue for which side, the names of
// the script functions the records call, the post's gate, and the queue dropped unraised with the crowd off.
#include "global/src/audio/AudioScriptEventMgr.h"

#include "engine/global/src/core/zkConfig.h"
#include "global/src/gevent/GameEvents.h"
#include "tests/global/src/ai/PlayerFixture.h"

#include <string>

namespace {

class AudioScriptEventMgrTest : public PlayerFixture {
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        AudioScriptEventMgr::Init();
    }
    void TearDown() override
    {
        AudioScriptEventMgr::Purge();
        Config::Global().Clear();
        PlayerFixture::TearDown();
    }
    template <typename T>
    T* Post(u32 id)
    {
        Event* event = g_pEventManager->CreateValidEvent(id, sizeof(Event) + sizeof(T));
        EXPECT_NE(nullptr, event);
        return event->Construct<T>();
    }
    // The function names of the queued records, in order.
    static std::string Queued()
    {
        std::string names;
        for (u32 i = 0; i < AudioScriptEventMgr::GetQueueLength(); ++i) {
            char name[64];
            AudioScriptEventMgr::FunctionName(AudioScriptEventMgr::GetQueued(i), name);
            names += std::string(names.empty() ? "" : " ") + name;
        }
        return names;
    }
};

TEST(AudioEventRecord, PacksTheEventAndTheSideAsSignedHalves)
{
    const AUDIO_EVENT_RECORD r = AUDIO_EVENT_RECORD::Make(AE_Goal, AET_Away);
    EXPECT_EQ(0x00010002u, r.Word);
    EXPECT_EQ(AE_Goal, r.Event());
    EXPECT_EQ(AET_Away, r.Team());
    EXPECT_EQ(-1, AUDIO_EVENT_RECORD{0xFFFF0000u}.Event());
    char name[64];
    struct Case {
        AUDIO_EVENT event;
        AUDIO_EVENT_TEAM team;
        const char* name;
    } cases[] = {{AE_Goal, AET_Away, "CrowdGoalAway"}, {AE_KickOff, AET_Neutral, "CrowdKickOff"},
                 {AE_FinalSeconds, AET_Away, "CrowdFinalSecondsLeadingAway"},
                 {AE_FinalSecondsTie, AET_Neutral, "CrowdFinalSecondsCloseScore"},
                 {AE_TeamIntro, AET_Home, "CrowdIntroHome"}, {AE_HitPost, AET_Special, "CrowdPostAway"}};
    for (const Case& c : cases) {
        AudioScriptEventMgr::FunctionName(AUDIO_EVENT_RECORD::Make(c.event, c.team), name);
        EXPECT_STREQ(c.name, name);
    }
}

TEST_F(AudioScriptEventMgrTest, GameEventsQueueTheirSidesEvents)
{
    GoalieSaveData* save = Post<GoalieSaveData>(GE_GOALIE_SAVE);
    save->pGoalie = &mMatch.mGoalies[0];
    ShotAtGoalData* shot = Post<ShotAtGoalData>(GE_SHOT);
    shot->pShooter = &mMatch.mFielders[1][2];
    PlayerAttackData* hit = Post<PlayerAttackData>(GE_ATTACK_LANDS);
    hit->pAttacker = &mMatch.mFielders[0][1];
    hit->pTarget = &mMatch.mFielders[1][1];
    Post<PlayerAttackData>(GE_ATTACK_LANDS)->pAttacker = &mMatch.mFielders[0][1];  // no target: nothing
    Post<GoalScoredData>(GE_GOAL_SCORED)->uTeamIndex = 1;
    Dispatch();
    EXPECT_EQ("CrowdSaveAway CrowdShotAway CrowdHitAway CrowdGoalAway", Queued());
}

TEST_F(AudioScriptEventMgrTest, ARecordOfAnotherKindQueuesNothing)
{
    zkCapturePrints prints;
    Post<PassBallData>(GE_GOAL_SCORED);
    Dispatch();
    EXPECT_EQ("", Queued());
    EXPECT_NE(std::string::npos, prints.Take().find("Error: GetData() failed! Data types do not match!"));
}

TEST_F(AudioScriptEventMgrTest, WithTheCrowdOffTheQueueIsDroppedEveryUpdate)
{
    Config::Global().Set("no_crowd", true);
    Post<GoalScoredData>(GE_GOAL_SCORED);
    Dispatch();
    ASSERT_EQ(1u, AudioScriptEventMgr::GetQueueLength());
    AudioScriptEventMgr::Update();
    EXPECT_EQ(0u, AudioScriptEventMgr::GetQueueLength());
}

} // namespace
