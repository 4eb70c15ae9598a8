// The decision entity table (seam: no trees yet).
#include "global/src/ai/scripts/RootScript.h"

#include <utility>

namespace {

template <size_t... Plays>
std::array<cDecisionEntity, kNumDecisionEntities> MakeEntities(std::index_sequence<Plays...>)
{
    return {cDecisionEntity(DECISION_ENTITY_STRATEGY, 0, nullptr, nullptr),
            cDecisionEntity(DECISION_ENTITY_PLAY, static_cast<u32>(Plays), nullptr, nullptr)...};
}

} // namespace

static_assert(kNumDecisionEntities == 44);
std::array<cDecisionEntity, kNumDecisionEntities> g_pDecisionEntities =
    MakeEntities(std::make_index_sequence<NUM_AIPLAYS>());
