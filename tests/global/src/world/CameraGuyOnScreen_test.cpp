// The default disc's camera operator drawn by the whole back end on the executor, headless, from straight above:
// at rest its camera points along the helper's +y; with the drawn snapshot's ball to its side it turns toward it.
#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/gl/GLInventory.h"
#include "engine/global/src/gl/glMatrix.h"
#include "engine/global/src/gl/glStartup.h"
#include "engine/global/src/gl/glView.h"
#include "engine/qorra/src/glPlat/glplat.h"
#include "engine/qorra/src/glPlat/glx.h"
#include "engine/qorra/src/glPlat/glxSwap.h"
#include "global/src/glapp/glApp.h"
#include "global/src/render/PresentationHandlers.h"
#include "global/src/world/CameraGuy.h"
#include "global/src/world/NPCManager.h"
#include "global/src/world/WorldManager.h"
#include "platform/dvd/DVD.h"
#include "platform/gx/gxHost.h"
#include "platform/vi/VI.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tools/world/WldWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr u32 kWidth = 640;
constexpr u32 kHeight = 448;
constexpr f32 kEyeHeight = 8.0f;

zkVector3 V(f32 x, f32 y, f32 z)
{
    return zkVector3{{{x, y, z}}};
}

class CameraGuyOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        Config::Global().Clear();
        Config::Global().Set("swapmode", "simple");
        VISetHeadless(true);
        DVDSetRoot(ZK_SOURCE_DIR "/data");
        zkInitFileSystem();
    }
    void TearDown() override
    {
        ReplayManager::Instance()->mRender = nullptr;
        WorldManager::s_World = nullptr;
        glplatSetPacketHooks(nullptr, nullptr);
        glxShutdownSwap();
        gxHostShutdown();
        DVDSetRoot("data");
        Config::Global().Clear();
    }

    // One frame through a 90-degree lens from kEyeHeight straight above the origin, +y up the picture.
    static std::vector<u32> Frame(NPCManager& npcs)
    {
        glBeginFrame();
        zkMatrix4 m;
        glMatrixPerspective(m, 1.5707964f, static_cast<f32>(kWidth) / kHeight, 0.25f, 64.0f);
        const u32 projection = glAllocMatrix();
        glSetMatrix(projection, m);
        glMatrixLookAt(m, V(0, 0, kEyeHeight), V(0, 0, 0), V(0, 1, 0));
        const u32 view = glAllocMatrix();
        glSetMatrix(view, m);
        glViewSetProjectionMatrix(GLV_WorldShadowed, projection);
        glViewSetViewMatrix(GLV_WorldShadowed, view);
        npcs.UpdateNPCs(0.02f);
        npcs.RenderNPCs();
        glEndFrame();
        glSendFrame();
        glFinish();
        u32 w = 0;
        u32 h = 0;
        std::vector<u32> picture = gxHostReadXfb(glxGetDisplayedBuffer(), &w, &h);
        if (const char* dir = std::getenv("ZK_TEST_PNG_DIR"))
            gxHostWritePng((std::string(dir) + "/cameraguy_on_screen.png").c_str(), picture, w, h);
        return picture;
    }
    // Whether the camera's magenta shows at ground point (x, y), seen at the camera's height.
    static bool Camera(const std::vector<u32>& picture, f32 x, f32 y)
    {
        const f32 scale = 320.0f / (kEyeHeight - 1.5f);
        const u32 px = static_cast<u32>(320.0f + scale * x);
        const u32 py = static_cast<u32>(224.0f - scale * y);
        if (picture.size() != kWidth * kHeight || px >= kWidth || py >= kHeight)
            return false;
        const u32 c = picture[py * kWidth + px];
        const int r = static_cast<int>((c >> 16) & 0xFF);
        const int g = static_cast<int>((c >> 8) & 0xFF);
        const int b = static_cast<int>(c & 0xFF);
        return r > g + 40 && b > g + 40;
    }
};

TEST_F(CameraGuyOnScreen, TheOperatorTurnsItsCameraTowardTheBall)
{
    ASSERT_TRUE(glStartup());
    if (gxHostGetBackend() != gxBackendKind::Executor)
        GTEST_SKIP() << "no headless OpenGL 3.3 context";
    GLInventory::Create();
    glAppStartup();
    glx_SetFog(-1);
    // One operator at the origin, looking along +y at rest.
    World world("Level");
    WldFile file;
    file.mHelpers = {WldHelper{"Level/cameraguy01", 0, true, kWldIdentity}};
    const std::vector<u8> bytes = WriteWorldFile(file);
    u8* block = static_cast<u8*>(zkMalloc(bytes.size(), 32, false));
    std::memcpy(block, bytes.data(), bytes.size());
    ASSERT_TRUE(world.LoadObjectDataFromMemory(block, static_cast<u32>(bytes.size()), "test.wld"));
    zkFree(block);
    WorldManager::s_World = &world;
    zkCapturePrints prints;
    {
        NPCManager npcs;
        ASSERT_EQ(1u, npcs.mNPCList.Count());

        RenderSnapshot drawn;
        ReplayManager::Instance()->mRender = &drawn;
        drawn.mBall.mPosition = V(0, 10, 0.2f); // straight ahead
        std::vector<u32> picture = Frame(npcs);
        EXPECT_TRUE(Camera(picture, 0.0f, 0.8f)) << "ahead";
        EXPECT_FALSE(Camera(picture, 0.8f, 0.0f));
        EXPECT_FALSE(Camera(picture, -0.8f, 0.0f));

        drawn.mBall.mPosition = V(10, 0, 1.5f); // to its right
        for (int frame = 0; frame < 60; ++frame)
            picture = Frame(npcs);
        EXPECT_TRUE(Camera(picture, 0.8f, 0.0f)) << "turned toward the ball";
        EXPECT_FALSE(Camera(picture, 0.0f, 0.8f));
        EXPECT_FALSE(Camera(picture, -0.8f, 0.0f));
    }
    EXPECT_EQ(std::string::npos, prints.Take().find("Error: "));
    glInventory->ReleaseLevel(0);
}

} // namespace
