// The match object and the match's game-event handler. (Stand-in: records its calls on the call trace until the
// match lands.)
#pragma once

class Event;

class cGame {
public:
    // One fixed step of the match: teams, characters through their AI, ball, clocks.
    void PreUpdate(float dt);
    void Update(float dt);
    void ResetPowerups(bool keepHeld);

    bool mbCaptainShotToScoreOn = false; // a captain's special shot is under way
};

// The match, from entering play to leaving it; null otherwise.
extern cGame* g_pGame;

void CreateGame();
void DestroyGame();
void DestroyPowerups();

// The match's game-event handler (mask 0x1, null parameter).
void AIEventHandler(Event* event, void* param);
