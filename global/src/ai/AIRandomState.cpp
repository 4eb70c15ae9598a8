// The AI's filtered generators.
#include "global/src/ai/AIRandomState.h"

namespace {
AIRandomState s_aiRandomState;
}

AIRandomState& GetAIRandomState()
{
    return s_aiRandomState;
}

void ResetAIRandomState()
{
    s_aiRandomState = AIRandomState();
}
