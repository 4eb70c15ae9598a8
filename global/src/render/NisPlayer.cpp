// The cut-scene player: choosing, reading, starting, driving and posing cut-scenes.
#include "global/src/render/NisPlayer.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/core/zkMemoryQx.h"
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/core/zkTaskManager.h"
#include "engine/global/src/effects/EmissionManager.h"
#include "engine/global/src/eventman/zkEventManager.h"
#include "global/src/ai/GameStates.h"
#include "global/src/ai/Goalie.h"
#include "global/src/ai/cCharacter.h"
#include "global/src/audio/AudioServices.h"
#include "global/src/camera/cCameraManager.h"
#include "global/src/db/DbServices.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/gevent/GameEventData.h"
#include "global/src/gevent/GameEvents.h"
#include "global/src/render/Nis.h"
#include "global/src/render/RenderSnapshot.h"
#include "global/src/render/ReplayManager.h"
#include "global/src/world/WorldLoaders.h"
#include "platform/os/OS.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

constexpr u32 kDevelopmentKit = 0x20000000u;
constexpr s32 kStackWords = 10;

// A started read: the player and the generation it belongs to, so that a completion after Reset (or after the
// player is gone) only closes its file.
struct SceneRead {
    NisPlayer* player = nullptr;
    u32 generation = 0;
    s32 slot = 0;
    bool used = false;
};
// An entry's index is the ticket handed to zkReadAsync as the callback parameter. The table is
// static, so a late completion can still look itself up after its player is gone.
SceneRead s_reads[16];

// The result is terminated and cut to `size`; null becomes an empty text.
void CopyName(char* out, size_t size, const char* in)
{
    std::snprintf(out, size, "%s", in != nullptr ? in : "");
}

bool StartsWith(const char* text, const char* prefix)
{
    // An empty prefix matches every text, which is how Load treats a target without a filter.
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

} // namespace

NisPlayer* NisPlayer::Instance()
{
    static NisPlayer instance;
    return &instance;
}

NisPlayer::NisPlayer(const char* dictionaryPath, const char* triggerScriptPath) : InterpreterCore(kStackWords)
{
    mCamera.m_bCyclic = false;
    // Update moves this camera itself through ManualUpdate and measures the animation time before
    // and after, so the step must happen there.
    mCamera.m_LetManagerDoUpdate = false;
    mCamera.UnselectCameraAnimation();

    u32 size = 0;
    if (void* text = zkLoadEntireFile(dictionaryPath, &size, 32, AllocateEnd)) {
        mDictSize = ParseDictionary(static_cast<const char*>(text), size, mDict, kMaxDictEntries, dictionaryPath);
        // The entries hold their own copies of the names, so the text is not needed after parsing.
        zkFree(text);
        if (mDictSize == 0)
            zkPrintf("Error: the cut-scene dictionary \"%s\" names no cut-scene; none plays\n", dictionaryPath);
    } else {
        zkPrintf("Error: the cut-scene dictionary \"%s\" is missing or empty; no cut-scene plays\n", dictionaryPath);
    }
    mTriggerImage = LoadByteCodeFile(triggerScriptPath, "the cut-scene trigger script");

    if ((OSGetConsoleType() & kDevelopmentKit) == 0) {
        mMemory = static_cast<u8*>(zkVirtualAlloc(kBlockSize, false));
        // Records which allocator gave the block, because the destructor must free it with the
        // matching call. If the virtual allocation gives null, the zkMalloc below takes over.
        mMemoryVirtual = mMemory != nullptr;
    }
    if (mMemory == nullptr)
        mMemory = static_cast<u8*>(zkMalloc(kBlockSize, 32, false));
}

