// The cut-scene player: chooses scenes from the dictionary "art/nis/nis_dict.txt" by name filters and chance, reads
// them asynchronously into one block used from both ends (the next scene streams in while the current one shows),
// starts them when asked, drives their camera, characters and triggers in the cut-scene state and poses the drawn
// snapshot from them. Its trigger script "art/presentation/nis_triggers.byte_code" attaches timed triggers to each
// scene as it finishes loading. Main thread only; reads complete inside the file system's service step.
#pragma once

#include "engine/global/src/math/math.h"
#include "engine/global/src/script/InterpreterCore.h"
#include "global/src/camera/cAnimCamera.h"

struct Event;
class Nis;
class zkFile;

// Whom a scene is played for.
enum NisTarget : s32 {
    NIS_TARGET_NONE = 0,
    NIS_TARGET_STADIUM = 1,
    NIS_TARGET_HOME_CAPTAIN = 2,
    NIS_TARGET_AWAY_CAPTAIN = 3,
    NIS_TARGET_HOME_SIDEKICK = 4,
    NIS_TARGET_AWAY_SIDEKICK = 5,
    NIS_TARGET_HOME_GOALIE = 6,
    NIS_TARGET_AWAY_GOALIE = 7,
    NIS_TARGET_LOSER_CAPTAIN = 8,
    NIS_TARGET_WINNER_CAPTAIN = 9,
    NIS_TARGET_LOSER_SIDEKICK = 10,
    NIS_TARGET_WINNER_SIDEKICK = 11,
    NIS_TARGET_LOSER_GOALIE = 12,
    NIS_TARGET_WINNER_GOALIE = 13,
    NIS_NUM_TARGETS = 14,
};

enum NisUseStadiumOffset : s32 {
    NIS_NO_STADIUM_OFFSET = 0,
    NIS_AWAY_STADIUM_OFFSET = 1,
    NIS_HOME_STADIUM_OFFSET = 2,
};

// One dictionary entry. The dictionary owns them; queued and loaded scenes point to them.
struct NisHeader {
    static constexpr s32 kMaxBeginPositions = 4;
    char name[64] = {};          // file name under "art/nis/", lower-cased, with its extension
    s32 size = 0;                // bytes of the scene file
    s32 numBalls = 0;            // how many characters may carry the ball
    s32 numAnimations = 0;       // character animations in the scene
    s32 numCameras = 0;          // camera moves in the scene
    zkVector3 center = {};       // read, not used
    zkVector3 minBounds = {};    // read, not used
    zkVector3 maxBounds = {};    // read, not used
    zkVector3 beginPositions[kMaxBeginPositions] = {}; // where each animated character starts, in animation order
    NisTarget target = NIS_TARGET_NONE; // set when Load chooses the scene
    zkVector3 stadiumOffset = {};       // set when Load chooses the scene
};

class NisPlayer : public InterpreterCore {
public:
    static constexpr s32 kMaxDictEntries = 256;
    static constexpr s32 kBlockSize = 460800;   // bytes of the scene block
    static constexpr s32 kNumSlots = 4;         // queued, loaded and playing scenes at once
    static constexpr s32 kMaxCandidates = 10;   // scenes Load draws from
    static constexpr u32 kNumNatives = 15;
    static constexpr s32 kNumCharacters = 10;   // character slots a scene addresses
    static constexpr u32 kNoText = 0xFFFFFFFFu; // event 71's Type or Param of a trigger without that text
    static constexpr u32 kEffectOwnerTag = 0x4E495350u; // user data of the effects that end at the next Play
    static constexpr const char* kDictionaryPath = "art/nis/nis_dict.txt";
    static constexpr const char* kTriggerScriptPath = "art/presentation/nis_triggers.byte_code";

    // The one player, created on first use over the default dictionary and trigger script.
    static NisPlayer* Instance();
    // Reads the dictionary and the trigger script (either may be missing: no scenes, or no triggers) and allocates
    // the scene block.
    NisPlayer(const char* dictionaryPath = kDictionaryPath, const char* triggerScriptPath = kTriggerScriptPath);
    ~NisPlayer() override;

    // Game events 4 (goal: the scoring side becomes the winner side) and 13 (save: the keeper's side). `param` is
    // the player.
    static void EventHandler(Event* event, void* param);

