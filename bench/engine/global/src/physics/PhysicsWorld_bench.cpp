// Physics steps per second: a walled pitch with its rounded corners, ten character columns pushed about and a
// ball, stepped with the full pass order (collide, pre-update, step, post-update).
#include "engine/global/src/physics/CollisionSpace.h"
#include "engine/global/src/physics/PhysicsShapes.h"
#include "engine/global/src/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Builds a small closed pitch and steps it with steady movement, so that collisions keep
// occurring. The fixed shapes, the columns and the ball all join one space and world before
// timing. Each pass pushes the columns first and then runs the world's four phases in order, so
// the new forces are in place for that step.
void BM_PhysicsStepTenColumnsAndABall(benchmark::State& state)
{
    PhysicsWorld world;
    SimpleCollisionSpace space(&world);
    // Declared after world and space, so these shapes are destroyed before the two they were built
    // on; the same holds for the columns and the ball.
    std::vector<std::unique_ptr<PhysicsObject>> statics;
    statics.emplace_back(new PhysicsPlane(&space, 0, 0, 1, 0));
    statics.emplace_back(new PhysicsPlane(&space, 1, 0, 0, -20.6f));
    statics.emplace_back(new PhysicsPlane(&space, -1, 0, 0, -20.6f));
    statics.emplace_back(new PhysicsPlane(&space, 0, 1, 0, -12.1f));
    statics.emplace_back(new PhysicsPlane(&space, 0, -1, 0, -12.1f));
    for (int i = 0; i < 4; ++i) {
        const bool px = i == 0 || i == 3;
        const bool py = i < 2;
        // Centre plus radius meets the walls: 17.6 + 3.0 = 20.6 and 9.1 + 3.0 = 12.1. The four
        // passes go (+,+), (-,+), (-,-), (+,-).
        statics.emplace_back(
            new PhysicsRoundedCorner(&space, {{{px ? 17.6f : -17.6f, py ? 9.1f : -9.1f}}}, 3.0f, px, py));
    }
    std::vector<std::unique_ptr<PhysicsColumn>> columns;
    for (int i = 0; i < 10; ++i) {
        columns.emplace_back(new PhysicsColumn(&space, &world, 0.5f));
        columns.back()->m_Gravity = 0.0f;
        columns.back()->SetCategory(0x40);
        // 0x5F includes the columns' own bit 0x40 but not the ball's 0x20, and the ball's 0xAF
        // lacks 0x40, so neither mask names the other's category.
        columns.back()->SetCollide(0x5F);
        columns.back()->SetPosition({{{-9.0f + 2.0f * i, (i % 3) * 1.5f - 1.5f, 1.0f}}}, WORLD_COORDINATES);
    }
    PhysicsSphere ball(&space, &world, 0.2f);
    ball.SetCategory(0x20);
    ball.SetCollide(0xAF);
    ball.SetPosition({{{0.0f, 0.0f, 1.0f}}}, WORLD_COORDINATES);
    ball.SetLinearVelocity({{{15.0f, 6.0f, 4.0f}}});
    int step = 0;
    for (auto _ : state) {
        // The x push flips every 100 steps and is opposite for neighbours; the y push flips every
        // 40. At step 130 column 0 gets (0 + 1) % 2 = 1, so -30, and 130 % 80 = 50, so -20.
        for (size_t i = 0; i < columns.size(); ++i)
            columns[i]->AddForceAtCentreOfMass({{{(i + step / 100) % 2 == 0 ? 30.0f : -30.0f, (step % 80) < 40 ? 20.0f : -20.0f, 0.0f}}});
        world.Collide();
        world.PreUpdate();
        world.Update(0.02f, true);
        world.PostUpdate();
        ++step;
    }
    state.counters["steps/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PhysicsStepTenColumnsAndABall);

} // namespace
