// Eye blinking of a character model: swaps the texture of its eyes material now and then. (Stand-in until the
// world lands: finds the eyes material, keeps time and records its blinks on the call trace.)
#pragma once

#include "engine/global/src/core/zkTypes.h"

class GLMaterialList;
class glModel;

class Blinker {
public:
    // Valid only when the rigid material list holds the eyes material (hash `eyesMaterialHash`); the blended list
    // may be null.
    Blinker(const char* name, u32 rigidModelID, const GLMaterialList* materials, const GLMaterialList* blendedMaterials,
            u32 eyesMaterialHash);
    bool IsValid() const { return mbValid; }
    void Update(float dt);
    // Puts the current eye texture on the eyes material's packets of the model being drawn.
    void Blink(glModel* model);

    bool mbValid = false;
    u32 muRigidModelID;
    u32 muEyesMaterialHash;
    float mfTime = 0.0f; // seconds advanced
};
