// The render-asset inventory (stand-in: records the animation time on the call trace).
#include "engine/global/src/gl/GLInventory.h"

#include "engine/global/src/core/zkCallTrace.h"

namespace {
GLInventory s_inventory;
}

GLInventory* glInventory = nullptr;

void GLInventory::Create()
{
    glInventory = &s_inventory;
}

void GLInventory::Update(float dt)
{
    zkCallTrace::Record("GLInventory::Update", dt);
}
