// The default loose-ball play: the decision tree and abort function that all twelve plays share while nobody
// holds the ball. A chaser may use its side's power-up and hit opponents chasing too; the side's best interceptor
// goes for the ball unless a keeper is about to take it; the others place themselves by role and by whether their
// side is likely to win the ball; and whatever is left goes to holding the formation position.
#pragma once

#include "global/src/ai/FuzzyVariant.h"

class cDecisionEntity;

namespace Fuzzy {
// The tree: queues the candidate desires on the entity (always at least one) and returns the best confidence.
FuzzyVariant DefaultLoosePlay(cDecisionEntity* entity);
// FT_BOOL true once the current team's situation is no longer loose.
FuzzyVariant AbortLoosePlay(cDecisionEntity* entity);
} // namespace Fuzzy
