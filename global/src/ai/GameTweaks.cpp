// The game tuning set: its key table, the match length and the power-up options.
#include "global/src/ai/GameTweaks.h"

#include "engine/global/src/core/zkConfig.h"
#include "global/src/db/GameInfoManager.h"

namespace {
using Set = GameTweaks;
// Supplies the match's tuning values from three sources: the global configuration, the player's
// options and the tuning file. The constructor calls Init, which settles the match length first,
// then fills the members named in this table, and last zeroes the chance of each power-up that the
// options switch off. The match length has no row here, so the table read leaves it alone. In the
// paired rows x is the minimum and y the maximum, as with the key fielder distances 2 and 12. The
// power-up chances are INT rows because Init later reaches those members through s32 pointers.
constexpr TweakKey<GameTweaks> kKeys[] = {
    ZK_TWEAK("Block Ball with LAttack under this Speed", FLOAT, 5, fBlockPassLightAttackSpeed),
    ZK_TWEAK("Fielder Attributes Weight", FLOAT, 0.2, fFielderAttributeWeight),
    ZK_TWEAK("GetInPosition KeyFielder Min Distance", FLOAT, 2, vGetInPositionKeyFielderDist.x),
    ZK_TWEAK("GetInPosition KeyFielder Max Distance", FLOAT, 12, vGetInPositionKeyFielderDist.y),
    ZK_TWEAK("At Target Position Min Radius", FLOAT, 0.3, vGetInPositionInRadius.x),
    ZK_TWEAK("At Target Position Max Radius", FLOAT, 0.6, vGetInPositionInRadius.y),
    ZK_TWEAK("At Target Remain At Position Min Radius", FLOAT, 1, vGetInPositionOutRadius.x),
    ZK_TWEAK("At Target Remain At Position Max Radius", FLOAT, 4.5, vGetInPositionOutRadius.y),
    ZK_TWEAK("Run To Strafe Angle", ANGLE, 11500, nStrafeToRunInDirectionDelta),
    ZK_TWEAK("Backwards To Strafe Angle", ANGLE, 23000, nBackwardsToStrafeRunInDirectionDelta),
    ZK_TWEAK("Strafe To Run Angle", ANGLE, 9000, nStrafeToRunOutDirectionDelta),
    ZK_TWEAK("Strafe To Backwards Angle", ANGLE, 25000, nBackwardsToStrafeRunOutDirectionDelta),
    ZK_TWEAK("Do Slide Attack Radius", FLOAT, 2.15, fSlideAttackRadius),
    ZK_TWEAK("Arrived In Radius", FLOAT, 0.45, fArrivalInRadius),
    ZK_TWEAK("Arrived Out Radius", FLOAT, 0.85, fArrivalOutRadius),
    ZK_TWEAK("Near In Radius", FLOAT, 1.55, fNearSeekInRadius),
    ZK_TWEAK("Near Out Radius", FLOAT, 2, fNearSeekOutRadius),
    ZK_TWEAK("Pass Speed Max Dist", FLOAT, 7.5, fPassSpeedMaxDist),
    ZK_TWEAK("Pass Speed Min Dist", FLOAT, 1, fPassSpeedMinDist),
    ZK_TWEAK("Swap Controller No Swap Back Time", FLOAT, 0.3, fSwapControllerTime),
    ZK_TWEAK("Swap Controller Dampen Facing Time", FLOAT, 0.5, fSwapFacingTime),
    ZK_TWEAK("Green Puck Time", FLOAT, 2, fGreenPuckActiveTime),
    ZK_TWEAK("Green Puck Speed", FLOAT, 18, fGreenPuckSpeed),
    ZK_TWEAK("Red Puck Time", FLOAT, 1.5, fRedPuckActiveTime),
    ZK_TWEAK("Red Puck Speed", FLOAT, 12.5, fRedPuckSpeed),
    ZK_TWEAK("Barbo Puck Time", FLOAT, 1.5, fBarboPuckActiveTime),
    ZK_TWEAK("Barbo Puck Speed", FLOAT, 12.5, fBarboPuckSpeed),
    ZK_TWEAK("Freeze Puck Time", FLOAT, 1.5, fFreezePuckActiveTime),
    ZK_TWEAK("Freeze Puck Speed", FLOAT, 12.5, fFreezePuckSpeed),
    ZK_TWEAK("Freeze Puck Frozen Time", FLOAT, 1.5, fFreezePuckFrozenTime),
    ZK_TWEAK("Slick Time", FLOAT, 5, fSlickActiveTime),
    ZK_TWEAK("Slick Speed", FLOAT, 8.5, fSlickSpeed),
    ZK_TWEAK("Fusebug Time", FLOAT, 8.5, fFusebugActiveTime),
    ZK_TWEAK("Fusebug Speed", FLOAT, 8.5, fFusebugSpeed),
    ZK_TWEAK("Fusebug Max Z Speed", FLOAT, 8.5, fFusebugMaxZSpeed),
    ZK_TWEAK("Snapjaw Time", FLOAT, 8.5, fSnapjawActiveTime),
    ZK_TWEAK("Snapjaw Fall Time", FLOAT, 8.5, fSnapjawFallTime),
    ZK_TWEAK("Snapjaw Speed", FLOAT, 8.5, fSnapjawSpeed),
    ZK_TWEAK("Red Puck Chance", INT, 0, nChanceForRedPuck),
    ZK_TWEAK("Green Puck Chance", INT, 0, nChanceForGreenPuck),
    ZK_TWEAK("Barbo Puck Chance", INT, 0, nChanceForBarboPuck),
    ZK_TWEAK("Freeze Puck Chance", INT, 0, nChanceForFreezePuck),
    ZK_TWEAK("Tonic Chance", INT, 0, nChanceForTonic),
    ZK_TWEAK("Slick Chance", INT, 0, nChanceForSlick),
    ZK_TWEAK("Aegis Chance", INT, 0, nChanceForAegis),
    ZK_TWEAK("Fusebug Chance", INT, 0, nChanceForFusebug),
    ZK_TWEAK("Snapjaw Chance", INT, 0, nChanceForSnapjaw),
    ZK_TWEAK("Score Difference Maximum", INT, 1, nScoreDifferenceMaximum),
    ZK_TWEAK("Score Difference Minimum", INT, 5, nScoreDifferenceMinimum),
    ZK_TWEAK("Powerups Awarded Penalty", INT, 2, nPowerupsNumForPenalty),
    ZK_TWEAK("Slick Resistance", FLOAT, 5, fSlickResistance),
    ZK_TWEAK("Puck Bounce Ground", FLOAT, 0, fPuckBounceGround),
    ZK_TWEAK("Puck Bounce Other", FLOAT, 1, fPuckBounce),
    ZK_TWEAK("Puck Small Radius", FLOAT, 0.3, fPuckSmallRadius),
    ZK_TWEAK("Puck Medium Radius", FLOAT, 0.6, fPuckMediumRadius),
    ZK_TWEAK("Puck Big Radius", FLOAT, 1, fPuckBigRadius),
    ZK_TWEAK("Puck Medium Chance", FLOAT, 0.33, fPuckMediumChance),
    ZK_TWEAK("Puck Big Chance", FLOAT, 0.33, fPuckBigChance),
    ZK_TWEAK("Puck Five Chance", FLOAT, 0.33, fPuckFiveChance),
    ZK_TWEAK("Puck Three Chance", FLOAT, 0.33, fPuckThreeChance),
    ZK_TWEAK("Puck Explode Chance", FLOAT, 0.33, fPuckExplodeChance),
    ZK_TWEAK("Slick Small Radius", FLOAT, 0.3, fSlickSmallRadius),
    ZK_TWEAK("Slick Medium Radius", FLOAT, 0.6, fSlickMediumRadius),
    ZK_TWEAK("Slick Big Radius", FLOAT, 1, fSlickBigRadius),
    ZK_TWEAK("Slick Medium Chance", FLOAT, 0.33, fSlickMediumChance),
    ZK_TWEAK("Slick Big Chance", FLOAT, 0.33, fSlickBigChance),
    ZK_TWEAK("Slick Five Chance", FLOAT, 0.33, fSlickFiveChance),
    ZK_TWEAK("Slick Three Chance", FLOAT, 0.33, fSlickThreeChance),
    ZK_TWEAK("Slick Explode Chance", FLOAT, 0.33, fSlickExplodeChance),
    ZK_TWEAK("Fusebug Small Radius", FLOAT, 0.3, fFusebugSmallRadius),
    ZK_TWEAK("Fusebug Medium Radius", FLOAT, 0.6, fFusebugMediumRadius),
    ZK_TWEAK("Fusebug Big Radius", FLOAT, 1, fFusebugBigRadius),
    ZK_TWEAK("Fusebug Medium Chance", FLOAT, 0.33, fFusebugMediumChance),
    ZK_TWEAK("Fusebug Big Chance", FLOAT, 0.33, fFusebugBigChance),
    ZK_TWEAK("Fusebug Five Chance", FLOAT, 0.33, fFusebugFiveChance),
    ZK_TWEAK("Fusebug Three Chance", FLOAT, 0.33, fFusebugThreeChance),
    ZK_TWEAK("Fusebug Mine Chance", FLOAT, 0.33, fFusebugMineChance),
    ZK_TWEAK("Powerup Explosion Radius", FLOAT, 2, fPowerupExplosionRadius),
    ZK_TWEAK("Powerup Arrow Throw Chance", FLOAT, 0.3, fPowerupArrowThrowChance),
    ZK_TWEAK("Powerup Spread Throw Chance", FLOAT, 0.3, fPowerupSpreadThrowChance),
    ZK_TWEAK("Powerup Surround Throw Chance", FLOAT, 0.3, fPowerupSurroundThrowChance),
    ZK_TWEAK("Powerup H Line Throw Chance", FLOAT, 0.3, fPowerupHorizontalLineThrowChance),
    ZK_TWEAK("Powerup Hit With Ball Min", FLOAT, 0.1, fPowerupHitWithBallMinAmount),
    ZK_TWEAK("Powerup Hit With Ball Max", FLOAT, 0.15, fPowerupHitWithBallMaxAmount),
    ZK_TWEAK("Powerup Hit No Ball Min", FLOAT, 0.25, fPowerupHitNoBallMinAmount),
    ZK_TWEAK("Powerup Hit No Ball Max", FLOAT, 0.35, fPowerupHitNoBallMaxAmount),
    ZK_TWEAK("Powerup Slide With Ball Min", FLOAT, 0.3, fPowerupSlideWithBallMinAmount),
    ZK_TWEAK("Powerup Slide With Ball Max", FLOAT, 0.3, fPowerupSlideWithBallMaxAmount),
    ZK_TWEAK("Powerup Slide No Ball Min", FLOAT, 0.3, fPowerupSlideNoBallMinAmount),
    ZK_TWEAK("Powerup Slide No Ball Max", FLOAT, 0.3, fPowerupSlideNoBallMaxAmount),
    ZK_TWEAK("Powerup Power Shot Min", FLOAT, 0.3, fPowerupPowerShotMinAmount),
    ZK_TWEAK("Powerup Power Shot Max", FLOAT, 0.3, fPowerupPowerShotMaxAmount),
    ZK_TWEAK("Powerup Intercept Pass Min", FLOAT, 0.3, fPowerupInterceptPassMinAmount),
    ZK_TWEAK("Powerup Intercept Pass Max", FLOAT, 0.3, fPowerupInterceptPassMaxAmount),
    ZK_TWEAK("Powerup Perfect Pass Min", FLOAT, 0.3, fPowerupPerfectPassMinAmount),
    ZK_TWEAK("Powerup Perfect Pass Max", FLOAT, 0.3, fPowerupPerfectPassMaxAmount),
    ZK_TWEAK("Powerup Context Deke Min", FLOAT, 0.3, fPowerupContextDekeMinAmount),
    ZK_TWEAK("Powerup Context Deke Max", FLOAT, 0.3, fPowerupContextDekeMaxAmount),
    ZK_TWEAK("Powerup Icon Speed", FLOAT, 0.2, fPowerupIconSpeed),
    ZK_TWEAK("Powerup Box Max Amount", INT, 2, nPowerupBoxMaxActiveOnField),
    ZK_TWEAK("Powerup Box Delay Drop Time", FLOAT, 10, fPowerupBoxDelayDropTime),
    ZK_TWEAK("Snapjaw Radius", FLOAT, 0.3, fSnapjawRadius),
    ZK_TWEAK("Draw Powerup Icon Time", FLOAT, 1.5, fDrawPowerupIconTime),
    ZK_TWEAK("Hit Carrier Bonus", FLOAT, 1, fHitCarrierWeighting),
    ZK_TWEAK("Powerup Angle Weighting", FLOAT, 0.0025, fAngleWeighting),
    ZK_TWEAK("Deke Angle Weighting", FLOAT, 0.001, fDekeAngleWeighting),
    ZK_TWEAK("Pass Angle Weighting", FLOAT, 0.0025, fPassAngleWeighting),
    ZK_TWEAK("Volley Pass Angle Weighting", FLOAT, 0.0025, fVolleyPassAngleWeighting),
    ZK_TWEAK("Volley Pass Min Distance", FLOAT, 3, fVolleyPassMinDistance),
    ZK_TWEAK("On Tonics Time", FLOAT, 1, fTonicEffectTime),
    ZK_TWEAK("On Tonics Speed", FLOAT, 1.25, fTonicSpeed),
    ZK_TWEAK("On Aegis Time", FLOAT, 1.25, fAegisEffectTime),
    ZK_TWEAK("On Aegis Speed", FLOAT, 1.5, fAegisSpeed),
    ZK_TWEAK("Slow Mo Filter Fade In Time", FLOAT, 0.3, fFadeFilterSlowMoInTime),
    ZK_TWEAK("Slow Mo Filter Fade Out Time", FLOAT, 0.2, fFadeFilterSlowMoOutTime),
    ZK_TWEAK("Filter Min Freq Pct", FLOAT, 0, fFadeFilterFreqMin),
    ZK_TWEAK("Filter Max Freq Pct", FLOAT, 1, fFadeFilterFreqMax),
    ZK_TWEAK("Filter Dropoff Delay Time", FLOAT, 0.5, fFadeFilterDropoffDelayTime),
    ZK_TWEAK("Filter Dropoff Time", FLOAT, 6, fFadeFilterDropoffTime),
    ZK_TWEAK("Perfect Pass Slow Mo", FLOAT, 0.5, fPerfectPassSlowMo),
    ZK_TWEAK("S2S Slow Mo Min", FLOAT, 0.4, fShootToScoreSlowMoMin),
    ZK_TWEAK("S2S Slow Mo Max", FLOAT, 0.6, fShootToScoreSlowMoMax),
    ZK_TWEAK("S2S Ball Blur Width", FLOAT, 0.3, fShootToScoreBallBlurWidth),
    ZK_TWEAK("S2S Ball Blur Length", INT, 30, nShootToScoreBallBlurLength),
    ZK_TWEAK("S2S 2 Button Press Yellow Dist", FLOAT, 0.05, fShootToScoreYellowDistance),
    ZK_TWEAK("S2S Yellow Max Chance To Score", FLOAT, 0.05, fShootToScoreYellowChanceToScore),
    ZK_TWEAK("S2S Perfect First Button Time", FLOAT, 0.1, fShootToScorePerfectFirstButtonTime),
    ZK_TWEAK("S2S Perfect Second Button Time", FLOAT, 0.12, fShootToScorePerfectSecondButtonTime),
    ZK_TWEAK("S2S Perfect Distance Min", FLOAT, 0.02, fShootToScorePerfectDistanceTimeMin),
    ZK_TWEAK("S2S Perfect Distance Max", FLOAT, 0.02, fShootToScorePerfectDistanceTimeMax),
    ZK_TWEAK("Slide Attack Maximum Time", FLOAT, 0.35, fSlideAttackTimeToSlide),
    ZK_TWEAK("Slide Attack Fail Up Time", FLOAT, 0.35, fSlideAttackTimeToDecelrate),
    ZK_TWEAK("Slide Attack Deceleration", FLOAT, 0.5, fSlideAttackDeceleration),
    ZK_TWEAK("Left Trigger Pressure", FLOAT, 0.7, fLeftTriggerDownPressure),
    ZK_TWEAK("Indicator Distance Above Head", FLOAT, 0.4525, fIndicatorDistAboveHead),
    ZK_TWEAK("Indicator Pixel Clearance", FLOAT, 6, fIndicatorDistInPixels),
    ZK_TWEAK("Clear Ball Min Ground Speed", FLOAT, 0, fClearBallGroundMinSpeed),
    ZK_TWEAK("Clear Ball Max Ground Speed", FLOAT, 0, fClearBallGroundMaxSpeed),
    ZK_TWEAK("Clear Ball Min Z Speed", FLOAT, 0, fClearBallMinZSpeed),
    ZK_TWEAK("Clear Ball Max Z Speed", FLOAT, 0, fClearBallMaxZSpeed),
    ZK_TWEAK("Shot Windup Seconds", FLOAT, 0.75, fShotWindupTime),
    ZK_TWEAK("Shot Net Open Angle", FLOAT, 45, fShotMeterNetOpenAngle),
    ZK_TWEAK("Shot Ratings Weight", FLOAT, 0.5, fShotMeterRatingsWeight),
    ZK_TWEAK("Shot Net Open Weight", FLOAT, 0, fShotMeterNetOpenWeight),
    ZK_TWEAK("Shot Player Open Weight", FLOAT, 0, fShotMeterPlayerOpenWeight),
    ZK_TWEAK("Chip Shot Goalie Out Weight", FLOAT, 0, fShotChipMeterGPositionWeight),
    ZK_TWEAK("Chip Shot Net Open Weight", FLOAT, 0, fShotChipMeterNetOpenWeight),
    ZK_TWEAK("Shot Meter Max Onetimer Speed", FLOAT, 0, fShotMeterOneTimerMaxSpeed),
    ZK_TWEAK("Shot Offset From Post", FLOAT, 0.3, fShotPostOffset),
    ZK_TWEAK("High Shot Distance", FLOAT, 18, fShotHighDistance),
    ZK_TWEAK("Shot Width Variance", FLOAT, 0.12, fShotWidthVariance),
    ZK_TWEAK("Shot Height Variance", FLOAT, 0.06, fShotHeightVariance),
    ZK_TWEAK("Vorgath Radius", FLOAT, 1, fVorgathRadius),
    ZK_TWEAK("Vorgath Chance", FLOAT, 0.5, fVorgathChance),
    ZK_TWEAK("Vorgath Start Time", FLOAT, 30, fVorgathStartTime),
    ZK_TWEAK("Vorgath End Time", FLOAT, 60, fVorgathEndTime),
    ZK_TWEAK("Vorgath Min Attack Time", FLOAT, 30, fVorgathMinAttackTime),
    ZK_TWEAK("Vorgath Max Attack Time", FLOAT, 30, fVorgathMaxAttackTime),
    ZK_TWEAK("Vorgath Tilt Time", INT_AS_FLOAT, 15, fVorgathTiltTime),
    ZK_TWEAK("Vorgath Interval Delay", FLOAT, 2, fVorgathIntervalDelay),
    ZK_TWEAK("Vorgath Min Tilt Force", FLOAT, 0.1, fVorgathMinTiltForce),
    ZK_TWEAK("Vorgath Max Tilt Force", FLOAT, 0.2, fVorgathMaxTiltForce),
    ZK_TWEAK("Vorgath Max Tilt", FLOAT, 4, fVorgathMaxTilt),
    ZK_TWEAK("Vorgath Gravity", FLOAT, -20, fVorgathGravity),
    ZK_TWEAK("Vorgath Rebound", FLOAT, -0.4, fVorgathRebound),
    ZK_TWEAK("Vorgath Force Multiplier", FLOAT, 1, fVorgathBallForceMult),
    ZK_TWEAK("Vorgath Big Powerup Boost", FLOAT, 0.4, fVorgathBigPowerupBoost),
};
} // namespace

