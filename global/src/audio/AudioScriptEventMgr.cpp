// The audio events of a match: the game-event listener, the poll and the queue raised into the sound-event script.
#include "global/src/audio/AudioScriptEventMgr.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/eventman/zkEventManager.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/GameTweaks.h"
#include "global/src/ai/Goalie.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/cGame.h"
#include "global/src/ai/cPlayer.h"
#include "global/src/ai/cTeam.h"
#include "global/src/ai/scripts/CommonScript.h"
#include "global/src/ai/scripts/ScriptQuestions.h"
#include "global/src/audio/Audio.h"
#include "global/src/audio/AudioServices.h"
#include "global/src/audio/SoundEventScript.h"
#include "global/src/db/GameSettings.h"
#include "global/src/gevent/GameEventData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

// Turns what happens in a match into calls of sound-event script functions. Records enter the
// queue g_PendingEvents from two sides: AudioScriptEventHandler reacts to game events, and Poll
// watches the clock, the ball and its owner. Update polls, raises the queued records in order of
// arrival and empties the queue. Init must run first, as Update and Poll do nothing before it;
// Purge removes the handler and drops the queue. This table is indexed by the AUDIO_EVENT value,
// so its order must follow the enum.
const char* const AUDIO_EVENT_FUNC_NAMES[AE_COUNT] = {
    "NULL",         "Goal",           "KickOff",       "Shot",          "Post",
    "Win",          "Attack",         "Hit",           "OpeningFlyby",  "Intro",
    "PreKickOff",   "Miss",           "Save",          "GoodPosition",  "WindUp",
    "HalfTime",     "LastPeriod",     "FinalSecondsLeading", "FinalSecondsCloseScore", "SuddenDeath",
    "ShootToScore", "CaptainS2S",     "S2SMiss",       "S2STackled",    "PowerUpActivate",
    "PowerUpDisperse", "PowerUpHit",  "BoredStart",    "BoredEnd",      "BoredPeriod",
    "Snapjaw",      "SnapjawEnd",     "VorgathAttackStart", "VorgathAttackEnd", "PerfectPass",
    "PerfectPassEnd", "LosingBadly",  "Comeback"};