    // Chooses a scene whose name contains `name`, starts with the target's filter and contains the extra name
    // filter, by chance among the first ten such, and queues its read. Nothing when none matches or the queue is
    // full.
    void Load(const char* name, NisTarget target, NisUseStadiumOffset offset);
    // False while the camera's move still runs or a chosen scene is not read yet; otherwise the loaded scenes
    // replace the playing ones, the camera takes a move of the first that has one, and true.
    bool Play();
    // Starts pending reads; in the cut-scene state advances the camera, the scenes and their triggers.
    void Update(float dt);
    // Poses the drawn snapshot: power-ups, characters and ball hidden, then each playing scene's shown.
    void Render() const;
    // Seconds left of the camera's move; 0 without one.
    float TimeLeft() const;
    // Drops every queued, loaded and playing scene and takes the camera off the stack (only after a Load). Reads in
    // flight are cancelled or, when already started, ignored when they complete.
    void Reset();
    // Posts game event 6 with the begin positions of the chosen scene (home: entries 0-3, away: entries 4-7).
    void PlayCharacterDirection();
    // Text every chosen scene name must contain (empty: none); cut to 127 characters.
    void SetExtraNameFilter(const char* text);
    // Ends every particle effect owned by the player.
    void ResetEffects();
    // Runs the trigger script's function of the scene (its name without the extension, else "all" and the name
    // past its first "_"), which adds the scene's triggers; none when neither exists.
    void LoadTriggers(Nis* nis);
    // The text at `offset` of the trigger script's string segment (how event 71's Type and Param name a trigger's
    // name and target); "" for an offset outside it.
    const char* TriggerText(u32 offset) const;
    // The offset of a text equal to `text` in that segment, so that a text from elsewhere (the presentation's own
    // event 71) names it the same way; kNoText when the segment holds none.
    u32 FindTriggerText(const char* text) const;

    // The character slot that plays animation `i` of a scene for `target` (0 home captain, 1-3 home sidekicks,
    // 4 away captain, 5-7 away sidekicks, 8 home keeper, 9 away keeper).
    s32 TargetToIndex(NisTarget target, int i) const;
    // Whether a scene of that name is played mirrored (x negated) for `target`.
    bool IsMirrored(NisTarget target, const char* name) const;
    // The prefix a scene chosen for `target` must start with; "" for none. The text lives until the next call.
    const char* GetTargetFilter(NisTarget target) const;

    // Parses dictionary text into at most `maxEntries` headers; returns how many. Never trusts the text: a
    // malformed entry ends the reading with an "Error: " line naming `pName` (the dictionary's path).
    static s32 ParseDictionary(const char* text, u32 size, NisHeader* out, s32 maxEntries,
                               const char* pName = kDictionaryPath);
    // The lower-cased level name of a stadium (the stadium filter and its offset key); "" when unknown.
    static const char* StadiumWorldName(s32 stadium);

    s32 DictSize() const { return mDictSize; }
    const NisHeader& DictEntry(s32 i) const { return mDict[i]; }
    const Nis* Playing(s32 slot) const { return mPlaying[slot]; }
    const Nis* Loaded(s32 slot) const { return mLoaded[slot]; }
    const NisHeader* Queued(s32 slot) const { return mLoadQueue[slot]; }
    const u8* Memory() const { return mMemory; }
    const zkVector3* BeginPositions() const { return mBeginPositions; }
    cAnimCamera& Camera() { return mCamera; }
    // The scene whose triggers the trigger script is adding; null outside that call.
    Nis* NisForTriggerLoading() const { return mNisForTriggerLoading; }

    s32 mMaxNumBallsVisible = 1;
    s32 mWinnerSide = 0; // the side that won the last goal, save or match (0 home, 1 away)

protected:
    void DoFunctionCall(u32 func) override;

private:
    friend class Nis;
    static void AsyncLoad(zkFile* file, void* end, u32 size, uintptr_t param);
    void StartReads();
    void Completed(zkFile* file, u8* data, u32 size, s32 slot);
    void DestroyScenes();
    // Cancels the reads not started yet and makes the started ones complete into nothing; empties the queue.
    void CancelReads();
    // The offset of `text` in the trigger script's string segment; kNoText for text outside it.
    u32 TriggerOffset(const char* text) const;

    bool mActive = false;
    s32 mDictSize = 0;
    NisHeader mDict[kMaxDictEntries];
    u8* mMemory = nullptr;
    bool mMemoryVirtual = false;
    Nis* mPlaying[kNumSlots] = {};
    Nis* mLoaded[kNumSlots] = {};
    NisHeader* mLoadQueue[kNumSlots] = {};
    bool mAsyncStarted[kNumSlots] = {};
    zkFile* mFiles[kNumSlots] = {};  // the open file of each started read
    u32 mGeneration = 0;             // changes at each Reset, so a late completion is known as stale
    bool mLoadingFromBack = false;
    s32 mUsedFromFront = 0;
    s32 mUsedFromBack = kBlockSize;
    cAnimCamera mCamera;
    Nis* mNisForTriggerLoading = nullptr;
    zkVector3 mBeginPositions[kNumCharacters] = {};
    char mExtraNameFilter[128] = {};
    void* mTriggerImage = nullptr;   // the trigger script, kept for the run: trigger names point into it
    mutable char mFilter[64] = {};
};

// Installs the cut-scene player's entry of the audio layer's services: the trigger texts of cut-scene events
// (start-up).
void InstallNisAudioServices();
