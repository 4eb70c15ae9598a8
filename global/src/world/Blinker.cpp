// Blinker stand-in.
#include "global/src/world/Blinker.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/gl/glAnim.h"

Blinker::Blinker(const char*, u32 rigidModelID, const GLMaterialList* materials, const GLMaterialList*,
                 u32 eyesMaterialHash)
    : muRigidModelID(rigidModelID), muEyesMaterialHash(eyesMaterialHash)
{
    mbValid = materials != nullptr && materials->FindMaterial(eyesMaterialHash) != nullptr;
}

void Blinker::Update(float dt)
{
    mfTime += dt;
}

void Blinker::Blink(glModel*)
{
    zkCallTrace::Record("Blinker::Blink", static_cast<f32>(muRigidModelID));
}
