// The match: its tuning, clocks and state, the fixed step of the match logic, the AI's thought budget, the
// stadium villain's timer, the kick-off reset and the goal check; and the match's game-event handler.
#pragma once

#include "engine/global/src/clock/zkTimer.h"
#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/math/math.h"
#include "global/src/ai/AIEnums.h"
#include "global/src/ai/PowerupBase.h"
#include "global/src/gevent/GameEventData.h"

#include <cstdint>

class Clock;
struct Event;
class RunningChecksum;
class MatchBiter;
class MatchVillain;
class FuzzyTweaks;
class GameTweaks;
class cCharacter;
class cPlayer;
class cTeam;

class cGame {
public:
    // The match's state.
    enum eGameState : s32 {
        GS_NONE = -1,
        GS_PRE_GAME = 0,
        GS_KICKOFF = 1,
        GS_POST_GOAL = 2,
        GS_END_GAME = 3,
        GS_GAMEPLAY = 4,
        GS_OVERTIME = 5,
    };

    static constexpr float kGameClockEnd = 60000.0f;  // seconds; the game clock never reaches it
    static constexpr float kPostResetSeconds = 2.0f;  // from the kick-off reset to the kick-off
    static constexpr float kPostGameSeconds = 1.4f;   // from the end of the match to its closing presentation

    cGame();
    virtual ~cGame();
    cGame(const cGame&) = delete;
    cGame& operator=(const cGame&) = delete;

    // Enters `state` unless the match is already in it.
    void ChangeGameState(eGameState state);
    // Stores `state` and performs its entry actions, even when the match is already in it.
    void InitGameState(eGameState state);

    // One fixed step of the match.
    void PreUpdate(float dt);
    void Update(float dt);

    // The game clock's time in seconds, and that time as a fraction of regulation time.
    float GetGameTime() const;
    float GetNormalizedGameTime() const;

    // The AI's thought budget: at most one thought per step, thinkers served first come first served. A thinker
    // that no longer wants to think must abort, or it blocks everyone behind it.
    bool IsThoughtAllowed(u32 hash);
    bool AbortPendingThought(u32 hash);

    // Arms the stadium villain's timer.
    void ResetVorgathTimer(float delay);
    void ResetVorgath();

    // Empties the teams' power-up meters (and their slots when `clearHeld`) and destroys thrown power-ups.
    void ResetPowerups(bool clearHeld);
    // Marks every thrown power-up strictly within `radius` of `centre` for destruction.
    void BlowUpPowerups(const zkVector3& centre, float radius);
    // Perfect-pass slow motion.
    void DoPerfectPassSlowDown();

    // Starting a match, the kick-off reset and scoring.
    void BeginGame(bool rematch, bool skipIntro);
    void ResetForKickOff();
    static void PostResetCallback(uintptr_t param1, uintptr_t param2);
    void CheckForGoal();
    void SetPotentialScorer(cPlayer* player);

    // Feeds the match's state (state, clock, scores, the ball) into a run's digest.
    void AddToDigest(RunningChecksum& digest) const;

    GameTweaks* m_pGameTweaks = nullptr;
    FuzzyTweaks* m_pFuzzyTweaks = nullptr;
    Clock* m_pGameClock = nullptr;
    bool m_bBallInNet = false;             // a goal was registered for the ball now in a net
    Clock* m_pPostResetClock = nullptr;    // 2 s from each kick-off reset to the kick-off
    Clock* m_pPostGameDoneClock = nullptr; // 1.4 s from the end of the match to its closing presentation
    float m_fGameDuration = 0.0f;          // regulation time, seconds
    int m_nLastTeamToScore = 1;            // side of the last scorer; the other side kicks off
    eGameState m_eGameState = GS_NONE;
    cPlayer* m_pScorer = nullptr;          // the potential scorer
    cPlayer* m_pAssister = nullptr;        // the potential assister
    cPlayer* m_pTeamTouch[2] = {};         // per side, the last fielder of that side that became potential scorer
    cCharacter** m_pRandomPlayersArray = nullptr; // the ten characters in update order
    bool mbCaptainShotToScoreOn = false;   // a captain's shoot-to-score is under way
    bool mIsPure = false;                  // "pure_game": no power-ups, no stadium villain
    Timer mVorgathTimer;                   // to the villain's next attack; 0 when disarmed
    float mfCheatTilt = 0.0f;              // the tilt cheat's current field tilt
    float mfTestBiterTime = 0.0f;          // "test_snapjaw_time": clock time of the test throw of the biter, 0 none
    bool mbTestBiterThrown = false;        // that throw has been made this match

    // One waiting thinker.
    struct ThoughtNode {
        ThoughtNode* mpNext;
        u32 muHash;
    };
    ThoughtNode* mThoughtsQueue = nullptr;     // head: the next thinker to be served
    ThoughtNode* mpThoughtsQueueTail = nullptr; // last node, where new thinkers are appended
    int mThoughtsAllowedThisUpdate = 0;

    // A goal whose event found the event pool empty; it is posted again each step until it goes out, since the
    // presentation that ends the goal waits for it.
    GoalScoredData mPendingGoal;
    bool mbGoalEventPending = false;

private:
    // Posts the pending goal event; false when the pool is still empty.
    bool RetryGoalEvent();
    void EmptyThoughtQueue();
    // Every fielder waiting for play to start stops waiting.
    void EndWaitingDesires();
    // Fills the update order with the home then the away players and shuffles it.
    void ShuffleUpdateOrder();
    // Both teams' kick-off positions, then the ball on the centre spot.
    void ResetCharactersAndBall();
    // Destroys every thrown power-up and hides the chained biter.
    static void DestroyThrownPowerups();
    // The stadium's villain and chained biter; null when the stadium has none.
    static MatchVillain* StadiumVillain();
    static MatchBiter* StadiumBiter();
    // Whether either team holds a chained biter in a slot.
    static bool TeamHoldsBiter();
    // The test throw: the home captain calls the chained biter onto its power-up target, as the power-up does.
    void ThrowTestBiter();
};

// The match, from entering play to leaving it; null otherwise.
extern cGame* g_pGame;
// The match's game tuning; the built-in defaults when no match (or no tuning) is set up.
const GameTweaks& GameTweaksOrDefaults();
// The team of the character being updated, or null outside a character's update.
extern cTeam* g_pCurrentlyUpdatingTeam;

// Builds the match (the match object, both teams, their nets on the field, the formation sets) and tears it down.
void CreateGame();
void DestroyGame();
void DestroyPowerups();

// The match's game-event handler (mask 0x1, null parameter).
void AIEventHandler(Event* event, void* param);
