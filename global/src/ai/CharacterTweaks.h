// Character tuning sets, one file per character class: what every player needs, and what fielders and
// goalkeepers add.
#pragma once

#include "engine/global/src/math/math.h"
#include "global/src/ai/TweaksBase.h"

// The built-in character values that no file sets, in field order: the player's, then the fielder's.
constexpr int kNumBuiltInTweaks = 23;
// A const array is local to its source file by default in C++. This extern declaration, seen
// before the definition, is what gives the array external linkage.
extern const float g_pTweaks[kNumBuiltInTweaks];

// The part that fielders and goalkeepers share. A set is complete once its constructor returns,
// and the fields are public and plain, so a value written from outside lasts until the next Init
// overwrites it.
class PlayerTweaks : public TweaksBase {
public:
    explicit PlayerTweaks(const char* fileName);
    // Virtual, so a call through a base pointer on a finished object refills the whole set,
    // including the derived fields.
    void Init() override;

    static std::span<const TweakKey<PlayerTweaks>> Keys();

    float fJoggingSpeed = 0;
    float fRunningSpeed = 0;
    float fPhysCapsuleHeight = 0;
    float fPhysCapsuleRadius = 0;
    float fRunningDirectionSeekSpeed = 0;
    // Set from g_pTweaks[0], which is 4000, for fielders and goalkeepers alike; its partner
    // fRunningDirectionSeekSpeed comes from a key.
    float fRunningDirectionSeekFalloff = 0;
    float fPassGroundSpeedMax = 0;
    float fPassGroundSpeedMin = 0;
    float fPassVolleySpeedMax = 0;
    float fPassVolleySpeedMin = 0;
};

// Adds the fielder's movement, shooting, chance and behaviour values. The running fields come in
// families (plain, strafe, turbo, WB, WB turbo), each mixing keyed speeds with built-in
// accelerations and falloffs.
class FielderTweaks : public PlayerTweaks {
public:
    explicit FielderTweaks(const char* fileName);
    void Init() override;

    // The fielder's own keys (the file also holds the player keys, first).
    static std::span<const TweakKey<FielderTweaks>> Keys();

    // This field and the two after it are built in (25, 20 and 9.5), so editing a class's file
    // does not change them.
    float fRunningAccel = 0;
    float fRunningDecel = 0;
    float fRunningStopDecel = 0;
    float fRunningStrafeDirectionSeekSpeed = 0;
    float fRunningStrafeDirectionSeekFalloff = 0;
    float fRunningStrafeSpeed = 0;
    float fRunningBackwardsSpeed = 0;
    float fRunningStrafeAccel = 0;
    float fRunningStrafeDecel = 0;
    float fRunningTurboDirectionSeekSpeed = 0;
    float fRunningTurboDirectionSeekFalloff = 0;
    float fRunningTurboSpeed = 0;
    float fRunningTurboAccel = 0;
    float fRunningTurboDecel = 0;
    float fRunningWBDirectionSeekSpeed = 0;
    float fRunningWBDirectionSeekFalloff = 0;
    float fRunningWBSpeed = 0;
    float fRunningWBAccel = 0;
    float fRunningWBDecel = 0;
    float fRunningWBStopDecel = 0;
    float fRunningWBTurboDirectionSeekSpeed = 0;
    float fRunningWBTurboDirectionSeekFalloff = 0;
    // The three levels are separate keys, with 6.5, 7 and 7.5 in the key table. Nothing in Init
    // enforces that they rise from level to level.
    float fRunningWBTurboSpeedLevel1 = 0;
    float fRunningWBTurboSpeedLevel2 = 0;
    float fRunningWBTurboSpeedLevel3 = 0;
    float fRunningWBTurboAccel = 0;
    float fRunningWBTurboDecel = 0;
    // The three turn values are built in (5.5, 22.5 and 14), although the speeds of the three
    // turbo levels are keys.
    float fRunningWBTurboTurnSpeed = 0;
    float fRunningWBTurboTurnAccel = 0;
    float fRunningWBTurboTurnDecel = 0;
    float fShotWindupDirectionSeekSpeed = 0;
    float fShotWindupDirectionSeekFalloff = 0;
    float fShotWindupDecel = 0;
    float fCaptainS2SNisBeginFrame = 0;
    float fCaptainS2SNisEndFrame = 0;
    float fS2SKickFrame = 0;
    float fS2S1stJumpFrame = 0;
    // The seven chances from here to fNChanceForFusebug are whole numbers read through INT rows;
    // the two after them are floats read through FLOAT rows.
    s32 nChanceForRedPuck = 0;
    s32 nChanceForGreenPuck = 0;
    s32 nChanceForBarboPuck = 0;
    s32 nChanceForFreezePuck = 0;
    s32 nChanceForTonic = 0;
    s32 nChanceForSlick = 0;
    s32 nChanceForFusebug = 0;
    float fChanceForBig = 0;
    float fChanceForMultiples = 0;
    float fAggression = 0;
    float fShooting = 0;
    float fPassing = 0;
    float fDekeing = 0;
    float fShotMinSpeed = 0;
    float fShotMaxSpeed = 0;
    float fShotChipMinSpeed = 0;
    float fShotChipMaxSpeed = 0;
};

