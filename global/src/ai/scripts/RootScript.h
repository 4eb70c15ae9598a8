// The table of decision entities: the strategy entity first, then one entity per play. (Seam until the root
// script lands: the entities carry their kinds and ids but no trees, so nothing is chosen yet.)
#pragma once

#include "global/src/ai/DecisionEntity.h"

#include <array>

inline constexpr int kNumDecisionEntities = 1 + NUM_AIPLAYS;

// Entry 0 the strategy entity; entry 1 + n the entity of play n.
extern std::array<cDecisionEntity, kNumDecisionEntities> g_pDecisionEntities;
inline int GetNumDecisionEntities()
{
    return kNumDecisionEntities;
}
