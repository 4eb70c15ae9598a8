// One row of model files for one kind of sideline explodable: the standing pieces, the flying pieces and the
// intact object, loaded into the current world when the first explodable of the kind needs them.
#pragma once

#include "engine/global/src/math/math.h"

struct ExplodableCategoryData {
    static constexpr int kMaxFragmentModels = 40;

    const char* mBaseModelName = nullptr;       // geometry of the standing pieces
    const char* mFragmentModelName = nullptr;   // geometry of the flying pieces
    const char* mUnexplodedModelName = nullptr; // geometry of the intact object; null when it is an NPC
    int mNumFragmentModels = 0;                 // standing plus flying piece models loaded
    u32 mUnexplodedModel = 0;                   // name hash of the intact object's world drawable
    u32 mFragmentModelList[kMaxFragmentModels] = {}; // standing pieces first, then the flying ones
    int mNumStationaryFragments = 0;
    zkMatrix4 mInitialTransforms[kMaxFragmentModels] = {}; // each piece's placement relative to the object

    // Loads the row's files into the current world under the explodables' texture-load callback (the previous
    // callback is back on every way out). False at the first file that does not load, keeping the pieces
    // loaded so far. Piece models past the 40th are left out with a warning.
    bool LoadGeometry();
};

// The texture-load callback while sideline models load: gives the texture back unchanged.
u32 SidelineExplodableTextureLoadCallback(u32 texture);
