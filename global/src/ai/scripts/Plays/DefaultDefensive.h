// The default defensive play: the decision tree and abort function that all twelve plays of the side without the
// ball share, with its sub-trees. In order of precedence: the side's power-up, falling back while the opponents'
// keeper holds the ball, defending a pass in flight, attacking the ball owner, then marking or falling back; each
// later group counts only as far as the earlier ones found nothing to do.
#pragma once

#include "global/src/ai/FuzzyVariant.h"

class cDecisionEntity;

namespace Fuzzy {
// The tree: queues the candidate desires on the entity and returns the best confidence (FT_FLOAT).
FuzzyVariant DefaultDefencePlay(cDecisionEntity* entity);
// FT_BOOL true once the current team's situation is no longer defensive.
FuzzyVariant AbortDefencePlay(cDecisionEntity* entity);

// Sub-trees called at `confidence`, each returning its best confidence: intercepting a pass in flight or hitting
// its receiver; attacking, blocking or chasing the opposing ball owner; a slide attack and a hit on the owner.
FuzzyVariant DefendPassInPlay(float confidence, cDecisionEntity* entity);
FuzzyVariant TryAttacking(float confidence, cDecisionEntity* entity);
FuzzyVariant AttackBallOwner(float confidence, cDecisionEntity* entity);
} // namespace Fuzzy
