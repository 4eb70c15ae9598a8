// The render-asset inventory.
#include "engine/global/src/gl/GLInventory.h"

namespace {
GLInventory s_inventory;
}

GLInventory* glInventory = nullptr;

void GLInventory::Create()
{
    glInventory = &s_inventory;
}

void GLInventory::Update(float)
{
}
