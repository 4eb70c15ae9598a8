// The goalkeeper's save library: the catalogue of save clips, measured once from the first keeper's clips and
// shared by both keepers, laid on a 7 x 5 grid over the goal mouth, and the searches that find the save, or the
// blend of up to four neighbouring saves, whose ball joint meets a point in the keeper's frame in time.
#pragma once

#include "engine/global/src/core/zkListContainer.h"
#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/math/math.h"

class Goalie;
class cPlayer;
class GoalieTweaks;

// One bit per save; a save has exactly one.
enum eSaveType : u32 {
    SAVE_TYPE_CATCH = 0x1,
    SAVE_TYPE_DIVE_CATCH = 0x2,
    SAVE_TYPE_DEFLECT = 0x4,
    SAVE_TYPE_DIVE_DEFLECT = 0x8,
    SAVE_TYPE_PUNCH = 0x10,
    SAVE_TYPE_LEG = 0x20,
    SAVE_TYPE_STS_STUN = 0x10000,
    SAVE_TYPE_STS_BLAST = 0x20000,
    SAVE_TYPE_STS_SPIN = 0x40000,
    SAVE_TYPE_MISS_CHIP = 0x100000,
};
constexpr u32 kSaveTypeCatches = SAVE_TYPE_CATCH | SAVE_TYPE_DIVE_CATCH;

enum eSaveAnimMilestone {
    SAVE_MILESTONE_CROUCH = 0,
    SAVE_MILESTONE_TAKEOFF,
    SAVE_MILESTONE_CONTACT,
    SAVE_MILESTONE_LAND,
    SAVE_MILESTONE_END,
    SAVE_MILESTONE_COUNT
};
enum eSaveBlendAnim {
    SAVE_BLEND_PRIMARY = 0,
    SAVE_BLEND_PRIMARY_UP,
    SAVE_BLEND_SECONDARY,
    SAVE_BLEND_SECONDARY_UP,
    MAX_SAVE_BLENDS
};
enum eSaveConnectDir { SAVE_CONNECT_UP = 0, SAVE_CONNECT_DOWN, SAVE_CONNECT_RIGHT, SAVE_CONNECT_LEFT, NUM_SAVE_CONNECTIONS };

// A row of the constant save table: the clip, the clip replacing it when the save is meant to fail, the clip
// played after it, its type bit and its neighbours (clip ids; -1 none). RIGHT neighbours lie at larger local y,
// UP neighbours higher.
struct SaveInfo {
    s32 mnAnimID;
    s32 mnFailAnimID;
    s32 mnRecoverAnimID;
    u32 muSaveType;
    s32 mConnectedSaveID[NUM_SAVE_CONNECTIONS];
    char mszName[16];
};
constexpr int kNumSaveInfoRows = 71; // the 70 saves and a last, never loaded, "Empty" row
extern const SaveInfo gSaveInfo[kNumSaveInfoRows];

// One save as measured from its clip. Positions are in the keeper's frame at the clip's start.
struct SaveData {
    s32 mnAnimID = -1;
    s32 mnRecoverAnimID = -1;
    u32 muSaveType = 0;
    SaveData* mpFailAnimData = nullptr;
    zkVector3 mv3SavePos = {};    // the ball joint at the contact milestone
    zkVector3 mv3TakeoffPos = {}; // the root on the ground at takeoff; zero without a takeoff trigger
    f32 mfDuration = 0.0f;        // seconds; delivered with the contact trigger
    f32 mfMilestonePercent[SAVE_MILESTONE_COUNT] = {}; // 0 when the clip lacks it; END is 1
    f32 mfFatigueValue = 0.0f;
    SaveData* mpConnectedSaveData[NUM_SAVE_CONNECTIONS] = {};
    zkVector3 mv3GroupMinCoords = {}; // the box of the chain or area it belongs to
    zkVector3 mv3GroupMaxCoords = {};
    char mszName[16] = {};
    s32 muIndex = 0; // row of gSaveInfo

    // Seconds from the clip's start to milestone m (0 when missing).
    f32 MilestoneTime(int m) const { return mfMilestonePercent[m] * mfDuration; }
    bool IsCatch() const { return (muSaveType & kSaveTypeCatches) != 0; }
};

// A search's answer: up to four blended saves, their weights, the blended milestone times and the playback
// scales that make every blended clip reach each milestone together.
struct SaveBlendInfo {
    f32 mfStartTime = 0.0f;
    f32 mfMilestoneTime[SAVE_MILESTONE_COUNT] = {};
    f32 mfMilestoneScale[MAX_SAVE_BLENDS][SAVE_MILESTONE_COUNT] = {};
    f32 mfSaveBlendPrimary = 0.0f;   // primary pair: 0 the lower save, 1 the upper
    f32 mfSaveBlendSecondary = 0.0f; // the same for the secondary pair
    f32 mfSaveBlendComposite = 0.0f; // 0 the primary pair, 1 the secondary
    SaveData* mpSaveData[MAX_SAVE_BLENDS] = {};
    zkVector3 mv3BlendedSavePos = {};
};

