// The AI scripts' questions as the match uses them. (Stand-in until the scripts land: every
// question records its call on the call trace and answers with the value tests set here.)
#pragma once

#include "engine/global/src/math/math.h"
#include "global/src/ai/FuzzyVariant.h"

class cTeam;
class cFielder;
class cPlayer;
class cNet;

// The answers of the stand-in questions (confidences 0..1). ReceivingPass is 1 for pPassTarget (when
// unset, for the receiver of the ball's pass), else 0.
struct ScriptQuestionAnswers {
    cFielder* pPassTarget = nullptr;
    float fAbleToInterceptBall = 0.0f;
    float fStrategicBallOwner = 0.0f;
    float fDownfieldFrom = 0.0f;
    float fInBetweenMyNetAnd = 0.0f;
    float fIncapacitated = 0.0f;
    float fLikelyToScore = 0.0f;
    float fOpen = 0.0f;
    float fOpenToTheirNet = 0.0f;
    float fOpenTo = 1.0f;
    float fReceivingVolleyPass = 0.0f;
    float fGoalieOutOfPosition = 0.0f;
    float fNearToTheirGoalie = 0.0f;
    float fFarToTheirGoalie = 1.0f;
    float fStuckOnSidelines = 0.0f;
    float fAttacked = 0.0f;
    float fPressured = 0.0f;
    float fOffensive = 0.0f;
    float fOnBreakaway = 0.0f;
    float fSwapControllerScore = 0.0f;
    float (*pfnSwapControllerScore)(const cPlayer*) = nullptr; // per player, in place of the one score
    // The position questions of the space search.
    float fPositionIsInFrontOfNet = 0.0f;
    float fWideOpenPosition = 0.0f;
    float fOpenPosition = 0.0f;
    float fOpenToPosition = 0.0f;
    float fPositionIsAtIdealDistanceForShooting = 0.0f;
    float fCloseToSideline = 0.0f;
    float fNearToGoaliePosition = 0.0f;
    float fLikelyToScoreFromPosition = 0.0f;
    int nPassDirection = 0; // the eFieldDirection Fuzzy::GetPassDirection answers
};
extern ScriptQuestionAnswers g_ScriptQuestionAnswers;

float AbleToInterceptBall(cFielder* fielder);
float ReceivingPass(cFielder* fielder);
float StrategicBallOwner(cFielder* fielder);
float DownfieldFrom(cFielder* fielder, cFielder* other);
float InBetweenMyNetAnd(cFielder* fielder, cFielder* other);
float Incapacitated(cPlayer* player);
float LikelyToScore(cFielder* fielder);
float Open(cFielder* fielder);
float OpenToTheirNet(cFielder* fielder);
float OpenTo(cPlayer* from, cPlayer* to);
float ReceivingVolleyPass(cPlayer* player);
float GoalieOutOfPosition(cFielder* fielder);
float NearToTheirGoalie(cFielder* fielder);
float FarToTheirGoalie(cFielder* fielder);
float OnBreakaway(cFielder* fielder);
float StuckOnSidelines(cFielder* fielder);
float Attacked(cFielder* fielder);
float Pressured(cFielder* fielder);
float Offensive(cTeam* team);

// Questions about positions, for the space search: in front of a net; free of the opponent team; the lane between
// two points (the blocking team, or null for both, two players to ignore, goalkeepers ignored or not); the
// distance to a goal point for shooting; near a sideline; near a goalkeeper's position; the chance to score
// against a goalkeeper at its position.
float PositionIsInFrontOfNet(const zkVector3& position, const cNet* net);
float WideOpenPosition(const zkVector3& position, const cTeam* opponents, const cPlayer* ignore);
float OpenPosition(const zkVector3& position, const cTeam* opponents, const cPlayer* ignore, float range = -1.0f);
float OpenToPosition(const zkVector3& from, const zkVector3& to, const cTeam* blocking, const cPlayer* ignore,
                     const cPlayer* ignore2, bool ignoreGoalies);
float PositionIsAtIdealDistanceForShooting(const zkVector3& position, const zkVector3& goalPoint);
float CloseToSideline(const zkVector3& position, float range = -1.0f, bool flag = false);
float NearToGoaliePosition(const zkVector3& position, const zkVector3& goaliePosition);
float LikelyToScoreFromPosition(const zkVector3& position, const zkVector3& goaliePosition, const cNet* net,
                                bool flag = false);

namespace Fuzzy {
// The direction (an eFieldDirection in the value) in which to look for a lead-pass position.
FuzzyVariant GetPassDirection(cPlayer* passer, cPlayer* receiver);
// How good a candidate the player is for taking over a human controller.
float GetSwapControllerScore(cPlayer* player);
} // namespace Fuzzy
