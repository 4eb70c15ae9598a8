// The fuzzy-question tuning set, read from "FuzzyTweaks.ini" and owned by the match: the distance and angle
// ramps that turn geometry into confidences. Each distance pair holds the no-confidence distance first and the
// full-confidence distance second.
#pragma once

#include "engine/global/src/math/math.h"
#include "global/src/ai/TweaksBase.h"

class FuzzyTweaks : public TweaksBase {
public:
    explicit FuzzyTweaks(const char* fileName = "FuzzyTweaks.ini");
    void Init() override;

    static std::span<const TweakKey<FuzzyTweaks>> Keys();

    zkVector2 vCloseTeammateConfidenceDistance = {};
    zkVector2 vNearTeammateConfidenceDistance = {};
    zkVector2 vFarTeammateConfidenceDistance = {};
    zkVector2 vCloseOpponentConfidenceDistance = {};
    zkVector2 vNearOpponentConfidenceDistance = {};
    zkVector2 vFarOpponentConfidenceDistance = {};
    zkVector2 vCloseBallConfidenceDistance = {};
    zkVector2 vNearBallConfidenceDistance = {};
    zkVector2 vFarBallConfidenceDistance = {};
    zkVector2 vCloseNetConfidenceDistance = {};
    zkVector2 vNearNetConfidenceDistance = {};
    zkVector2 vFarNetConfidenceDistance = {};
    zkVector2 vCloseBallNetConfidenceDistance = {};
    zkVector2 vNearBallNetConfidenceDistance = {};
    zkVector2 vFarBallNetConfidenceDistance = {};
    zkVector2 vHighBallConfidenceDistance = {};
    zkVector2 vReallyHighBallConfidenceDistance = {};
    u16 nFacingFullConfidenceAngle = 0;
    u16 nFacingNoConfidenceAngle = 0;
    zkVector2 vControlConfidenceDistance = {};
    zkVector2 vIdealTacklingDistance = {};
    float fPassLaneDistance = 0;
    float fShotLaneDistance = 0;
    float fPassInPlayFullConfidenceDistance = 0;
    float fShotInPlayFullConfidenceDistance = 0;
};
