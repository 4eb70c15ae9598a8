// The power-up tables: the live thrown objects by slot (g_pPowerups, declared with PowerupBase), the pool of model
// clones and the kinds' object memory; their set-up when a stadium loads; the award of a power-up to a team; the
// sound table of every kind and the functions that play it.
#pragma once

#include "engine/global/src/math/math.h"
#include "global/src/ai/PowerupBase.h"
#include "global/src/ai/PowerupTypes.h"
#include "global/src/db/GameSettings.h"

class DrawableObject;
class cFielder;
class FielderTweaks;
class GameTweaks;

constexpr int kNumThrownPowerupKinds = 6;  // POWERUP_GREEN_PUCK to POWERUP_FUSEBUG: the kinds with objects
constexpr int kNumPowerupModelsPerKind = 25;
constexpr int kNumPowerupModels = kNumThrownPowerupKinds * kNumPowerupModelsPerKind;

// The model clones of the current stadium: row k (entries 25k to 25k + 24) belongs to kind k. mFree 1: the model
// is free; 0: a live object has it, or the row has no model (its master was missing). The pool owns the clones.
struct PowerupModelPool {
    PowerupModelPool() = default;
    ~PowerupModelPool();
    PowerupModelPool(const PowerupModelPool&) = delete;
    PowerupModelPool& operator=(const PowerupModelPool&) = delete;

    int mNum = 0; // models made
    DrawableObject* mObjs[kNumPowerupModels] = {};
    u8 mFree[kNumPowerupModels] = {};
};
extern PowerupModelPool powerupModelPool;

// The sound table: per kind, per sound event, a world sound id or -1 for none.
extern const s32 powerupSounds[POWERUP_NUM_TYPES][PWRUP_SOUND_NUM];

// Stadium set-up: clones 25 models of each thrown kind's master model in the current world, hides the masters,
// names the clones "powerup_generated_<n>" and adds them to the world. A missing master is reported and that
// kind's objects live without a model.
void InitializePowerups();
// Gives back the empty blocks of the kinds' slot pools.
void CompactPowerups();
// The live object whose registry id (its model's name hash) is `id`, or null.
PowerupBase* FindPowerUp(u32 id);

// The custom power-up set of the cheat options (CP_OFF without a game database).
CustomPowerups CurrentCustomPowerups();
// A fielder's power-up tuning (its chances, big and multiples), or null when it has none.
const FielderTweaks* PowerupTweaksOf(const cFielder* fielder);

// The award's steps (AwardPowerup runs them in this order).
// The cumulative thresholds T1 to T9 (index 1 to 9; index 0 unused) of `team`: the kinds' weights from the game
// tuning and the team's captain and fielder 1, shifted by the score term s (`scoreTerm` receives it).
void BuildPowerupAwardThresholds(const cTeam& team, const GameTweaks& tweaks, int (&thresholds)[10],
                                 int* scoreTerm = nullptr);
// The kind that `roll` picks from the thresholds under the custom power-up set (which zeroes thresholds in place).
ePowerUpType PickAwardedPowerup(int (&thresholds)[10], int roll, CustomPowerups custom);
// How many objects an award of `kind` gives for a draw r in 0 to below 1, with the captain's tuning (or none).
int PowerupAwardCount(ePowerUpType kind, float r, const GameTweaks& tweaks, const FielderTweaks* captain,
                      CustomPowerups custom);
