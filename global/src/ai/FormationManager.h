// A team's formation manager: it chooses the team's defensive and offensive formations and the set its ball
// formations come from, keeps the team's centre, blends its evaluators' places into one target per fielder and
// judges whether the fielder is in position. The formation sets themselves are read once per match and shared by
// both teams.
#pragma once

#include "engine/global/src/clock/zkTimer.h"
#include "global/src/ai/FormationDefines.h"

class FormationEval;
class cFielder;
class cTeam;

class FormationManager {
public:
    static constexpr const char* kFileName = "FormationSets.ini";
    static constexpr float kInPositionScore = 0.3f; // a blended score from which a fielder counts as in position

    explicit FormationManager(cTeam* team);
    ~FormationManager();
    FormationManager(const FormationManager&) = delete;
    FormationManager& operator=(const FormationManager&) = delete;

    // Reads the sets from the disc. A file that gives none keeps the sets loaded before; new sets replace the
    // old, drop every evaluator of both teams and choose their formations afresh.
    static void LoadFormationSets();
    // Drops both teams' evaluators and frees the sets.
    static void UnloadFormationSets();
    // The loaded formation with that id, or null.
    static FormationSpec* GetFormationSpec(eFormation specType);
    // The loaded set with that index, or null.
    static FormationSet* GetFormationSet(eFormationSet setID);
    // A kick-off formation for placing a team: the loaded one, or without it (reported once per load) the
    // built-in spots.
    static const FormationSpec* GetKickoffFormationSpec(eFormation kickoff);

    // Once per team AI update: the formation choice every 10 to 10.2 s, the team's centre, the evaluators.
    void Update(float fDeltaT);
    // Asks the formation script for the defensive, offensive and ball-set choice and applies them.
    void ChooseNewFormations();
    // A new evaluator of the type for the formation (or set); -1 drops it, the same formation keeps it.
    void SetNewFormationEval(eFormationType formType, eFormation formID);
    void SetNewFormationEval(eFormationType formType, eFormationSet formSetID);
    // The fielder's target in field coordinates and whether it counts as in position (the blended score is at
    // least 0.3). bInPosition is the fielder's own flag, which widens the tolerance; fBallPosFormationWeight
    // scales the ball formation's share. Both answers are kept for the rest of the update.
    bool CalculateFielderPosition(zkVector3& v3DestPosition, cFielder* pFielder, bool bInPosition,
                                  float fBallPosFormationWeight);
    void DeleteEvaluators();

    cTeam* m_pTeam;
    FormationEval* m_pFormations[NUM_FORMATION_TYPES] = {}; // owned; by eFormationType
    zkVector2 m_v2AIFielderCenter = {};                     // the fielders' mean position, team frame
    Timer m_tSelectFormationsTimer;
    struct CachedPosition {
        bool bCacheIsValid = false;
        bool bInPosition = false;
        zkVector3 vPosition = {};
    } m_CachedPositions[4]; // by the fielder's team index

    static FormationSet* m_FormationSetArray; // by eFormationSet
    static int m_NumFormationSets;

private:
    void Replace(eFormationType formType, FormationEval* eval);
};
