// The script questions about time, score, teams, the ball, a player's state and make-up, and distances.
#include "global/src/ai/scripts/ScriptQuestions.h"

#include "global/src/ai/AvoidController.h"
#include "global/src/ai/ShotMeter.h"
#include "global/src/ai/SkillTweaks.h"
#include "global/src/ai/scripts/ScriptQuestions_local.h"

using namespace ScriptQuestionsLocal;

namespace {

// Constant ramps: no-confidence end, full-confidence end.
constexpr zkVector2 kOffensiveZone = {{{2.0f, 2.8f}}}; // AI-space x
constexpr zkVector2 kOutOfNet = {{{0.5f, 4.0f}}};
constexpr zkVector2 kFarGoalie = {{{5.0f, 15.0f}}};
constexpr zkVector2 kNearGoalie = {{{12.0f, 1.0f}}};
constexpr zkVector2 kCloseGoalie = {{{6.0f, 1.0f}}};
constexpr zkVector2 kNearSideline = {{{5.0f, 1.0f}}};
constexpr zkVector2 kCloseSideline = {{{3.0f, 0.5f}}};
constexpr zkVector2 kCloseToFormationPosition = {{{4.0f, 0.2f}}};
constexpr zkVector2 kReallyCloseToBall = {{{2.2f, 1.0f}}};
constexpr zkVector2 kInterceptDistance = {{{25.0f, 0.0f}}};
constexpr zkVector2 kInterceptTime = {{{3.0f, 0.0f}}};
constexpr zkVector2 kOnGround = {{{1.0f, 0.0f}}};
constexpr float kIdealShootingPeak = 10.0f;
constexpr float kIdealShootingHalfWidth = 6.5f;

float GoalDifference(const cTeam* team)
{
    const cTeam* other = team->GetOtherTeam();
    return static_cast<float>(team->m_nScore - (other != nullptr ? other->m_nScore : 0));
}

float GameTime(const cGame* game)
{
    return game->GetNormalizedGameTime();
}

// The distance ramp between two players: a keeper's, else a team-mate's or an opponent's from the tuning.
float PlayerRamp(cPlayer* a, cPlayer* b, const zkVector2& goalie, zkVector2 FuzzyTweaks::*mate,
                 zkVector2 FuzzyTweaks::*opponent)
{
    const FuzzyTweaks* t = FuzzyTuning();
    if (a == nullptr || b == nullptr || t == nullptr)
        return 0.0f;
    const zkVector2& range =
        IsGoalie(a) || IsGoalie(b) ? goalie : a->IsOnSameTeam(b) ? t->*mate : t->*opponent;
    return NormalizeVal(Dist2(a->m_v3Position, b->m_v3Position), range);
}

float BallRamp(cPlayer* player, zkVector2 FuzzyTweaks::*range)
{
    const FuzzyTweaks* t = FuzzyTuning();
    cBall* ball = Ball();
    if (player == nullptr || t == nullptr || ball == nullptr)
        return 0.0f;
    return NormalizeVal(Dist2(player->m_v3Position, ball->m_v3Position), t->*range);
}

float NetRamp(cPlayer* player, bool theirs, zkVector2 FuzzyTweaks::*range)
{
    const FuzzyTweaks* t = FuzzyTuning();
    if (player == nullptr || t == nullptr)
        return 0.0f;
    const zkVector3 net = theirs ? player->GetAIOffNetLocation(nullptr) : player->GetAIDefNetLocation(nullptr);
    return NormalizeVal(Dist2(player->m_v3Position, net), t->*range);
}

float BallNetRamp(cBall* ball, const cPlayer* goalOf, bool theirs, zkVector2 FuzzyTweaks::*range)
{
    const FuzzyTweaks* t = FuzzyTuning();
    if (ball == nullptr || goalOf == nullptr || t == nullptr)
        return 0.0f;
    const zkVector3& at = ball->m_v3Position;
    const zkVector3 net = theirs ? goalOf->GetAIOffNetLocation(&at) : goalOf->GetAIDefNetLocation(&at);
    return NormalizeVal(Dist2(at, net), t->*range);
}

float GoalieRamp(cPlayer* player, Goalie* goalie, const zkVector2& range)
{
    if (player == nullptr || goalie == nullptr)
        return 0.0f;
    return NormalizeVal(Dist2(player->m_v3Position, goalie->m_v3Position), range);
}

// The distance from the point to boundary line `i`.
float SidelineDistance(const zkVector3& p, int i)
{
    const sSideLinePlane& line = cField::mSidelines[i];
    if (line.vNormal.x == 0.0f)
        return std::fabs(p.y - line.vNormal.y * line.fDistance);
    return std::fabs(p.x - line.vNormal.x * line.fDistance);
}

float AttributeOf(cFielder* fielder, float FielderTweaks::*attribute)
{
    if (fielder == nullptr || fielder->m_pTweaks == nullptr)
        return 0.0f;
    return static_cast<const FielderTweaks*>(fielder->m_pTweaks)->*attribute;
}

} // namespace

