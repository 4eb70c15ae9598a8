// The script questions: the vocabulary of every decision tree. Each answers one question about the match with a
// degree from 0 (no) to 1 (yes); crisp questions answer exactly 0 or 1. They keep no state and change nothing
// (LikelyToUsePowerup alone draws from the shared filtered generator). A null argument answers 0; a question
// about tuning answers 0 while no match (g_pGame and its tuning sets) exists.
#pragma once

#include "engine/global/src/math/math.h"
#include "global/src/ai/AIEnums.h"

class Goalie;
class cBall;
class cFielder;
class cGame;
class cNet;
class cPlayer;
class cTeam;

// The desire numbers the trees write: eFielderDesireState values under the scripts' own names (the three
// defending desires are all the intercept desire, the heavy attack is the hit).
enum eScriptFielderDesire : s32 {
    edNone = FIELDERDESIRE_NEED_DESIRE,
    edCutAndBreak = FIELDERDESIRE_CUT_AND_BREAK,
    edDeke = FIELDERDESIRE_DEKE,
    edGetInPosition = FIELDERDESIRE_GET_IN_POSITION,
    edGetOpen = FIELDERDESIRE_GET_OPEN,
    edHeavyAttack = FIELDERDESIRE_HIT,
    edBlockPass = FIELDERDESIRE_INTERCEPT_BALL,
    edBlockShot = FIELDERDESIRE_INTERCEPT_BALL,
    edInterceptBall = FIELDERDESIRE_INTERCEPT_BALL,
    edMark = FIELDERDESIRE_MARK,
    edProtectBall = FIELDERDESIRE_PROTECT_BALL,
    edRunToNet = FIELDERDESIRE_RUN_TO_NET,
    edRunUpfield = FIELDERDESIRE_RUN_UPFIELD,
    edRunDownfield = FIELDERDESIRE_RUN_DOWNFIELD,
    edRunToLocation = FIELDERDESIRE_RUN_TO_LOCATION,
    edPass = FIELDERDESIRE_PASS,
    edShoot = FIELDERDESIRE_SHOOT,
    edSlideAttack = FIELDERDESIRE_SLIDE_ATTACK,
    edSupportBallDefensive = FIELDERDESIRE_SUPPORT_BALL_DEFENSIVE,
    edSupportBallOffensive = FIELDERDESIRE_SUPPORT_BALL_OFFENSIVE,
    edUsePowerup = FIELDERDESIRE_USE_POWERUP,
    edWindupPass = FIELDERDESIRE_WINDUP_PASS,
    edWindupShot = FIELDERDESIRE_WINDUP_SHOT,
    edUserControl = FIELDERDESIRE_USER_CONTROLLED,
    edOneTimer = FIELDERDESIRE_ONETIMER,
    edPostWhistle = FIELDERDESIRE_POST_WHISTLE,
    edWait = FIELDERDESIRE_WAIT,
};
static_assert(edHeavyAttack == 5 && edBlockPass == 6 && edBlockShot == 6 && edInterceptBall == 6 && edPass == 13);
static_assert(edUsePowerup == 18 && edUserControl == 22 && edOneTimer == 24 && edWait == 28);

// Match time (t = the game clock over the game's duration).
float TimeFarFromOver(cGame* game);  // 1 until a fifth has passed, 0 at the end
float TimeNearlyOver(cGame* game);   // 0 until 0.6, 1 at the end
float TimeCloseToOver(cGame* game);  // 0 until 0.8, 1 at the end

// A team's score (against the other team's), situation, style and controllers.
float Winning(cTeam* team); // 0.4 a goal up, 1 from 2.5 up
float Tied(cTeam* team);    // 1 level, 0 from 1.5 apart
float Losing(cTeam* team);
float Offensive(cTeam* team);
float Defensive(cTeam* team);
float Loose(cTeam* team);
float AggressiveT(cTeam* team);
float Moderate(cTeam* team);
float Passive(cTeam* team);
float UserControlledT(cTeam* team); // any human controller bound to one of its players
float BallOwnerT(cTeam* team);      // the match ball's owner plays for it
float GonnaGetBall(cTeam* team);    // its first interceptor's share of the two teams' chances at the ball

