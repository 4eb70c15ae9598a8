// The character tuning sets: key tables, built-in values and the goalkeeper's fatigue maximum.
#include "global/src/ai/CharacterTweaks.h"

#include <algorithm>

// Fills the tuning sets that players, fielders and goalkeepers read. Each set starts with a key
// table that ties the key names of the class's file to fields. Values that no file sets come from
// the array below by fixed index, so a position here and its index in the Init functions must
// change together. Construction runs from the base class down, and each derived Init repeats the
// player step before adding its own fields. The goalkeeper's fatigue maximum comes last, because
// it is computed from fields the key pass has just filled.
const float g_pTweaks[kNumBuiltInTweaks] = {4000, 25, 20, 9.5, 4000, 17.5, 17.5, 2600, 22.5, 18, 3200, 25, 18, 10, 2600, 20, 20, 5.5, 22.5, 14, 75000, 4000, 10};

namespace {
namespace player {
using Set = PlayerTweaks;
// Nine of the ten player fields. The tenth, fRunningDirectionSeekFalloff, has no key because
// PlayerTweaks::Init takes it from g_pTweaks[0]. Key text and field name do not always agree:
// "Capsule Width" fills fPhysCapsuleRadius and "Running Turn Speed" fills
// fRunningDirectionSeekSpeed, so look a key up here instead of guessing its field.
constexpr TweakKey<Set> kKeys[] = {
    ZK_TWEAK("Jog Speed", FLOAT, 1.6, fJoggingSpeed),
    ZK_TWEAK("Running Speed", FLOAT, 6.25, fRunningSpeed),
    ZK_TWEAK("Capsule Height", FLOAT, 0.5, fPhysCapsuleHeight),
    ZK_TWEAK("Capsule Width", FLOAT, 0.3, fPhysCapsuleRadius),
    ZK_TWEAK("Running Turn Speed", FLOAT, 105000, fRunningDirectionSeekSpeed),
    ZK_TWEAK("Pass Ground Speed Max", FLOAT, 16, fPassGroundSpeedMax),
    ZK_TWEAK("Pass Ground Speed Min", FLOAT, 5.5, fPassGroundSpeedMin),
    ZK_TWEAK("Pass Volley Speed Max", FLOAT, 14, fPassVolleySpeedMax),
    ZK_TWEAK("Pass Volley Speed Min", FLOAT, 5.5, fPassVolleySpeedMin),
};
} // namespace player

namespace fielder {
using Set = FielderTweaks;
// 32 of the 54 fields FielderTweaks adds; the other 22 are built in. One movement mode can be
// split between the two: turbo speed and turbo turn speed are keys, while turbo falloff,
// acceleration and deceleration come from g_pTweaks[7] to [9]. The seven INT rows bind s32 fields
// and the FLOAT rows bind float fields, so a field's type and its row have to change together.
constexpr TweakKey<Set> kKeys[] = {
    ZK_TWEAK("Strafe Turn Speed", FLOAT, 140000, fRunningStrafeDirectionSeekSpeed),
    ZK_TWEAK("Strafe Speed", FLOAT, 3.5, fRunningStrafeSpeed),
    ZK_TWEAK("Run Backwards Speed", FLOAT, 4, fRunningBackwardsSpeed),
    ZK_TWEAK("Turbo Turn Speed", FLOAT, 65000, fRunningTurboDirectionSeekSpeed),
    ZK_TWEAK("Turbo Speed", FLOAT, 7.5, fRunningTurboSpeed),
    ZK_TWEAK("WB Run Turn Speed", FLOAT, 90000, fRunningWBDirectionSeekSpeed),
    ZK_TWEAK("WB Run Speed", FLOAT, 6, fRunningWBSpeed),
    ZK_TWEAK("WB Run Turbo Turn Speed", FLOAT, 70000, fRunningWBTurboDirectionSeekSpeed),
    ZK_TWEAK("WB Run Turbo Level 1 Speed", FLOAT, 6.5, fRunningWBTurboSpeedLevel1),
    ZK_TWEAK("WB Run Turbo Level 2 Speed", FLOAT, 7, fRunningWBTurboSpeedLevel2),
    ZK_TWEAK("WB Run Turbo Level 3 Speed", FLOAT, 7.5, fRunningWBTurboSpeedLevel3),
    ZK_TWEAK("S2S Nis Begin Frame", FLOAT, 9, fCaptainS2SNisBeginFrame),
    ZK_TWEAK("S2S Nis End Frame", FLOAT, 9, fCaptainS2SNisEndFrame),
    ZK_TWEAK("S2S Kick Frame", FLOAT, 9, fS2SKickFrame),
    ZK_TWEAK("S2S 1st Jump Frame", FLOAT, 9, fS2S1stJumpFrame),
    ZK_TWEAK("Red Puck Chance", INT, 23, nChanceForRedPuck),
    ZK_TWEAK("Green Puck Chance", INT, 23, nChanceForGreenPuck),
    ZK_TWEAK("Barbo Puck Chance", INT, 23, nChanceForBarboPuck),
    ZK_TWEAK("Freeze Puck Chance", INT, 23, nChanceForFreezePuck),
    ZK_TWEAK("Tonic Chance", INT, 23, nChanceForTonic),
    ZK_TWEAK("Slick Chance", INT, 23, nChanceForSlick),
    ZK_TWEAK("Fusebug Chance", INT, 23, nChanceForFusebug),
    ZK_TWEAK("Big Chance", FLOAT, 23, fChanceForBig),
    ZK_TWEAK("Multiples Chance", FLOAT, 23, fChanceForMultiples),
    ZK_TWEAK("Aggression", FLOAT, 0.5, fAggression),
    ZK_TWEAK("Shooting", FLOAT, 0.5, fShooting),
    ZK_TWEAK("Passing", FLOAT, 0.5, fPassing),
    ZK_TWEAK("Dekeing", FLOAT, 0.5, fDekeing),
    ZK_TWEAK("Shot Min Speed", FLOAT, 0, fShotMinSpeed),
    ZK_TWEAK("Shot Max Speed", FLOAT, 0, fShotMaxSpeed),
    ZK_TWEAK("Chip Shot Min Speed", FLOAT, 0, fShotChipMinSpeed),
    ZK_TWEAK("Chip Shot Max Speed", FLOAT, 0, fShotChipMaxSpeed),
};
} // namespace fielder

namespace goalie {
using Set = GoalieTweaks;
// Covers every field GoalieTweaks adds except fShotFatigueMax, which Init derives. Unlike the
// running falloffs, the throwing and save falloffs are keys here, so the goalkeeper's own part
// takes nothing from g_pTweaks.
constexpr TweakKey<Set> kKeys[] = {
    ZK_TWEAK("Throwing Turn Speed", FLOAT, 50000, fThrowingDirectionSeekSpeed),
    ZK_TWEAK("Throwing Turn falloff", FLOAT, 4000, fThrowingDirectionSeekFalloff),
    ZK_TWEAK("Minimum Kick Distance", FLOAT, 13, fKickDistanceMin),
    ZK_TWEAK("Minimum Overhand Throw Distance", FLOAT, 7, fOverhandThrowDistanceMin),
    ZK_TWEAK("Minimum Kick Velocity", FLOAT, 12, fKickVelocityMin),
    ZK_TWEAK("Maximum Kick Velocity", FLOAT, 16, fKickVelocityMax),
    ZK_TWEAK("Minimum Kick Angle", FLOAT, 50, fKickAngleMin),
    ZK_TWEAK("Maximum Kick Angle", FLOAT, 60, fKickAngleMax),
    ZK_TWEAK("Fatigue Recover Rate", FLOAT, 1, fFatigueRecoverRate),
    ZK_TWEAK("Fatigue Catch Threshold", FLOAT, 60, fFatigueCatchThreshold),
    ZK_TWEAK("Catch Save Max Speed", FLOAT, 0.5, fCatchSaveMaxSpeed),
    ZK_TWEAK("Goalie Ball Time", FLOAT, 5, fGoalieBallTime),
    ZK_TWEAK("Min STS Stun Time", FLOAT, 1.5, fGoalieStunTimeMin),
    ZK_TWEAK("Max STS Stun Time", FLOAT, 3, fGoalieStunTimeMax),
    ZK_TWEAK("Loose Ball Shot Distance", FLOAT, 10, fLooseBallShotDistance),
    ZK_TWEAK("Loose Ball Chase Distance", FLOAT, 4, fLooseBallChaseDistance),
    ZK_TWEAK("Save Turn Speed", FLOAT, 100000, fSaveDirectionSeekSpeed),
    ZK_TWEAK("Save Turn Falloff", FLOAT, 4000, fSaveDirectionSeekFalloff),
    ZK_TWEAK("Save Back Run Scale", FLOAT, 1.5, fSaveBackRunTimeScale),
    ZK_TWEAK("Save Ignore Margin", FLOAT, 1, fSaveIgnoreMargin),
    ZK_TWEAK("Miss Save Delay", FLOAT, 0.1, fSaveMissDelay),
    ZK_TWEAK("Lob Shot Stumble Chance", FLOAT, 0.3, fLobShotStumbleChance),
    ZK_TWEAK("Intercept Save Tolerance", FLOAT, 0.5, fInterceptSaveTolerance),
    ZK_TWEAK("Catch Save Tolerance", FLOAT, 0.7, fSaveCatchTolerance),
    ZK_TWEAK("Shot Fatigue Default", FLOAT, 10, fShotFatigueDefault),
    ZK_TWEAK("Shot Fatigue Stand Catch", FLOAT, 5, fShotFatigueStandCatch),
    ZK_TWEAK("Shot Fatigue Dive Catch", FLOAT, 10, fShotFatigueDiveCatch),
    ZK_TWEAK("Shot Fatigue Stand Deflection", FLOAT, 5, fShotFatigueStandDeflect),
    ZK_TWEAK("Shot Fatigue Dive Deflection", FLOAT, 10, fShotFatigueDiveDeflect),
    ZK_TWEAK("Shot Fatigue Stand Punch", FLOAT, 7, fShotFatigueStandPunch),
    ZK_TWEAK("Shot Fatigue Leg Save", FLOAT, 6, fShotFatigueLegSave),
    ZK_TWEAK("Shot Fatigue STS Save", FLOAT, 15, fShotFatigueSTSSave),
    ZK_TWEAK("Shot Fatigue STS Stun", FLOAT, 20, fShotFatigueSTSStun),
    ZK_TWEAK("STS Attack Close Distance", FLOAT, 1, fSTSAttackCloseDistance),
    ZK_TWEAK("STS Attack Max Distance", FLOAT, 7, fSTSAttackMaxDistance),
    ZK_TWEAK("STS Attack Chance Per Frame", FLOAT, 0.01, fSTSAttackChancePerFrame),
    ZK_TWEAK("STS Attack Ball Speed Multiplier", FLOAT, 0.3, fSTSAttackBallVelMult),
    ZK_TWEAK("Pounce Range", FLOAT, 1, fPounceRange),
    ZK_TWEAK("Pounce Deke Chance", FLOAT, 0.5, fPounceDekeChance),
};
} // namespace goalie
} // namespace