// Adds throwing, kicking, saving, fatigue and attack values to the player part. It does not derive
// from FielderTweaks, so strafe, turbo and WB fields do not exist for a goalkeeper.
class GoalieTweaks : public PlayerTweaks {
public:
    // The default file name suits the single template that all goalkeeper classes share.
    explicit GoalieTweaks(const char* fileName = "goalie.ini");
    void Init() override;

    // The goalkeeper's own keys (the file also holds the player keys, first).
    static std::span<const TweakKey<GoalieTweaks>> Keys();

    float fThrowingDirectionSeekSpeed = 0;
    float fThrowingDirectionSeekFalloff = 0;
    float fKickDistanceMin = 0;
    float fOverhandThrowDistanceMin = 0;
    float fKickVelocityMin = 0;
    float fKickVelocityMax = 0;
    float fKickAngleMin = 0;
    float fKickAngleMax = 0;
    float fFatigueRecoverRate = 0;
    float fFatigueCatchThreshold = 0;
    float fCatchSaveMaxSpeed = 0;
    float fGoalieBallTime = 0;
    float fGoalieStunTimeMin = 0;
    float fGoalieStunTimeMax = 0;
    float fLooseBallShotDistance = 0;
    float fLooseBallChaseDistance = 0;
    float fSaveDirectionSeekSpeed = 0;
    float fSaveDirectionSeekFalloff = 0;
    float fSaveBackRunTimeScale = 0;
    float fSaveIgnoreMargin = 0;
    float fSaveMissDelay = 0;
    float fLobShotStumbleChance = 0;
    float fInterceptSaveTolerance = 0;
    float fSaveCatchTolerance = 0;
    float fShotFatigueDefault = 0;
    float fShotFatigueStandCatch = 0;
    float fShotFatigueDiveCatch = 0;
    float fShotFatigueStandDeflect = 0;
    float fShotFatigueDiveDeflect = 0;
    float fShotFatigueStandPunch = 0;
    float fShotFatigueLegSave = 0;
    float fShotFatigueSTSSave = 0;
    float fShotFatigueSTSStun = 0;
    // Has no key of its own: GoalieTweaks::Init recomputes it on each call, and changing one of
    // the nine inputs afterwards does not update it.
    float fShotFatigueMax = 0; // the largest of the nine shot-fatigue values
    float fSTSAttackCloseDistance = 0;
    float fSTSAttackMaxDistance = 0;
    float fSTSAttackChancePerFrame = 0;
    float fSTSAttackBallVelMult = 0;
    float fPounceRange = 0;
    float fPounceDekeChance = 0;
};
