// The match object: construction, the match states, the fixed step, the thought budget and the villain timer.
#include "global/src/ai/cGame.h"

#include "global/src/ai/AIPlay.h"

#include "engine/global/src/clock/zkClock.h"
#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkMain.h"
#include "engine/global/src/core/zkMath.h"
#include "global/src/ai/AIPlay.h"
#include "global/src/ai/AISandbox.h"
#include "global/src/ai/FormationManager.h"
#include "global/src/ai/FuzzyTweaks.h"
#include "global/src/ai/GameTweaks.h"
#include "global/src/ai/Goalie.h"
#include "global/src/ai/MatchAlloc.h"
#include "global/src/ai/MatchClock.h"
#include "global/src/ai/MatchHazards.h"
#include "global/src/ai/MatchPresentation.h"
#include "global/src/ai/MatchScene.h"
#include "global/src/ai/MatchSounds.h"
#include "global/src/ai/PowerupAward.h"
#include "global/src/ai/PowerupThrow.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/cCharacter.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/cPlayer.h"
#include "global/src/ai/cTeam.h"
#include "global/src/ai/scripts/ScriptCaching.h"
#include "global/src/ai/scripts/ScriptGlobals.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/db/StatsTracker.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

// Runs one match from creation to teardown. CreateGame builds the match object, then the teams and
// the services around them, and DestroyGame takes them down. Each step, Update refills the thought
// budget, decides whether regulation time is over, updates teams, characters and ball, and then
// checks for goals, power-ups and hazards. InitGameState is where a state's entry actions happen,
// such as starting and stopping the game clock. Time, score and state drive most decisions, and
// AddToDigest folds them into a checksum with the positions.
cGame* g_pGame = nullptr;
cTeam* g_pCurrentlyUpdatingTeam = nullptr;

namespace {

// The clocks advance only in the play game state (bit 2 of the game states), so they stand still in the
// in-game menu and during replays.
constexpr u32 kPlayGameState = 0x2;
constexpr float kSkillZeroDuration = 10800.0f; // the training skill level plays for three hours

const char* StateName(cGame::eGameState state)
{
    switch (state) {
    case cGame::GS_NONE: return "GS_NONE";
    case cGame::GS_PRE_GAME: return "GS_PRE_GAME";
    case cGame::GS_KICKOFF: return "GS_KICKOFF";
    case cGame::GS_POST_GOAL: return "GS_POST_GOAL";
    case cGame::GS_END_GAME: return "GS_END_GAME";
    case cGame::GS_GAMEPLAY: return "GS_GAMEPLAY";
    case cGame::GS_OVERTIME: return "GS_OVERTIME";
    }
    return "unknown";
}

// While this cheat is on, Update drives the tilt from the score and the villain's timer is kept
// disarmed.
bool CheatTiltOn()
{
    return GameInfoManager::Exists() && GameInfoManager::Instance()->GetCheatOptions()->mCheatTBD1Enabled;
}

bool InTutorial()
{
    return GameInfoManager::Exists() && GameInfoManager::Instance()->mIsInVantors101Mode;
}

// A missing team counts as 0 goals, so score comparisons work before both teams exist.
int Score(int side)
{
    return g_pTeams[side] != nullptr ? g_pTeams[side]->m_nScore : 0;
}

cTeam* TeamOf(const cCharacter* c)
{
    // The cast below relies on each class type other than CHARACTER being a cPlayer. A new
    // non-player type has to be excluded here too.
    if (c == nullptr || c->m_eClassType == CHARACTER)
        return nullptr;
    return static_cast<const cPlayer*>(c)->m_pTeam;
}

} // namespace

