// Physics world stand-in.
#include "engine/global/src/physics/PhysicsWorld.h"

#include "engine/global/src/core/zkCallTrace.h"

PhysicsWorld* g_PhysicsWorld = nullptr;

void PhysicsUpdate(PhysicsWorld* world, float dt)
{
    if (world != nullptr)
        zkCallTrace::Record("PhysicsUpdate", dt);
}

void FakeBallWorld::Destroy()
{
    zkCallTrace::Record("FakeBallWorld::Destroy");
}
