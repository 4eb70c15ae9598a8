// The match's tests that play it in a real world and look at what it did there (the drawables, the trails, the
// effects, the stadium loaded) run with the world's entries of the match's scene installed, as the game has them.
// A test executable includes this once, from a source of its own.
#pragma once

#include "global/src/world/WorldMatchScene.h"

#include <gtest/gtest.h>

// Left installed to the end, as in the game: the power-up pool deletes its copies of the world's models through the
// scene when the program ends.
class WorldMatchSceneEnvironment : public ::testing::Environment {
public:
    void SetUp() override { InstallWorldMatchScene(); }
};

inline ::testing::Environment* const g_pWorldMatchSceneEnvironment =
    ::testing::AddGlobalTestEnvironment(new WorldMatchSceneEnvironment);
