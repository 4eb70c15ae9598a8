// The match object and the match's game-event handler. (Stand-in: records its calls on the call trace until the
// match lands.)
#pragma once

#include "engine/global/src/core/zkTypes.h"

class Event;
class GameTweaks;
class cTeam;
class cPlayer;

class cGame {
public:
    // One fixed step of the match: teams, characters through their AI, ball, clocks.
    void PreUpdate(float dt);
    void Update(float dt);
    void ResetPowerups(bool keepHeld);

    bool mbCaptainShotToScoreOn = false; // a captain's special shot is under way

    // The match's own state; the ball's timers run only during play and overtime.
    enum eMatchState : s32 { GAMEPLAY = 4, OVERTIME = 5 };
    s32 m_eGameState = 0;

    // The player who may score next. (Stand-in: recorded with the character's index.)
    void SetPotentialScorer(cPlayer* player);
    GameTweaks* m_pGameTweaks = nullptr; // the match's tuning; null uses the built-in values
};

// The match, from entering play to leaving it; null otherwise.
extern cGame* g_pGame;
// The team of the character whose update is running, null outside a character's update.
extern cTeam* g_pCurrentlyUpdatingTeam;

void CreateGame();
void DestroyGame();
void DestroyPowerups();

// The match's game-event handler (mask 0x1, null parameter).
void AIEventHandler(Event* event, void* param);

// The power-ups' sounds. (Stand-in: recorded on the call trace with the sound as value, until power-ups land.)
enum ePowerupType { POWER_UP_AEGIS = 0, POWER_UP_TONIC = 1 };
enum ePowerupSound { PWRUP_SOUND_ACTIVATE = 0, PWRUP_SOUND_END = 1 };
class PowerupBase {
public:
    static void PlayPowerupSound(ePowerupType type, ePowerupSound sound, const void* pPhysObj, float volume);
};
