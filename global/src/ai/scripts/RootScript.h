// The root script: the strategy tree that gives a fielder its play from its role, its team's style and its team's
// situation, and the table of the 44 decision entities (the strategy entity, then one entity per play).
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

// The strategy entity's tree: queues the play 1 + 12 situation + 3 role + style of the current fielder (one play
// at confidence 1, the default play time) and answers 1; answers 0 and queues nothing without a fielder of one of
// the four roles in a team of one of the three styles and situations.
FuzzyVariant StrategyChoosePlay(cDecisionEntity* entity);
