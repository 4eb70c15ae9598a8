// The common script routines the formations and desires ask about a team. (Seams until the routines' trees
// land: answers from the ball alone, through the question cache.)
#pragma once

#include "global/src/ai/FuzzyVariant.h"

class cTeam;

namespace Fuzzy {
// The team's strategic ball carrier (FT_PLAYER, confidence 1): its fielder holding the ball, else its fielder a
// pass is aimed at; not set (confidence 0) when neither.
FuzzyVariant GetStrategicBallCarrier(cTeam* team);
// The team's fielder best placed to reach the ball (FT_PLAYER, confidence 1): the first of its intercept order;
// not set without one.
FuzzyVariant GetBestBallInterceptor(cTeam* team);
} // namespace Fuzzy