// The ball (the scripts' ball unless an argument names it).
float Ownerless(cBall* ball);
float High(cBall* ball);
float IsPassInPlay();        // 1 while the pass is 2.5 m or more from its receiver, falling to 0 on arrival
float IsPerfectPassInPlay(); // a fielder's perfect pass counts double
float LastBallOwner(cPlayer* player);
float BallOwner(cPlayer* player);
float InControlOfBall(cFielder* fielder);
float StrategicBallOwner(cFielder* fielder); // 1 owner, 0.8 receiver, 0.6 shooter, 0.4 interceptor, 0.2 loose control
float PerfectPassCandidateFrom(cFielder* target, cFielder* passer);
float ReceivingVolleyPass(cPlayer* player);
float ReceivingPass(cFielder* fielder);
float ChasingBall(cPlayer* player); // 1 intercepting, 0.75 just did, 0.5 marking the owner; a keeper 0
float AbleToInterceptBall(cFielder* fielder);
float ClosestToBallAmongstMyTeam(cFielder* fielder); // 1, 2/3, 1/3, 0 by its place in the intercept order

// A player's state and make-up.
float DoingS2S(cFielder* fielder);
float WindingUp(cFielder* fielder);
float FallenDown(cFielder* fielder);
float Frozen(cFielder* fielder);
float Incapacitated(cPlayer* player); // a stunned keeper; a frozen fielder or one down for 25 frames or more
float Invincible(cFielder* fielder);
float Stunned(Goalie* goalie);
float UserControlled(cFielder* fielder);
float OnTheGround(cPlayer* player);
float OnScreen(cPlayer* player);
float OnTheirTeam(cFielder* fielder);
float Marking(cFielder* fielder, cPlayer* player);
float RepeatingLastDesire(cFielder* fielder, eScriptFielderDesire desire);
// The fielder's side's chance of using a power-up of `kind` in its team's situation, rolled (one draw of the
// shared filtered generator on every call, null fielder included), and 0 unless its team holds that kind and it
// plays no power-up animation.
float LikelyToUsePowerup(cFielder* fielder, int kind);
float GoalieType(cPlayer* player);
float Captain(cFielder* fielder);
float Striker(cFielder* fielder);
float Winger(cFielder* fielder);
float Midfield(cFielder* fielder);
float Defence(cFielder* fielder);
// The character's attributes as its tuning gives them (not clamped).
float Deker(cFielder* fielder);
float Passer(cFielder* fielder);
float Shooter(cFielder* fielder);
float Aggressive(cFielder* fielder);
// The selection chance of an action leaf: 0 for a chance of 0 or less, else the chance blended with the attribute
// by the game's "Fielder Attributes Weight".
float CalcSelectChance(float chance, float attribute);
// Not a question: the fielder's position (fielder required).
const zkVector3& PositionOf(cFielder* fielder);

