// The players: what fielders and goalkeepers share (team, controller, ball). (Stand-in: records its calls on the
// call trace, with the character's index as value, until the players land.)
#pragma once

#include "engine/global/src/clock/zkTimer.h"
#include "global/src/ai/cCharacter.h"

class cBall;
class cGlobalPad;
class cTeam;

class cPlayer : public cCharacter {
public:
    void ClearPowerupAnimState();
    // The human controller playing this player; null for a computer player.
    cGlobalPad* GetGlobalPad() const { return m_pGlobalPad; }

    s32 m_ID = 0;              // index within its team: 0 the captain, 1-3 the sidekicks, 4 the goalkeeper
    cTeam* m_pTeam = nullptr;  // its team
    cGlobalPad* m_pGlobalPad = nullptr;

    Timer m_tNoPickupTimer;    // the player may not pick the ball up while it runs
    cBall* m_pBall = nullptr;  // the ball while carried
    char m_szEffectsName[32] = {}; // prefix of this player's composed effect names
    s32 mSide = 0;                 // the player's team

    // What the ball uses. (Stand-in: pick-up and release link the ball both ways and are recorded with the
    // index; the other answers are set by tests.)
    bool CanPickupBall(cBall* ball) const;
    void PickupBall(cBall* ball);
    void ReleaseBall();
    void SetNoPickUpTime(float seconds) { m_tNoPickupTimer.SetSeconds(seconds); }
    // The carried ball's orientation from the current animation.
    void GetAnimatedBallOrientation(zkQuaternion& q) const { q = m_qStandInBallOrientation; }
    eBallRotationMode m_eBallRotationMode = BRM_MATCH_VELOCITY;
    bool mbStandInCanPickupBall = true;
    zkQuaternion m_qStandInBallOrientation = {{{0.0f, 0.0f, 0.0f, 1.0f}}};
};
