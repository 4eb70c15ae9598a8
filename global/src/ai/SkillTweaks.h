// The AI skill tuning of one team side, read from the file of its difficulty. Two sets exist for the whole run
// (home and away); each tuned value is an entry of the set's list, found in the file by its key.
#pragma once

#include "global/src/ai/PowerupTypes.h"
#include "global/src/ai/TweaksBase.h"
#include "global/src/db/GameIDs.h"

// One tuned value: its key and the field it sets.
struct SkillTweak {
    SkillTweak* next = nullptr;
    char mNameInFile[128] = {};
    float* mpValue = nullptr;
};

// The situations of the power-up use chances, keyed "<situation> <power-up> Chance".
constexpr int kNumPowerupSituations = 3;
extern const char* const g_sPowerupSituationNames[kNumPowerupSituations];

// The skill file of each difficulty, indexed by eDifficultyID.
constexpr int kNumDifficulties = 7;
extern const char* const g_sDifficultyFileNames[kNumDifficulties];

class SkillTweaks {
public:
    static constexpr int kNumValueKeys = 39;
    static constexpr int kNumTweaks = kNumValueKeys + kNumPowerupSituations * POWERUP_NUM_TYPES;

    // Every value 0.5 until Init; the list is built here and points into this object, so a set is never copied.
    SkillTweaks();
    virtual ~SkillTweaks() = default;
    SkillTweaks(const SkillTweaks&) = delete;
    SkillTweaks& operator=(const SkillTweaks&) = delete;

    // Loads the set of `difficulty`. With `interpolate`, the medium set is the mean of the easy and hard files
    // (its own file is not read). A difficulty outside the table is reported and leaves every value 0.5.
    virtual void Init(eDifficultyID difficulty, bool interpolate);
    // The hook for a debug tweaker; nothing in this build.
    void HookupTweakeables(int side);

    // The home (0) or away (1) set; any other side is reported and gives the home set.
    static SkillTweaks& GetSkillTweaks(int side);

    // The float keys before the power-up chances, in list order.
    static std::span<const TweakKey<SkillTweaks>> ValueKeys();
    // The key of power-up use chance `index` (situation-major, kinds in ePowerUpType order) into `out`.
    static void PowerupChanceKey(int index, char (&out)[128]);

    SkillTweak* GetFirstTweak() const { return mSkillTweaksList; }

    float Off_Avoidance = 0.5f;
    float Off_DekeChance = 0.5f;
    float Off_GroundPassChance = 0.5f;
    float Off_VolleyPassChance = 0.5f;
    float Off_ShootingChance = 0.5f;
    float Off_ChipShotChance = 0.5f;
    float Off_CaptainS2SChance = 0.5f;
    float Off_GroundOneTimerChance = 0.5f;
    float Off_VolleyOneTimerChance = 0.5f;
    float Off_OneTouchGroundPassChance = 0.5f;
    float Off_OneTouchVolleyPassChance = 0.5f;
    float Off_PassReceiveHitChance = 0.5f;
    float Off_PassReceivePowerupChance = 0.5f;
    float Off_WindupDekeChance = 0.5f;
    float Off_WindupPassChance = 0.5f;
    float Off_WindupPowerupChance = 0.5f;
    float Off_CutAndBreakChance = 0.5f;
    float Off_TurboChance = 0.5f;
    float Def_BlockPassChance = 0.5f;
    float Def_BlockShotChance = 0.5f;
    float Def_SlideAttackChance = 0.5f;
    float Def_HeavyAttackChance = 0.5f;
    float Def_VolleyPassDefendChance = 0.5f;
    float Def_Marking = 0.5f;
    float Loose_HeavyAttackChance = 0.5f;
    float Loose_ShotChance = 0.5f;
    float Loose_GroundPassChance = 0.5f;
    float Loose_VolleyPassChance = 0.5f;
    float Shoot_CaptainS2SFirstButtonChance = 0.5f;
    float Shoot_CaptainS2SSecondButtonChance = 0.5f;
    float fShotValue1 = 0.5f;
    float fShotValue2 = 0.5f;
    float fShotValue3 = 0.5f;
    float fShotChance0 = 0.5f;
    float fShotChance1 = 0.5f;
    float fShotChance2 = 0.5f;
    float fShotChance3 = 0.5f;
    float fShotChance4 = 0.5f;
    float fSTSWindupTime = 0.5f;
    float PowerupUsageChance[kNumPowerupSituations][POWERUP_NUM_TYPES] = {};
    char mszFileName[32] = {};

private:
    void SetAllToDefault();

    SkillTweak mTweaks[kNumTweaks];
    SkillTweak* mSkillTweaksList = nullptr; // head
    SkillTweak* mSkillTweaksListTail = nullptr;
};

extern SkillTweaks g_sSkillTweaks[2];