// Match time.

float TimeFarFromOver(cGame* game)
{
    return game != nullptr ? NormalizeVal(GameTime(game), 1.0f, 0.2f) : 0.0f;
}

float TimeNearlyOver(cGame* game)
{
    return game != nullptr ? NormalizeVal(GameTime(game), 0.6f, 1.0f) : 0.0f;
}

float TimeCloseToOver(cGame* game)
{
    return game != nullptr ? NormalizeVal(GameTime(game), 0.8f, 1.0f) : 0.0f;
}

// Teams.

float Winning(cTeam* team)
{
    return team != nullptr ? NormalizeVal(GoalDifference(team), 0.0f, 2.5f) : 0.0f;
}

float Tied(cTeam* team)
{
    return team != nullptr ? NormalizeVal(std::fabs(GoalDifference(team)), 1.5f, 0.0f) : 0.0f;
}

float Losing(cTeam* team)
{
    return team != nullptr ? NormalizeVal(GoalDifference(team), 0.0f, -2.5f) : 0.0f;
}

float Offensive(cTeam* team)
{
    return Crisp(team != nullptr && team->mpCurrentSituation == SITUATION_OFFENSE);
}

float Defensive(cTeam* team)
{
    return Crisp(team != nullptr && team->mpCurrentSituation == SITUATION_DEFENSE);
}

float Loose(cTeam* team)
{
    return Crisp(team != nullptr && team->mpCurrentSituation == SITUATION_LOOSE);
}

float AggressiveT(cTeam* team)
{
    return Crisp(team != nullptr && team->meCurrentTeamStyle == TEAM_STYLE_AGGRESSIVE);
}

float Moderate(cTeam* team)
{
    return Crisp(team != nullptr && team->meCurrentTeamStyle == TEAM_STYLE_MODERATE);
}

float Passive(cTeam* team)
{
    return Crisp(team != nullptr && team->meCurrentTeamStyle == TEAM_STYLE_PASSIVE);
}

float UserControlledT(cTeam* team)
{
    return Crisp(team != nullptr && team->GetNumAssignedControllers() > 0);
}

float BallOwnerT(cTeam* team)
{
    return Crisp(team != nullptr && g_pBall != nullptr && g_pBall->m_pOwner != nullptr &&
                 g_pBall->m_pOwner->m_pTeam == team);
}

float GonnaGetBall(cTeam* team)
{
    if (team == nullptr)
        return 0.0f;
    auto chance = [](cFielder* f) {
        return f != nullptr ? std::max(BallOwner(f), std::min(AbleToInterceptBall(f), ChasingBall(f))) : 0.0f;
    };
    const cTeam* other = team->GetOtherTeam();
    const float mine = chance(team->m_pBallInterceptOrderedFielders[0]);
    const float theirs = other != nullptr ? chance(other->m_pBallInterceptOrderedFielders[0]) : 0.0f;
    return mine + theirs > 0.0f ? mine / (mine + theirs) : 0.0f;
}

// The ball.

float Ownerless(cBall* ball)
{
    return Crisp(ball != nullptr && ball->m_pOwner == nullptr);
}

float High(cBall* ball)
{
    const FuzzyTweaks* t = FuzzyTuning();
    return ball != nullptr && t != nullptr ? NormalizeVal(ball->m_v3Position.z, t->vHighBallConfidenceDistance) : 0.0f;
}

float IsPassInPlay()
{
    const FuzzyTweaks* t = FuzzyTuning();
    const cBall* ball = Ball();
    if (ball == nullptr || ball->m_pPassTarget == nullptr || t == nullptr)
        return 0.0f;
    const float d = Dist2(ball->m_v3Position, ball->m_pPassTarget->m_v3Position);
    // A full-confidence distance of 0 counts every pass fully (0 / 0 is not a number, and min keeps the 1).
    return std::min(1.0f, d / t->fPassInPlayFullConfidenceDistance);
}

