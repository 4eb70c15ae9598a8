// Space searches: the best place near a point, sampled on rings around it within a cone of directions and scored
// in [0, 1] by an evaluator (a lead-pass spot, a cut into space, a run toward the net, a shooting spot).
#pragma once

#include "engine/global/src/math/math.h"
#include "global/src/ai/AIEnums.h"

class cPlayer;

class SpaceSearch {
public:
    // The upfield direction comes from the net of `player`'s team (none without a player or team).
    explicit SpaceSearch(const cPlayer* player);
    virtual ~SpaceSearch() = default;
    // The score in [0, 1] of `test` for a search around `centre` in the given direction (angle `direction`).
    virtual float EvaluatePosition(const zkVector3& test, const zkVector3& centre, eFieldDirection dir,
                                   u16 direction) = 0;

    // The best score, with its position in `out`: the centre, or a sample on up to five rings out to fMaxRadius
    // (3.0 when 0 or less) within aSearchCone (the full circle for DIR_NONE) around the search direction.
    // `targetOrDirection` is the target point for DIR_TOWARD_TARGET and DIR_AWAYFROM_TARGET, the direction for
    // DIR_CUSTOM. Samples are kept 0.2 inside the field. A score above 0.9 ends the search unless debugging.
    float FindBestPosition(zkVector3& out, const zkVector3& centre, eFieldDirection dir,
                           const zkVector3* targetOrDirection, float fMaxRadius, u16 aSearchCone);

    float m_fNetDirection = 0.0f; // sign of the own net's direction: upfield is the other way
    bool m_bDebugOn = false;      // search everything, never stop early
    bool m_bDrawSearchSpace = false; // draws the path through the samples as debug lines
    int m_iSSearchRadiusResolution = 5; // ring cap
    int m_iSSearchAngleResolution = 10; // samples-per-ring cap
};

// Cutting into space toward the opponents' net.
class SSearchCutAndBreak : public SpaceSearch {
public:
    explicit SSearchCutAndBreak(cPlayer* player);
    float EvaluatePosition(const zkVector3& test, const zkVector3& centre, eFieldDirection dir, u16 direction) override;

    cPlayer* m_pPlayer;
};

// How free the lane is: for a pass (a target given) from the owner (the ball without one) to the position, for a
// shot (no target) from the position to the owner's point on the opponents' goal mouth.
class SSearchOpenLane : public SpaceSearch {
public:
    SSearchOpenLane(cPlayer* owner, cPlayer* target);
    float EvaluatePosition(const zkVector3& test, const zkVector3& centre, eFieldDirection dir, u16 direction) override;

    cPlayer* m_pBallOwner;
    cPlayer* m_pPassTarget;
    zkVector3 m_v3OtherPos;
    bool m_bOtherPosIsTarget;
};

// A spot to shoot from against the other team's goalkeeper.
class SSearchIdealShot : public SpaceSearch {
public:
    explicit SSearchIdealShot(cPlayer* shooter);
    float EvaluatePosition(const zkVector3& test, const zkVector3& centre, eFieldDirection dir, u16 direction) override;

    cPlayer* m_pGoalie; // may be null
    SSearchOpenLane m_SSearchOpenLane;
};

// A run toward the net: an ideal shot spot within 10 m of the goal, else close to it, open, near the formation
// spot and away from the sidelines.
class SSearchRunToNet : public SpaceSearch {
public:
    explicit SSearchRunToNet(cPlayer* runner);
    float EvaluatePosition(const zkVector3& test, const zkVector3& centre, eFieldDirection dir, u16 direction) override;

    SSearchIdealShot m_SSearchIdealShot;
};

// A spot to lead the pass target to.
class SSearchBestPass : public SpaceSearch {
public:
    SSearchBestPass(cPlayer* owner, cPlayer* target);
    float EvaluatePosition(const zkVector3& test, const zkVector3& centre, eFieldDirection dir, u16 direction) override;

    SSearchIdealShot m_SSearchIdealShot;
    SSearchOpenLane m_SSearchOpenLane;
};
