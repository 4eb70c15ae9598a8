// The breakable scenery beside the field. (Stand-in until the world lands: the explodables' shown flags and the
// flying pieces are plain tables that tests fill.)
#pragma once

#include "engine/global/src/math/math.h"

#include <vector>

class SkinAnimatedNPC;

enum AnimatedModelExplodableCategory : s32 {
    EXPLODABLE_CAMERAGUY = 0,
    EXPLODABLE_STANDUPCAMERA = 1,
    NUM_ANIMATED_MODEL_EXPLODABLE_CATEGORIES = 2
};

// Makes the explodable that can blow the camera operator `npc` apart; it registers itself with the sideline
// explodables (the caller keeps no pointer). (Stand-in: recorded with the category.)
void CreateAnimatedModelExplodable(AnimatedModelExplodableCategory category, SkinAnimatedNPC* npc);

// One flying piece of a blown-up explodable.
struct ExplosionFragment {
    // The last second of a piece's life is its fade-out.
    static constexpr float sfFadeOutTime = 1.0f;

    u32 mModelHash = 0;        // name hash of the piece's model object in the world
    zkVector3 mPosition = {};
    zkMatrix4 mRotation = {{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}};
    float mfLifespan = 0.0f;   // seconds left
};

class SidelineExplodableManager {
public:
    static constexpr int kNumFragments = 20; // fragment handles 0 to 19

    static void Update(float dt);
    // Sets off the explodables within `radius` metres of `centre`. (Stand-in: recorded with the radius.)
    static void TriggerExplosions(const zkVector3& centre, float radius);
    static void DestroyAllActiveFragments(bool immediately);
    static void CleanUp();

    static int GetNumExplodables();
    // Writes each explodable's intact-model flag, in list order, into `out` (GetNumExplodables entries).
    static void GetVisibilityOfExplodableModels(bool* out);
    // Shows or hides each explodable's intact model from `shown` (GetNumExplodables entries).
    static void SetVisibilityOfUnexplodedModels(const bool* shown);
    // The piece holding the handle, or null (handle outside 0-19 or free).
    static ExplosionFragment* GetFragmentFromHandle(unsigned short handle);

    // Stand-in state: one intact-model flag per explodable, and the pieces in flight by handle.
    static std::vector<char> sMainModelVisible;
    static ExplosionFragment* spFragments[kNumFragments];
};