float IsPerfectPassInPlay()
{
    float r = IsPassInPlay();
    const cBall* ball = Ball();
    if (r > 0.0f && ball->m_pPrevOwner != nullptr && ball->m_pPrevOwner->m_eClassType == FIELDER)
        r = ball->mbIsPerfectPass ? 2.0f * r : 0.0f;
    return Clamp01(r);
}

float LastBallOwner(cPlayer* player)
{
    const cBall* ball = Ball();
    return Crisp(player != nullptr && ball != nullptr && ball->m_pPrevOwner == player);
}

float BallOwner(cPlayer* player)
{
    return Crisp(player != nullptr && player->m_pBall != nullptr);
}

float InControlOfBall(cFielder* fielder)
{
    const FuzzyTweaks* t = FuzzyTuning();
    const cBall* ball = Ball();
    if (fielder == nullptr || t == nullptr || ball == nullptr || ball->m_pOwner != fielder)
        return 0.0f;
    return NormalizeVal(Dist2(ball->m_v3Position, fielder->m_v3Position), t->vControlConfidenceDistance);
}

float StrategicBallOwner(cFielder* fielder)
{
    const cBall* ball = Ball();
    if (fielder == nullptr || ball == nullptr)
        return 0.0f;
    if (ball->m_pOwner == fielder)
        return 1.0f;
    if (ball->m_pPassTarget != nullptr && ReceivingPass(fielder) == 1.0f)
        return 0.8f;
    if (ball->IsShotTimerRunning() && ball->m_pPrevOwner == fielder)
        return 0.6f;
    if (fielder->m_eFielderDesireState == FIELDERDESIRE_INTERCEPT_BALL)
        return 0.4f;
    if (fielder->m_pTeam != nullptr && fielder->m_pTeam->mpCurrentSituation == SITUATION_LOOSE &&
        fielder->m_eFielderDesireState == FIELDERDESIRE_USER_CONTROLLED)
        return 0.2f;
    return 0.0f;
}

float PerfectPassCandidateFrom(cFielder* target, cFielder* passer)
{
    return Crisp(target != nullptr && passer != nullptr && passer->m_pBall != nullptr &&
                 passer->DoCalcCanDoPerfectPass(target));
}

float ReceivingVolleyPass(cPlayer* player)
{
    const cFielder* f = AsFielder(player);
    return Crisp(f != nullptr && f->IsReceivingVolleyPass());
}

float ReceivingPass(cFielder* fielder)
{
    if (fielder == nullptr)
        return 0.0f;
    const eFielderDesireState d = fielder->m_eFielderDesireState;
    return Crisp(d == FIELDERDESIRE_RECEIVE_PASS_FROM_IDLE || d == FIELDERDESIRE_RECEIVE_PASS_FROM_RUN ||
                 d == FIELDERDESIRE_ONETIMER);
}

float ChasingBall(cPlayer* player)
{
    const cFielder* f = AsFielder(player);
    if (f == nullptr)
        return 0.0f;
    if (f->m_eFielderDesireState == FIELDERDESIRE_INTERCEPT_BALL)
        return 1.0f;
    if (f->m_ePrevFielderDesireState == FIELDERDESIRE_INTERCEPT_BALL)
        return 0.75f;
    if (f->m_eFielderDesireState == FIELDERDESIRE_MARK && f->m_pMark != nullptr && f->m_pMark->m_pBall != nullptr)
        return 0.5f;
    return 0.0f;
}

float AbleToInterceptBall(cFielder* fielder)
{
    if (fielder == nullptr || Incapacitated(fielder) != 0.0f)
        return 0.0f;
    if (fielder->m_pBall != nullptr)
        return 1.0f;
    if (g_pBall == nullptr || fielder->m_pTeam == nullptr || fielder->m_ID < 0 || fielder->m_ID >= 4)
        return 0.0f;
    const float time = fielder->m_pTeam->mfBallInterceptTimes[fielder->m_ID];
    return 0.25f * NormalizeVal(time, kInterceptTime) +
           0.75f * NormalizeVal(Dist2(fielder->m_v3Position, g_pBall->m_v3Position), kInterceptDistance);
}

