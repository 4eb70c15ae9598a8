// One side of the match: its five players, its goal, its score, its two power-up slots and its power-up meter.
#pragma once

#include "engine/global/src/clock/zkTimer.h"
#include "global/src/ai/AIEnums.h"
#include "global/src/ai/PowerupTypes.h"
#include "global/src/ai/cField.h"
#include "global/src/db/GameIDs.h"

class FormationManager;
class Goalie;
class cFielder;
class cGlobalPad;
class cPlayer;

// One power-up slot of a team.
struct PowerUpTeamType {
    ePowerUpType eType = POWERUP_NONE; // POWERUP_NONE for an empty slot
    int nnumOfPowerups = 0;            // how many objects its use throws
    bool bIsNew = false;               // the score overlay highlights a new power-up
};

class cTeam {
public:
    explicit cTeam(int side);
    ~cTeam();
    cTeam(const cTeam&) = delete;
    cTeam& operator=(const cTeam&) = delete;

    // Players 0-4 (0 the captain, 1-3 the sidekicks, 4 the goalkeeper); null outside the range or while a
    // player does not exist.
    cPlayer* GetPlayer(int index) const { return index >= 0 && index < 5 ? m_pPlayers[index] : nullptr; }
    // Fielders 0-3; null outside the range or when that player is not a fielder.
    cFielder* GetFielder(int index) const;
    cPlayer* GetCaptain() const { return m_pPlayers[0]; }
    // Player 4 when it is a goalkeeper, else null.
    Goalie* GetGoalie() const;
    void SetGoalie(Goalie* goalie);
    // Puts `player` in slot `index` (0-4); a fielder slot also starts both orderings with it.
    void SetPlayer(cPlayer* player, int index);
    cFielder* GetStriker() const { return m_pAIOrderedFielders[ROLE_STRIKER]; }
    cFielder* GetMidfield() const { return m_pAIOrderedFielders[ROLE_MIDFIELD]; }
    cFielder* GetDefence() const { return m_pAIOrderedFielders[ROLE_DEFENCE]; }
    // The team of the other side and its goal; null while that team does not exist.
    cTeam* GetOtherTeam() const;
    cNet* GetOtherNet() const;
    // Of players 0-3, the one nearest its own goal line and the one furthest up the field (smallest, largest
    // x of the AI position; the earlier player wins a tie); null without fielders.
    cPlayer* GetRearMostFielder() const;
    cPlayer* GetFrontMostFielder() const;
    // Players 0-4 with a human controller bound, and the first of them bound to `pad`.
    int GetNumAssignedControllers() const;
    cPlayer* GetControlledPlayer(const cGlobalPad* pad) const;
    // Where `fielder` belongs in the team's formation, and whether it stands there (FormationManager).
    bool CalculateFormationPosition(zkVector3& out, cFielder* fielder, bool inPosition, float ballWeight);

    // Power-up slots: slot 0 is the current one.
    void SetCurrentPowerUp(ePowerUpType type, int count);
    PowerUpTeamType* GetCurrentPowerUp();
    PowerUpTeamType GetPowerUpByIndex(int index) const;
    bool IsCurrentAegis() const { return m_ePowerupList[0].eType == POWERUP_AEGIS; }
    bool IsCurrentTonic() const { return m_ePowerupList[0].eType == POWERUP_TONIC; }
    bool IsCurrentNoPowerup() const { return m_ePowerupList[0].eType == POWERUP_NONE; }
    void SetIsPowerUpNew(int index, bool isNew);
    void ClearCurrentPowerUp();
    void ClearAllPowerUps();
    void TogglePowerup(bool silent);
    // Adds to the meter; a full meter awards at most one power-up per call. True when a power-up was awarded or
    // a slot is still empty.
    bool IncrementPowerupMeter(float amount);

    // Loads this side's AI skill tuning for `difficulty` (medium when negative).
    void SetDifficulty(eDifficultyID difficulty);

    // One fixed step of the team: the players' pre-updates; then the timers, the order in which the fielders
    // reach the ball, the team AI and the fielders' plays.
    void PreUpdate(float dt);
    void Update(float dt);
    // The situation, the roles (re-sorted at once on a change of situation, else at most every 0.33 s) and the
    // marks.
    void UpdateTeamAI(float dt);
    // The marks: nobody while attacking, else the pairing of fielders and opponents with the largest total
    // score; re-chosen when the mark timer ran out or the situation changed.
    void AssignMarks(bool situationChanged);
    // Binds the four controllers to this side's players (unbinding those that do not play for it) and moves a
    // controller to a ball owner of this team that has none (a goalkeeper only in play).
    void UpdateControllers();
    // Puts the five players on their kick-off spots, a human in the kicker's spot when the captain is not one.
    void ResetCharacters();
    // Ends the players' power-up effects, tracked sounds and effects, and the match's lingering world sounds.
    void StopGameplayEffectsAndSounds();

    int m_nSide = 0;
    cPlayer* m_pPlayers[5] = {};
    cFielder* m_pAIOrderedFielders[4] = {};            // by role
    cFielder* m_pBallInterceptOrderedFielders[4] = {}; // best able to reach the ball first
    cNet* m_pNet = nullptr;                            // this team's own goal; owned
    int m_nScore = 0;
    int m_nCurrentPowerUp = 0;
    PowerUpTeamType m_ePowerupList[2];
    float mfPowerupMeter = 0.0f; // progress to the next power-up, 0 to below 1
    float mfPowerupTimer = 0.0f; // seconds, the infinite-power-ups cheat's countdown
    eSituation mpCurrentSituation = SITUATION_LOOSE;
    eTeamStyle meCurrentTeamStyle = TEAM_STYLE_MODERATE;
    FormationManager* m_pFormationManager = nullptr; // owned
    Timer mtTeamStyleTimer;
    Timer mtMarkTimer;
    Timer mtRoleTimer;
    bool mbHasToggledPowerup = false;
    float mfBallInterceptTimes[4] = {};
    Timer mtBallInterceptTimer;

private:
    // Sets the situation from who holds the ball (dropping a pass nobody receives); true on a change.
    bool AssignSituation();
    void AssignRoles();
    void UpdateBallInterceptTimes();
    // Style aggressive for a second, and every fielder's play aborted.
    void RestartStyle();
};

// The two teams (home, away) while a match exists; both null otherwise.
extern cTeam* g_pTeams[2];