namespace {

AUDIO_SCRIPT_SETTINGS g_ScriptSettings;
AUDIO_SCRIPT_POLL_STATE g_ScriptPollState;
std::vector<AUDIO_EVENT_RECORD> g_PendingEvents;
// Null while no handler is registered; Init tests it so that a second call does not register
// another.
EventHandler* g_pHandler = nullptr;
bool g_bInited = false;
// Audio timer value of the last post hit that was let through; 0 stands for none yet.
f32 g_fLastPostTime = 0.0f;

constexpr f32 kMaxImpactSpeed = 35.0f;

// The cut-scene triggers the crowd reacts to, sorted by the lower-case hash of their names on first use.
struct NIS_EVENT_LOOKUP {
    u32 Hash;
    const char* Name;
    AUDIO_EVENT_RECORD Event;
};

const std::array<NIS_EVENT_LOOKUP, 4>& NisEventLookup()
{
    static const std::array<NIS_EVENT_LOOKUP, 4> table = [] {
        std::array<NIS_EVENT_LOOKUP, 4> t = {{
            {0, "Flyby", AUDIO_EVENT_RECORD::Make(AE_Flyby, AET_Neutral)},
            {0, "PreKickOff", AUDIO_EVENT_RECORD::Make(AE_PreKickOff, AET_Neutral)},
            {0, "EnterStadiumHome", AUDIO_EVENT_RECORD::Make(AE_TeamIntro, AET_Home)},
            {0, "EnterStadiumAway", AUDIO_EVENT_RECORD::Make(AE_TeamIntro, AET_Away)},
        }};
        for (NIS_EVENT_LOOKUP& e : t)
            e.Hash = zkStringLowerHash(e.Name);
        // LookupNisEvent searches by halving and depends on this order, so the hashes have to be
        // filled in before the sort.
        std::sort(t.begin(), t.end(), [](const NIS_EVENT_LOOKUP& a, const NIS_EVENT_LOOKUP& b) { return a.Hash < b.Hash; });
        return t;
    }();
    return table;
}
constexpr f32 kPostGate = 0.2f;

void Queue(AUDIO_EVENT event, AUDIO_EVENT_TEAM team)
{
    g_PendingEvents.push_back(AUDIO_EVENT_RECORD::Make(event, team));
}

AUDIO_EVENT_TEAM SideTeam(int side)
{
    return side == 0 ? AET_Home : AET_Away;
}

// XOR with 3 flips the two lowest bits, so 1 becomes 2 and 2 becomes 1. The swap holds only while
// the Home and Away values differ in exactly those bits.
AUDIO_EVENT_TEAM Other(AUDIO_EVENT_TEAM team)
{
    return static_cast<AUDIO_EVENT_TEAM>(team ^ 3);
}

// The side of a character's team, as an audio team; neutral for a character without one.
AUDIO_EVENT_TEAM TeamOf(const cCharacter* c)
{
    // The cast gives null both for a null pointer and for a character that is not a cPlayer, so
    // callers may pass either and get neutral.
    const cPlayer* p = dynamic_cast<const cPlayer*>(c);
    return p != nullptr && p->m_pTeam != nullptr ? SideTeam(p->m_pTeam->m_nSide) : AET_Neutral;
}

AUDIO_EVENT_TEAM IndexTeam(u32 teamIndex)
{
    return teamIndex == 0 ? AET_Home : AET_Away;
}

int Score(int side)
{
    return g_pTeams[side] != nullptr ? g_pTeams[side]->m_nScore : 0;
}

f32 MatchTime()
{
    return g_pGame != nullptr ? g_pGame->GetGameTime() : 0.0f;
}

// Restarts the idle time that PollMatch measures and ends a bored spell. AE_BoredEnd is queued
// only if a spell was running, so once per spell.
void Excitement()
{
    AUDIO_SCRIPT_POLL_STATE& s = g_ScriptPollState;
    s.LastExcitementTime = MatchTime();
    if (s.AmBored) {
        zkPrintf("END bored\n");
        s.AmBored = false;
        Queue(AE_BoredEnd, AET_Neutral);
    }
}

// Compares the match time, as a whole percentage of the match length, with the milestone settings.
// With a length of 300 seconds, 150 seconds is 50 percent, the default for HalfTime. That
// percentage lasts three seconds and many polls may see it, so GameTimeToggle lets only the first
// one queue the record.
void PollMilestones()
{
    const AUDIO_SCRIPT_SETTINGS& c = g_ScriptSettings;
    const f32 duration = g_pGame->m_pGameTweaks != nullptr ? g_pGame->m_pGameTweaks->fGameDuration : 0.0f;
    // Written as a negation so that a NaN length is turned away too, before the division.
    if (!(duration > 0.0f)) {
        g_ScriptPollState.GameTimeToggle = 0;  // no match length: no milestones
        return;
    }
    const f32 ratio = 100.0f * MatchTime() / duration;
    // The range is tested before the cast because converting a float that does not fit is
    // undefined. The fraction is dropped, so 93.9 still counts as 93.
    const u32 p = ratio > 0.0f && ratio < 1.0e6f ? static_cast<u32>(ratio) : 0u;
    AUDIO_EVENT_RECORD record;
    // The tests run in order, so if two settings hold the same percentage the earlier one wins.
    if (p == c.HalfTime)
        record = AUDIO_EVENT_RECORD::Make(AE_Halftime, AET_Neutral);
    else if (p == c.LastPeriod)
        record = AUDIO_EVENT_RECORD::Make(AE_LastPeriod, AET_Neutral);
    else if (p == c.FinalSeconds)
        record = Score(0) == Score(1) ? AUDIO_EVENT_RECORD::Make(AE_FinalSecondsTie, AET_Neutral)
                                      : AUDIO_EVENT_RECORD::Make(AE_FinalSeconds, Score(0) > Score(1) ? AET_Home
                                                                                                    : AET_Away);
    else if (p == 100 && g_pGame->m_eGameState != cGame::GS_END_GAME)
        record = AUDIO_EVENT_RECORD::Make(AE_SuddenDeath, AET_Neutral);
    else {
        // Only a poll without a milestone rearms the counter, so there must be such a poll between
        // two milestones for the second to be queued. The defaults 50, 75 and 93 leave ample room.
        g_ScriptPollState.GameTimeToggle = 0;
        return;
    }
    if (++g_ScriptPollState.GameTimeToggle == 1)
        g_PendingEvents.push_back(record);
}

// Queues AE_GoodPosition when the fielder on the ball reaches either threshold, at most once per
// MinGoodPositionPeriod while the same team keeps the ball.
void PollGoodPosition()
{
    cFielder* carrier = g_pBall->GetOwnerFielder();
    if (carrier == nullptr)
        return;
    AUDIO_SCRIPT_POLL_STATE& s = g_ScriptPollState;
    const f32 now = MatchTime();
    if (carrier->m_pTeam != s.pLastBallOwnerTeam) {
        s.pLastBallOwnerTeam = carrier->m_pTeam;
        // A change of team cancels the wait: the time is put just before now, so the test below
        // can pass in this same poll.
        s.NextPossibleGoodPositionTime = now - 0.0001f;
    }
    const bool good = Fuzzy::GoodToShoot(carrier).GetFloat() >= g_ScriptSettings.GoodToShootThreshold ||
                      OnBreakaway(carrier) >= g_ScriptSettings.OnBreakawayThreshold;
    if (good && s.NextPossibleGoodPositionTime <= now) {
        // With the default period of 5, a record queued at 40 seconds holds back the next one
        // until 45.
        s.NextPossibleGoodPositionTime = now + static_cast<f32>(g_ScriptSettings.MinGoodPositionPeriod);
        Queue(AE_GoodPosition, TeamOf(carrier));
        Excitement();
    }
}

void PollMatch()
{
    if (g_pGame == nullptr)
        return;
    // Milestones need only the game, so they are polled before the test for a ball.
    PollMilestones();
    if (g_pBall == nullptr)
        return;
    PollGoodPosition();
    AUDIO_SCRIPT_POLL_STATE& s = g_ScriptPollState;
    // A loose ball has no owner and changes nothing here, so a team that loses the ball and picks
    // it up again causes no excitement; only the other team's touch does.
    if (const cPlayer* owner = g_pBall->m_pOwner; owner != nullptr && owner->m_pTeam != s.LastOwningTeam) {
        Excitement();
        s.LastOwningTeam = owner->m_pTeam;
    }
    const f32 now = MatchTime();
    // Both bored branches restart this time. With the defaults of 12 and the last excitement at 30
    // seconds, AE_BoredStart comes at the first poll past 42 and AE_BoredPeriod about every 12
    // seconds after that, until Excitement ends the spell.
    const f32 idle = now - s.LastExcitementTime;
    if (idle > g_ScriptSettings.TimeToBored && !s.AmBored) {
        s.AmBored = true;
        s.LastExcitementTime = now;
        zkPrintf("START bored %.2f\n", static_cast<double>(idle));
        Queue(AE_BoredStart, AET_Neutral);
    } else if (idle > g_ScriptSettings.BoredPeriod && s.AmBored) {
        s.LastExcitementTime = now;
        zkPrintf("PERIOD bored %.2f\n", static_cast<double>(idle));
        Queue(AE_BoredPeriod, AET_Neutral);
    }
}

// The post sound and record (event 39).
void PostHit(Event* event)
{
    // Without the world effects loaded, neither the sound nor the crowd's record is made.
    if (!Audio::IsWorldSFXLoaded())
        return;
    CollisionBallGoalpostData* d = GetGameEventData<CollisionBallGoalpostData>(event);
    if (d == nullptr)
        return;
    const zkVector3& v = d->v3CollisionVelocity;
    const f32 speed = std::fmin(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), kMaxImpactSpeed);
    if (!(speed >= 1.0f))
        return;
    // The share of the top speed scales the effect's own volume but never falls below 0.3: a speed
    // of 17.5 gives 0.5, and 7 gives 0.2, which is raised to 0.3.
    const f32 volume = std::fmax(speed / kMaxImpactSpeed, 0.3f) * Audio::gStadGenSFX.GetSFXVol(STADSFX_BALL_HITS_POST);
    const f32 now = Audio::GetAudioTimer();
    // A stored time ahead of the timer means the timer was restarted. Kept, it would make the
    // difference below negative and mute every post hit until the timer caught up.
    if (g_fLastPostTime > now)
        g_fLastPostTime = 0.0f;
    // Hits within 0.2 of the last accepted one are dropped, sound and record alike. A dropped hit
    // does not move the stored time, so a row of quick hits cannot extend the gate.
    if (g_fLastPostTime != 0.0f && now - g_fLastPostTime < kPostGate)
        return;
    g_fLastPostTime = now;
    Audio::gStadGenSFX.Play(STADSFX_BALL_HITS_POST, volume, -1.0f, true, 100.0f);
    Queue(AE_HitPost, IndexTeam(d->uTeamIndex));
}