cGame::cGame()
{
    m_pPostResetClock = NewMatchObject<Clock>(0.0f, kPostResetSeconds, 1.0f, kPlayGameState, &cGame::PostResetCallback);
    // Hands the callback its match object. g_pGame can't serve during construction, because
    // CreateGame assigns it only after this constructor returns.
    m_pPostResetClock->m_uParam1 = reinterpret_cast<uintptr_t>(this);
    m_pGameTweaks = NewMatchObject<GameTweaks>("GameTweaks.ini");
    m_pFuzzyTweaks = NewMatchObject<FuzzyTweaks>("FuzzyTweaks.ini");
    // The duration is copied, so CreateGame can lengthen a training match without touching the
    // tweaks.
    m_fGameDuration = m_pGameTweaks->fGameDuration;
    m_pGameClock = NewMatchObject<Clock>(0.0f, kGameClockEnd, 1.0f, kPlayGameState, nullptr);
    m_pPostGameDoneClock = NewMatchObject<Clock>(0.0f, kPostGameSeconds, 1.0f, kPlayGameState, nullptr);
    m_pRandomPlayersArray = static_cast<cCharacter**>(zkMalloc(sizeof(cCharacter*) * kNumCharacters, 8, false));
    // zkMalloc's memory is filled by hand because Update skips null slots and would otherwise
    // follow stray pointers.
    std::fill_n(m_pRandomPlayersArray, kNumCharacters, nullptr);
    Config& config = Config::Global();
    mIsPure = config.Get<bool>("pure_game", false);
    mfTestBiterTime = config.Get<float>("test_snapjaw_time", 0.0f);
    if (config.Get<bool>("save_stats", false) && StatsTracker::Exists())
        StatsTracker::Instance()->WriteCurrentlyPlaying();
}

cGame::~cGame()
{
    EmptyThoughtQueue();
    DeleteMatchObject(m_pPostResetClock);
    DeleteMatchObject(m_pGameClock);
    DeleteMatchObject(m_pPostGameDoneClock);
    DeleteMatchObject(m_pGameTweaks);
    DeleteMatchObject(m_pFuzzyTweaks);
    zkFree(m_pRandomPlayersArray);
    m_pRandomPlayersArray = nullptr;
}

void cGame::ChangeGameState(eGameState state)
{
    // Does nothing when the state is unchanged. InitGameState has no such check, so calling it
    // directly repeats the entry actions.
    if (state != m_eGameState)
        InitGameState(state);
}

void cGame::InitGameState(eGameState state)
{
    // Set before the entry actions, so code they call, such as ResetForKickOff, already sees the
    // new state.
    m_eGameState = state;
    zkPrintf("Match state %s at %.2f s\n", StateName(state), GetGameTime());
    switch (state) {
    case GS_PRE_GAME:
    case GS_POST_GOAL:
        m_pGameClock->Stop();
        break;
    case GS_KICKOFF:
        m_pGameClock->Stop();
        ResetForKickOff();
        break;
    case GS_END_GAME:
        // Starts the wait that Update watches; when this clock is done, the end of the game is
        // presented.
        m_pPostGameDoneClock->Start();
        m_pGameClock->Stop();
        if (MatchVillain* villain = StadiumVillain())
            villain->ActionHide();
        // This may arm the villain's timer again, but Update doesn't count it down in GS_END_GAME.
        ResetVorgath();
        mfCheatTilt = 0.0f;
        if (MatchVillain* villain = StadiumVillain())
            villain->SetTiltParameters(0.0f);
        break;
    case GS_GAMEPLAY:
    case GS_OVERTIME:
        m_pGameClock->Start();
        // Fielders told to wait are released when play starts; EndDesire sets them to
        // FIELDERDESIRE_NEED_DESIRE. Other desires are left alone.
        EndWaitingDesires();
        break;
    case GS_NONE:
        break;
    }
}

void cGame::EndWaitingDesires()
{
    for (const cTeam* team : g_pTeams)
        for (int i = 0; team != nullptr && i < 4; ++i)
            if (cFielder* f = team->GetFielder(i); f != nullptr && f->m_eFielderDesireState == FIELDERDESIRE_WAIT)
                f->EndDesire(false);
}

