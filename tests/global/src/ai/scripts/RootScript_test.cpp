// The root script: the play of every role, style and situation, nothing without a fielder, and the entity table.
#include "global/src/ai/scripts/RootScript.h"

#include "global/src/ai/scripts/ScriptGlobals.h"
#include "tests/global/src/ai/MatchBuilder.h"

namespace {

// Checks how the strategy entity turns the current fielder's role and the team's style and
// situation into a play, and how the table of decision entities is laid out. CallDTF is given the
// fielder and leaves its choice in the last play parameters, whereas StrategyChoosePlay called
// directly relies on the script globals being set first. The play numbers and the table indices
// follow the same order, so a change to one has to be matched in the other.
class RootScript : public PlayerFixture {};

TEST_F(RootScript, EveryRoleStyleAndSituationGetsItsPlay)
{
    cDecisionEntity& strategy = g_pDecisionEntities[0];
    MatchBuilder b(mMatch);
    cTeam& team = *g_pTeams[0];
    for (int situation = 0; situation < 3; ++situation) {
        for (int role = 0; role < 4; ++role) {
            for (int style = 0; style < 3; ++style) {
                SCOPED_TRACE(testing::Message() << situation << " " << role << " " << style);
                team.mpCurrentSituation = static_cast<eSituation>(situation);
                team.meCurrentTeamStyle = static_cast<eTeamStyle>(style);
                b.Role(0, 2, static_cast<eRole>(role));
                // Cleared each round so that a play left from the round before cannot satisfy the
                // check.
                strategy.GetLastPlayParams()->ePlayType = AIPLAY_NULL;
                EXPECT_EQ(1.0f, strategy.CallDTF(&F(0, 2)));
                // Plays run from 1 to 36, with style changing fastest, then role, then situation:
                // situation 2, role 1, style 2 gives 1 + 24 + 3 + 2 = 30.
                EXPECT_EQ(1 + 12 * situation + 3 * role + style, strategy.GetLastPlayParams()->ePlayType);
                EXPECT_GE(0.0f, strategy.GetLastPlayParams()->fDuration) << "the default play time";
            }
        }
    }
}

TEST_F(RootScript, NoFielderNoPlay)
{
    FuzzyScriptClearGlobals();
    cDecisionEntity& strategy = g_pDecisionEntities[0];
    EXPECT_EQ(0.0f, StrategyChoosePlay(&strategy).GetFloat());
    EXPECT_EQ(nullptr, strategy.m_pQueueHead);
    // A team in no known style queues nothing either.
    FuzzyScriptSetCurrentFielder(&F(0, 0));
    // One past the last valid style, so no branch for a style can match.
    g_pTeams[0]->meCurrentTeamStyle = NUM_TEAM_STYLES;
    EXPECT_EQ(0.0f, StrategyChoosePlay(&strategy).GetFloat());
    EXPECT_EQ(nullptr, strategy.m_pQueueHead);
    FuzzyScriptClearGlobals();
}

TEST_F(RootScript, TheEntityTable)
{
    ASSERT_EQ(44, GetNumDecisionEntities());
    EXPECT_EQ(StrategyChoosePlay, g_pDecisionEntities[0].m_pDTF);
    const cDecisionEntity* postGoal = GetDecisionEntity(DECISION_ENTITY_PLAY, AIPLAY_GSTATE_POSTGOAL);
    ASSERT_NE(nullptr, postGoal);
    EXPECT_EQ(40u, postGoal->m_id);
    EXPECT_EQ(nullptr, postGoal->m_pDTF);
    EXPECT_EQ(nullptr, postGoal->m_pAF);
    EXPECT_EQ(nullptr, g_pDecisionEntities[1].m_pDTF) << "the null play";
    // One tree and one abort function per situation.
    for (int play = 1; play <= 36; ++play) {
        // Index 0 is the strategy and index 1 the null play, so play n sits at index 1 + n.
        const cDecisionEntity& e = g_pDecisionEntities[1 + play];
        EXPECT_EQ(static_cast<u32>(play), e.m_id);
        // The integer division finds the first play of the same situation: play 12 gives index 2,
        // play 13 gives 14 and play 30 gives 26.
        EXPECT_EQ(g_pDecisionEntities[2 + 12 * ((play - 1) / 12)].m_pDTF, e.m_pDTF) << play;
        EXPECT_EQ(g_pDecisionEntities[2 + 12 * ((play - 1) / 12)].m_pAF, e.m_pAF) << play;
        EXPECT_NE(nullptr, e.m_pDTF) << play;
        EXPECT_NE(nullptr, e.m_pAF) << play;
    }
    EXPECT_NE(g_pDecisionEntities[2].m_pDTF, g_pDecisionEntities[14].m_pDTF);
    EXPECT_NE(g_pDecisionEntities[14].m_pDTF, g_pDecisionEntities[26].m_pDTF);
}

} // namespace