std::span<const TweakKey<PlayerTweaks>> PlayerTweaks::Keys()
{
    // The span points at a constexpr array of static storage, so it stays valid for the whole run
    // and nothing is copied.
    return player::kKeys;
}

std::span<const TweakKey<FielderTweaks>> FielderTweaks::Keys()
{
    // Holds the fielder rows alone. This Keys hides the base class's, so code that wants the
    // complete key list has to ask PlayerTweaks::Keys() as well.
    return fielder::kKeys;
}

std::span<const TweakKey<GoalieTweaks>> GoalieTweaks::Keys()
{
    return goalie::kKeys;
}

PlayerTweaks::PlayerTweaks(const char* fileName) : TweaksBase(fileName)
{
    // The qualified call says what happens anyway: while the base part is being constructed, a
    // virtual call would not reach a derived Init. Derived constructors therefore have to run
    // their own.
    PlayerTweaks::Init();
}

// Leaves all ten player fields set. The local store lives for this call only, so calling Init
// again goes back to the store for the same file name.
void PlayerTweaks::Init()
{
    TweakStore store(mszFileName);
    ReadTweakKeys<PlayerTweaks>(*this, store, player::kKeys);
    fRunningDirectionSeekFalloff = g_pTweaks[0];
}

FielderTweaks::FielderTweaks(const char* fileName) : PlayerTweaks(fileName)
{
    // Needed although the base constructor has already run PlayerTweaks::Init. The fielder fields
    // get their default 0 only after the base constructor returns, so they can be filled no
    // earlier than here. The player step consequently runs twice during construction.
    FielderTweaks::Init();
}