void cGame::PreUpdate(float dt)
{
    for (cTeam* team : g_pTeams)
        if (team != nullptr)
            team->PreUpdate(dt);
}

void cGame::Update(float dt)
{
    // Set to 1 and not added to, so an unused thought isn't carried into the next step. It comes
    // before the team and character updates so that they share the one allowance.
    mThoughtsAllowedThisUpdate = 1;

    // End of regulation time, once no shot is in flight; level scores go to golden-goal overtime.
    if (GetGameTime() >= m_fGameDuration && g_pBall != nullptr && g_pBall->m_tShotTimer.m_uPackedTime == 0) {
        StatsTracker* stats = StatsTracker::Exists() ? StatsTracker::Instance() : nullptr;
        // This test runs on each step after time is up, which is what makes overtime golden-goal:
        // at 1-1 the match enters overtime, and at 2-1 the next step with no shot in flight ends
        // it.
        if (Score(0) == Score(1)) {
            if (m_eGameState != GS_OVERTIME) {
                InitGameState(GS_OVERTIME);
                if (stats != nullptr)
                    stats->mIsOvertime = true;
            }
        } else if (m_eGameState != GS_END_GAME) {
            // The state check above keeps this to one entry; repeating it would restart the
            // post-game clock on each step.
            InitGameState(GS_END_GAME);
            if (stats != nullptr)
                stats->TrackWinner(-1);
        }
    }

    // The AI's share of the step (the teams' and the characters' updates) for the match benchmark.
    const auto aiStart = std::chrono::steady_clock::now();
    for (cTeam* team : g_pTeams) {
        if (team == nullptr)
            continue;
        // The script globals are set for one team at a time and cleared straight after, so they
        // don't carry over into the next update.
        FuzzyScriptSetCurrentTeam(team);
        team->Update(dt);
        FuzzyScriptClearGlobals();
    }

    for (int i = 0; i < kNumCharacters; ++i) {
        // Characters are updated in this array's order, not by index, so the order decides who
        // asks first for the step's single thought.
        cCharacter* c = m_pRandomPlayersArray[i];
        if (c == nullptr)
            continue;
        g_pCurrentlyUpdatingCharacter = c;
        cTeam* team = TeamOf(c);
        if (c->m_eClassType == FIELDER)
            FuzzyScriptSetCurrentFielder(static_cast<cFielder*>(c));
        else
            FuzzyScriptSetCurrentTeam(team);
        // Null for a plain character, so code reading g_pCurrentlyUpdatingTeam during an update
        // must allow for that.
        g_pCurrentlyUpdatingTeam = team;
        c->Update(dt);
        FuzzyScriptClearGlobals();
    }
    g_pCurrentlyUpdatingCharacter = nullptr;
    g_pCurrentlyUpdatingTeam = nullptr;
    // Wall-clock time, added up over the steps. It must not influence the match, because it
    // differs from run to run.
    MatchClock::sStepCosts.mfAI +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - aiStart).count();

    // Goes to zero and below once the game time passes the duration.
    const float remaining = m_fGameDuration - GetGameTime();
    if (g_pBall != nullptr)
        g_pBall->Update(dt);

    // The goal check comes after the ball's update, so it sees where the ball has moved in this
    // step. Outside these two states the ball may move without scoring.
    if (m_eGameState == GS_GAMEPLAY || m_eGameState == GS_OVERTIME)
        CheckForGoal();
    RetryGoalEvent();

    UpdatePowerups(dt);

    if (CheatTiltOn()) {
        // Two units of tilt per goal of difference, limited to 6 either way: 2-0 gives 4, 5-1
        // would give 8 and becomes 6, and 0-1 gives -2.
        const float target = std::clamp(2.0f * static_cast<float>(Score(0) - Score(1)), -6.0f, 6.0f);
        mfCheatTilt = cCharacter::SeekSpeedExponential(mfCheatTilt, target, 2.0f, dt);
        if (MatchVillain* villain = StadiumVillain())
            villain->SetTiltParameters(mfCheatTilt);
    }

    if (mVorgathTimer.m_uPackedTime != 0 && m_eGameState != GS_END_GAME) {
        // Countdown stands last in the && chain below, so the timer pauses while the biter is out
        // or a team holds one. Moving it forward would let time run during those spells.
        const MatchBiter* biter = StadiumBiter();
        if (remaining < m_pGameTweaks->fVorgathEndTime) {
            // Too little time is left for the villain, so the timer is disarmed. The test for 0
            // above then skips this block until something arms it again.
            mVorgathTimer.SetSeconds(0.0f);
        } else if ((biter == nullptr || biter->IsHidden()) && !TeamHoldsBiter() && mVorgathTimer.Countdown(dt, 0.0f)) {
            if (MatchVillain* villain = StadiumVillain())
                villain->ActionInit();
        }
    }

    // A time of 0 switches this off. mbTestBiterThrown limits it to one attempt per match object.
    if (mfTestBiterTime > 0.0f && !mbTestBiterThrown && m_eGameState == GS_GAMEPLAY && GetGameTime() >= mfTestBiterTime)
        ThrowTestBiter();

    if (m_pPostGameDoneClock->m_clockState == CLOCK_DONE) {
        // Resetting the finished clock keeps the end-of-game calls from running again on the next
        // step.
        m_pPostGameDoneClock->Reset(0.0f, kPostGameSeconds, 1.0f);
        g_matchScene.DestroyExplosionFragments(false);
        // Passes 1 only when side 1 leads; level scores pass 0.
        g_matchPresentation.EndOfGame(Score(1) > Score(0) ? 1 : 0);
    }
}