// Gives access to the table without an object. It describes the file's keys only: the match
// length, and the zeroing done for switched-off power-ups, happen in Init and cannot be seen from
// here.
std::span<const TweakKey<GameTweaks>> GameTweaks::Keys()
{
    // The array converts to a read-only view with its length taken from the type. Since the array
    // has static storage, a caller may keep the span for as long as it likes.
    return kKeys;
}

// Building a set loads it at once, so whatever the options and the global configuration should
// contribute has to be in place before construction, or Init has to be called again afterwards.
GameTweaks::GameTweaks(const char* fileName) : TweaksBase(fileName)
{
    // Runs after the base has been given the file name, which Init needs to open its store. In a
    // constructor the call reaches this class's Init, never that of a class derived from it.
    Init();
}

// Takes a snapshot: the match length and the chances are copied into plain members, so an option
// changed later has no effect on this object until Init runs again. The order of the steps matters
// only for the power-ups, whose zeroing must follow the table read; the match length is
// independent of both.
void GameTweaks::Init()
{
    // This is the program-wide configuration, separate from the tuning file named by mszFileName,
    // which is opened further down. A "Game Duration" line in the tuning file is therefore not
    // what this looks for.
    Config& global = Config::Global();
    // A global entry wins over the options. Presence is tested rather than the value, so an entry
    // of 0 still counts as set and gives a match length of 0 instead of falling back to the
    // options.
    if (global.Exists("Game Duration")) {
        // The 0.0f is only the argument Get requires as a fallback; the test above has already
        // found the key, so a missing entry takes the other branch and never ends up as a zero
        // length here.
        fGameDuration = global.Get<float>("Game Duration", 0.0f);
    } else {
        // Without a game database (tools, tests) the options' own default applies.
        const GameplaySettings defaults;
        // Exists() is asked first so that Instance() is used only when there is a manager. The
        // pointer may refer to the local defaults, which live just until the end of this branch,
        // so it must not be kept beyond it.
        const GameplaySettings* options =
            GameInfoManager::Exists() ? GameInfoManager::Instance()->GetGameplayOptions() : &defaults;
        // Only the type changes, not the scale: a GameTime of 5 becomes 5.0. Both sources must
        // therefore use the same unit, since the global entry is stored unscaled as well.
        fGameDuration = static_cast<float>(options->GameTime);
    }

    // The store is a local and goes away when Init returns; what remains of the file is the values
    // copied into the members.
    TweakStore store(mszFileName);
    // Has to come before the power-up step below. The table has rows for the same chance members,
    // so reading it afterwards would write the file's chances over the zeros and bring
    // switched-off power-ups back.
    ReadTweakKeys<GameTweaks>(*this, store, kKeys);

    // Power-ups switched off in the options never appear. The tonic and the chained biter have no option.
    const PowerupSettings allOn;
    // The same fallback as for the match length, but the stand-by settings are declared at
    // function scope, because the pointer is still read when the table below is built.
    const PowerupSettings* powerups =
        GameInfoManager::Exists() ? GameInfoManager::Instance()->GetPowerupOptions() : &allOn;
    // Pairs a copy of each option flag with the address of the chance it governs in this object.
    // The names do not always match: BluePucks governs the freeze puck and Glowstar the aegis. An
    // option left out of this list has no effect on the chances, so a new power-up option needs a
    // row here as well as a chance key in the table above.
    const struct {
        bool on;
        s32* chance;
    } removals[] = {
        {powerups->RedPucks, &nChanceForRedPuck},     {powerups->GreenPucks, &nChanceForGreenPuck},
        {powerups->BluePucks, &nChanceForFreezePuck}, {powerups->BarboPucks, &nChanceForBarboPuck},
        {powerups->Glowstar, &nChanceForAegis},       {powerups->Fusebugs, &nChanceForFusebug},
        {powerups->Slicks, &nChanceForSlick},
    };
    // Only ever lowers a chance to 0. An option that is on leaves the loaded number as it is, so
    // with a red puck chance of 20 in the file, RedPucks on keeps 20 and off gives 0. Switching an
    // option on cannot make a power-up appear whose loaded chance is already 0, which is the
    // default in the table for all of them.
    for (const auto& r : removals)
        if (!r.on)
            *r.chance = 0;
}
