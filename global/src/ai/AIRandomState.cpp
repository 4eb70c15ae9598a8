// The AI's filtered generators.
#include "global/src/ai/AIRandomState.h"

namespace {
// Holds the AI's single random state, which a reset overwrites in place, so references to it stay
// valid.
AIRandomState s_aiRandomState;
}

AIRandomState::AIRandomState()
{
    for (int d = 0; d < NUM_FIELDERDESIRES; ++d)
        mDesireCommonData[d].m_DesireType = static_cast<eFielderDesireState>(d);
}

AIRandomState& GetAIRandomState()
{
    return s_aiRandomState;
}

void ResetAIRandomState()
{
    s_aiRandomState = AIRandomState();
}