void cGame::AddToDigest(RunningChecksum& digest) const
{
    const auto feed = [&digest](float value) {
        u32 bits;
        // Feeds the exact bits, so the smallest difference changes the digest; even 0.0 and -0.0
        // count as different. The order of the values matters too, so two digests compare only if
        // built in the same sequence.
        std::memcpy(&bits, &value, sizeof(bits));
        digest.ChecksumInt(bits);
    };
    digest.ChecksumInt(static_cast<u32>(m_eGameState));
    feed(GetGameTime());
    digest.ChecksumInt(static_cast<u32>(Score(0)));
    digest.ChecksumInt(static_cast<u32>(Score(1)));
    if (g_pBall != nullptr)
        for (const zkVector3* v : {&g_pBall->m_v3Position, &g_pBall->m_v3Velocity})
            for (float f : {v->x, v->y, v->z})
                feed(f);
    // Every character's place and facing, in index order; an empty slot adds nothing.
    for (const cCharacter* c : g_pCharacters) {
        if (c == nullptr)
            continue;
        for (float f : {c->m_v3Position.x, c->m_v3Position.y, c->m_v3Position.z})
            feed(f);
        digest.ChecksumInt(c->m_aActualFacingDirection);
        // A fielder's desire, action and play.
        if (c->m_eClassType == FIELDER) {
            const auto* f = static_cast<const cFielder*>(c);
            digest.ChecksumInt(static_cast<u32>(f->m_eFielderDesireState));
            digest.ChecksumInt(static_cast<u32>(f->m_eActionState));
            // A fielder without a play still feeds a 0, so each fielder adds the same number of
            // values.
            digest.ChecksumInt(f->m_pCurrentPlay != nullptr ? static_cast<u32>(f->m_pCurrentPlay->meCurrentPlay) : 0u);
        }
    }
    // Each goalkeeper's state and energy.
    for (int i = 8; i < kNumCharacters; ++i)
        if (const cCharacter* c = g_pCharacters[i]; c != nullptr && c->m_eClassType == GOALIE) {
            const auto* g = static_cast<const Goalie*>(c);
            digest.ChecksumInt(static_cast<u32>(g->mGoalieActionState));
            feed(g->mFatigue.mfEnergyLevel);
        }
    AddPowerupsToDigest(digest);
    // The two hazards' states and places, and the field's tilt.
    if (const MatchVillain* villain = StadiumVillain()) {
        digest.ChecksumInt(static_cast<u32>(villain->GetState()));
        const zkVector3& p = villain->GetPosition();
        for (float f : {p.x, p.y, p.z})
            feed(f);
    }
    if (const MatchBiter* biter = StadiumBiter()) {
        digest.ChecksumInt(static_cast<u32>(biter->GetState()));
        const zkVector3& p = biter->GetPosition();
        for (float f : {p.x, p.y, p.z})
            feed(f);
    }
    feed(MatchVillain::GetTilt());
}

