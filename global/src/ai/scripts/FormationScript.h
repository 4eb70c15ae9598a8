// The formation script: the three formations a team's formation manager uses; the ball-position set follows the
// score and the time left in the match.
#pragma once

#include "global/src/ai/FuzzyVariant.h"

class cTeam;

namespace Fuzzy {
// FORMATION_OFF_DEF_22_SQUARE (FT_INT), confidence 1.
FuzzyVariant GetBestDefensiveFormation(cTeam* team);
// FORMATION_OFF_DEF_22_TRAPEZE (FT_INT), confidence 1.
FuzzyVariant GetBestOffensiveFormation(cTeam* team);
// The eFormationSet of the ball-position formations (FT_INT).
FuzzyVariant GetBestBallFormationSet(cTeam* team);
} // namespace Fuzzy