float ClosestToBallAmongstMyTeam(cFielder* fielder)
{
    if (fielder == nullptr || fielder->m_pTeam == nullptr)
        return 0.0f;
    for (int k = 0; k < 4; ++k) {
        if (fielder->m_pTeam->m_pBallInterceptOrderedFielders[k] == fielder)
            return static_cast<float>(3 - k) / 3.0f;
    }
    return 0.0f;
}

// A player's state.

float DoingS2S(cFielder* fielder)
{
    return Crisp(fielder != nullptr && fielder->m_eActionState == ACTION_SHOOT_TO_SCORE);
}

float WindingUp(cFielder* fielder)
{
    const ShotMeter* meter = fielder != nullptr ? fielder->m_pShotMeter : nullptr;
    if (meter == nullptr)
        return 0.0f;
    const eShotMeterState s = meter->m_eShotMeterState;
    if (s != SHOT_METER_ACTIVE && s != SHOT_METER_STS_ACTIVE && s != SHOT_METER_STS_TRANSISTION)
        return 0.0f;
    const float total = meter->GetTotalDuration();
    return total > 0.0f ? Clamp01(2.5f * meter->m_fTime / total) : 1.0f;
}

float FallenDown(cFielder* fielder)
{
    return Crisp(fielder != nullptr && fielder->IsFallenDown(0.0f));
}

float Frozen(cFielder* fielder)
{
    return Crisp(fielder != nullptr && fielder->IsFrozen());
}

float Incapacitated(cPlayer* player)
{
    if (const Goalie* g = AsGoalie(player))
        return Crisp(g->mGoalieActionState == GOALIEACTION_STS_RECOVER);
    const cFielder* f = AsFielder(player);
    return Crisp(f != nullptr && (f->IsFrozen() || f->IsFallenDown(25.0f)));
}

float Invincible(cFielder* fielder)
{
    return Crisp(fielder != nullptr && fielder->IsInvincible());
}

float Stunned(Goalie* goalie)
{
    return Crisp(goalie != nullptr && goalie->mGoalieActionState == GOALIEACTION_STS_RECOVER);
}

float UserControlled(cFielder* fielder)
{
    return Crisp(fielder != nullptr && fielder->GetGlobalPad() != nullptr);
}

float OnTheGround(cPlayer* player)
{
    return player != nullptr ? NormalizeVal(player->m_v3Position.z, kOnGround) : 0.0f;
}

float OnScreen(cPlayer* player)
{
    if (player == nullptr)
        return 0.0f;
    const zkVector3& s = player->m_v3ScreenPosition;
    return Crisp(std::fabs(s.x) <= 1.0f && std::fabs(s.y) <= 1.0f && std::fabs(s.z) <= 1.0f);
}

float OnTheirTeam(cFielder* fielder)
{
    return Crisp(fielder != nullptr && fielder->m_pTeam != nullptr && fielder->m_pTeam == g_pScriptOtherTeam);
}

float Marking(cFielder* fielder, cPlayer* player)
{
    return Crisp(fielder != nullptr && player != nullptr && fielder->m_pMark == player);
}

float RepeatingLastDesire(cFielder* fielder, eScriptFielderDesire desire)
{
    return Crisp(fielder != nullptr && fielder->m_ePrevFielderDesireState == static_cast<s32>(desire));
}

float LikelyToUsePowerup(cFielder* fielder, int kind)
{
    float chance = 0.0f;
    cTeam* team = fielder != nullptr ? fielder->m_pTeam : nullptr;
    const bool knownKind = kind >= 0 && kind < POWERUP_NUM_TYPES;
    if (team != nullptr && knownKind && team->mpCurrentSituation >= 0 &&
        team->mpCurrentSituation < kNumPowerupSituations)
        chance = SkillTweaks::GetSkillTweaks(team->m_nSide).PowerupUsageChance[team->mpCurrentSituation][kind];
    // Drawn before the test, on every call: the draw order is behaviour.
    const float roll = RandomChance(chance);
    if (team == nullptr || !knownKind || fielder->IsPlayingPowerupAnim())
        return 0.0f;
    const PowerUpTeamType* current = team->GetCurrentPowerUp();
    const float have = Crisp(current != nullptr && current->eType == kind);
    return std::min(have, roll);
}

float GoalieType(cPlayer* player)
{
    return Crisp(IsGoalie(player));
}

float Captain(cFielder* fielder)
{
    return Crisp(fielder != nullptr && fielder->IsCaptain());
}

float Striker(cFielder* fielder)
{
    return Crisp(fielder != nullptr && fielder->IsStriker());
}

