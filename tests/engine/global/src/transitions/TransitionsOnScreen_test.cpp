// Transitions drawn by the whole back end on the executor, headless, and read back: a black blend over a white
// screen at half time, a grabbed screen shrunk to half size over the live frame, and the default ring's outline
// where its points project.
#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/gl/GLInventory.h"
#include "engine/global/src/gl/glMatrix.h"
#include "engine/global/src/gl/glPoly2.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/global/src/gl/glStartup.h"
#include "engine/global/src/gl/glView.h"
#include "engine/qorra/src/glPlat/glplat.h"
#include "engine/qorra/src/glPlat/glx.h"
#include "engine/qorra/src/glPlat/glxSwap.h"
#include "platform/dvd/DVD.h"
#include "platform/gx/gxHost.h"
#include "platform/vi/VI.h"
#include "engine/global/src/transitions/ModeledScreenTransition.h"
#include "tests/TestHelpers.h"
#include "tests/engine/global/src/gl/ViewPackets.h"
#include "tests/engine/global/src/transitions/TransitionTestHelpers.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>

using transition_test::ManagerHolder;

namespace {

// The views the test draws its screen into (a 3-D view, before the grab) and the transitions into.
constexpr eGLView kScene = GLV_CameraSpace;

class TransitionsOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        Config::Global().Clear();
        Config::Global().Set("swapmode", "simple");
        VISetHeadless(true);
        DVDSetRoot(ZK_SOURCE_DIR "/data");
        zkInitFileSystem();
        ASSERT_TRUE(glStartup());
        if (gxHostGetBackend() != gxBackendKind::Executor)
            GTEST_SKIP() << "no headless OpenGL 3.3 context";
        GLInventory::Create();
        for (eGLView v : {kScene, GLV_ScreenGrab, GLV_Transitions, GLV_Transitions3D})
            glViewSetTarget(v, GLTG_Main);
        glViewSetSortMode(GLV_Transitions, GLVSort_None);
    }
    void TearDown() override
    {
        glplatSetPacketHooks(nullptr, nullptr);
        glxShutdownSwap();
        gxHostShutdown();
        DVDSetRoot("data");
        Config::Global().Clear();
    }

    // Rectangles of the scene in screen units (640 x 480), each in one colour.
    struct Rect {
        f32 x, y, w, h;
        zkColour colour;
    };

    // One frame: the scene, then the manager's step of `dt`. The picture shown.
    static std::vector<u32> Frame(ScreenTransitionManager& manager, const std::vector<Rect>& scene, f32 dt)
    {
        glBeginFrame();
        zkMatrix4 m;
        glMatrixOrthographic(m, 640.0f, 480.0f);
        const u32 ortho = glAllocMatrix();
        glSetMatrix(ortho, m);
        glViewSetProjectionMatrix(kScene, ortho);
        glViewSetProjectionMatrix(GLV_Transitions, ortho);
        glSetDefaultState(false);
        glSetCurrentTexture(glGetTexture("global/white"), GLTT_Diffuse);
        glSetCurrentRasterState(glHandleizeRasterState());
        for (const Rect& r : scene) {
            glPoly2 quad;
            quad.SetupRectangle(r.x, r.y, r.w, r.h, 0.0f);
            quad.SetColour(r.colour);
            quad.Attach(kScene, 0, nullptr, 0xFFFFFFFFu);
        }
        zkMatrix4 projection;
        glMatrixPerspective(projection, 0.471239f, 640.0f / 448.0f, 0.25f, 1024.0f);
        const u32 perspective = glAllocMatrix();
        glSetMatrix(perspective, projection);
        glViewSetProjectionMatrix(GLV_Transitions3D, perspective);
        const u32 look = glAllocMatrix();
        glSetMatrix(look, LookAt());
        glViewSetViewMatrix(GLV_Transitions3D, look);
        manager.Render(dt);
        // The outline's points, taken before the frame is sent.
        s_outline.clear();
        const auto packets = ViewPackets(GLV_Transitions3D);
        if (!packets.empty() && packets.back()->primType == GLP_LineStrip)
            for (int v = 0; v < packets.back()->numVertices; ++v)
                s_outline.push_back(PacketPosition(*packets.back(), v));
        glEndFrame();
        glSendFrame();
        glFinish();
        u32 w = 0;
        u32 h = 0;
        std::vector<u32> picture = gxHostReadXfb(glxGetDisplayedBuffer(), &w, &h);
        EXPECT_EQ(kWidth, w);
        EXPECT_EQ(kHeight, h);
        return picture;
    }
    static zkMatrix4 LookAt()
    {
        zkMatrix4 m;
        glMatrixLookAt(m, zkVector3{{{0, 0, 0}}}, zkVector3{{{0, 0, -1}}}, zkVector3{{{0, 1, 0}}});
        return m;
    }
    // A point of the 3-D transition view on the picture, in pixels: through the view matrix (a row-vector
    // matrix), then the projection (kept in the graphics processor's column-vector layout).
    static std::array<f32, 2> Project(const zkVector3& p)
    {
        zkVector3 eye;
        zkMultPosVectorMatrix(eye, p, LookAt());
        zkMatrix4 projection;
        glMatrixPerspective(projection, 0.471239f, 640.0f / 448.0f, 0.25f, 1024.0f);
        f32 clip[4];
        for (int r = 0; r < 4; ++r)
            clip[r] = projection.e2[r][0] * eye.x + projection.e2[r][1] * eye.y + projection.e2[r][2] * eye.z +
                      projection.e2[r][3];
        return {(clip[0] / clip[3] + 1.0f) * 0.5f * kWidth, (1.0f - clip[1] / clip[3]) * 0.5f * kHeight};
    }
    static inline std::vector<zkVector3> s_outline;

    // The colour at a point in screen units.
    static u32 At(const std::vector<u32>& picture, f32 x, f32 y)
    {
        const u32 px = static_cast<u32>(x);
        const u32 py = static_cast<u32>(y * kHeight / 480.0f);
        return picture.size() == kWidth * kHeight ? picture[py * kWidth + px] : 0u;
    }
};