NisPlayer::~NisPlayer()
{
    // Scenes and reads go before the block is freed, since scenes point into it and reads write
    // into it.
    DestroyScenes();
    CancelReads();
    // The camera stack outlives the one player (made before main), so this is safe at exit too.
    if (cCameraManager::HasCamera(&mCamera))
        cCameraManager::Remove(&mCamera);
    // Raising the generation in CancelReads is not enough here: AsyncLoad would have to read
    // mGeneration from a destroyed player to compare it.
    for (SceneRead& r : s_reads)
        if (r.player == this)
            r.player = nullptr; // a read still running completes into nothing
    if (mMemoryVirtual)
        zkVirtualFree(mMemory);
    else
        zkFree(mMemory);
    if (mTriggerImage != nullptr)
        zkFree(mTriggerImage);
}

void NisPlayer::EventHandler(Event* event, void* param)
{
    NisPlayer* player = static_cast<NisPlayer*>(param);
    if (event == nullptr || player == nullptr)
        return;
    if (event->m_uEventID == GE_GOAL_SCORED) {
        // Side 0 is home and 1 is away; any nonzero team index counts as 1.
        if (const GoalScoredData* d = GetGameEventData<GoalScoredData>(event))
            player->mWinnerSide = d->uTeamIndex != 0 ? 1 : 0;
    } else if (event->m_uEventID == GE_GOALIE_SAVE) {
        // A save makes the goalie's side the winner. Character 8 is the home goalie, as in
        // TargetToIndex; any other goalie, or none, gives the away side.
        if (const GoalieSaveData* d = GetGameEventData<GoalieSaveData>(event))
            player->mWinnerSide = d->pGoalie != nullptr && d->pGoalie == g_pCharacters[8] ? 0 : 1;
    }
}

// ---- Choosing ----

const char* NisPlayer::StadiumWorldName(s32 stadium)
{
    // Each stadium has its own buffer, so a returned name is not overwritten by a call for another
    // stadium. Only 0 to 6 are accepted; other values give "".
    static char names[8][64];
    const char* level = stadium >= 0 && stadium < 7 ? WorldLoader::GetStadiumFilename(static_cast<eStadiumID>(stadium))
                                                    : nullptr;
    if (level == nullptr)
        return "";
    char* out = names[stadium];
    size_t i = 0;
    for (; level[i] != '\0' && i + 1 < sizeof(names[0]); ++i)
        out[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(level[i])));
    out[i] = '\0';
    return out;
}

// Gives the text a dictionary name must start with to suit the target. The result lives in mFilter
// and is overwritten by the next call, so Load copies it. Targets without a case, and names that
// cannot be looked up, give "", which matches every entry.
const char* NisPlayer::GetTargetFilter(NisTarget target) const
{
    const GameInfoManager* info = GameInfoManager::Exists() ? GameInfoManager::Instance() : nullptr;
    // mWinnerSide is reduced to 0 or 1 so that 1 - winner is the losing side.
    const short winner = mWinnerSide != 0 ? 1 : 0;
    const char* filter = "";
    auto team = [&](short side) {
        const char* n = info != nullptr && g_dbServices.GetTeamName != nullptr ? g_dbServices.GetTeamName(info->GetTeam(side)) : nullptr;
        return n != nullptr ? n : "";
    };
    auto sidekick = [&](short side) {
        const char* n = info != nullptr && g_dbServices.GetSidekickName != nullptr
                            ? g_dbServices.GetSidekickName(info->GetSidekick(side))
                            : nullptr;
        return n != nullptr ? n : "";
    };
    switch (target) {
    case NIS_TARGET_STADIUM: filter = info != nullptr ? StadiumWorldName(info->GetStadium()) : ""; break;
    case NIS_TARGET_HOME_CAPTAIN: filter = team(0); break;
    case NIS_TARGET_AWAY_CAPTAIN: filter = team(1); break;
    case NIS_TARGET_HOME_SIDEKICK: filter = sidekick(0); break;
    case NIS_TARGET_AWAY_SIDEKICK: filter = sidekick(1); break;
    case NIS_TARGET_WINNER_CAPTAIN: filter = team(winner); break;
    case NIS_TARGET_LOSER_CAPTAIN: filter = team(static_cast<short>(1 - winner)); break;
    case NIS_TARGET_WINNER_SIDEKICK: filter = sidekick(winner); break;
    case NIS_TARGET_LOSER_SIDEKICK: filter = sidekick(static_cast<short>(1 - winner)); break;
    case NIS_TARGET_HOME_GOALIE:
    case NIS_TARGET_AWAY_GOALIE:
    case NIS_TARGET_LOSER_GOALIE:
    case NIS_TARGET_WINNER_GOALIE: filter = "goalie"; break;
    default: break;
    }
    CopyName(mFilter, sizeof(mFilter), filter);
    return mFilter;
}

