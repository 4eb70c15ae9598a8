// Formation definitions as read from "FormationSets.ini": slots, formations and sets. Slots are in the team frame
// (field metres, negated in x and y for the away side, so each team attacks toward +x); the file gives them in
// AI space (x 0 at the own goal line to 4 at the other, y -1 to 1 across).
#pragma once

#include "engine/global/src/math/math.h"

enum eFormationType : s32 { FTYPE_DEFENSIVE = 0, FTYPE_OFFENSIVE, FTYPE_BALLPOSITION, NUM_FORMATION_TYPES };

enum eFormationSet : s32 {
    FSET_NONE = -1,
    FSET_OFFENSIVE_DEFENSIVE = 0,
    FSET_BALL_PASSIVE,
    FSET_BALL_MODERATE,
    FSET_BALL_AGGRESIVE,
    NUM_FORMATION_SETS
};

// A formation's id is its place in the file counted over all sets.
enum eFormation : s32 {
    FORMATION_NONE = -1,
    FORMATION_OFF_DEF_KICKOFF_NEUTRAL = 0,
    FORMATION_OFF_DEF_KICKOFF_ADVANTAGE,
    FORMATION_OFF_DEF_31,
    FORMATION_OFF_DEF_121_DIAMOND,
    FORMATION_OFF_DEF_22_SQUARE,
    FORMATION_OFF_DEF_22_TRAPEZE,
    FORMATION_BAL_PAS_OFFENSIVE_RIGHT,
    FORMATION_BAL_PAS_OFFENSIVE_LEFT,
    FORMATION_BAL_PAS_OFFENSIVE_CENTER,
    FORMATION_BAL_PAS_DEFENSIVE_RIGHT,
    FORMATION_BAL_PAS_DEFENSIVE_CENTER,
    FORMATION_BAL_PAS_DEFENSIVE_LEFT,
    FORMATION_BAL_PAS_CENTER_RIGHT,
    FORMATION_BAL_PAS_CENTER_LEFT,
    FORMATION_BAL_PAS_MIDOFFENSIVE_RIGHT,
    FORMATION_BAL_PAS_MIDOFFENSIVE_LEFT,
    FORMATION_BAL_PAS_OFFENSIVEMIDCENTRE,
    FORMATION_BAL_MOD_OFFENSIVE_RIGHT,
    FORMATION_BAL_MOD_OFFENSIVE_LEFT,
    FORMATION_BAL_MOD_OFFENSIVE_CENTER,
    FORMATION_BAL_MOD_DEFENSIVE_RIGHT,
    FORMATION_BAL_MOD_DEFENSIVE_CENTER,
    FORMATION_BAL_MOD_DEFENSIVE_LEFT,
    FORMATION_BAL_MOD_CENTER_LEFT,
    FORMATION_BAL_MOD_CENTER_RIGHT,
    FORMATION_BAL_MOD_MIDOFFENSIVE_RIGHT,
    FORMATION_BAL_MOD_MIDOFFENSIVE_LEFT,
    FORMATION_BAL_MOD_OFFENSIVEMIDCENTRE,
    FORMATION_BAL_MOD_CENTER,
    FORMATION_BAL_AGG_OFFENSIVE_RIGHT,
    FORMATION_BAL_AGG_OFFENSIVE_LEFT,
    FORMATION_BAL_AGG_OFFENSIVE_CENTER,
    FORMATION_BAL_AGG_DEFENSIVE_RIGHT,
    FORMATION_BAL_AGG_DEFENSIVE_CENTER,
    FORMATION_BAL_AGG_DEFENSIVE_LEFT,
    FORMATION_BAL_AGG_CENTER_LEFT,
    FORMATION_BAL_AGG_CENTER_RIGHT,
    FORMATION_BAL_AGG_MIDOFFENSIVE_RIGHT,
    FORMATION_BAL_AGG_MIDOFFENSIVE_LEFT,
    FORMATION_BAL_AGG_OFFENSIVEMIDCENTRE,
    FORMATION_BAL_AGG_DEFENSIVEMIDCENTRE,
    NUM_FORMATIONS
};
static_assert(FORMATION_BAL_PAS_OFFENSIVE_RIGHT == 6 && FORMATION_BAL_MOD_OFFENSIVE_RIGHT == 17 &&
              FORMATION_BAL_AGG_OFFENSIVE_RIGHT == 29 && NUM_FORMATIONS == 41);

// One slot of a formation.
struct FormationPos {
    zkVector2 m_Location = {};        // team frame, metres
    float m_CaptainPreference = 0.0f; // kept from the file; nothing reads it

    // The location for a team side: as stored for side 0, negated for any other.
    void GetLocationForTeam(zkVector2& dest, int teamID) const;
};

// One formation: four slots and what the ball-position choice needs.
struct FormationSpec {
    static constexpr int kNumPositions = 4;

    // The key slot's location, or (0, 0) without a key slot.
    zkVector2 GetKeyLocation() const;
    // The anchor points for which every slot, placed relative to `keyPosition` (a slot location), stays within
    // 0.9 of the half length and half width.
    void CalculateExtents(zkVector2& dest_min, zkVector2& dest_max, const zkVector2& keyPosition) const;

    s32 m_ID = -1;       // its eFormation; -1 when empty
    s32 m_iKeyIndex = -1; // the key slot 0..3, or -1
    float m_InRadius = 7.0f;  // metres: the ball within it chooses this formation
    float m_OutRadius = 11.0f; // metres: beyond it the formation is left
    FormationPos m_Positions[kNumPositions];
    zkVector2 m_v2Min = {}; // the slots' bounding box
    zkVector2 m_v2Max = {};
    zkVector2 m_v2Center = {}; // the slots' mean
    char m_Name[32] = {};      // at most 31 characters
};

// One set of formations from the file.
class FormationSet {
public:
    static constexpr int kMaxFormations = 42; // per set; more in a file are dropped with a warning
    static constexpr int kMaxSets = NUM_FORMATION_SETS; // more in a file are dropped with a warning

    FormationSet() = default;
    ~FormationSet();
    FormationSet(const FormationSet&) = delete;
    FormationSet& operator=(const FormationSet&) = delete;

    // Reads the sets of an ini file: a new array of out_numsets sets (free it with FreeSets), or null with 0 when
    // the file is missing or names no set. Bad values are reported and take their defaults.
    static FormationSet* LoadFormationSets(const char* filename, int& out_numsets);
    static void FreeSets(FormationSet* sets, int numsets);

    // The formation with that id (the entry at that index first, then every entry); null when none.
    FormationSpec* GetFormationSpecFromID(int formID);
    // The formation at an index; null outside the set.
    FormationSpec* GetFormationSpec(int index);

    bool m_AutoDelete = false; // the set frees its formation array
    s32 m_ID = -1;             // its index in the file; -1 when empty
    s32 m_NumFormationDefs = 0;
    FormationSpec* m_FormationDefArray = nullptr;
};
