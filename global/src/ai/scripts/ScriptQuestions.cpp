// Script question stand-in.
#include "global/src/ai/scripts/ScriptQuestions.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/Fielder.h"

// Answers the AI's questions from preset values instead of working them out from the match. All
// functions read one shared g_ScriptQuestionAnswers, and the float ones pass their result through
// Answer, which puts it on the call trace. Arguments are ignored except in ReceivingPass, which
// compares its fielder with a receiver, and Fuzzy::GetSwapControllerScore, which can hand its
// player to a callback. A changed field takes effect at the next call.
ScriptQuestionAnswers g_ScriptQuestionAnswers;

namespace {
// Records first and returns the value unchanged, so the trace holds exactly what the caller got.
// Nothing clamps it to 0..1; a field set to 2 is answered as 2.
float Answer(const char* question, float value)
{
    zkCallTrace::Record(question, value);
    return value;
}
} // namespace

float AbleToInterceptBall(cFielder*)
{
    return Answer("AbleToInterceptBall", g_ScriptQuestionAnswers.fAbleToInterceptBall);
}

float ReceivingPass(cFielder* fielder)
{
    // The receiver tests name, else the receiver of the ball's pass.
    const cPlayer* receiver = g_ScriptQuestionAnswers.pPassTarget;
    // A set pPassTarget wins outright. The ball is consulted only when it is null, and without a
    // ball there is no receiver at all.
    if (receiver == nullptr && g_pBall != nullptr)
        receiver = g_pBall->m_pPassTarget;
    // The null test matters when there is no receiver either: comparing null with null would
    // otherwise answer 1.
    const bool target = fielder != nullptr && fielder == receiver;
    return Answer("ReceivingPass", target ? 1.0f : 0.0f);
}

// The field starts at 1, so lanes between players count as open until it is lowered.
float OpenTo(cPlayer*, cPlayer*)
{
    return Answer("OpenTo", g_ScriptQuestionAnswers.fOpenTo);
}

float ReceivingVolleyPass(cPlayer*)
{
    return Answer("ReceivingVolleyPass", g_ScriptQuestionAnswers.fReceivingVolleyPass);
}

float StrategicBallOwner(cFielder*)
{
    return Answer("StrategicBallOwner", g_ScriptQuestionAnswers.fStrategicBallOwner);
}

float DownfieldFrom(cFielder*, cFielder*)
{
    return Answer("DownfieldFrom", g_ScriptQuestionAnswers.fDownfieldFrom);
}

float InBetweenMyNetAnd(cFielder*, cFielder*)
{
    return Answer("InBetweenMyNetAnd", g_ScriptQuestionAnswers.fInBetweenMyNetAnd);
}

float Incapacitated(cPlayer*)
{
    return Answer("Incapacitated", g_ScriptQuestionAnswers.fIncapacitated);
}

float NearToTheirGoalie(cFielder*)
{
    return Answer("NearToTheirGoalie", g_ScriptQuestionAnswers.fNearToTheirGoalie);
}

// Independent of NearToTheirGoalie: the defaults are 1 here and 0 there, and changing one field
// does not move the other.
float FarToTheirGoalie(cFielder*)
{
    return Answer("FarToTheirGoalie", g_ScriptQuestionAnswers.fFarToTheirGoalie);
}

float StuckOnSidelines(cFielder*)
{
    return Answer("StuckOnSidelines", g_ScriptQuestionAnswers.fStuckOnSidelines);
}

float Attacked(cFielder*)
{
    return Answer("Attacked", g_ScriptQuestionAnswers.fAttacked);
}

float Pressured(cFielder*)
{
    return Answer("Pressured", g_ScriptQuestionAnswers.fPressured);
}

float Offensive(cTeam*)
{
    return Answer("Offensive", g_ScriptQuestionAnswers.fOffensive);
}

float LikelyToScore(cFielder*)
{
    return Answer("LikelyToScore", g_ScriptQuestionAnswers.fLikelyToScore);
}

float OnBreakaway(cFielder*)
{
    return Answer("OnBreakaway", g_ScriptQuestionAnswers.fOnBreakaway);
}

float Open(cFielder*)
{
    return Answer("Open", g_ScriptQuestionAnswers.fOpen);
}

float OpenToTheirNet(cFielder*)
{
    return Answer("OpenToTheirNet", g_ScriptQuestionAnswers.fOpenToTheirNet);
}

float GoalieOutOfPosition(cFielder*)
{
    return Answer("GoalieOutOfPosition", g_ScriptQuestionAnswers.fGoalieOutOfPosition);
}

float PositionIsInFrontOfNet(const zkVector3&, const cNet*)
{
    return Answer("PositionIsInFrontOfNet", g_ScriptQuestionAnswers.fPositionIsInFrontOfNet);
}

float WideOpenPosition(const zkVector3&, const cTeam*, const cPlayer*)
{
    return Answer("WideOpenPosition", g_ScriptQuestionAnswers.fWideOpenPosition);
}

// The range argument is ignored along with the rest, so calls with different ranges get the same
// answer.
float OpenPosition(const zkVector3&, const cTeam*, const cPlayer*, float)
{
    return Answer("OpenPosition", g_ScriptQuestionAnswers.fOpenPosition);
}

float OpenToPosition(const zkVector3&, const zkVector3&, const cTeam*, const cPlayer*, const cPlayer*, bool)
{
    return Answer("OpenToPosition", g_ScriptQuestionAnswers.fOpenToPosition);
}

float PositionIsAtIdealDistanceForShooting(const zkVector3&, const zkVector3&)
{
    return Answer("PositionIsAtIdealDistanceForShooting",
                  g_ScriptQuestionAnswers.fPositionIsAtIdealDistanceForShooting);
}

float CloseToSideline(const zkVector3&, float, bool)
{
    return Answer("CloseToSideline", g_ScriptQuestionAnswers.fCloseToSideline);
}

float NearToGoaliePosition(const zkVector3&, const zkVector3&)
{
    return Answer("NearToGoaliePosition", g_ScriptQuestionAnswers.fNearToGoaliePosition);
}

float LikelyToScoreFromPosition(const zkVector3&, const zkVector3&, const cNet*, bool)
{
    return Answer("LikelyToScoreFromPosition", g_ScriptQuestionAnswers.fLikelyToScoreFromPosition);
}

// The direction travels as an integer inside a variant, so this bypasses Answer and the trace
// receives the name without a value.
FuzzyVariant Fuzzy::GetPassDirection(cPlayer*, cPlayer*)
{
    zkCallTrace::Record("Fuzzy::GetPassDirection");
    FuzzyVariant v;
    v.SetInt(g_ScriptQuestionAnswers.nPassDirection);
    return v;
}

float Fuzzy::GetSwapControllerScore(cPlayer* player)
{
    // A set callback replaces the single score for every player, which lets candidates differ
    // within one search, say 0.9 for one and 0.2 for another.
    const auto perPlayer = g_ScriptQuestionAnswers.pfnSwapControllerScore;
    return Answer("Fuzzy::GetSwapControllerScore",
                  perPlayer != nullptr ? perPlayer(player) : g_ScriptQuestionAnswers.fSwapControllerScore);
}
