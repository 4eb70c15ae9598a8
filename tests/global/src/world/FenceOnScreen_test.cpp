// A fence patch drawn by the whole back end on the executor, headless: the ball hits the far side wall and its
// patch, the default disc's grid, lights a 7 m square of the wall around the snapped hit, seen from the field.
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/effects/EmissionManager.h"
#include "engine/global/src/gl/glMatrix.h"
#include "engine/global/src/gl/glStartup.h"
#include "global/src/ai/cField.h"
#include "global/src/world/ElectricFence.h"
#include "platform/dvd/DVD.h"
#include "tests/engine/global/src/effects/FxTestGroups.h"
#include "tests/global/src/render/TopDownScreen.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace top_down;

class FenceOnScreen : public TopDownScreen {
protected:
    void SetUp() override
    {
        TopDownScreen::SetUp();
        DVDSetRoot(ZK_SOURCE_DIR "/data");
        zkInitFileSystem();
    }
    void TearDown() override
    {
        fxClearGroups();
        FreeElectricFence();
        DVDSetRoot("data");
        TopDownScreen::TearDown();
    }
    // Begins a frame whose fence view looks from the field at the wall point `centre`, along +y, z up.
    static void BeginWallFrame(const zkVector3& centre)
    {
        glBeginFrame();
        zkMatrix4 m;
        glMatrixOrthographicCentered(m, 64.0f, 44.8f, 1.0f, 100.0f);
        const u32 projection = glAllocMatrix();
        glSetMatrix(projection, m);
        glMatrixLookAt(m, V(centre.x, centre.y - 30.0f, centre.z), centre, V(0, 0, 1));
        const u32 view = glAllocMatrix();
        glSetMatrix(view, m);
        glViewSetProjectionMatrix(GLV_ElectricFence, projection);
        glViewSetViewMatrix(GLV_ElectricFence, view);
    }
};

} // namespace

TEST_F(FenceOnScreen, ABallsHitLightsASevenMetreSquareOfTheWallAroundTheSnappedPoint)
{
    if (!StartGraphics())
        GTEST_SKIP() << "no headless OpenGL 3.3 context";
    ASSERT_TRUE(glLoadTextureBundle("global.glt"));
    EmissionManager::Startup(GLV_Particles);
    fxDefineGroup("electric_fence", 1.0f);
    // The hit at x 3.1, z 1.0 snaps to x 3.0625 (7 cells) and z 0.875 (2 cells) on the wall at y = +Y.
    const zkVector3 centre = V(3.0625f, cField::GetSidelineY(1u), 0.875f);
    BeginWallFrame(centre);
    EmitElectricFenceBallEffect(V(3.1f, 12.0f, 1.0f), V(0, -1, 0), 1u); // drawn as the effect starts
    const std::vector<u32> picture = EndTopDownFrame("fence_on_screen");
    // Inside the square lit (the grid's darkest cells are grey), outside black: right, left, above and below.
    for (const auto& [x, y] : std::vector<std::pair<f32, f32>>{{0.0f, 0.0f}, {3.2f, 3.2f}, {-3.2f, -3.2f}})
        EXPECT_GT(Channel(At(picture, x, y), 0), 40u) << x << " " << y;
    for (const auto& [x, y] : std::vector<std::pair<f32, f32>>{{3.9f, 0.0f}, {-3.9f, 0.0f}, {0.0f, 3.9f},
                                                                {0.0f, -3.9f}})
        EXPECT_EQ(0u, Channel(At(picture, x, y), 0)) << x << " " << y;
}