template <typename T>
T* Record(Event* event)
{
    return GetGameEventData<T>(event);
}

} // namespace

// May be called again: the handler is kept, the settings are read anew and the poll state starts
// over, while records already queued stay.
void AudioScriptEventMgr::Init()
{
    zkCallTrace::Record("AudioScriptEventMgr::Init");
    if (g_pHandler == nullptr && g_pEventManager != nullptr)
        g_pHandler = g_pEventManager->AddEventHandler(AudioScriptEventHandler, nullptr, 0xFFFFFFFFu);
    Config& config = Config::Global();
    AUDIO_SCRIPT_SETTINGS& c = g_ScriptSettings;
    // The settings are unsigned, so a negative percentage is stored as 0 instead of wrapping to a
    // huge number.
    auto percent = [&config](const char* key, s32 def) {
        const s32 v = config.Get<s32>(key, def);
        return v > 0 ? static_cast<u32>(v) : 0u;
    };
    c.HalfTime = percent("HalfTime", 50);
    c.LastPeriod = percent("LastPeriod", 75);
    c.FinalSeconds = percent("FinalSeconds", 93);
    c.GoodToShootThreshold = config.Get<f32>("GoodToShoot", 0.5f);
    c.OnBreakawayThreshold = config.Get<f32>("OnBreakaway", 0.5f);
    const f32 period = config.Get<f32>("MinGoodPositionPeriod", 5.0f);
    // Tested before the cast, as a NaN or a value too large cannot be converted. Such values give
    // 0, meaning no wait; 5.9 is cut to 5.
    c.MinGoodPositionPeriod = period > 0.0f && period < 1.0e6f ? static_cast<u32>(period) : 0u;
    c.TimeToBored = config.Get<f32>("TimeToBored", 12.0f);
    c.BoredPeriod = config.Get<f32>("BoredPeriod", 12.0f);
    g_ScriptPollState = AUDIO_SCRIPT_POLL_STATE{};
    g_fLastPostTime = 0.0f;
    g_bInited = true;
}

