// The fuzzy-question tuning set's keys.
#include "global/src/ai/FuzzyTweaks.h"

namespace {
using Set = FuzzyTweaks;
// Ties each text key to one FuzzyTweaks member, with its value type and default; Init hands this
// table to the reader to fill an object. In the confidence pairs, the order of the two numbers
// sets the ramp's direction. Close teammate goes from 5 (none) down to 1 (full), so confidence
// grows as the distance shrinks, while far teammate goes from 6 up to 18 and grows with distance.
// The tackling pair differs: x holds the ideal maximum, 2.25, and y the minimum, 1.1. Renaming a
// key's text cuts it off from values stored under the old text.
constexpr TweakKey<Set> kKeys[] = {
    ZK_TWEAK("Close 2 Teammate No Confidence Dist", FLOAT, 5, vCloseTeammateConfidenceDistance.x),
    ZK_TWEAK("Close 2 Teammate Full Confidence Dist", FLOAT, 1, vCloseTeammateConfidenceDistance.y),
    ZK_TWEAK("Near 2 Teammate No Confidence Dist", FLOAT, 8, vNearTeammateConfidenceDistance.x),
    ZK_TWEAK("Near 2 Teammate Full Confidence Dist", FLOAT, 1, vNearTeammateConfidenceDistance.y),
    ZK_TWEAK("Far 2 Teammate No Confidence Dist", FLOAT, 6, vFarTeammateConfidenceDistance.x),
    ZK_TWEAK("Far 2 Teammate Full Confidence Dist", FLOAT, 18, vFarTeammateConfidenceDistance.y),
    ZK_TWEAK("Close 2 Opponent No Confidence Dist", FLOAT, 3, vCloseOpponentConfidenceDistance.x),
    ZK_TWEAK("Close 2 Opponent Full Confidence Dist", FLOAT, 1.5, vCloseOpponentConfidenceDistance.y),
    ZK_TWEAK("Near 2 Opponent No Confidence Dist", FLOAT, 6, vNearOpponentConfidenceDistance.x),
    ZK_TWEAK("Near 2 Opponent Full Confidence Dist", FLOAT, 2, vNearOpponentConfidenceDistance.y),
    ZK_TWEAK("Far 2 Opponent No Confidence Dist", FLOAT, 4, vFarOpponentConfidenceDistance.x),
    ZK_TWEAK("Far 2 Opponent Full Confidence Dist", FLOAT, 15, vFarOpponentConfidenceDistance.y),
    ZK_TWEAK("Close 2 Ball No Confidence Dist", FLOAT, 5, vCloseBallConfidenceDistance.x),
    ZK_TWEAK("Close 2 Ball Full Confidence Dist", FLOAT, 1, vCloseBallConfidenceDistance.y),
    ZK_TWEAK("Near 2 Ball No Confidence Dist", FLOAT, 10, vNearBallConfidenceDistance.x),
    ZK_TWEAK("Near 2 Ball Full Confidence Dist", FLOAT, 1, vNearBallConfidenceDistance.y),
    ZK_TWEAK("Far 2 Ball No Confidence Dist", FLOAT, 4, vFarBallConfidenceDistance.x),
    ZK_TWEAK("Far 2 Ball Full Confidence Dist", FLOAT, 20, vFarBallConfidenceDistance.y),
    ZK_TWEAK("Close 2 Net No Confidence Dist", FLOAT, 10, vCloseNetConfidenceDistance.x),
    ZK_TWEAK("Close 2 Net Full Confidence Dist", FLOAT, 2, vCloseNetConfidenceDistance.y),
    ZK_TWEAK("Near 2 Net No Confidence Dist", FLOAT, 20, vNearNetConfidenceDistance.x),
    ZK_TWEAK("Near 2 Net Full Confidence Dist", FLOAT, 3, vNearNetConfidenceDistance.y),
    ZK_TWEAK("Far 2 Net No Confidence Dist", FLOAT, 7.5, vFarNetConfidenceDistance.x),
    ZK_TWEAK("Far 2 Net Full Confidence Dist", FLOAT, 30, vFarNetConfidenceDistance.y),
    ZK_TWEAK("Ball 2 Net Close No Confidence Dist", FLOAT, 10, vCloseBallNetConfidenceDistance.x),
    ZK_TWEAK("Ball 2 Net Close Full Confidence Dist", FLOAT, 2, vCloseBallNetConfidenceDistance.y),
    ZK_TWEAK("Ball 2 Net Near No Confidence Dist", FLOAT, 15, vNearBallNetConfidenceDistance.x),
    ZK_TWEAK("Ball 2 Net Near Full Confidence Dist", FLOAT, 3, vNearBallNetConfidenceDistance.y),
    ZK_TWEAK("Ball 2 Net Far No Confidence Dist", FLOAT, 10, vFarBallNetConfidenceDistance.x),
    ZK_TWEAK("Ball 2 Net Far Full Confidence Dist", FLOAT, 30, vFarBallNetConfidenceDistance.y),
    ZK_TWEAK("Ball Height High No Confidence Dist", FLOAT, 0.2, vHighBallConfidenceDistance.x),
    ZK_TWEAK("Ball Height High Full Confidence Dist", FLOAT, 1.5, vHighBallConfidenceDistance.y),
    ZK_TWEAK("Ball Height Really High No Confidence Dist", FLOAT, 1.2, vReallyHighBallConfidenceDistance.x),
    ZK_TWEAK("Ball Height Really High Full Confidence Dist", FLOAT, 3.5, vReallyHighBallConfidenceDistance.y),
    ZK_TWEAK("Facing Angle Full Confidence", ANGLE, 5000, nFacingFullConfidenceAngle),
    ZK_TWEAK("Facing Angle No Confidence", ANGLE, 25000, nFacingNoConfidenceAngle),
    ZK_TWEAK("Ball Control Distance From Owner No Confidence", FLOAT, 1, vControlConfidenceDistance.x),
    ZK_TWEAK("Ball Control Distance From Owner Full Confidence", FLOAT, 0.2, vControlConfidenceDistance.y),
    ZK_TWEAK("Slide Tackle Distance Ideal Max", FLOAT, 2.25, vIdealTacklingDistance.x),
    ZK_TWEAK("Slide Tackle Distance Ideal Min", FLOAT, 1.1, vIdealTacklingDistance.y),
    ZK_TWEAK("Pass Lane Max Width", FLOAT, 1.75, fPassLaneDistance),
    ZK_TWEAK("Shot Lane Max Width", FLOAT, 1, fShotLaneDistance),
    ZK_TWEAK("Pass In Play Dist 2 Target Full Confidence", FLOAT, 2.5, fPassInPlayFullConfidenceDistance),
    ZK_TWEAK("Shot In Play Dist 2 Target Full Confidence", FLOAT, 3.5, fShotInPlayFullConfidenceDistance),
};
} // namespace

// Static, so the keys can be listed without building a set or opening its file.
std::span<const TweakKey<FuzzyTweaks>> FuzzyTweaks::Keys()
{
    // The span views the constexpr array, which lasts as long as the program, and takes its length
    // from the array's type, so a new row needs no count updated.
    return kKeys;
}

// The base receives the file name and the members take their zero defaults before the body runs,
// so Init can rely on both.
FuzzyTweaks::FuzzyTweaks(const char* fileName) : TweaksBase(fileName)
{
    // A virtual call made in a constructor stops at the class being built: this runs
    // FuzzyTweaks::Init even when the object is the base part of a derived one.
    Init();
}

// Also callable after construction, to load the set again from the same file name.
void FuzzyTweaks::Init()
{
    TweakStore store(mszFileName);
    // Writes through the member named in each row, so the table need not follow the order in which
    // the class declares its fields.
    ReadTweakKeys<FuzzyTweaks>(*this, store, kKeys);
}