int Channel(u32 argb, int channel)
{
    return static_cast<int>((argb >> (16 - 8 * channel)) & 0xFFu);
}

constexpr zkColour kWhite = {{255, 255, 255, 255}};
constexpr zkColour kRed = {{255, 0, 0, 255}};
constexpr zkColour kBlue = {{0, 0, 255, 255}};
constexpr zkColour kGreen = {{0, 255, 0, 255}};

} // namespace

TEST_F(TransitionsOnScreen, ABlackBlendAtHalfTimeHalvesAWhiteScreen)
{
    ManagerHolder manager("colourblend black 1 0 0 0 0 0 0 0 1\n");
    manager->EnableRandomTransition("black");
    const std::vector<Rect> white = {{0, 0, 640, 480, kWhite}};
    Frame(*manager, white, 0.25f);
    const std::vector<u32> picture = Frame(*manager, white, 0.25f);
    // Alpha 127 of black over white: 255 x 128 / 255.
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(128, Channel(At(picture, 320, 240), c), 1);
        EXPECT_NEAR(128, Channel(At(picture, 10, 470), c), 1);
    }
}

TEST_F(TransitionsOnScreen, AGrabbedScreenShrinksToHalfSizeOverTheLiveFrame)
{
    ManagerHolder manager("transition shrink\nlength 1\nscreengrab\ntexture target/grab_texture\n"
                          "modelscale 1 1 0 0\nend\n");
    manager->EnableRandomTransition("shrink");
    // Grabbed: red on the left, blue on the right. Live afterwards: green.
    Frame(*manager, {{0, 0, 320, 480, kRed}, {320, 0, 320, 480, kBlue}}, 0.25f);
    const std::vector<u32> picture = Frame(*manager, {{0, 0, 640, 480, kGreen}}, 0.25f);
    // At half time the quad spans 160 to 480 across and 120 to 360 down.
    const struct {
        f32 x, y;
        zkColour colour;
        const char* what;
    } points[] = {{200, 240, kRed, "grabbed left half"},  {440, 240, kBlue, "grabbed right half"},
                  {300, 130, kRed, "grabbed, top"},        {340, 350, kBlue, "grabbed, bottom"},
                  {140, 240, kGreen, "live, left"},       {500, 240, kGreen, "live, right"},
                  {320, 100, kGreen, "live, above"},      {320, 380, kGreen, "live, below"}};
    for (const auto& p : points)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(p.colour.c[c], Channel(At(picture, p.x, p.y), c), 24) << p.what << " channel " << c;
}

