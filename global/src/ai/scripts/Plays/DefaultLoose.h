// The default loose-ball play: the decision tree and abort function its twelve plays share.
// (Stand-in until the play lands: the tree queues nothing and answers 0; the play never aborts.)
#pragma once

#include "global/src/ai/FuzzyVariant.h"

class cDecisionEntity;

namespace Fuzzy {
FuzzyVariant DefaultLoosePlay(cDecisionEntity* entity);
FuzzyVariant AbortLoosePlay(cDecisionEntity* entity);
} // namespace Fuzzy