// Maps a target and an offset within its team to a character slot: 0 to 3 are home, 4 to 7 away, 8
// and 9 the home and away goalies. Captains are first in their team and sidekicks follow, so the
// away sidekick with i = 2 gives 7. `i` is not range-checked, and the goalie, winner captain and
// loser captain cases ignore it.
s32 NisPlayer::TargetToIndex(NisTarget target, int i) const
{
    const bool homeWon = mWinnerSide == 0;
    switch (target) {
    case NIS_TARGET_NONE:
    case NIS_TARGET_HOME_CAPTAIN: return i;
    case NIS_TARGET_AWAY_CAPTAIN: return i + 4;
    case NIS_TARGET_HOME_SIDEKICK: return i + 1;
    case NIS_TARGET_AWAY_SIDEKICK: return i + 5;
    case NIS_TARGET_HOME_GOALIE: return 8;
    case NIS_TARGET_AWAY_GOALIE: return 9;
    case NIS_TARGET_LOSER_CAPTAIN: return homeWon ? 4 : 0;
    case NIS_TARGET_WINNER_CAPTAIN: return homeWon ? 0 : 4;
    case NIS_TARGET_LOSER_SIDEKICK: return homeWon ? i + 5 : i + 1;
    case NIS_TARGET_WINNER_SIDEKICK: return homeWon ? i + 1 : i + 5;
    case NIS_TARGET_LOSER_GOALIE: return homeWon ? 9 : 8;
    case NIS_TARGET_WINNER_GOALIE: return homeWon ? 8 : 9;
    default: return 0;
    }
}

bool NisPlayer::IsMirrored(NisTarget target, const char* name) const
{
    // This range test relies on the winner and loser targets standing together in the enum, from
    // LOSER_CAPTAIN to WINNER_GOALIE.
    if (target >= NIS_TARGET_LOSER_CAPTAIN && target <= NIS_TARGET_WINNER_GOALIE) {
        const bool goal = std::strstr(name, "_goal_") != nullptr;
        // Goal scenes are flipped when the home side won, and other winner or loser scenes when
        // the away side won.
        return mWinnerSide == 0 ? goal : !goal;
    }
    // Scenes with "home" or "run_to_center" in their name are flipped when they are shown for the
    // away team or for no target.
    const bool homeScene = std::strstr(name, "home") != nullptr || std::strstr(name, "run_to_center") != nullptr;
    return homeScene && (target == NIS_TARGET_AWAY_CAPTAIN || target == NIS_TARGET_AWAY_SIDEKICK || target == NIS_TARGET_NONE);
}

void NisPlayer::SetExtraNameFilter(const char* text)
{
    // The filter stays in force for every later Load until it is set again; null or "" turns it
    // off.
    CopyName(mExtraNameFilter, sizeof(mExtraNameFilter), text);
}

