// A movie on screen, drawn by the whole back end on the headless executor: the movie screen's package over the
// menus' resource bundle, a 640 x 448 movie of colour bars with a frame counter, the game's packet hooks turning
// the image of the luma plane into the movie program over the three planes. The bars' centres come out in their
// colours, and the counter changes from one shown frame to the next (the decoded texels reach the screen).
#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkTaskManager.h"
#include "engine/global/src/fe/FEResourceManager.h"
#include "engine/global/src/fe/FEScene.h"
#include "engine/global/src/fe/FESceneManager.h"
#include "engine/global/src/gl/glMatrix.h"
#include "engine/global/src/gl/glStartup.h"
#include "engine/global/src/gl/glView.h"
#include "engine/qorra/src/glPlat/glplat.h"
#include "engine/qorra/src/glPlat/glxSwap.h"
#include "engine/qorra/src/thp/movie.h"
#include "global/src/ai/GameStates.h"
#include "global/src/fe/MoviePlayerScene.h"
#include "global/src/glapp/glApp.h"
#include "global/src/main/FrontEndTask.h"
#include "platform/gx/gxHost.h"
#include "platform/vi/VI.h"
#include "tests/engine/global/src/gl/GlTestDisc.h"
#include "tests/global/src/pad/FakePad.h"
#include "tools/fe/PackageWriter.h"
#include "tools/fe/ResourceBundleWriter.h"
#include "tools/files/ToolFiles.h"
#include "tools/movie/MovieWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

const std::string kSource = ZK_SOURCE_DIR;

// Builds the movie in memory: a quarter of a second of bars, with the counter drawn from the glyph
// sheet read here. The checks are EXPECT because ASSERT returns without a value, which a function
// returning bytes cannot do.
std::vector<u8> BarsMovie()
{
    std::string text, error;
    GlyphSheet sheet;
    EXPECT_TRUE(ReadInputFile(kSource + "/data/src/font/fixed8x8.txt", text, error) &&
                ReadGlyphSheet(text, "fixed8x8", &sheet, &error))
        << error;
    MovieDesc desc;
    desc.mfSeconds = 0.25f;
    desc.mbBars = true;
    desc.mbCounter = true;
    desc.mFontPath = "fixed8x8";
    std::vector<u8> bytes;
    EXPECT_TRUE(WriteMovie(desc, &sheet, &bytes, &error)) << error;
    return bytes;
}

class MovieOnScreen : public ::testing::Test {
protected:
    // The swap mode and headless video are set here because the test body starts graphics later.
    void SetUp() override
    {
        Config::Global().Clear();
        Config::Global().Set("swapmode", "simple");
        VISetHeadless(true);
        zkTaskManager::Startup(GAMESTATE_FRONT_END);
    }
    // Takes things down from the movie to the graphics host: the scenes go before the resource
    // bundle, and the packet hooks are cleared before the swap and the host shut down. The
    // resource manager is checked for null because a skipped test ends before creating it.
    void TearDown() override
    {
        MovieStop();
        FESceneManager::DestroyInstance();
        if (FEResourceManager::s_pInstance != nullptr) {
            FEResourceManager::s_pInstance->UnloadPermanentResourceBundle();
            FEResourceManager::DestroyInstance();
        }
        zkTaskManager::Shutdown();
        glplatSetPacketHooks(nullptr, nullptr);
        glxShutdownSwap();
        gxHostShutdown();
        Config::Global().Clear();
    }
};

} // namespace

