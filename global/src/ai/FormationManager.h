// Team formations. (Stand-in until the AI lands: only the two kick-off formations, with fixed slots; the
// manager's updates and position queries record their calls on the call trace.)
#pragma once

#include "engine/global/src/math/math.h"

class cTeam;
class cFielder;

enum eFormation {
    FORMATION_OFF_DEF_KICKOFF_NEUTRAL = 0,
    FORMATION_OFF_DEF_KICKOFF_ADVANTAGE = 1,
    FORMATION_NUM_KICKOFF = 2,
};

// One slot of a formation, in the home side's frame (defending negative x).
struct FormationPos {
    zkVector2 mLocation;

    // The slot for `side`: as stored for side 0, mirrored through the centre spot for side 1.
    void GetLocationForTeam(zkVector2& out, int side) const;
};

// A formation: the four fielders' slots (the goalkeeper keeps to its goal).
struct FormationSpec {
    static constexpr int kNumPositions = 4;
    FormationPos m_Positions[kNumPositions];
};

class FormationManager {
public:
    explicit FormationManager(cTeam* team);

    void Update(float dt);
    void CalculateFielderPosition(zkVector3& out, cFielder* fielder, bool inPosition, float ballWeight);

    static void LoadFormationSets();
    static void UnloadFormationSets();
    // The kick-off formations; any other formation is reported and gives the neutral one.
    static const FormationSpec* GetFormationSpec(eFormation formation);

    cTeam* mpTeam;
};
