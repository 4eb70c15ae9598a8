// Formation evaluators: each places one formation on the field for its team. It keeps which fielder takes which
// slot, anchors the formation at a key player, gives each fielder its place, says how much the formation counts
// now and scores how well a fielder stands in its place. A team's manager owns a defensive, an offensive and a
// ball-position evaluator; the last follows the ball through the formations of a set and may keep a second one
// for the second-closest formation, to blend toward.
#pragma once

#include "engine/global/src/clock/zkTimer.h"
#include "global/src/ai/FormationDefines.h"

class FormationManager;
class cFielder;
class cPlayer;

class FormationEval {
public:
    // An evaluator of the kind of formType with the loaded formation formID (none for -1 or an id not loaded)
    // and, for the ball-position kind, the loaded set formSetID (none likewise); null for any other kind.
    static FormationEval* Create(FormationManager* pManager, eFormationType formType, eFormationSet formSetID,
                                 eFormation formID);
    static void Destroy(FormationEval*& eval);

    FormationEval(FormationManager* pManager, eFormationType type, FormationSpec* spec);
    virtual ~FormationEval() = default;
    FormationEval(const FormationEval&) = delete;
    FormationEval& operator=(const FormationEval&) = delete;

    // The fielder's place in field coordinates, z 0 (its own position without a formation); the key player's
    // velocity is extrapolated when asked.
    virtual void CalculateDesiredLocation(zkVector3& destPosition, cFielder* pFielder, bool bExtrapolate);
    // The player the formation is anchored at, worked out once per update; null only when the team has no
    // fielders.
    virtual cPlayer* GetKeyPlayer();
    // In the team frame: where the anchor stands and which point of the formation goes there.
    virtual void GetKeyPositions(cFielder* pFielder, zkVector3& v3KeyAIPosition, zkVector3* pKeyFormationAIPosition,
                                 bool bExtrapolate);
    // How much the formation counts now, 0 to 1 (0 without a formation).
    virtual float GetWeight();
    // How well the fielder stands at v3DesiredPosition, 0 to 1; bInPosition (whether it counted as in position)
    // widens the tolerance.
    virtual float IsFielderInPosition(cFielder* pFielder, const zkVector3& v3DesiredPosition, bool bInPosition);
    // Gives each fielder a slot: the assignment of least total distance from the fielders' predicted positions,
    // the formation moved to v2Center (when given) or onto the team's fielder centre.
    virtual void SortPlayers(const zkVector2* v2Center);
    virtual void Update(float fDeltaT);

    // The cheapest of the 24 assignments of fielders (rows) to slots (columns); an assignment that puts the key
    // player in the key slot or an AI captain in a front slot costs less.
    void AssignPositionsToFielders(u32 destPositions[4], const float distanceToPosition[4][4]);

    eFormationType m_eFormationType;
    FormationSpec* m_pFormationSpec; // not owned; null when none
    cPlayer* m_pKeyPlayer = nullptr; // forgotten at every update
    FormationManager* m_pFormationManager;
    Timer m_SortTimer; // to the next slot assignment
    u32 m_iFielderFormationPos[4] = {0, 1, 2, 3}; // slot by the fielder's team index

protected:
    // Resorts when the sort timer runs out; restarts it at 0.4 to 0.6 s.
    bool SortDue(float fDeltaT);
    // The ball reference point in the team frame, z 0.
    zkVector3 BallReferencePoint() const;
    bool IsAwaySide() const;
    // The key position back in field coordinates.
    zkVector3 KeyFieldPosition(cFielder* pFielder);
    // The team's fielder i, or null.
    cFielder* Fielder(int i) const;
};

class FormationDefensive : public FormationEval {
public:
    FormationDefensive(FormationManager* pManager, FormationSpec* spec);
    float GetWeight() override;
    float IsFielderInPosition(cFielder* pFielder, const zkVector3& v3DesiredPosition, bool bInPosition) override;
};

class FormationOffensive : public FormationEval {
public:
    FormationOffensive(FormationManager* pManager, FormationSpec* spec);
    float GetWeight() override;
    float IsFielderInPosition(cFielder* pFielder, const zkVector3& v3DesiredPosition, bool bInPosition) override;
};

class FormationBallPosition : public FormationEval {
public:
    FormationBallPosition(FormationManager* pManager, FormationSpec* spec, FormationSet* set);
    ~FormationBallPosition() override;

    void CalculateDesiredLocation(zkVector3& destPosition, cFielder* pFielder, bool bExtrapolate) override;
    float GetWeight() override;
    void Update(float fDeltaT) override;

    // Follows the ball point through the set: the closest formation becomes current once the ball is within its
    // in radius, and the second closest is kept as the second evaluator. True when either changed.
    bool SelectClosestBallFormations(const zkVector2& v2AIBallLoc);

    FormationSet* m_pFormationSet = nullptr;                  // not owned; null for the second evaluator
    FormationBallPosition* m_pNextClosestFormation = nullptr; // owned

private:
    // This formation's share against the second's: d2 / (d1 + d2) of the ball point's distances to their key
    // locations (one half when both are 0).
    float BlendShare() const;
};

// The offensive and defensive in-position thresholds of a role, metres.
struct FormationThresholds {
    float fInRadius;
    float fBehindTolerance;
    float fAheadTolerance;
    float fLateralTolerance;
};
extern const FormationThresholds g_aDefensiveFormationThresholds[4];
// A captain's assignment bonus by slot: its cost share is 1 minus this.
extern const float g_fFormationCaptainPosBonus[4];