void cGame::ThrowTestBiter()
{
    // Set before the checks below, so an attempt that finds no biter or no thrower isn't repeated
    // on later steps.
    mbTestBiterThrown = true;
    MatchBiter* biter = StadiumBiter();
    cFielder* thrower = g_pTeams[0] != nullptr ? g_pTeams[0]->GetFielder(0) : nullptr;
    if (biter == nullptr || thrower == nullptr || !biter->IsHidden())
        return;
    biter->Fall(thrower, FindPowerupTarget(thrower, nullptr));
}

float cGame::GetGameTime() const
{
    return m_pGameClock->m_fTimer;
}

float cGame::GetNormalizedGameTime() const
{
    // Not clamped: 330 s in a 300 s match gives 1.1, so callers mustn't assume that 1 is the top.
    return GetGameTime() / m_fGameDuration;
}

// Shares out the step's thoughts first come, first served. With a budget of 1, A asks and is
// allowed, then B and C are refused and queued. On the next step C is refused if it asks first,
// because B is the head; B is then allowed and leaves the queue. A refused caller must ask again
// with the same hash, or call AbortPendingThought, because a head that never returns holds up
// those behind it.
bool cGame::IsThoughtAllowed(u32 hash)
{
    bool allowed = false;
    if (mThoughtsAllowedThisUpdate > 0) {
        if (mThoughtsQueue == nullptr) {
            allowed = true;
        } else if (mThoughtsQueue->muHash == hash) {
            ThoughtNode* head = mThoughtsQueue;
            mThoughtsQueue = head->mpNext;
            // When the last node goes, the tail must go with it, or the next append would write
            // into freed memory.
            if (mThoughtsQueue == nullptr)
                mpThoughtsQueueTail = nullptr;
            zkFree(head);
            allowed = true;
        }
    }
    if (allowed) {
        --mThoughtsAllowedThisUpdate;
        return true;
    }
    // A hash already waiting keeps its place and isn't queued twice, so asking on each step
    // doesn't lengthen the queue.
    for (const ThoughtNode* n = mThoughtsQueue; n != nullptr; n = n->mpNext)
        if (n->muHash == hash)
            return false;
    ThoughtNode* node = static_cast<ThoughtNode*>(zkMalloc(sizeof(ThoughtNode), 8, false));
    node->mpNext = nullptr;
    node->muHash = hash;
    if (mpThoughtsQueueTail != nullptr)
        mpThoughtsQueueTail->mpNext = node;
    else
        mThoughtsQueue = node;
    mpThoughtsQueueTail = node;
    return false;
}

bool cGame::AbortPendingThought(u32 hash)
{
    ThoughtNode* prev = nullptr;
    for (ThoughtNode* n = mThoughtsQueue; n != nullptr; prev = n, n = n->mpNext) {
        if (n->muHash != hash)
            continue;
        (prev != nullptr ? prev->mpNext : mThoughtsQueue) = n->mpNext;
        // If the removed node was the last, the tail moves back to its predecessor, or to null
        // when the queue is now empty.
        if (mpThoughtsQueueTail == n)
            mpThoughtsQueueTail = prev;
        zkFree(n);
        // Leaving here is required: n is freed, and the loop's step would read its mpNext. One
        // removal is enough because a hash is queued only once.
        break;
    }
    // True whether or not the hash was found, so the result doesn't tell a caller that something
    // was waiting.
    return true;
}

