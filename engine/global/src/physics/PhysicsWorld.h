// The match's physics world and its step, and the private ball-prediction world. (Stand-in: records its calls
// on the call trace until the physics lands.)
#pragma once

class PhysicsWorld {};
class PhysicsSphere {};

// The match's physics world while a match exists; null otherwise.
extern PhysicsWorld* g_PhysicsWorld;

// One physics step of `dt` seconds; nothing without a world.
void PhysicsUpdate(PhysicsWorld* world, float dt);

class FakeBallWorld {
public:
    static void Destroy();
};