// Writes the menu bundle, the screen's package and the movie to a test disc, pushes the movie
// screen and runs frames until two pictures with a movie texture have been read back. The first
// picture is checked for colours, then the two are compared with each other.
TEST_F(MovieOnScreen, ColourBarsInTheirColoursAndTheCounterMovesOn)
{
    GlTestDisc disc;
    std::string text, error;
    std::vector<u8> bytes;
    ASSERT_TRUE(BuildResourceBundle(kSource + "/data/src/fe/textures/MainUI.txt", &bytes, &error)) << error;
    disc.Write("art/fe/MainUI.Dmn", bytes);
    ASSERT_TRUE(ReadInputFile(kSource + "/data/src/fe/layouts/movieplayer.txt", text, error)) << error;
    ASSERT_TRUE(BuildPackage(text, "movieplayer", &bytes, &error)) << error;
    disc.Write("art/fe/movieplayer.fen", bytes);
    disc.Write("bars.thp", BarsMovie());
    ASSERT_TRUE(glStartup());
    // The backend can be asked for only once glStartup has run; without the executor there would
    // be no pixels to read.
    if (gxHostGetBackend() != gxBackendKind::Executor)
        GTEST_SKIP() << "no headless OpenGL 3.3 context";
    glAppStartup();

    FEResourceManager* resources = FEResourceManager::CreateInstance();
    resources->Initialize();
    resources->LoadPermanentResourceBundle("art/fe/MainUI.Dmn");
    // Scenes draw into the stage view, so that view is aimed at the main target and given its sort
    // mode before the screen is pushed.
    FESceneManager::CreateInstance()->m_uDefaultRenderView = GLV_Stage;
    glViewSetTarget(GLV_Stage, GLTG_Main);
    glViewSetSortMode(GLV_Stage, GLVSort_Reverse);
    ScopedFakePads pads;
    auto* screen = new MoviePlayerScene();
    // The screen gets its movie before it is queued, so the details are in place at its first
    // update.
    screen->SetMovieDetails("bars.thp", false, false);
    FESceneManager::QueueScenePush(screen, "art/fe/movieplayer.fen");

    FrontEndTask task;
    std::vector<std::vector<u32>> shown;
    u32 w = 0, h = 0;
    // Twelve frames of 1/60 s are 0.2 s, less than the movie's 0.25 s, so the loop ends before
    // that much movie time has passed.
    for (int frame = 0; frame < 12 && shown.size() < 2; ++frame) {
        glBeginFrame();
        zkMatrix4 ortho;
        glMatrixOrthographicCentered(ortho, 640.0f, 480.0f, 0.0f, 5000.0f);
        const u32 projection = glAllocMatrix();
        glSetMatrix(projection, ortho);
        glViewSetProjectionMatrix(GLV_Stage, projection);
        task.Run(1.0f / 60.0f);
        // Read while the frame is still open, to tell whether this very frame is being discarded.
        const bool discarded = glGetDiscardCount() > 0;
        glEndFrame();
        glSendFrame();
        glFinish();
        // Discarded frames and those before the first movie texture are left out, so both pictures
        // hold a movie image. glFinish comes before the read so that the drawing is done.
        if (!discarded && screen->mSwappedTexture)
            shown.push_back(gxHostReadXfb(glxGetDisplayedBuffer(), &w, &h));
    }
    ASSERT_EQ(shown.size(), 2u) << "two movie frames on screen";
    ASSERT_TRUE(MovieIsActive());
    if (const char* dir = std::getenv("ZK_TEST_PNG_DIR"))
        gxHostWritePng((std::string(dir) + "/movie_bars.png").c_str(), shown[0], w, h);
    ASSERT_EQ(w, 640u);
    ASSERT_GT(h, 0u);

    const std::vector<u32>& picture = shown[0];
    // Eight bars share 640 pixels, 80 each, and are sampled at their centres on the middle row:
    // bar 3 at x = 3 * 80 + 40 = 280.
    for (u32 bar = 0; bar < 8; ++bar) {
        const u32 pixel = picture[(h / 2) * w + bar * 80 + 40];
        for (u32 c = 0; c < 3; ++c) {
            // Channel 0 is red at bit 16, 1 is green at bit 8 and 2 is blue at bit 0.
            const int got = static_cast<int>((pixel >> (16 - 8 * c)) & 0xFFu);
            EXPECT_NEAR(got, kMovieBarColours[bar][c], 8) << "bar " << bar << " channel " << c << std::hex
                                                            << " pixel " << pixel;
        }
    }
    // The counter is drawn in the bottom rows: frame 0's digits, then frame 1's.
    u32 changed = 0;
    // Only the bottom eighth is compared: for a height of 480, rows 420 to 479.
    for (u32 y = h - h / 8; y < h; ++y)
        for (u32 x = 0; x < w; ++x)
            changed += shown[0][y * w + x] != shown[1][y * w + x];
    EXPECT_GT(changed, 20u);
    // The same comparison over the second quarter of the height, clear of the counter. The limit
    // is one pixel in a hundred of those compared: at 640 x 480, fewer than 768 of 76800.
    u32 above = 0;
    for (u32 y = h / 4; y < h / 2; ++y)
        for (u32 x = 0; x < w; ++x)
            above += shown[0][y * w + x] != shown[1][y * w + x];
    EXPECT_LT(above, w * h / 400) << "the bars stay as they are";
    EXPECT_TRUE(MovieStop()); // before the disc goes
    // No further frame will run to carry out a queued pop, so it is processed at once, while the
    // local disc and pads still exist.
    FESceneManager::s_pInstance->QueueScenePop();
    FESceneManager::s_pInstance->ForceImmediateStackProcessing();
}
