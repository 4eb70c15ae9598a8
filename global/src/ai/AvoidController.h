// A fielder's avoidance: once a step, between its desire and its action, it bends the desired movement away from
// the boundary lines and corners, the other fielders, the goalkeepers, power-ups in play and the stadium's
// villain. Each desire chooses what to avoid.
#pragma once

#include "engine/global/src/math/math.h"

class cField;
class cFielder;
class cPlayer;
class FielderTweaks;
struct sCornerSegment;

enum eAvoidableThings : int {
    AVOID_NOTHING = 0,
    AVOID_FIELDERS = 1,
    AVOID_GOALIES = 2,
    AVOID_POWERUPS = 4,
    AVOID_SIDELINES = 8,
    AVOID_VORGATH = 16,
    AVOID_EVERYTHING = 31
};

class AvoidController {
public:
    explicit AvoidController(cFielder* fielder);

    // The next Update weakens the fielder and goalkeeper pushes, and the push of `player` (null allowed).
    void UseMinimumAvoidance(cPlayer* player);
    // One step (dt is not used).
    void Update(float dt);

    bool AvoidSidelines();
    bool CalcDesiredVelocityToAvoidCorner(zkVector2& out, const sCornerSegment& corner, const zkVector2& desired,
                                          const zkVector2& actual);
    bool CalcDesiredVelocityToAvoidSideline(zkVector2& out, const zkVector2& desired, const zkVector2& actual,
                                            const zkVector2& point, const zkVector2& normal);
    bool CalcFielderRepulsionVector(zkVector3& out);
    bool CalcPowerupRepulsionVector(zkVector3& out);
    bool CalcGoalieRepulsionVector(zkVector3& out);
    bool CalcVorgathRepulsionVector(zkVector3& out);
    void ApplyRepulsionVector(zkVector3 repulsion);

    cFielder* m_pFielder;
    int m_ThingsToAvoid = AVOID_NOTHING;
    int m_CurrentlyAvoiding = AVOID_NOTHING;
    bool m_UseMinimumAvoidance = false;
    cPlayer* m_pIgnoreThisPlayer = nullptr;
    bool m_VeryCloseToSideline = false;
    zkVector2 m_SidelineNormal = {};
    zkVector2 m_SidelineDirection = {};
    zkVector3 m_LastRepulsionVector = {};

private:
    const FielderTweaks* Tweaks() const;
    float Radius() const;
    float OffAvoidance() const;
    // The ball's (x, y) while the fielder holds it, else its own.
    zkVector2 ReferencePoint() const;
};
