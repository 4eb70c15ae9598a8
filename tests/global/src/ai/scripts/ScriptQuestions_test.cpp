// The script-question stand-ins: the answers tests set and the pass target.
#include "global/src/ai/scripts/ScriptQuestions.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "global/src/ai/AIEnums.h"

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

} // namespace