void AudioScriptEventMgr::Update()
{
    if (!g_bInited)
        return;
    // Polling first lets the records it queues be raised in this same update.
    Poll();
    // With the crowd switched off the queue is dropped unraised: kept, it would grow for the whole match.
    static ConfigSetting<bool> noCrowd("no_crowd", false);
    // The loop walks a copy, so a record pushed while a script function runs cannot invalidate it.
    // The clear below would remove such a record unraised.
    if (!noCrowd.Get(Config::Global()))
        for (const AUDIO_EVENT_RECORD record : std::vector<AUDIO_EVENT_RECORD>(g_PendingEvents))
            RaiseEvent(record);
    g_PendingEvents.clear();
}

// Only adds to the queue; raising and clearing are left to Update.
void AudioScriptEventMgr::Poll()
{
    if (g_bInited)
        PollMatch();
}

void AudioScriptEventMgr::Purge()
{
    zkCallTrace::Record("AudioScriptEventMgr::Purge");
    g_PendingEvents.clear();
    g_PendingEvents.shrink_to_fit();
    if (g_pHandler != nullptr && g_pEventManager != nullptr)
        g_pEventManager->RemoveEventHandler(g_pHandler);
    // Reset even if the event manager is already gone, so that a later Init can register again.
    g_pHandler = nullptr;
    g_bInited = false;
}