void cGame::EmptyThoughtQueue()
{
    while (mThoughtsQueue != nullptr) {
        // Read before the node is freed, since its link can't be used afterwards.
        ThoughtNode* next = mThoughtsQueue->mpNext;
        zkFree(mThoughtsQueue);
        mThoughtsQueue = next;
    }
    mpThoughtsQueueTail = nullptr;
}

void cGame::ResetVorgathTimer(float delay)
{
    // Disarms the timer by setting 0 seconds, which Update takes as no appearance pending. A delay
    // of zero or less does the same.
    if (delay > 0.0f && !CheatTiltOn() && !InTutorial())
        mVorgathTimer.SetSeconds(delay);
    else
        mVorgathTimer.SetSeconds(0.0f);
}

void cGame::ResetVorgath()
{
    if (CheatTiltOn() || InTutorial()) {
        mVorgathTimer.SetSeconds(0.0f);
        return;
    }
    GameTweaks& t = *m_pGameTweaks;
    // Overwrites this match's tweaks: the villain is always armed, with a start of 4 s. The
    // negative end time removes the random window below and keeps Update from disarming the timer
    // during regulation time.
    if (Config::Global().Get<bool>("vorgath_repeat", false)) {
        t.fVorgathChance = 1.0f;
        t.fVorgathStartTime = 4.0f;
        t.fVorgathEndTime = -1.0f;
    }
    // The draw can round up to exactly 1; it stays below 1, so a chance of 1 always arms.
    const float r = std::min(zkRandomf(1.0f, &zkDefaultSeed), std::nextafter(1.0f, 0.0f));
    // A chance of 0.25 arms the timer for draws below 0.25. A chance of 0 never arms it, because
    // even a draw of 0 satisfies the comparison.
    if (r >= t.fVorgathChance) {
        mVorgathTimer.SetSeconds(0.0f);
        return;
    }
    // Kept inside the match: a start of 0 becomes 1, and a start of 400 in a 300 s match becomes
    // 290.
    float start = t.fVorgathStartTime;
    if (start < 1.0f)
        start = 1.0f;
    else if (start > m_fGameDuration)
        start = m_fGameDuration - 10.0f;
    float window = 0.0f;
    if (t.fVorgathEndTime > 0.0f)
        window = m_fGameDuration - t.fVorgathEndTime - start;
    // Picks a moment between the start and the last allowed time. With a 300 s match, start 30 and
    // end time 60, the window is 210 and the delay lies between 30 and 240 s. Without a positive
    // window the delay is exactly the start, and no second random number is drawn.
    mVorgathTimer.SetSeconds(window > 0.0f ? start + zkRandomf(window, &zkDefaultSeed) : start);
}

void cGame::ResetPowerups(bool clearHeld)
{
    for (cTeam* team : g_pTeams) {
        if (team == nullptr)
            continue;
        // Held power-ups go only on request, while the meters are zeroed and thrown power-ups
        // destroyed in either case.
        if (clearHeld) {
            team->ClearAllPowerUps();
            team->ClearCurrentPowerUp();
        }
        team->mfPowerupMeter = 0.0f;
    }
    DestroyThrownPowerups();
}

void cGame::BlowUpPowerups(const zkVector3& centre, float radius)
{
    FlagPowerupsNear(centre, radius);
}

void cGame::DestroyThrownPowerups()
{
    DestroyAllPowerups();
    // The biter is a hazard object of its own, reached through StadiumBiter, so it has to be
    // hidden separately.
    if (MatchBiter* biter = StadiumBiter())
        biter->Hide();
}

MatchVillain* cGame::StadiumVillain()
{
    return MatchHazards::Villain();
}

MatchBiter* cGame::StadiumBiter()
{
    return MatchHazards::Biter();
}