// Distances and places. Player-to-player ramps depend on who the two are: a keeper, a team-mate or an opponent.
float FarTo(cPlayer* a, cPlayer* b);
float NearTo(cPlayer* a, cPlayer* b);
float CloseTo(cPlayer* a, cPlayer* b);
float FarToBall(cPlayer* player);
float NearToBall(cPlayer* player);
float CloseToBall(cPlayer* player);
float ReallyCloseToBall(cPlayer* player);
float FarToTheirNet(cPlayer* player);
float NearToTheirNet(cPlayer* player);
float CloseToTheirNet(cPlayer* player);
float FarToMyNet(cPlayer* player);
float NearToMyNet(cPlayer* player);
// How far or near the ball is to the player's own goal.
float FarToPlayersNet(cBall* ball, cPlayer* player);
float NearToPlayersNet(cBall* ball, cPlayer* player);
float CloseToPlayersNet(cBall* ball, cPlayer* player);
// How far or near the ball is to the current fielder's opponents' goal (0 without a current fielder).
float FarToTheirNetB(cBall* ball);
float CloseToTheirNetB(cBall* ball);
float FarToTheirGoalie(cPlayer* player);
float NearToTheirGoalie(cPlayer* player);
float CloseToTheirGoalie(cPlayer* player);
float FarToMyGoalie(cPlayer* player);
float NearToGoaliePosition(const zkVector3& position, const zkVector3& goaliePosition);
float OutOfNet(Goalie* goalie);
float InOffensiveZone(cFielder* fielder);
float CloseToFormationPosition(cFielder* fielder);
float DownfieldFrom(cFielder* a, cFielder* b); // how far b stands beyond a toward a's attacking goal
float UpfieldFrom(cFielder* a, cFielder* b);   // how far b stands behind a
float CloseToSideline(cFielder* fielder);
// Over the four boundary lines, the ramp of the distance (`range`, or the close-to-sideline ramp when null):
// the largest, or with `all` the smallest.
float CloseToSideline(const zkVector3& position, const zkVector2* range = nullptr, bool all = false);
float StuckOnSidelines(cFielder* fielder);
float PositionIsAtIdealDistanceForShooting(const zkVector3& position, const zkVector3& goalPoint); // 1 at 10 m
float AtIdealDistanceForTackling(cFielder* a, cFielder* b);

// Motion and facing.
float ClosingTo(cPlayer* a, cPlayer* b);
float SeparatingFrom(cPlayer* a, cPlayer* b);
float Facing(cPlayer* a, cPlayer* b); // how squarely a faces b

// Lanes, coverage and openness.
float InBetweenMyNetAnd(cFielder* fielder, cBall* ball);
float InBetweenMyNetAnd(cFielder* fielder, cFielder* other);
// How free of players the lane from `from` to `to` is: every player of `blocking` (null: of both teams) and the
// other team's keeper, less the two ignored players (and the keepers with `noGoalies`). Stops once blocked.
float OpenToPosition(const zkVector3& from, const zkVector3& to, const cTeam* blocking, const cPlayer* ignore,
                     const cPlayer* ignore2, bool noGoalies);
float OpenTo(cPlayer* a, cPlayer* b);
float OpenToMyNet(cFielder* fielder);
float OpenToTheirNet(cFielder* fielder);
// Whether the fielder can reach the line of the opponents' pass before the ball passes; 0 for a ball at rest.
float InPassingLane(cFielder* fielder);
float Open(cFielder* fielder);
float WideOpen(cFielder* fielder);
// How free of `team`'s players the point is (and of the other team's but `ignore`'s slot when `ignore` is given),
// within `range` (null: the open radius).
float OpenPosition(const zkVector3& position, const cTeam* team, const cPlayer* ignore,
                   const zkVector2* range = nullptr);
float WideOpenPosition(const zkVector3& position, const cTeam* team, const cPlayer* ignore);

// Scoring chances.
float InFrontOfTheirNet(cFielder* fielder);
float PositionIsInFrontOfNet(const zkVector3& position, const cNet* net);
float GoalieOutOfPosition(cFielder* fielder);
float LikelyToScore(cFielder* fielder);
// The part of the goal mouth, seen from the position, that a keeper at `goaliePosition` leaves open, against the
// game's "Shot Net Open Angle". The chip flag does not change the rule.
float LikelyToScoreFromPosition(const zkVector3& position, const zkVector3& goaliePosition, const cNet* net,
                                bool chip = false);

// Pressure.
float Attacked(cFielder* fielder);
float Pressured(cFielder* fielder);
float OnBreakaway(cFielder* fielder);