// Writes to out only when it returns true. Hashes alone are compared, in lower case, so "flyby"
// finds "Flyby".
bool AudioScriptEventMgr::LookupNisEvent(const char* name, AUDIO_EVENT_RECORD& out)
{
    if (name == nullptr)
        return false;
    const u32 hash = zkStringLowerHash(name);
    const auto& table = NisEventLookup();
    const auto it = std::lower_bound(table.begin(), table.end(), hash,
                                     [](const NIS_EVENT_LOOKUP& e, u32 h) { return e.Hash < h; });
    // The search gives the first entry whose hash is not smaller, which may be a different name,
    // so equality is tested separately.
    if (it == table.end() || it->Hash != hash)
        return false;
    out = it->Event;
    return true;
}

// The goal record for the home side becomes "CrowdGoalHome", and a neutral kick-off just
// "CrowdKickOff". An event outside the table adds an empty name. The longest name in the table
// makes 31 characters with its prefix and team, well within the buffer.
void AudioScriptEventMgr::FunctionName(AUDIO_EVENT_RECORD record, char (&out)[64])
{
    const s16 event = record.Event();
    const char* name = event >= 0 && event < AE_COUNT ? AUDIO_EVENT_FUNC_NAMES[event] : "";
    const s16 team = record.Team();
    std::snprintf(out, sizeof(out), "Crowd%s%s", name, team == AET_Neutral ? "" : team == AET_Home ? "Home" : "Away");
}

void AudioScriptEventMgr::RaiseEvent(AUDIO_EVENT_RECORD record)
{
    char name[64];
    FunctionName(record, name);
    SoundEventScript::Call(name);
}

const AUDIO_SCRIPT_SETTINGS& AudioScriptEventMgr::GetSettings()
{
    return g_ScriptSettings;
}

u32 AudioScriptEventMgr::GetQueueLength()
{
    return static_cast<u32>(g_PendingEvents.size());
}

// An index past the end returns a default record instead of reading outside the queue.
AUDIO_EVENT_RECORD AudioScriptEventMgr::GetQueued(u32 i)
{
    return i < g_PendingEvents.size() ? g_PendingEvents[i] : AUDIO_EVENT_RECORD{};
}

