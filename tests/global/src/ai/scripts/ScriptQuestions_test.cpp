// The script-question and formation stand-ins: the answers tests set, the pass target and the kick-off slots.
#include "global/src/ai/scripts/ScriptQuestions.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "global/src/ai/AIEnums.h"
#include "global/src/ai/FormationManager.h"
#include "global/src/ai/cField.h"

#include <gtest/gtest.h>

namespace {

TEST(ScriptQuestions, AnswersAreWhatTestsSetAndReceivingPassNamesTheTarget)
{
    alignas(8) unsigned char storage[2][8] = {};
    cFielder* target = reinterpret_cast<cFielder*>(storage[0]);
    cFielder* other = reinterpret_cast<cFielder*>(storage[1]);
    g_ScriptQuestionAnswers = {};
    g_ScriptQuestionAnswers.pPassTarget = target;
    g_ScriptQuestionAnswers.fOpen = 0.25f;
    zkCallTrace::Clear();
    zkCallTrace::Enable(true);
    EXPECT_FLOAT_EQ(1.0f, ReceivingPass(target));
    EXPECT_FLOAT_EQ(0.0f, ReceivingPass(other));
    EXPECT_FLOAT_EQ(0.0f, ReceivingPass(nullptr));
    EXPECT_FLOAT_EQ(0.25f, Open(other));
    EXPECT_FLOAT_EQ(0.0f, LikelyToScore(other));
    EXPECT_EQ(3u, zkCallTrace::CountOf("ReceivingPass"));
    g_ScriptQuestionAnswers.nPassDirection = DIR_DOWNFIELD;
    EXPECT_EQ(DIR_DOWNFIELD, Fuzzy::GetPassDirection(nullptr, nullptr).GetInt());
    g_ScriptQuestionAnswers = {};
    zkCallTrace::Enable(false);
    zkCallTrace::Clear();
}

TEST(FormationManager, KickoffSlotsLieInOwnHalfAndMirrorForTheAwaySide)
{
    for (eFormation f : {FORMATION_OFF_DEF_KICKOFF_NEUTRAL, FORMATION_OFF_DEF_KICKOFF_ADVANTAGE}) {
        const FormationSpec* spec = FormationManager::GetFormationSpec(f);
        ASSERT_NE(nullptr, spec);
        for (const FormationPos& slot : spec->m_Positions) {
            zkVector2 home, away;
            slot.GetLocationForTeam(home, 0);
            slot.GetLocationForTeam(away, 1);
            EXPECT_LT(home.x, 0.0f);
            EXPECT_TRUE(cField::IsOnField({{{home.x, home.y, 0.0f}}}));
            EXPECT_FLOAT_EQ(-home.x, away.x);
            EXPECT_FLOAT_EQ(-home.y, away.y);
        }
    }
    EXPECT_EQ(FormationManager::GetFormationSpec(FORMATION_OFF_DEF_KICKOFF_NEUTRAL),
              FormationManager::GetFormationSpec(static_cast<eFormation>(7)));
}

} // namespace