TEST_F(TransitionsOnScreen, TheRingsOutlineLiesOnItsProjectedLoop)
{
    ModeledScreenTransition::s_3DView = GLV_Transitions3D;
    glViewSetDepthClear(GLV_Transitions3D, true);
    ManagerHolder manager("model ring\nname ring\noutline\noutline_colour 255 255 0 255\nend\n");
    manager->EnableRandomTransition("ring");
    const std::vector<u32> picture = Frame(*manager, {}, 0.5f);
    ModeledScreenTransition::s_3DView = GLV_Transitions;
    ASSERT_GE(s_outline.size(), 4u);
    if (const char* dir = std::getenv("ZK_TEST_PNG_DIR"))
        gxHostWritePng((std::string(dir) + "/transition_outline.png").c_str(), picture, kWidth, kHeight);
    std::vector<std::array<f32, 2>> loop;
    for (const zkVector3& p : s_outline)
        loop.push_back(Project(p));
    auto outlined = [&](u32 x, u32 y) {
        if (x >= kWidth || y >= kHeight)
            return false;
        const u32 c = picture[y * kWidth + x];
        return Channel(c, 0) > 200 && Channel(c, 1) > 200 && Channel(c, 2) < 100;
    };
    // Distance from a pixel centre to the nearest segment of the loop.
    auto distance = [&](f32 x, f32 y) {
        f32 best = 1e9f;
        for (size_t i = 0; i + 1 < loop.size(); ++i) {
            const f32 ax = loop[i][0], ay = loop[i][1], dx = loop[i + 1][0] - ax, dy = loop[i + 1][1] - ay;
            const f32 len = dx * dx + dy * dy;
            const f32 t = len > 0.0f ? std::fmax(0.0f, std::fmin(1.0f, ((x - ax) * dx + (y - ay) * dy) / len)) : 0.0f;
            best = std::fmin(best, std::hypot(x - ax - t * dx, y - ay - t * dy));
        }
        return best;
    };
    int lit = 0;
    ASSERT_EQ(kWidth * kHeight, picture.size());
    for (u32 y = 0; y < kHeight; ++y)
        for (u32 x = 0; x < kWidth; ++x)
            if (outlined(x, y)) {
                ++lit;
                EXPECT_LT(distance(static_cast<f32>(x) + 0.5f, static_cast<f32>(y) + 0.5f), 2.0f) << x << ", " << y;
            }
    // Every segment is drawn: outline pixels near the middle of each.
    for (size_t i = 0; i + 1 < loop.size(); ++i) {
        const f32 mx = 0.5f * (loop[i][0] + loop[i + 1][0]), my = 0.5f * (loop[i][1] + loop[i + 1][1]);
        bool found = std::hypot(loop[i + 1][0] - loop[i][0], loop[i + 1][1] - loop[i][1]) < 1.0f;
        for (int dy = -2; dy <= 2 && !found; ++dy)
            for (int dx = -2; dx <= 2 && !found; ++dx)
                found = outlined(static_cast<u32>(mx + static_cast<f32>(dx)), static_cast<u32>(my + static_cast<f32>(dy)));
        EXPECT_TRUE(found) << "segment " << i << " at " << mx << ", " << my;
    }
    EXPECT_GT(lit, 100);
}