float Winger(cFielder* fielder)
{
    return Crisp(fielder != nullptr && fielder->IsWinger());
}

float Midfield(cFielder* fielder)
{
    return Crisp(fielder != nullptr && fielder->IsMidField());
}

float Defence(cFielder* fielder)
{
    return Crisp(fielder != nullptr && fielder->IsDefense());
}

float Deker(cFielder* fielder)
{
    return AttributeOf(fielder, &FielderTweaks::fDekeing);
}

float Passer(cFielder* fielder)
{
    return AttributeOf(fielder, &FielderTweaks::fPassing);
}

float Shooter(cFielder* fielder)
{
    return AttributeOf(fielder, &FielderTweaks::fShooting);
}

float Aggressive(cFielder* fielder)
{
    return AttributeOf(fielder, &FielderTweaks::fAggression);
}

float CalcSelectChance(float chance, float attribute)
{
    if (!(chance > 0.0f))
        return 0.0f;
    const GameTweaks* t = GameTuning();
    const float w = t != nullptr ? t->fFielderAttributeWeight : 0.0f;
    return chance * (1.0f - w) + attribute * w;
}

const zkVector3& PositionOf(cFielder* fielder)
{
    return fielder->m_v3Position;
}

// Distances and places.

float FarTo(cPlayer* a, cPlayer* b)
{
    return PlayerRamp(a, b, kFarGoalie, &FuzzyTweaks::vFarTeammateConfidenceDistance,
                      &FuzzyTweaks::vFarOpponentConfidenceDistance);
}

float NearTo(cPlayer* a, cPlayer* b)
{
    return PlayerRamp(a, b, kNearGoalie, &FuzzyTweaks::vNearTeammateConfidenceDistance,
                      &FuzzyTweaks::vNearOpponentConfidenceDistance);
}

float CloseTo(cPlayer* a, cPlayer* b)
{
    return PlayerRamp(a, b, kCloseGoalie, &FuzzyTweaks::vCloseTeammateConfidenceDistance,
                      &FuzzyTweaks::vCloseOpponentConfidenceDistance);
}

float FarToBall(cPlayer* player)
{
    return BallRamp(player, &FuzzyTweaks::vFarBallConfidenceDistance);
}

float NearToBall(cPlayer* player)
{
    return BallRamp(player, &FuzzyTweaks::vNearBallConfidenceDistance);
}

float CloseToBall(cPlayer* player)
{
    return BallRamp(player, &FuzzyTweaks::vCloseBallConfidenceDistance);
}

float ReallyCloseToBall(cPlayer* player)
{
    const cBall* ball = Ball();
    if (player == nullptr || ball == nullptr)
        return 0.0f;
    return NormalizeVal(Dist2(player->m_v3Position, ball->m_v3Position), kReallyCloseToBall);
}

float FarToTheirNet(cPlayer* player)
{
    return NetRamp(player, true, &FuzzyTweaks::vFarNetConfidenceDistance);
}

float NearToTheirNet(cPlayer* player)
{
    return NetRamp(player, true, &FuzzyTweaks::vNearNetConfidenceDistance);
}

float CloseToTheirNet(cPlayer* player)
{
    return NetRamp(player, true, &FuzzyTweaks::vCloseNetConfidenceDistance);
}

float FarToMyNet(cPlayer* player)
{
    return NetRamp(player, false, &FuzzyTweaks::vFarNetConfidenceDistance);
}

float NearToMyNet(cPlayer* player)
{
    return NetRamp(player, false, &FuzzyTweaks::vNearNetConfidenceDistance);
}

float FarToPlayersNet(cBall* ball, cPlayer* player)
{
    return BallNetRamp(ball, player, false, &FuzzyTweaks::vFarBallNetConfidenceDistance);
}

float NearToPlayersNet(cBall* ball, cPlayer* player)
{
    return BallNetRamp(ball, player, false, &FuzzyTweaks::vNearBallNetConfidenceDistance);
}

float CloseToPlayersNet(cBall* ball, cPlayer* player)
{
    return BallNetRamp(ball, player, false, &FuzzyTweaks::vCloseBallNetConfidenceDistance);
}

float FarToTheirNetB(cBall* ball)
{
    return BallNetRamp(ball, g_pScriptCurrentFielder, true, &FuzzyTweaks::vFarBallNetConfidenceDistance);
}

