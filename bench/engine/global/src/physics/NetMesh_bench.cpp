// One active step of a goal-net cloth of 1,000 particles (a 40 x 25 strip grid written by the model writer,
// loaded and built): gravity, integration, the distance constraints, the ball push-back with the ball pressing
// into the middle of the net, the pins and the floor.
#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/gl/GLInventory.h"
#include "engine/global/src/gl/glConstant.h"
#include "engine/global/src/gl/glMatrix.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/global/src/physics/NetMesh.h"
#include "engine/qorra/src/glPlat/glxMemory.h"
#include "tests/engine/global/src/physics/NetModelTestData.h"

#include <benchmark/benchmark.h>

static void BM_NetMeshActiveStep1000Particles(benchmark::State& state)
{
    Config::Global().Clear();
    glxInitMemory();
    gl_StateStartup();
    gl_MatrixStartup();
    gl_ConstantStartup();
    GLInventory::Create();
    net_test::NetGrid grid;
    grid.mCols = 40;
    grid.mRows = 25;
    grid.mColStep = {0.0f, 0.075f, 0.0f};
    grid.mRowStep = {0.0f, 0.0f, 0.075f};
    net_test::BallInsideHook hook;
    NetMesh::SetGameHook(&hook);
    hook.mpModel = net_test::LoadNetModel(net_test::NetModelFile(1, {net_test::NetPacket(grid)}));
    {
        NetMesh net(true);
        net.Initialize(1);
        if (net.m_NumParticles != 1000)
            state.SkipWithError("the net did not build");
        net.mbBallIsInsideNet = true;
        const zkVector3 ball = {{{0.05f, 1.5f, 0.9f}}};
        for (auto _ : state) {
            net.mbIsActive = true;
            net.Update(0.02f, ball, ball, false, nullptr);
        }
        state.counters["particles"] = static_cast<double>(net.m_NumParticles);
        state.counters["pushed"] = static_cast<double>(net.m_numAffectedParticles);
    }
    NetMesh::SetGameHook(nullptr);
    glInventory->ReleaseLevel(0);
}
BENCHMARK(BM_NetMeshActiveStep1000Particles);
