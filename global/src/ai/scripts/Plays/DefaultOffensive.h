// The default offensive play: the decision tree and abort function its twelve plays share.
// (Stand-in until the play lands: the tree queues nothing and answers 0; the play never aborts.)
#pragma once

#include "global/src/ai/FuzzyVariant.h"

class cDecisionEntity;

namespace Fuzzy {
FuzzyVariant DefaultOffensivePlay(cDecisionEntity* entity);
FuzzyVariant AbortOffensivePlay(cDecisionEntity* entity);
} // namespace Fuzzy
