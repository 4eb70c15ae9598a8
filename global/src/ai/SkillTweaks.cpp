// Skill tuning: the list of tuned values, loading by difficulty and the medium blend.
#include "global/src/ai/SkillTweaks.h"

#include "engine/global/src/core/zkDebug.h"

#include <cstdio>
#include <cstring>

// Loads a side's skill values through a linked list of keys and pointers instead of naming each
// field. The constructor builds the list once, value keys first and power-up chances after them,
// and Init walks it to set defaults, to blend two difficulties or to read a file. GetSkillTweaks
// then hands out the two global sets by reference, so a later Init of a set shows through
// references already held.
const char* const g_sPowerupSituationNames[kNumPowerupSituations] = {"Offensive", "Defensive", "Loose"};
// Init indexes this with the difficulty, so the order must follow eDifficultyID. Names must stay
// below 32 characters, or the copy into mszFileName is cut short and the wrong file name is
// opened.
const char* const g_sDifficultyFileNames[kNumDifficulties] = {
    "DifficultyBraindead.ini", "Difficulty0.ini", "Difficulty1.ini", "Difficulty2.ini",
    "Difficulty3.ini",         "DifficultySuperhuman.ini", "DifficultyHuman.ini"};

SkillTweaks g_sSkillTweaks[2];

namespace {
using Set = SkillTweaks;
// The row order is the list order. A new value needs its field in the header, a row here and a
// higher kNumValueKeys. Init and the constructor use kSkillDefault, not the default in the row, so
// changing a single 0.5 here does not change what they set.
constexpr TweakKey<Set> kKeys[] = {
    ZK_TWEAK("Avoidance Effectiveness", FLOAT, 0.5, Off_Avoidance),
    ZK_TWEAK("Deke Chance", FLOAT, 0.5, Off_DekeChance),
    ZK_TWEAK("Ground Pass Chance", FLOAT, 0.5, Off_GroundPassChance),
    ZK_TWEAK("Volley Pass Chance", FLOAT, 0.5, Off_VolleyPassChance),
    ZK_TWEAK("Shooting Chance", FLOAT, 0.5, Off_ShootingChance),
    ZK_TWEAK("Chip Shot Chance", FLOAT, 0.5, Off_ChipShotChance),
    ZK_TWEAK("Captain ShootToScore Chance", FLOAT, 0.5, Off_CaptainS2SChance),
    ZK_TWEAK("Ground OneTimer Chance", FLOAT, 0.5, Off_GroundOneTimerChance),
    ZK_TWEAK("Volley OneTimer Chance", FLOAT, 0.5, Off_VolleyOneTimerChance),
    ZK_TWEAK("OneTouch Ground Pass Chance", FLOAT, 0.5, Off_OneTouchGroundPassChance),
    ZK_TWEAK("OneTouch Volley Pass Chance", FLOAT, 0.5, Off_OneTouchVolleyPassChance),
    ZK_TWEAK("PassReceive Hit Chance", FLOAT, 0.5, Off_PassReceiveHitChance),
    ZK_TWEAK("PassReceive Powerup Chance", FLOAT, 0.5, Off_PassReceivePowerupChance),
    ZK_TWEAK("Windup Deke Chance", FLOAT, 0.5, Off_WindupDekeChance),
    ZK_TWEAK("Windup Pass Chance", FLOAT, 0.5, Off_WindupPassChance),
    ZK_TWEAK("Windup Powerup Chance", FLOAT, 0.5, Off_WindupPowerupChance),
    ZK_TWEAK("Cut And Break Chance", FLOAT, 0.5, Off_CutAndBreakChance),
    ZK_TWEAK("Turbo With Ball Chance", FLOAT, 0.5, Off_TurboChance),
    ZK_TWEAK("Block Pass Chance", FLOAT, 0.5, Def_BlockPassChance),
    ZK_TWEAK("Block Shot Chance", FLOAT, 0.5, Def_BlockShotChance),
    ZK_TWEAK("Slide Attack Chance", FLOAT, 0.5, Def_SlideAttackChance),
    ZK_TWEAK("Heavy Attack Chance", FLOAT, 0.5, Def_HeavyAttackChance),
    ZK_TWEAK("Defend VolleyPass Chance", FLOAT, 0.5, Def_VolleyPassDefendChance),
    ZK_TWEAK("Marking Effectiveness", FLOAT, 0.5, Def_Marking),
    ZK_TWEAK("Loose Heavy Attack Chance", FLOAT, 0.5, Loose_HeavyAttackChance),
    ZK_TWEAK("Loose Shot Chance", FLOAT, 0.5, Loose_ShotChance),
    ZK_TWEAK("Loose Ground Pass Chance", FLOAT, 0.5, Loose_GroundPassChance),
    ZK_TWEAK("Loose Volley Pass Chance", FLOAT, 0.5, Loose_VolleyPassChance),
    ZK_TWEAK("Captain S2S Perfect First Button Chance", FLOAT, 0.5, Shoot_CaptainS2SFirstButtonChance),
    ZK_TWEAK("Captain S2S Perfect Second Button Chance", FLOAT, 0.5, Shoot_CaptainS2SSecondButtonChance),
    ZK_TWEAK("Shot Value 1", FLOAT, 0.5, fShotValue1),
    ZK_TWEAK("Shot Value 2", FLOAT, 0.5, fShotValue2),
    ZK_TWEAK("Shot Value 3", FLOAT, 0.5, fShotValue3),
    ZK_TWEAK("Shot Chance 0", FLOAT, 0.5, fShotChance0),
    ZK_TWEAK("Shot Chance 1", FLOAT, 0.5, fShotChance1),
    ZK_TWEAK("Shot Chance 2", FLOAT, 0.5, fShotChance2),
    ZK_TWEAK("Shot Chance 3", FLOAT, 0.5, fShotChance3),
    ZK_TWEAK("Shot Chance 4", FLOAT, 0.5, fShotChance4),
    ZK_TWEAK("STS Windup Time", FLOAT, 0.5, fSTSWindupTime),
};
// With too few rows the constructor would read past the table; with too many, the last ones would
// never enter the list.
static_assert(sizeof(kKeys) / sizeof(kKeys[0]) == SkillTweaks::kNumValueKeys);
constexpr float kSkillDefault = 0.5f;
} // namespace