float CloseToTheirNetB(cBall* ball)
{
    return BallNetRamp(ball, g_pScriptCurrentFielder, true, &FuzzyTweaks::vCloseBallNetConfidenceDistance);
}

float FarToTheirGoalie(cPlayer* player)
{
    return GoalieRamp(player, TheirGoalie(player), kFarGoalie);
}

float NearToTheirGoalie(cPlayer* player)
{
    return GoalieRamp(player, TheirGoalie(player), kNearGoalie);
}

float CloseToTheirGoalie(cPlayer* player)
{
    return GoalieRamp(player, TheirGoalie(player), kCloseGoalie);
}

float FarToMyGoalie(cPlayer* player)
{
    return GoalieRamp(player, MyGoalie(player), kFarGoalie);
}

float NearToGoaliePosition(const zkVector3& position, const zkVector3& goaliePosition)
{
    return NormalizeVal(Dist2(position, goaliePosition), kNearGoalie);
}

float OutOfNet(Goalie* goalie)
{
    if (goalie == nullptr)
        return 0.0f;
    return NormalizeVal(Dist2(goalie->m_v3Position, goalie->GetAIDefNetLocation(nullptr)), kOutOfNet);
}

float InOffensiveZone(cFielder* fielder)
{
    if (fielder == nullptr || fielder->m_pTeam == nullptr)
        return 0.0f;
    zkVector3 ai;
    FieldLocToAILoc(ai, fielder->m_v3Position, fielder->m_pTeam->m_nSide == 1 ? AWAY : HOME);
    return NormalizeVal(ai.x, kOffensiveZone);
}

float CloseToFormationPosition(cFielder* fielder)
{
    if (fielder == nullptr)
        return 0.0f;
    zkVector3 place = fielder->m_v3Position;
    fielder->GetFormationPosition(place, -1.0f);
    return NormalizeVal(Dist2(fielder->m_v3Position, place), kCloseToFormationPosition);
}

float DownfieldFrom(cFielder* a, cFielder* b)
{
    if (a == nullptr || b == nullptr)
        return 0.0f;
    return NormalizeVal((b->m_v3Position.x - a->m_v3Position.x) * AttackSign(a), 0.0f, 5.0f);
}

float UpfieldFrom(cFielder* a, cFielder* b)
{
    if (a == nullptr || b == nullptr)
        return 0.0f;
    return NormalizeVal((a->m_v3Position.x - b->m_v3Position.x) * AttackSign(a), 0.0f, 5.0f);
}

float CloseToSideline(cFielder* fielder)
{
    return fielder != nullptr ? CloseToSideline(fielder->m_v3Position) : 0.0f;
}

float CloseToSideline(const zkVector3& position, const zkVector2* range, bool all)
{
    const zkVector2& r = range != nullptr ? *range : kCloseSideline;
    float answer = all ? 1.0f : 0.0f;
    for (int i = 0; i < 4; ++i) {
        const float v = NormalizeVal(SidelineDistance(position, i), r);
        answer = all ? std::min(answer, v) : std::max(answer, v);
    }
    return answer;
}

float StuckOnSidelines(cFielder* fielder)
{
    if (fielder == nullptr || fielder->m_pAvoidance == nullptr)
        return 0.0f;
    const int flags = fielder->m_pAvoidance->m_CurrentlyAvoiding;
    const float pushedOffPlayer = Crisp((flags & (AVOID_FIELDERS | AVOID_POWERUPS)) != 0);
    const float pushedOffLine = Crisp((flags & AVOID_SIDELINES) != 0);
    float nearLine = 0.0f;
    for (int i = 0; i < 4; ++i)
        nearLine = std::max(nearLine, NormalizeVal(SidelineDistance(fielder->m_v3Position, i), kNearSideline));
    return std::min({nearLine, pushedOffLine, pushedOffPlayer});
}

float PositionIsAtIdealDistanceForShooting(const zkVector3& position, const zkVector3& goalPoint)
{
    return Tent(Dist2(position, goalPoint), kIdealShootingPeak, kIdealShootingHalfWidth);
}

float AtIdealDistanceForTackling(cFielder* a, cFielder* b)
{
    const FuzzyTweaks* t = FuzzyTuning();
    if (a == nullptr || b == nullptr || t == nullptr)
        return 0.0f;
    return Tent(Dist2(a->m_v3Position, b->m_v3Position), t->vIdealTacklingDistance.x, t->vIdealTacklingDistance.y);
}
