// The breakable scenery beside the field. (Stand-in until the world lands.)
#pragma once

class SidelineExplodableManager {
public:
    static void Update(float dt);
    static void DestroyAllActiveFragments(bool immediately);
    static void CleanUp();
};
