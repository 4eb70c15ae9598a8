// What happens in a match, turned into named calls of the sound-event script (SoundEventScript.h): a listener on
// every game event and a poll of the match clock, the ball carrier's chances and the time since anything exciting
// happened queue audio events for a side; each audio update calls, for every queued record in order, the script
// function "Crowd" + the event's name + "" / "Home" / "Away". The manager lives from the match's creation (Init)
// to its teardown (Purge).
#pragma once

#include "engine/global/src/core/zkTypes.h"

struct Event;
struct EventHandler;
class cTeam;

enum AUDIO_EVENT : s16 {
    AE_Null, AE_Goal, AE_KickOff, AE_Shot, AE_HitPost, AE_WinGame, AE_Attack, AE_HitPlayer, AE_Flyby, AE_TeamIntro,
    AE_PreKickOff, AE_MissShot, AE_GoalieSave, AE_GoodPosition, AE_WindUp, AE_Halftime, AE_LastPeriod,
    AE_FinalSeconds, AE_FinalSecondsTie, AE_SuddenDeath, AE_ShootToScore, AE_CaptainS2S, AE_S2SMiss, AE_S2STackled,
    AE_PowerUpActivate, AE_PowerUpDisperse, AE_PowerUpHit, AE_BoredStart, AE_BoredEnd, AE_BoredPeriod, AE_Snapjaw,
    AE_SnapjawEnd, AE_VorgathAttackStart, AE_VorgathAttackEnd, AE_PerfectPass, AE_PerfectPassEnd, AE_LosingBadly,
    AE_Comeback, AE_COUNT
};
enum AUDIO_EVENT_TEAM : s16 { AET_Neutral = 0, AET_Home = 1, AET_Away = 2, AET_Special = 3 };

// The script names of the events (indexed by AUDIO_EVENT).
extern const char* const AUDIO_EVENT_FUNC_NAMES[AE_COUNT];

// One queued event: the event in the upper 16 bits, the side in the lower 16, both signed.
struct AUDIO_EVENT_RECORD {
    u32 Word = 0;

    static AUDIO_EVENT_RECORD Make(AUDIO_EVENT event, AUDIO_EVENT_TEAM team)
    {
        return {static_cast<u32>(static_cast<u16>(event)) << 16 | static_cast<u16>(team)};
    }
    s16 Event() const { return static_cast<s16>(Word >> 16); }
    s16 Team() const { return static_cast<s16>(Word & 0xFFFFu); }
};

// "audio/CrowdScript.ini" (through the global configuration).
struct AUDIO_SCRIPT_SETTINGS {
    u32 HalfTime = 50;      // percentages of the match duration
    u32 LastPeriod = 75;
    u32 FinalSeconds = 93;
    f32 GoodToShootThreshold = 0.5f;
    f32 OnBreakawayThreshold = 0.5f;
    u32 MinGoodPositionPeriod = 5;  // match seconds
    f32 TimeToBored = 12.0f;
    f32 BoredPeriod = 12.0f;
};

struct AUDIO_SCRIPT_POLL_STATE {
    f32 NextPossibleGoodPositionTime = 0.0f;
    const cTeam* pLastBallOwnerTeam = nullptr;
    u32 GameTimeToggle = 0;
    f32 LastExcitementTime = 0.0f;
    bool AmBored = false;
    const cTeam* LastOwningTeam = nullptr;
};

class AudioScriptEventMgr {
public:
    static void Init();
    // Polls, then raises and empties the queue (emptied unraised with "no_crowd").
    static void Update();
    // Queues what the match clock, the ball carrier's chances and the time since anything exciting happened call
    // for (Update's first step).
    static void Poll();
    static void Purge();
    static void AudioScriptEventHandler(Event* event, void* param);
    // Calls the script function of one record.
    static void RaiseEvent(AUDIO_EVENT_RECORD record);
    // The function name of a record ("Crowd" + name + "", "Home" or "Away").
    static void FunctionName(AUDIO_EVENT_RECORD record, char (&out)[64]);

    static const AUDIO_SCRIPT_SETTINGS& GetSettings();
    static u32 GetQueueLength();
    static AUDIO_EVENT_RECORD GetQueued(u32 i);
};