bool cGame::TeamHoldsBiter()
{
    for (const cTeam* team : g_pTeams)
        if (team != nullptr)
            for (const PowerUpTeamType& slot : team->m_ePowerupList)
                if (slot.eType == POWERUP_SNAPJAW)
                    return true;
    return false;
}

void cGame::DoPerfectPassSlowDown()
{
    // Does nothing unless the ball is on a perfect pass, so a caller needn't check first.
    if (g_pBall == nullptr || !g_pBall->mbIsPerfectPass)
        return;
    const GameTweaks& t = *m_pGameTweaks;
    MatchClock::mTimeScale = t.fPerfectPassSlowMo;
    PostGameEvent(GE_SLOW_MOTION_STARTS);
    g_matchSounds.PlayType(MatchSoundPlayer::World, WORLDSFX_FILTER_START, 100.0f, -1.0f, true, 100.0f);
    // The muffle comes in at once, then drops to its lowest frequency once the slow motion has set in.
    g_matchSounds.FadeFilterToFullStrength();
    // The last argument is the delay before the drop, the sum of two tweaks: 0.2 s of slow-motion
    // entry plus 0.3 s of dropoff delay would start it after 0.5 s.
    g_matchSounds.FadeFilter(t.fFadeFilterFreqMax, t.fFadeFilterFreqMin, t.fFadeFilterDropoffTime,
                             t.fFadeFilterSlowMoInTime + t.fFadeFilterDropoffDelayTime);
}

void CreateGame()
{
    // Must come first: GameTweaksOrDefaults returns the loaded tweaks only once g_pGame is set,
    // and would give code run by the team constructors plain defaults.
    g_pGame = NewMatchObject<cGame>();
    g_pTeams[0] = NewMatchObject<cTeam>(0);
    g_pTeams[1] = NewMatchObject<cTeam>(1);
    // Needs both teams, because it takes their goals and writes the goals' locations.
    cField::Init(g_pTeams[0]->m_pNet, g_pTeams[1]->m_pNet);
    FormationManager::LoadFormationSets();
    AISandbox::CreateInstance();
    ScriptQuestionCache::CreateInstance();
    if (GameInfoManager::Exists() && GameInfoManager::Instance()->GetGameplayOptions()->SkillLevel == TRAINING)
        g_pGame->m_fGameDuration = kSkillZeroDuration;
}

void DestroyGame()
{
    // Pending records may name the match's objects.
    if (g_pEventManager != nullptr)
        g_pEventManager->DiscardPostedEvents();
    // The stats need the game time, so they are written before the match object is deleted.
    if (g_pGame != nullptr && Config::Global().Get<bool>("save_stats", false) && StatsTracker::Exists())
        StatsTracker::Instance()->WriteStats(g_pGame->GetGameTime(), -1.0f, nullptr);
    ScriptQuestionCache::DestroyInstance();
    AISandbox::DestroyInstance();
    for (cTeam*& team : g_pTeams)
        DeleteMatchObject(team);
    // cField holds plain pointers to the teams' goals, so they are cleared once the teams are
    // gone.
    cField::Init(nullptr, nullptr);
    // Deleted after the teams, so g_pGame is still there for code run by their destructors.
    DeleteMatchObject(g_pGame);
    FormationManager::UnloadFormationSets();
}

// Unlike cGame::ResetPowerups, this works without a match object. It doesn't call the teams'
// clearing methods or hide the biter.
void DestroyPowerups()
{
    for (cTeam* team : g_pTeams)
        if (team != nullptr)
            team->mfPowerupMeter = 0.0f;
    DestroyAllPowerups();
    CompactPowerups();
}

const GameTweaks& GameTweaksOrDefaults()
{
    // Default-constructed tweaks for callers outside a match. During a match the reference points
    // into the match object, so it must not be kept past DestroyGame.
    static const GameTweaks none;
    return g_pGame != nullptr && g_pGame->m_pGameTweaks != nullptr ? *g_pGame->m_pGameTweaks : none;
}