std::span<const TweakKey<SkillTweaks>> SkillTweaks::ValueKeys()
{
    return kKeys;
}

// The index is situation * POWERUP_NUM_TYPES + kind, so POWERUP_NUM_TYPES + 2 is kind 2 of
// "Defensive". It must lie below kNumPowerupSituations * POWERUP_NUM_TYPES, as it is not checked
// here.
void SkillTweaks::PowerupChanceKey(int index, char (&out)[128])
{
    std::snprintf(out, sizeof(out), "%s %s Chance", g_sPowerupSituationNames[index / POWERUP_NUM_TYPES],
                  GetPowerupName(index % POWERUP_NUM_TYPES));
}

SkillTweaks::SkillTweaks()
{
    for (int i = 0; i < kNumTweaks; ++i) {
        SkillTweak& t = mTweaks[i];
        if (i < kNumValueKeys) {
            std::snprintf(t.mNameInFile, sizeof(t.mNameInFile), "%s", kKeys[i].info.key);
            // Points into this very object and is written as a float, so each row must name a
            // float field.
            t.mpValue = static_cast<float*>(kKeys[i].field(*this));
        } else {
            const int p = i - kNumValueKeys;
            PowerupChanceKey(p, t.mNameInFile);
            t.mpValue = &PowerupUsageChance[p / POWERUP_NUM_TYPES][p % POWERUP_NUM_TYPES];
        }
        // Appending at the tail keeps the list in key order, which the blend in Init relies on.
        if (mSkillTweaksListTail != nullptr)
            mSkillTweaksListTail->next = &t;
        else
            mSkillTweaksList = &t;
        mSkillTweaksListTail = &t;
    }
    // Has to follow the loop, since it walks the finished list. It also lifts the power-up
    // chances, which start at 0, to 0.5.
    SetAllToDefault();
}

void SkillTweaks::SetAllToDefault()
{
    for (SkillTweak* t = mSkillTweaksList; t != nullptr; t = t->next)
        *t->mpValue = kSkillDefault;
}

void SkillTweaks::Init(eDifficultyID difficulty, bool interpolate)
{
    // Comes before the range check so that a rejected difficulty leaves defaults, not the values
    // of an earlier load.
    SetAllToDefault();
    if (difficulty < 0 || difficulty >= kNumDifficulties) {
        zkPrintf("Error: SkillTweaks: difficulty %d has no skill file; every skill value is %g\n",
                 static_cast<int>(difficulty), static_cast<double>(kSkillDefault));
        mszFileName[0] = 0;
        return;
    }
    std::snprintf(mszFileName, sizeof(mszFileName), "%s", g_sDifficultyFileNames[difficulty]);

    if (interpolate && difficulty == DIFF_MEDIUM) {
        // Two temporary sets hold the files to blend. Passing false makes each read its own file,
        // and neither is medium, so this branch is not entered again.
        SkillTweaks easy;
        SkillTweaks hard;
        easy.Init(DIFF_EASY, false);
        hard.Init(DIFF_HARD, false);
        // The three lists have the same length and key order, so stepping them together pairs
        // equal keys and testing one for the end is enough. An easy 0.2 and a hard 0.6 give 0.4.
        for (SkillTweak *t = mSkillTweaksList, *e = easy.mSkillTweaksList, *h = hard.mSkillTweaksList; t != nullptr;
             t = t->next, e = e->next, h = h->next)
            *t->mpValue = *e->mpValue + 0.5f * (*h->mpValue - *e->mpValue);
        return;
    }

    TweakStore store(mszFileName);
    for (SkillTweak* t = mSkillTweaksList; t != nullptr; t = t->next)
        *t->mpValue = static_cast<float>(store.Read(t->mNameInFile, eTweakType::FLOAT, kSkillDefault));
}

void SkillTweaks::HookupTweakeables(int)
{
}

SkillTweaks& SkillTweaks::GetSkillTweaks(int side)
{
    // Must precede the lookup, as the array has only two entries.
    if (side != 0 && side != 1) {
        zkPrintf("Error: SkillTweaks: no skill set for side %d; the home set is used\n", side);
        return g_sSkillTweaks[0];
    }
    return g_sSkillTweaks[side];
}