void NisPlayer::Load(const char* name, NisTarget target, NisUseStadiumOffset offset)
{
    // Set even when nothing gets queued below: Completed drops its data and Reset skips its
    // cleanup while this is false.
    mActive = true;
    if (name == nullptr)
        return;
    char filter[64];
    // A local copy, because the line below may replace it: for "goal_winner" scenes the mystery
    // sidekick uses the entries that start with "mystery".
    CopyName(filter, sizeof(filter), GetTargetFilter(target));
    if (std::strcmp(filter, "myst_sidekick") == 0 && std::strstr(name, "goal_winner") != nullptr)
        CopyName(filter, sizeof(filter), "mystery");

    NisHeader* candidates[kMaxCandidates];
    s32 count = 0;
    // An entry must contain `name`, start with the target's filter and contain the extra filter if
    // one is set. Once kMaxCandidates have matched, later entries are not considered.
    for (s32 i = 0; i < mDictSize && count < kMaxCandidates; ++i) {
        const char* entry = mDict[i].name;
        if (std::strstr(entry, name) != nullptr && StartsWith(entry, filter) &&
            (mExtraNameFilter[0] == '\0' || std::strstr(entry, mExtraNameFilter) != nullptr))
            candidates[count++] = &mDict[i];
    }
    if (count == 0)
        return;
    NisHeader* header = candidates[zkRandom(static_cast<u32>(count), &zkDefaultSeed)];

    s32 slot = 0;
    while (slot < kNumSlots && mLoadQueue[slot] != nullptr)
        ++slot;
    if (slot == kNumSlots)
        return;
    // Only queues the scene; StartReads opens the file on a later Update. The queue points into
    // mDict, and the target and offset are written to that shared entry, so another Load of the
    // same entry replaces them.
    mLoadQueue[slot] = header;
    mAsyncStarted[slot] = false;
    header->target = target;

    header->stadiumOffset = {};
    if (offset != NIS_NO_STADIUM_OFFSET) {
        const GameInfoManager* info = GameInfoManager::Exists() ? GameInfoManager::Instance() : nullptr;
        char key[128];
        // The offset is configured per stadium and defaults to 0. A value of 2 gives y = 2, or y =
        // -2 for NIS_AWAY_STADIUM_OFFSET.
        std::snprintf(key, sizeof(key), "nisHeader/%s_offset", info != nullptr ? StadiumWorldName(info->GetStadium()) : "");
        const float value = Config::Global().Get<float>(key, 0.0f);
        header->stadiumOffset.y = (offset == NIS_AWAY_STADIUM_OFFSET ? -1.0f : 1.0f) * value;
    }
    const bool mirrored = IsMirrored(target, header->name);
    // mBeginPositions is shared by all scenes, so the latest Load overwrites the positions it has.
    // In a mirrored scene x = 3.5 is stored as -3.5.
    for (s32 i = 0; i < header->numAnimations && i < NisHeader::kMaxBeginPositions; ++i) {
        mBeginPositions[i] = header->beginPositions[i];
        if (mirrored)
            mBeginPositions[i].x = -mBeginPositions[i].x;
    }
}

// ---- Reading ----

