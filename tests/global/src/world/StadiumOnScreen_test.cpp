// The default disc's stadium drawn by the whole back end on the executor, headless, from a fixed eye straight
// above the centre spot: the pitch, the walls, the stands, the sky behind them and the two lens flares, each found
// at the pixels its placement in the stadium's source works out to.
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
#include "global/src/world/BasicStadium.h"
#include "global/src/world/FlareHandler.h"
#include "platform/dvd/DVD.h"
#include "platform/gx/gxHost.h"
#include "platform/vi/VI.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr u32 kWidth = 640;
constexpr u32 kHeight = 448;
constexpr f32 kEyeHeight = 64.0f;

zkVector3 V(f32 x, f32 y, f32 z)
{
    return zkVector3{{{x, y, z}}};
}

class StadiumOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        Config::Global().Clear();
        Config::Global().Set("swapmode", "simple"); // the picture of a frame is in the buffer then shown
        VISetHeadless(true);
        DVDSetRoot(ZK_SOURCE_DIR "/data");
        zkInitFileSystem();
    }
    void TearDown() override
    {
        WorldManager::DestroyWorld();
        FlareHandler::Instance()->Cleanup();
        glplatSetPacketHooks(nullptr, nullptr);
        glxShutdownSwap();
        gxHostShutdown();
        DVDSetRoot("data");
        Config::Global().Clear();
    }

    // One frame through a 90-degree lens from kEyeHeight straight above the centre spot, north up: a point at
    // height z is 320 / (kEyeHeight - z) pixels a metre from the screen's centre. The picture shown.
    static std::vector<u32> Frame()
    {
        glBeginFrame();
        zkMatrix4 m;
        glMatrixPerspective(m, 1.5707964f, static_cast<f32>(kWidth) / kHeight, 0.25f, 1024.0f);
        const u32 projection = glAllocMatrix();
        glSetMatrix(projection, m);
        glMatrixLookAt(m, V(0, 0, kEyeHeight), V(0, 0, 0), V(0, 1, 0));
        const u32 view = glAllocMatrix();
        glSetMatrix(view, m);
        for (eGLView v : {GLV_Skybox, GLV_Shadowed, GLV_WorldShadowed, GLV_Characters, GLV_Unshadowed,
                          GLV_Particles, GLV_CoPlanar0, GLV_CoPlanar}) {
            glViewSetProjectionMatrix(v, projection);
            glViewSetViewMatrix(v, view);
        }
        WorldManager::RenderWorld();
        FlareHandler::Instance()->Render();
        glEndFrame();
        glSendFrame();
        glFinish();
        u32 w = 0;
        u32 h = 0;
        std::vector<u32> picture = gxHostReadXfb(glxGetDisplayedBuffer(), &w, &h);
        EXPECT_EQ(kWidth, w);
        EXPECT_EQ(kHeight, h);
        if (const char* dir = std::getenv("ZK_TEST_PNG_DIR"))
            gxHostWritePng((std::string(dir) + "/stadium_on_screen.png").c_str(), picture, w, h);
        return picture;
    }
    // The colour shown at a point of the stadium.
    static u32 At(const std::vector<u32>& picture, f32 x, f32 y, f32 z)
    {
        const f32 scale = 320.0f / (kEyeHeight - z);
        const u32 px = static_cast<u32>(320.0f + scale * x);
        const u32 py = static_cast<u32>(224.0f - scale * y);
        return picture.size() == kWidth * kHeight && px < kWidth && py < kHeight ? picture[py * kWidth + px] : 0u;
    }
};

u32 Channel(u32 argb, int channel)
{
    return (argb >> (16 - 8 * channel)) & 0xFFu;
}

} // namespace

TEST_F(StadiumOnScreen, PitchWallsStandsSkyAndFlaresWhereTheStadiumPlacesThem)
{
    ASSERT_TRUE(glStartup());
    if (gxHostGetBackend() != gxBackendKind::Executor)
        GTEST_SKIP() << "no headless OpenGL 3.3 context";
    GLInventory::Create();
    glAppStartup();
    glx_SetFog(-1); // earlier stadiums may have left theirs on
    ASSERT_TRUE(WorldManager::LoadWorld("Gorrik_Stadium", false));
    zkCapturePrints prints;
    const std::vector<u32> picture = Frame();
    EXPECT_EQ(std::string::npos, prints.Take().find("Error: "));
    // Fourteen objects, two crowd billboards, the big screen and the two benches.
    EXPECT_EQ(19u, WorldManager::s_World->m_uNumDrawn) << "every object of the stadium is in view";

    enum Look { kGreen, kPale, kRed, kSky, kFlare };
    // The sky's texture is (90, 140, 220), lit brighter; the flares add near-white over it.
    const struct {
        f32 x, y, z;
        Look look;
        const char* what;
    } points[] = {
        {5.0f, 5.0f, 0.0f, kGreen, "pitch"},
        {-18.0f, -9.0f, 0.0f, kGreen, "pitch, other corner"},
        {0.0f, 12.6f, 1.2f, kPale, "north wall"},
        {22.6f, 5.0f, 1.2f, kPale, "east wall"},
        {-22.6f, -5.0f, 1.2f, kPale, "west wall"},
        {0.0f, 19.0f, 6.0f, kRed, "north stand"},
        {-20.0f, -19.0f, 6.0f, kRed, "south stand"},
        {-24.0f, 24.0f, 28.0f, kFlare, "halo"},
        {24.0f, 24.0f, 28.0f, kFlare, "glow"},
        {-24.0f, 20.0f, 28.0f, kSky, "below the halo"},
        {24.0f, 22.0f, 28.0f, kSky, "below the glow"},
        {-35.0f, -30.0f, 0.0f, kSky, "sky, south-west"},
        {30.0f, 0.0f, 0.0f, kSky, "sky, east"},
    };
    for (const auto& p : points) {
        SCOPED_TRACE(p.what);
        const u32 c = At(picture, p.x, p.y, p.z);
        const int r = static_cast<int>(Channel(c, 0));
        const int g = static_cast<int>(Channel(c, 1));
        const int b = static_cast<int>(Channel(c, 2));
        switch (p.look) {
        case kGreen:
            EXPECT_TRUE(g > r + 80 && g > b + 80) << r << " " << g << " " << b;
            break;
        case kPale:
            EXPECT_TRUE(r > 200 && g > 200 && b > 200) << r << " " << g << " " << b;
            break;
        case kRed:
            EXPECT_TRUE(r > g + 60 && r > b + 60) << r << " " << g << " " << b;
            break;
        case kSky:
            EXPECT_TRUE(b > r + 40 && g > r + 40) << r << " " << g << " " << b;
            break;
        case kFlare:
            EXPECT_TRUE(r > 230 && g > 230 && b > 230) << r << " " << g << " " << b;
            break;
        }
    }
    glInventory->ReleaseLevel(0);
}
