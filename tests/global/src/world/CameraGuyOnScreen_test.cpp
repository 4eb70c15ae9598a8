// The default disc's camera operator drawn by the whole back end on the executor, headless, from straight above:
// at rest its camera points along its +y; with the drawn snapshot's ball to its side it turns toward it.
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/gl/GLInventory.h"
#include "global/src/render/RenderSnapshot.h"
#include "global/src/render/ReplayManager.h"
#include "global/src/world/CameraGuy.h"
#include "global/src/world/NPCManager.h"
#include "platform/dvd/DVD.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/global/src/render/TopDownScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace top_down;

class CameraGuyOnScreen : public TopDownScreen {
protected:
    void SetUp() override
    {
        TopDownScreen::SetUp();
        DVDSetRoot(ZK_SOURCE_DIR "/data");
        zkInitFileSystem();
    }
    void TearDown() override
    {
        ReplayManager::Instance()->mRender = nullptr;
        DVDSetRoot("data");
        TopDownScreen::TearDown();
    }
    static std::vector<u32> Frame(CameraGuy& guy)
    {
        BeginTopDownFrame({GLV_WorldShadowed});
        guy.Update(0.02f);
        guy.Render();
        return EndTopDownFrame("cameraguy_on_screen");
    }
    // Whether the camera's magenta shows at ground point (x, y).
    static bool Camera(const std::vector<u32>& picture, f32 x, f32 y)
    {
        const u32 c = At(picture, x, y);
        const int g = static_cast<int>(Channel(c, 1));
        return static_cast<int>(Channel(c, 0)) > g + 40 && static_cast<int>(Channel(c, 2)) > g + 40;
    }
};

TEST_F(CameraGuyOnScreen, TheOperatorTurnsItsCameraTowardTheBall)
{
    if (!StartGraphics())
        GTEST_SKIP() << "no headless OpenGL 3.3 context";
    GLInventory::Create();
    zkCapturePrints prints;
    {
        NPCManager npcs(NPCManager::Empty{});
        npcs.CreateNPCTemplate(NPC_TEMPLATE_CAMERAGUY, true);
        const NPCTemplate& row = npcs.mNPCTemplate[NPC_TEMPLATE_CAMERAGUY];
        ASSERT_NE(nullptr, row.hierarchy);
        CameraGuy guy(*row.hierarchy, row.modelID);
        guy.Init();
        guy.SetIdleAnim(*npcs.FindClip("camera_idle"));

        RenderSnapshot drawn;
        ReplayManager::Instance()->mRender = &drawn;
        drawn.mBall.mPosition = V(0, 10, 0.2f); // straight ahead
        std::vector<u32> picture = Frame(guy);
        EXPECT_TRUE(Camera(picture, 0.0f, 0.8f)) << "ahead";
        EXPECT_FALSE(Camera(picture, 0.8f, 0.0f));
        EXPECT_FALSE(Camera(picture, -0.8f, 0.0f));

        drawn.mBall.mPosition = V(10, 0, 1.5f); // to its right
        for (int frame = 0; frame < 60; ++frame)
            picture = Frame(guy);
        EXPECT_TRUE(Camera(picture, 0.8f, 0.0f)) << "turned toward the ball";
        EXPECT_FALSE(Camera(picture, 0.0f, 0.8f));
        EXPECT_FALSE(Camera(picture, -0.8f, 0.0f));
    }
    const std::string out = prints.Take();
    EXPECT_EQ(std::string::npos, out.find("Error: ")) << out;
    glInventory->ReleaseLevel(0);
}

} // namespace