void NisPlayer::StartReads()
{
    // Places each queued scene in the shared block and starts its read. The block fills from both
    // ends, so new scenes load at one end while those on screen keep the other. mUsedFromFront and
    // mUsedFromBack bound the free middle.
    for (s32 slot = 0; slot < kNumSlots; ++slot) {
        NisHeader* h = mLoadQueue[slot];
        if (h == nullptr || mAsyncStarted[slot])
            continue;
        mAsyncStarted[slot] = true;
        // The extra 32 bytes pay for the alignment of `data` below.
        const s32 need = h->size + 32;
        const s32 start = mLoadingFromBack ? mUsedFromBack - need : mUsedFromFront;
        const s32 front = mLoadingFromBack ? mUsedFromFront : mUsedFromFront + need;
        const s32 back = mLoadingFromBack ? mUsedFromBack - need : mUsedFromBack;
        // Frees the queue slot as well, since Play refuses to start while any slot is occupied.
        auto drop = [&](const char* why) {
            zkPrintf("Error: cut-scene %s is not read: %s\n", h->name, why);
            mLoadQueue[slot] = nullptr;
            mAsyncStarted[slot] = false;
        };
        // The ends may not even touch: front equal to back is refused too.
        if (h->size <= 0 || front >= back) {
            drop("it does not fit beside the scene that shows");
            continue;
        }
        char path[96];
        std::snprintf(path, sizeof(path), "art/nis/%s", h->name);
        zkFile* file = zkOpen(path);
        if (file == nullptr) {
            drop("the file cannot be opened");
            continue;
        }
        if (zkFileSize(file, nullptr) < static_cast<u32>(h->size)) {
            zkClose(file);
            drop("the file is shorter than its dictionary size");
            continue;
        }
        u32 ticket = 0;
        while (ticket < std::size(s_reads) && s_reads[ticket].used)
            ++ticket;
        // Moves the start forward by 1 to 32 bytes to a multiple of 32 within the block: 0 becomes
        // 32 and 100 becomes 128. The data therefore still ends within start + need.
        u8* data = mMemory + ((start + 32) & ~31);
        // The ticket is tested first, so with a full table no read is queued.
        if (ticket == std::size(s_reads) || !zkReadAsync(file, data, static_cast<u32>(h->size), AsyncLoad, ticket)) {
            zkClose(file);
            drop("the read cannot be queued");
            continue;
        }
        // Filled only once the read is queued, so AsyncLoad must not run before this line; it
        // would find an empty entry.
        s_reads[ticket] = {this, mGeneration, slot, true};
        mFiles[slot] = file;
        // Space is claimed last, so a scene dropped above leaves the block's bounds as they were.
        mUsedFromFront = front;
        mUsedFromBack = back;
    }
}

void NisPlayer::AsyncLoad(zkFile* file, void* end, u32 size, uintptr_t param)
{
    zkClose(file);
    if (param >= std::size(s_reads))
        return;
    // The entry is copied and cleared first, which frees the ticket whether or not the read is
    // still wanted.
    SceneRead read = s_reads[param];
    s_reads[param] = {};
    // A generation mismatch means CancelReads ran after this read began, so its slot and memory
    // may already serve something else. `end` points just past the data, hence the subtraction.
    if (read.player != nullptr && read.generation == read.player->mGeneration)
        read.player->Completed(file, static_cast<u8*>(end) - size, size, read.slot);
}

void NisPlayer::Completed(zkFile* file, u8* data, u32 size, s32 slot)
{
    // The file is already closed here; its pointer is only compared, to forget the right handle.
    if (mFiles[slot] == file)
        mFiles[slot] = nullptr;
    if (!mActive)
        return;
    s32 loaded = 0;
    while (loaded < kNumSlots && mLoaded[loaded] != nullptr)
        ++loaded;
    if (loaded == kNumSlots)
        return;
    NisHeader* header = mLoadQueue[slot];
    // Emptying the queue slot is what lets Play go ahead once no other scene is waiting.
    mLoadQueue[slot] = nullptr;
    mAsyncStarted[slot] = false;
    if (header == nullptr)
        return;
    // The scene works directly on the bytes in the block, so that region must stay untouched until
    // the scene is deleted.
    mLoaded[loaded] = new Nis(*this, header, data, static_cast<s32>(size));
    LoadTriggers(mLoaded[loaded]);
}

// Runs the script function named after the scene without its extension. If there is none, the part
// before the first underscore becomes "all": "team_goal_winner.nis" tries "team_goal_winner", then
// "all_goal_winner". A scene with neither function keeps no triggers.
void NisPlayer::LoadTriggers(Nis* nis)
{
    char function[64];
    CopyName(function, sizeof(function), nis->Name());
    if (char* dot = std::strrchr(function, '.'))
        *dot = '\0';
    u32 hash = zkStringHash(function);
    if (!FunctionExists(hash)) {
        const char* rest = std::strchr(function, '_');
        if (rest == nullptr)
            return;
        char fallback[64];
        std::snprintf(fallback, sizeof(fallback), "all%s", rest);
        hash = zkStringHash(fallback);
        if (!FunctionExists(hash))
            return;
    }
    // Names the scene being filled only while the script function runs; it is null again
    // afterwards.
    mNisForTriggerLoading = nis;
    CallFunction(hash);
    mNisForTriggerLoading = nullptr;
}