void FielderTweaks::Init()
{
    // The base step comes first so that a later Init call on an existing object refreshes the
    // player fields too, not just the fielder's.
    PlayerTweaks::Init();
    TweakStore store(mszFileName);
    ReadTweakKeys<FielderTweaks>(*this, store, fielder::kKeys);
    // Indices 1 to 22 follow the declaration order of the fielder fields that have no key; index 0
    // belongs to the player. For example, g_pTweaks[3] gives a stop deceleration of 9.5 and
    // g_pTweaks[13] gives 10 for the WB variant. Inserting a value in the middle of the array
    // shifts each later index.
    fRunningAccel = g_pTweaks[1];
    fRunningDecel = g_pTweaks[2];
    fRunningStopDecel = g_pTweaks[3];
    fRunningStrafeDirectionSeekFalloff = g_pTweaks[4];
    fRunningStrafeAccel = g_pTweaks[5];
    fRunningStrafeDecel = g_pTweaks[6];
    fRunningTurboDirectionSeekFalloff = g_pTweaks[7];
    fRunningTurboAccel = g_pTweaks[8];
    fRunningTurboDecel = g_pTweaks[9];
    fRunningWBDirectionSeekFalloff = g_pTweaks[10];
    fRunningWBAccel = g_pTweaks[11];
    fRunningWBDecel = g_pTweaks[12];
    fRunningWBStopDecel = g_pTweaks[13];
    fRunningWBTurboDirectionSeekFalloff = g_pTweaks[14];
    fRunningWBTurboAccel = g_pTweaks[15];
    fRunningWBTurboDecel = g_pTweaks[16];
    fRunningWBTurboTurnSpeed = g_pTweaks[17];
    fRunningWBTurboTurnAccel = g_pTweaks[18];
    fRunningWBTurboTurnDecel = g_pTweaks[19];
    // The windup group closes the array: 75000 for seek speed, 4000 for falloff and 10 for
    // deceleration. Index 22 is the last valid one with kNumBuiltInTweaks at 23.
    fShotWindupDirectionSeekSpeed = g_pTweaks[20];
    fShotWindupDirectionSeekFalloff = g_pTweaks[21];
    fShotWindupDecel = g_pTweaks[22];
}

GoalieTweaks::GoalieTweaks(const char* fileName) : PlayerTweaks(fileName)
{
    // As with the fielder, the goalkeeper's own fields can be filled only once the base
    // constructor is done.
    GoalieTweaks::Init();
}

void GoalieTweaks::Init()
{
    PlayerTweaks::Init();
    TweakStore store(mszFileName);
    ReadTweakKeys<GoalieTweaks>(*this, store, goalie::kKeys);
    // Has to follow ReadTweakKeys, since before it the nine inputs are still 0 or hold the
    // previous values. With the numbers in the key table (10, 5, 10, 5, 10, 7, 6, 15, 20) the
    // result is 20, from the STS stun. A new shot-fatigue field must be added to this list as
    // well, or the maximum can fall below it.
    fShotFatigueMax = std::max({fShotFatigueDefault, fShotFatigueStandCatch, fShotFatigueDiveCatch,
                                fShotFatigueStandDeflect, fShotFatigueDiveDeflect, fShotFatigueStandPunch,
                                fShotFatigueLegSave, fShotFatigueSTSSave, fShotFatigueSTSStun});
}