// One measured movement clip of the repositioning: lateral root travel over the clip, its length and speed.
struct SavePositionData {
    s32 mnAnimID = 0;
    f32 mfAnimDistance = 0.0f;
    f32 mfAnimTime = 0.0f;
    f32 mfAnimVelocity = 0.0f; // 0 for a clip without keys
};

using SaveList = zkListContainer<SaveData*>;

// A candidate cell of the near search.
struct MyMiniData {
    s32 dist = 0; // squared cell distance from the searched cell
    SaveList* list = nullptr;
};

// What the library reads of the keeper's clips: their length, their triggers and where the ball joint and the
// root are at a normalised time (root translation and turn applied, not placed in the world).
class SaveClipSource {
public:
    virtual ~SaveClipSource() = default;
    virtual f32 GetClipSeconds(s32 animID) const = 0;
    // Calls visitor(time fraction, clip seconds, trigger id, 0, user) for each trigger until it returns false.
    virtual void VisitTriggers(s32 animID, bool (*visitor)(f32, f32, u32, f32, void*), void* user) const = 0;
    virtual zkVector3 GetBallJointAt(s32 animID, f32 t) const = 0;
    virtual zkVector3 GetRootAt(s32 animID, f32 t) const = 0;
};

// The clips of a player built with a body and an animation inventory.
class CharacterClips final : public SaveClipSource {
public:
    explicit CharacterClips(const cPlayer* c);
    f32 GetClipSeconds(s32 animID) const override;
    void VisitTriggers(s32 animID, bool (*visitor)(f32, f32, u32, f32, void*), void* user) const override;
    zkVector3 GetBallJointAt(s32 animID, f32 t) const override;
    zkVector3 GetRootAt(s32 animID, f32 t) const override;

private:
    const cPlayer* mpCharacter;
};

// The library: static state only. Game thread only.
class GoalieSave {
public:
    // Builds the library from the keeper's clips and tuning; nothing when already built.
    static void InitData(Goalie* goalie);
    static void InitData(const SaveClipSource& clips, const GoalieTweaks& tweaks);
    // Frees it; nothing when not built. Pointers into it are void afterwards.
    static void ClearData();

    // The save (the blend's representative) that brings the ball joint to v3LocalPos within fTime seconds of
    // its crouch (or takeoff) milestone, searching the point's cell and, with bDoNearSearch, the cells around
    // it. Null when none; blendInfo then keeps what the last accepted candidate left.
    static SaveData* FindBestSave(SaveBlendInfo& blendInfo, const zkVector3& v3LocalPos, f32 fTime,
                                  bool bDoNearSearch, u32 uSaveType, bool bFromTakeoff);
    static SaveData* FindBestInList(SaveBlendInfo& blendInfo, SaveList& list, const zkVector3& v3LocalPos, f32 fTime,
                                    u32 uSaveType, bool bFromTakeoff);
    // Blends the saves around pSaveData toward v3TargetPos: slots, weights, milestone times and position (not the
    // start time or the scales). Returns the representative save.
    static SaveData* GetClosestBlendedPos(SaveBlendInfo& blendInfo, const zkVector3& v3TargetPos, SaveData* pSaveData);

    static SaveData* GetRandomSTSSaveData();
    static SaveData* GetSTSSpinMissData(bool bLeft);
    static SaveData* GetRandomSTSMissData(bool bCatchAnimOnly);
    static SaveData* GetMissChipSaveData(bool bLeft, bool bFar);

    // Reads the crouch, takeoff, contact and land triggers into the SaveData `pUserData`; always true.
    static bool TriggerCallback(f32 fTime, f32 fDuration, u32 uEventID, f32 unused, void* pUserData);

    // The record of animation `animID`, or null.
    static SaveData* FindByAnim(s32 animID);
    // The grid cell holding local point p (column 0..6 across, row 0..4 up) and its list.
    static void GetCell(const zkVector3& p, s32& column, s32& row);
    static SaveList& GetCellList(s32 column, s32 row);

    static bool mbInitialized;
    static u32 muNumSaveEntries;
    static SaveData* mpSaveTable;
    static u32 muNumPositionEntries;
    static SavePositionData* mpPositionTable;
    static u32 muSTSGoalIndexStart, muSTSGoalCount;
    static u32 muSTSMissIndexStart, muSTSMissCount;
    static u32 muSTSSaveIndexStart, muSTSSaveCount;
    static u32 muMissChipIndexStart, muMissChipCount;
    static f32 mfCrouchDuration; // seconds of GANIM_CROUCH
    static f32 mfCatchAllowDistSq;

    static constexpr u32 kTriggerCrouch = 0x56264bbe;
    static constexpr u32 kTriggerTakeoff = 0x0f9524ba;
    static constexpr u32 kTriggerContact = 0xcf84e7cd;
    static constexpr u32 kTriggerLand = 0x045424b9;

private:
    static void AddToGrid(SaveData* s);
    static void AddChainToGrid(SaveData* s, bool bVertical);
    static void AddSegmentToGrid(SaveData* a, SaveData* b);
    static void AddAreaToGrid(SaveData* s);
    static void AddToCell(SaveData* s, const zkVector3& p);
};

// The six measured movement clips of the position table.
extern const s32 gPositionAnimID[6];