// ---- Playing ----

bool NisPlayer::Play()
{
    // Animation time runs from 0 to 1 over the move, so a move still under way blocks the next
    // scene. False means that nothing changed and the caller can try again.
    if (mCamera.GetActiveCameraData() != nullptr && mCamera.m_fAnimationTime < 1.0f)
        return false;
    for (NisHeader* h : mLoadQueue)
        if (h != nullptr)
            return false;
    // Deleting the old scenes first frees their end of the block, which the switch below hands to
    // the next loads.
    for (s32 i = 0; i < kNumSlots; ++i) {
        delete mPlaying[i];
        mPlaying[i] = mLoaded[i];
        mLoaded[i] = nullptr;
    }
    ResetEffects();
    if (!cCameraManager::HasCamera(&mCamera))
        cCameraManager::PushCamera(&mCamera);
    // The first scene that has a camera move supplies it; later scenes are not asked.
    for (Nis* nis : mPlaying)
        if (nis != nullptr && nis->SelectRandomCamera(mCamera))
            break;
    // The scenes now playing lie at the end just loaded, so the next loads use the other end,
    // which is reset to empty. After a first load from the front, mUsedFromBack becomes kBlockSize
    // while mUsedFromFront stays and protects the playing scenes.
    if (mLoadingFromBack) {
        mLoadingFromBack = false;
        mUsedFromFront = 0;
    } else {
        mLoadingFromBack = true;
        mUsedFromBack = kBlockSize;
    }
    return true;
}

void NisPlayer::Update(float dt)
{
    zkCallTrace::Record("NisPlayer::Update", dt);
    // Reads start in every game state, so scenes can load before the cut-scene state begins;
    // everything below runs only in that state.
    StartReads();
    const zkTaskManager* tasks = zkTaskManager::m_pInstance;
    if (tasks == nullptr || tasks->m_CurrState != GAMESTATE_CUTSCENE)
        return;
    // Taken before the camera moves: t0 and the time after ManualUpdate bound the step whose
    // triggers are fired.
    const float t0 = mCamera.m_fAnimationTime;
    const cCameraData* move = mCamera.GetActiveCameraData();
    if (move != nullptr)
        mCamera.ManualUpdate(dt);
    move = mCamera.GetActiveCameraData();
    // n keys span n - 1 intervals at 30 a second, so 91 keys last 3 seconds. Without a move the
    // length is 0, and no trigger fires.
    const float length = move != nullptr ? static_cast<float>(move->m_uKeyCount - 1) / 30.0f : 0.0f;
    for (Nis* nis : mPlaying) {
        if (nis == nullptr)
            continue;
        nis->Update(dt);
        nis->UpdateTriggers(t0, mCamera.m_fAnimationTime, length);
        // Each playing scene overwrites this, so the last occupied slot decides the camera offset.
        mCamera.m_OffsetPos = nis->Offset();
    }
}

void NisPlayer::Render() const
{
    ReplayManager* rm = ReplayManager::Instance();
    RenderSnapshot* s = rm->mRender != nullptr ? rm->mRender : rm->mCurrent;
    if (s == nullptr)
        return;
    s = s->GetMutable();
    // Everything is hidden first, and the scenes then show what they pose. In the opposite order
    // their characters and ball would vanish again.
    for (DrawablePowerup& p : s->mPowerups)
        p.mVisible = false;
    for (DrawableCharacter& c : s->mCharacters)
        c.mVisible = false;
    s->mBall.mVisible = false;
    for (const Nis* nis : mPlaying)
        if (nis != nullptr)
            nis->Render(*s);
}

float NisPlayer::TimeLeft() const
{
    const cCameraData* move = mCamera.GetActiveCameraData();
    if (move == nullptr)
        return 0.0f;
    // In seconds: with 91 keys at animation time 0.25, 0.75 * 90 / 30 leaves 2.25.
    return (1.0f - mCamera.m_fAnimationTime) * static_cast<float>(move->m_uKeyCount - 1) / 30.0f;
}