// Only queues records; the script functions are called from the next Update. Events are ignored
// while there is no ball, even those that do not concern it, and so are ids outside 3 to 71, the
// range the cases cover.
void AudioScriptEventMgr::AudioScriptEventHandler(Event* event, void*)
{
    if (event == nullptr || g_pBall == nullptr || event->m_uEventID < 3 || event->m_uEventID > 71)
        return;
    switch (event->m_uEventID) {
    case 3:
        Queue(AE_WinGame, Score(0) > Score(1) ? AET_Home : AET_Away);
        break;
    case 4:
        if (GoalScoredData* d = Record<GoalScoredData>(event))
            Queue(AE_Goal, IndexTeam(d->uTeamIndex));
        break;
    case 10:
        Queue(AE_KickOff, AET_Neutral);
        break;
    case 13:
        // Queued for the side facing the goalie: a save by the home goalie gives the away record.
        if (GoalieSaveData* d = Record<GoalieSaveData>(event))
            Queue(AE_GoalieSave, Other(TeamOf(d->pGoalie)));
        break;
    case 17:
        if (ShotAtGoalData* d = Record<ShotAtGoalData>(event)) {
            // A shot also counts as excitement at once, unlike the wind-up in the next case.
            Queue(AE_Shot, TeamOf(d->pShooter));
            Excitement();
        }
        break;
    case 18:
        if (ShotAtGoalData* d = Record<ShotAtGoalData>(event))
            Queue(AE_WindUp, TeamOf(d->pShooter));
        break;
    case 19:
    case 21:
        // An attack without a target queues nothing.
        if (PlayerAttackData* d = Record<PlayerAttackData>(event); d != nullptr && d->pTarget != nullptr)
            Queue(AE_Attack, TeamOf(d->pAttacker));
        break;
    case 20:
    case 22:
        // Unlike the attack above, the hit goes to the side opposite the attacker: a home attacker
        // gives "CrowdHitAway".
        if (PlayerAttackData* d = Record<PlayerAttackData>(event); d != nullptr && d->pTarget != nullptr)
            Queue(AE_HitPlayer, Other(TeamOf(d->pAttacker)));
        break;
    case 24:
        if (PowerupUsedEventData* d = Record<PowerupUsedEventData>(event))
            Queue(d->Type > 6 ? AE_PowerUpActivate : AE_PowerUpDisperse, TeamOf(d->Thrower));
        break;
    case 25:
        if (PowerupHitPlayerEventData* d = Record<PowerupHitPlayerEventData>(event))
            Queue(AE_PowerUpHit, TeamOf(d->Target));
        break;
    case 27:
        // Of the ball's wall hits only shots count, and the sign of x picks the side: above 0 is
        // home, 0 or below is away.
        if (CollisionBallWallData* d = Record<CollisionBallWallData>(event); d != nullptr && d->bIsShot)
            Queue(AE_MissShot, d->position.x > 0.0f ? AET_Home : AET_Away);
        break;
    case 39:
        PostHit(event);
        break;
    case 44:
    case 45:
        if (ShotAtGoalData* d = Record<ShotAtGoalData>(event))
            Queue(event->m_uEventID == 44 ? AE_Snapjaw : AE_SnapjawEnd, TeamOf(d->pShooter));
        break;
    case 46:
        // The start counts only during gameplay or overtime. The end below has no such test, so it
        // is still queued when the match has left those states in the meantime.
        if (!g_kiosk_Build && g_pGame != nullptr &&
            (g_pGame->m_eGameState == cGame::GS_GAMEPLAY || g_pGame->m_eGameState == cGame::GS_OVERTIME))
            Queue(AE_VorgathAttackStart, AET_Neutral);
        break;
    case 47:
        if (!g_kiosk_Build)
            Queue(AE_VorgathAttackEnd, AET_Neutral);
        break;
    case 51:
        // The shooter is tested before IsCaptain is called on it; without one the record is
        // AE_ShootToScore, and TeamOf makes it neutral.
        if (ShotAtGoalData* d = Record<ShotAtGoalData>(event))
            Queue(d->pShooter != nullptr && d->pShooter->IsCaptain() ? AE_CaptainS2S : AE_ShootToScore,
                  TeamOf(d->pShooter));
        break;
    case 54:
    case 56:
        if (PassBallData* d = Record<PassBallData>(event))
            Queue(event->m_uEventID == 54 ? AE_PerfectPass : AE_PerfectPassEnd, TeamOf(d->pPasser));
        break;
    case 71:
        // The record names its trigger by the offset of the name in the cut-scene's trigger script.
        if (NISData* d = Record<NISData>(event)) {
            // LookupNisEvent accepts a null text and fails for it, so a trigger without a name, or
            // one not in the table, queues nothing.
            AUDIO_EVENT_RECORD record;
            if (LookupNisEvent(g_audioServices.NisTriggerText(d->Type), record))
                g_PendingEvents.push_back(record);
        }
        break;
    default:
        break;
    }
}
