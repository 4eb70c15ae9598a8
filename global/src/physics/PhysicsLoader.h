// The loader that builds the match's static physics (walls, goal posts, nets) and its teardown.
#pragma once

#include "engine/global/src/loader/zkLoadingManager.h"

class PhysicsLoader : public Loader {
public:
    bool StartLoad(LoadingManager* manager) override;
    const char* GetName() override { return "Physics"; }
    // Destroys the match's physics world and bodies.
    void DestroyPhysics();
};

extern PhysicsLoader ThePhysicsLoader;