void NisPlayer::DestroyScenes()
{
    for (s32 i = 0; i < kNumSlots; ++i) {
        delete mPlaying[i];
        delete mLoaded[i];
        // Cleared so that a second call, such as the destructor's after Reset, deletes nothing
        // twice.
        mPlaying[i] = nullptr;
        mLoaded[i] = nullptr;
    }
}

void NisPlayer::CancelReads()
{
    ++mGeneration; // reads that already started complete into nothing
    for (s32 i = 0; i < kNumSlots; ++i) {
        if (mFiles[i] != nullptr) {
            // Does for a cancelled read what AsyncLoad does for an unwanted one: it frees the
            // ticket and closes the file.
            zkCancelPendingAsyncReads(mFiles[i], [](zkFile* file, void*, u32, uintptr_t param, zkFileReadCallback) {
                if (param < std::size(s_reads))
                    s_reads[param] = {};
                zkClose(file);
            });
            mFiles[i] = nullptr;
        }
        mLoadQueue[i] = nullptr;
        mAsyncStarted[i] = false;
    }
}

void NisPlayer::Reset()
{
    zkCallTrace::Record("NisPlayer::Reset");
    // The camera leaves the stack in any case: the stack deletes what it still holds when it shuts down, and the
    // camera is part of the player.
    if (cCameraManager::HasCamera(&mCamera))
        cCameraManager::Remove(&mCamera);
    if (!mActive)
        return;
    // Scenes and reads must let go of the block before its bounds are reset below, because the
    // next Load may reuse all of it.
    DestroyScenes();
    CancelReads();
    mActive = false;
    mLoadingFromBack = false;
    mUsedFromFront = 0;
    mUsedFromBack = kBlockSize;
    // Without a selected move, Play no longer waits for the interrupted one to finish.
    mCamera.UnselectCameraAnimation();
}

void NisPlayer::PlayCharacterDirection()
{
    if (CharacterDirectionData* d = PostGameEvent<CharacterDirectionData>(GE_CHARACTER_DIRECTION)) {
        // The event gets pointers into mBeginPositions, not copies, so a later Load changes what
        // they show. Entries 0 and 4 are the home and away captains' slots.
        d->home = &mBeginPositions[0];
        d->away = &mBeginPositions[4];
    }
}

void NisPlayer::ResetEffects()
{
    EmissionManager::Destroy(kEffectOwnerTag, nullptr);
}

// Turns a pointer into the script's string segment into an offset, which TriggerText turns back
// into text. A pointer outside the segment gives kNoText.
u32 NisPlayer::TriggerOffset(const char* text) const
{
    u32 size = 0;
    const char* strings = StringSegment(&size);
    if (strings == nullptr || text < strings || text >= strings + size)
        return kNoText;
    return static_cast<u32>(text - strings);
}

const char* NisPlayer::TriggerText(u32 offset) const
{
    u32 size = 0;
    const char* strings = StringSegment(&size);
    // An offset past the segment, or a script without strings, gives "" rather than null.
    return strings != nullptr && offset < size ? strings + offset : "";
}

u32 NisPlayer::FindTriggerText(const char* text) const
{
    u32 size = 0;
    const char* strings = StringSegment(&size);
    if (strings == nullptr || text == nullptr)
        return kNoText;
    const size_t length = std::strlen(text) + 1; // with its terminator: the whole text, not a prefix
    // The match may begin inside a longer text: "goal" is also found at the end of "big_goal". The
    // offset still reads as exactly the wanted text.
    for (u32 at = 0; at + length <= size; ++at)
        if (std::memcmp(strings + at, text, length) == 0)
            return at;
    return kNoText;
}

void InstallNisAudioServices()
{
    // The player is looked up on each call, so installing the service does not itself create it.
    g_audioServices.NisTriggerText = [](u32 offset) { return NisPlayer::Instance()->TriggerText(offset); };
}
