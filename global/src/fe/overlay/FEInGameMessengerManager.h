// The in-match messenger manager. (Stand-in until the messenger manager lands: nothing creates one yet; the
// overlay stack updates and destroys one when present.)
#pragma once

#include "engine/global/src/core/zkTypes.h"

class FEInGameMessengerManager {
public:
    virtual ~FEInGameMessengerManager() {}
    virtual void Update(f32) {}
};
