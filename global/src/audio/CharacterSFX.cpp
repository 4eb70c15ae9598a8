// The character effect player.
#include "global/src/audio/CharacterSFX.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/physics/PhysicsObject.h"
#include "global/src/ai/cPlayer.h"
#include "global/src/ai/cTeam.h"
#include "global/src/ai/Goalie.h"
#include "global/src/audio/Audio.h"
#include "global/src/db/DbServices.h"
#include "global/src/db/GameInfoManager.h"

namespace Audio {
namespace {

// The variants of each dialogue kind, in one list; footsteps have their own.
struct Variants {
    // Index of the kind's first variant in kDialogue.
    u32 first;
    u32 count;
};
// The order is fixed by position: kDialogueInfo and kCutDialogueCount both index this list, so
// inserting a sound shifts the ranges after it and both must be adjusted. The numbers at the line
// ends are the starting indices.
const eCharSFX kDialogue[] = {
    CHARSFX_EFFORTS_ATTACK_01, CHARSFX_EFFORTS_ATTACK_02, CHARSFX_EFFORTS_ATTACK_03,                      // 0 attack
    CHARSFX_EFFORTS_GET_HIT_01, CHARSFX_EFFORTS_GET_HIT_02, CHARSFX_EFFORTS_GET_HIT_03,                   // 3 get hit
    CHARSFX_EFFORTS_HIT_01, CHARSFX_EFFORTS_HIT_02, CHARSFX_EFFORTS_HIT_03,                               // 6 hit
    CHARSFX_EFFORTS_PAIN_01, CHARSFX_EFFORTS_PAIN_02, CHARSFX_EFFORTS_PAIN_03, CHARSFX_EFFORTS_PAIN_04,
    CHARSFX_EFFORTS_PAIN_05,                                                                              // 9 pain
    CHARSFX_EFFORTS_ELECTROCUTE_01, CHARSFX_EFFORTS_ELECTROCUTE_02, CHARSFX_EFFORTS_ELECTROCUTE_03,       // 14
    CHARSFX_CALL_HEY_01, CHARSFX_CALL_HEY_02, CHARSFX_CALL_WO_01, CHARSFX_CALL_WO_02,
    CHARSFX_CALL_PERFECT_PASS,                                                                            // 17 wave
    CHARSFX_EFFORTS_EXERT_01, CHARSFX_EFFORTS_EXERT_02, CHARSFX_EFFORTS_EXERT_03,                         // 22 exert
    CHARSFX_EFFORTS_KICK_01, CHARSFX_EFFORTS_KICK_02, CHARSFX_EFFORTS_KICK_03,                            // 25 kick
    CHARSFX_NIS_CLAP_01, CHARSFX_NIS_CLAP_02, CHARSFX_NIS_CLAP_03,                                        // 28 clap
};
// Indexed by CharDialogueType, one {first, count} row for each kind before the footsteps. Pain,
// for example, is {9, 5}: entries 9 to 13 of kDialogue.
const Variants kDialogueInfo[CHAR_FOOTSTEP_WALK] = {{0, 3},  {3, 3},  {6, 3},  {9, 5}, {14, 3},
                                                    {17, 5}, {22, 3}, {25, 3}, {28, 3}};
// What a new dialogue cuts off: attack, get-hit, hit, pain, electrocute, wave and exert (not kick or clap).
constexpr u32 kCutDialogueCount = 25;
// Both step tables need five entries, because PlayFootstep draws 0-4 whichever one it uses.
const eCharSFX kRunSteps[5] = {CHARSFX_RUN_01, CHARSFX_RUN_02, CHARSFX_RUN_03, CHARSFX_RUN_04, CHARSFX_RUN_05};
const eCharSFX kWalkSteps[5] = {CHARSFX_WALK_01, CHARSFX_WALK_02, CHARSFX_WALK_03, CHARSFX_WALK_04, CHARSFX_WALK_05};

// One value for all characters, so a repeat is avoided across the whole field and not per
// character. The starting -1 equals no draw, so the first step is taken as drawn.
s32 s_lastFootstep = -1;     // shared by the walking footsteps and the dialogue's footsteps
s32 s_lastNisFootstep = -1;  // the cut-scenes' own

bool IsFootstep(CharDialogueType type)
{
    return type == CHAR_FOOTSTEP_WALK || type == CHAR_FOOTSTEP_RUN;
}

zkVector3 PositionOf(const PhysicsObject* pBody)
{
    zkVector3 position{};
    if (pBody != nullptr)
        pBody->GetPosition(&position);
    return position;
}

// The cut-scene classes (a NisCharacterClass) of the two goalkeepers; the others are character classes.
constexpr s32 kNisHomeGoalie = 13;
constexpr s32 kNisAwayGoalie = 14;

// The character class of a side's sidekicks, from the game database; -1 when there is none.
s32 SidekickClassOfSide(int side)
{
    const GameInfoManager* info = GameInfoManager::Instance();
    const eSidekickID sidekick = info != nullptr ? info->GetSidekick(static_cast<short>(side)) : SK_INVALID;
    return sidekick >= 0 ? g_dbServices.SidekickCharacterClass(sidekick) : -1;
}

} // namespace

void cCharacterSFX::Init()
{
    // A second run would wipe the sound ids and timers of a player already in use.
    if (mbInited)
        return;
    for (u32 t = 0; t < NUM_CHARSFX; ++t) {
        mCharSFX[t] = SoundStrToIDNode{};
        mSoundTypeEnumMap[t] = -1;
        mDebugTimer[t] = 0.0f;
    }
    // The base class is pointed at this class's storage, name table, count and class type before
    // its Init runs, as that call takes no arguments.
    mpSFX = mCharSFX;
    mpSoundStrTable = gCharSoundTable;
    mNumSFXTypes = NUM_CHARSFX;
    meClassType = CHAR;
    cGameSFX::Init();
}

// The member may hold another implementation of CharacterSounds, hence the dynamic_cast; a null
// character or a null player both give null.
cCharacterSFX* cCharacterSFX::Of(const cCharacter* pCharacter)
{
    return pCharacter != nullptr ? dynamic_cast<cCharacterSFX*>(pCharacter->m_pCharacterSFX) : nullptr;
}

void cCharacterSFX::SetSFX(const SoundPropAccessor* pAccessor)
{
    zkCallTrace::Record("cCharacterSFX::SetSFX");
    cGameSFX::SetSFX(pAccessor);
}

// Only the outside entry records the call. The methods of this class go straight to PlayOwn, so
// their sounds don't appear in the trace as requests of a caller.
u32 cCharacterSFX::Play(const SoundAttributes& request)
{
    zkCallTrace::Record("cCharacterSFX::Play", static_cast<f32>(request.mu_Type));
    return PlayOwn(request);
}

void cCharacterSFX::Stop(u32 type, eSFXStopFlag flag)
{
    zkCallTrace::Record("cCharacterSFX::Stop", static_cast<f32>(type));
    cGameSFX::Stop(type, flag);
}

// Works on a copy: the class type and emitter group are always this character's, and a request
// that follows a body gets this character's body whatever it named.
u32 cCharacterSFX::PlayOwn(const SoundAttributes& request)
{
    SoundAttributes a = request;
    a.me_ClassType = CHAR;
    a.mi_EmitterGroup = mGroup;
    if (a.posUpdateMethod == PHYSOBJ)
        a.mp_PhysObj = mpPhysObj;
    if (a.mu_Type == 0)
        return GetSndIDError();
    return PlayRequest(a);
}

// Calls the base Stop and not the override, which would record up to 25 stops on the trace for
// each new dialogue.
void cCharacterSFX::StopPlayingAllRandomCharDialogue()
{
    for (u32 i = 0; i < kCutDialogueCount; ++i)
        cGameSFX::Stop(kDialogue[i], SFX_STOP_FIRST);
}

void cCharacterSFX::StopPlayingRandomCharDialogue(CharDialogueType type)
{
    zkCallTrace::Record("cCharacterSFX::StopPlayingRandomCharDialogue", static_cast<f32>(type));
    // Footsteps have no row in kDialogueInfo, so the index would run past its end. Kick and clap
    // do have rows and can be stopped here, though a new dialogue leaves them ringing.
    if (type >= CHAR_FOOTSTEP_WALK)
        return;
    const Variants& v = kDialogueInfo[type];
    for (u32 i = 0; i < v.count; ++i)
        cGameSFX::Stop(kDialogue[v.first + i], SFX_STOP_FIRST);
}

void cCharacterSFX::StartMovementLoop()
{
    StopPlayingAllRandomCharDialogue();
    SoundAttributes a;
    a.SetSoundType(CHARSFX_BREATH_WITH_BALL, true);
    a.UsePhysObj(mpPhysObj);
    a.mf_ReturnEmitterOnPlay = true;
    a.mb_NoPhasingFilter = false;
    const u32 handle = PlayOwn(a);
    // PlayOwn may also return a voice or the error id. Only an emitter handle is kept, so 0
    // reliably means that no loop was started.
    mMovementLoopHandle = PlatAudio::IsEmitterHandle(handle) ? handle : 0;
}

void cCharacterSFX::StopMovementLoop()
{
    zkCallTrace::Record("cCharacterSFX::StopMovementLoop");
    EndMovementLoop();
}

// The unrecorded stop, shared by StopMovementLoop and PlayVariant. Clearing the handle makes a
// second call do nothing.
void cCharacterSFX::EndMovementLoop()
{
    if (mMovementLoopHandle == 0)
        return;
    StopEmitter(mMovementLoopHandle, CHARSFX_BREATH_WITH_BALL);
    mMovementLoopHandle = 0;
}

// Differs from IsMovementLoopStarted, which only tests the stored handle: the handle stays set
// when the emitter has ended by itself.
bool cCharacterSFX::IsMovementLoopPlaying() const
{
    return PlatAudio::IsEmitterActive(PlatAudio::GetEmitterFromHandle(mMovementLoopHandle));
}

u32 cCharacterSFX::PlayFootstep(bool running, bool avoidRepeat, s32* pLast)
{
    // A repeated draw moves on to the next variant, wrapping at the end: after 4, a second 4
    // becomes (4 + 1) % 5 = 0. The variant following the last one therefore comes up for two of
    // the five draws.
    s32 choice = static_cast<s32>(zkRandom(5, &zkDefaultSeed));
    if (avoidRepeat && choice == *pLast)
        choice = (choice + 1) % 5;
    *pLast = choice;
    SoundAttributes a;
    a.SetSoundType((running ? kRunSteps : kWalkSteps)[choice], true);
    // The step stays where the foot fell and doesn't follow the body.
    a.UseStationaryPosVector(PositionOf(mpPhysObj));
    return PlayOwn(a);
}

u32 cCharacterSFX::PlayRandomWalkFootstep(f32 volume, bool avoidRepeat)
{
    zkCallTrace::Record("cCharacterSFX::PlayRandomWalkFootstep", volume);
    return PlayFootstep(false, avoidRepeat, &s_lastFootstep);
}

// The caller fills in the position fields of `a`; the type, volume, delay and tracking are set
// here. `type` must not be beyond CHAR_CLAP, which both callers check. The breathing loop ended
// here is not started again by this method.
u32 cCharacterSFX::PlayVariant(CharDialogueType type, f32 volume, f32 delay, bool keepTrack, SoundAttributes& a)
{
    StopPlayingAllRandomCharDialogue();
    EndMovementLoop();
    const Variants& v = kDialogueInfo[type];
    // For pain, {9, 5}, a draw of 3 picks entry 12, CHARSFX_EFFORTS_PAIN_04.
    a.mu_Type = kDialogue[v.first + zkRandom(v.count, &zkDefaultSeed)];
    a.mf_Volume = volume;
    a.mf_DelayTime = delay;
    a.mb_KeepTrack = keepTrack;
    return PlayOwn(a);
}

u32 cCharacterSFX::PlayRandomCharDialogue(CharDialogueType type, PosUpdateMethod method, f32 volume, f32 delay)
{
    zkCallTrace::Record("cCharacterSFX::PlayRandomCharDialogue", static_cast<f32>(type));
    // Returning before PlayVariant means a step cuts neither dialogue nor breathing. The method,
    // volume and delay don't apply to steps.
    if (IsFootstep(type))
        return PlayFootstep(type == CHAR_FOOTSTEP_RUN, true, &s_lastFootstep);
    if (type > CHAR_CLAP)
        return GetSndIDError();
    SoundAttributes a;
    a.mb_Is3D = true;
    if (method == PHYSOBJ)
        a.UsePhysObj(mpPhysObj);
    else
        a.UseStationaryPosVector(PositionOf(mpPhysObj));
    return PlayVariant(type, volume, delay, true, a);
}

cPlayer* cCharacterSFX::GetCharacterFromNisCharClass(s32 nisClass)
{
    if (!IsMatchRunning())
        return nullptr;
    switch (nisClass) {
    case kNisHomeGoalie:
        return g_pTeams[0]->GetGoalie();
    case kNisAwayGoalie:
        return g_pTeams[1]->GetGoalie();
    // These four classes are looked up as sidekicks through the game database, and player 1 stands
    // for the side's sidekicks. Home is tried first, so it wins when both sides have the same
    // class.
    case FESSEL:
    case BOLTERS:
    case HOBBLE:
    case PUFFET:
        for (int side = 0; side < 2; ++side)
            if (SidekickClassOfSide(side) == nisClass)
                return g_pTeams[side]->GetPlayer(1);
        return nullptr;
    case VESSA:
    case BRUMM:
    case TANDRO:
    case ZIBBO:
    case QUELLA:
    case SKELVIN:
    case GORRIK:
    case JORVEL:
    case MYSTERY:
        // The remaining classes are matched against the captains. If both captains are of one
        // class, the earlier team's is returned.
        for (cTeam* team : g_pTeams)
            if (cPlayer* p = team->GetCaptain(); p != nullptr && p->m_eCharacterClass == nisClass)
                return p;
        return nullptr;
    default:
        return nullptr;
    }
}

u32 cCharacterSFX::PlayNISRandomCharDialogue(CharDialogueType type, s32 nisClass, f32 volume, f32 delay, bool is3D,
                                             const zkVector3* pPos, const zkVector3* pDir)
{
    if (!Audio::IsInited() || !IsMatchRunning())
        return GetSndIDError();
    // Of passes a null character on as null, so the one test below covers both an unknown class
    // and a character with another kind of player.
    cCharacterSFX* pPlayer = Of(GetCharacterFromNisCharClass(nisClass));
    if (pPlayer == nullptr)
        return GetSndIDError();
    cCharacterSFX& player = *pPlayer;
    // Cut-scene steps keep their own last variant, so they don't disturb the repeat check of the
    // steps in play.
    if (IsFootstep(type))
        return player.PlayFootstep(type == CHAR_FOOTSTEP_RUN, true, &s_lastNisFootstep);
    if (type > CHAR_CLAP)
        return GetSndIDError();
    SoundAttributes a;
    a.mb_Is3D = is3D;
    if (is3D && pPos != nullptr && pDir != nullptr) {
        a.UseVectorPtrs(pPos, pDir);
        a.mf_ReturnEmitterOnPlay = true;
    }
    // Unlike dialogue in play, cut-scene dialogue is requested without keeping track of it.
    return player.PlayVariant(type, volume, delay, false, a);
}

} // namespace Audio
