// The breakable scenery beside the field. (Stand-in until the world lands.)
#pragma once

#include "engine/global/src/math/math.h"

class SidelineExplodableManager {
public:
    static void Update(float dt);
    // Sets off the explodables within `radius` metres of `centre`. (Stand-in: recorded with the radius.)
    static void TriggerExplosions(const zkVector3& centre, float radius);
    static void DestroyAllActiveFragments(bool immediately);
    static void CleanUp();
};
