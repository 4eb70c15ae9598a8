// The front-end picture tests' shared set-up: the front end's files built from the default disc's sources by the
// project's writers, and a headless front end (simple swap, the front-end state) torn down after each test.
#pragma once

#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkTaskManager.h"
#include "engine/global/src/fe/FEResourceManager.h"
#include "engine/global/src/fe/FESceneManager.h"
#include "engine/global/src/fe/zkLocalization.h"
#include "engine/global/src/font/FontManager.h"
#include "engine/global/src/gl/glMatrix.h"
#include "engine/global/src/gl/glStartup.h"
#include "engine/global/src/gl/glView.h"
#include "engine/qorra/src/glPlat/glxSwap.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/fe/GameSceneManager.h"
#include "global/src/main/TransitionTask.h"
#include "global/src/main/main.h"
#include "platform/gx/gxHost.h"
#include "platform/vi/VI.h"
#include "tests/engine/global/src/gl/GlTestDisc.h"
#include "tests/global/src/pad/FakePad.h"
#include "tools/fe/FontWriter.h"
#include "tools/fe/PackageWriter.h"
#include "tools/fe/ResourceBundleWriter.h"
#include "tools/fe/StringTableWriter.h"
#include "tools/files/ToolFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

inline const std::string kFrontEndSource = ZK_SOURCE_DIR "/data/src/fe/";

// One front-end file built from its source: "res" a texture bundle, "loc" a string table, "fen" a package,
// anything else a font bundle.
inline std::vector<u8> BuildFrontEndFile(const char* what, const std::string& source)
{
    std::string text, error;
    std::vector<u8> out;
    if (std::string(what) == "res") {
        EXPECT_TRUE(BuildResourceBundle(source, &out, &error)) << error;
        return out;
    }
    EXPECT_TRUE(ReadInputFile(source, text, error)) << error;
    const std::string stem = std::filesystem::path(source).stem().string();
    if (std::string(what) == "loc") {
        EXPECT_TRUE(BuildStringTable(text, stem, &out, &error)) << error;
    } else if (std::string(what) == "fen") {
        EXPECT_TRUE(BuildPackage(text, stem, &out, &error)) << error;
    } else {
        FontSpec spec;
        EXPECT_TRUE(ReadFontSource(text, std::filesystem::path(source).parent_path().string(), &spec, &error) &&
                    BuildFontBundle(spec, &out, &error))
            << error;
    }
    return out;
}

// The files of the default disc every front-end picture draws with: the English table, the two fonts and the
// menus' bundle; a test adds its layouts.
inline void WriteFrontEndBasics(GlTestDisc& disc)
{
    disc.Write("art/fe/English.loc", BuildFrontEndFile("loc", kFrontEndSource + "strings/English.txt"));
    for (const char* font : {"engfonttext18", "engfontheading24"})
        disc.Write(std::string("art/fe/fonts/") + font + ".res",
                   BuildFrontEndFile("font", kFrontEndSource + "fonts/" + font + ".txt"));
    disc.Write("art/fe/MainUI.Dmn", BuildFrontEndFile("res", kFrontEndSource + "textures/MainUI.txt"));
}

class FrontEndPictureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Config::Global().Clear();
        Config::Global().Set("swapmode", "simple"); // the picture of a frame is in the buffer then shown
        VISetHeadless(true);
        zkTaskManager::Startup(GAMESTATE_FRONT_END);
    }
    // Also ends the menus' stack and the game information of the tests that made them.
    void TearDown() override
    {
        GameSceneManager::DestroyInstance();
        FESceneManager::DestroyInstance();
        if (FEResourceManager::s_pInstance != nullptr) {
            FEResourceManager::s_pInstance->UnloadPermanentResourceBundle();
            FEResourceManager::DestroyInstance();
        }
        FontManager::DestroyInstance();
        if (g_pLocalization != nullptr)
            g_pLocalization->Unload();
        zkTaskManager::Shutdown();
        glxShutdownSwap();
        gxHostShutdown();
        Config::Global().Clear();
        GameInfoManager::DestroyInstance();
    }
    // The front end as the shell builds it: the English table, the fonts, the menus' bundle and the scene manager
    // drawing on the stage view. False without a headless OpenGL context.
    static bool StartFrontEnd()
    {
        EXPECT_TRUE(glStartup());
        if (gxHostGetBackend() != gxBackendKind::Executor)
            return false;
        zkLocalization::Initialize();
        EXPECT_TRUE(g_pLocalization->Load(zkLocalization::LangEnglish, false));
        LoadFonts();
        FEResourceManager* resources = FEResourceManager::CreateInstance();
        resources->Initialize();
        resources->LoadPermanentResourceBundle("art/fe/MainUI.Dmn");
        FESceneManager::CreateInstance()->m_uDefaultRenderView = GLV_Stage;
        glViewSetTarget(GLV_Stage, GLTG_Main);
        glViewSetSortMode(GLV_Stage, GLVSort_Reverse);
        return true;
    }
    // The front end with a friendly's game information, which the menus read; null without a headless OpenGL
    // context.
    static GameInfoManager* StartMenus()
    {
        if (!StartFrontEnd())
            return nullptr;
        GameInfoManager* info = GameInfoManager::CreateInstance();
        info->SetMode(GM_FRIENDLY);
        return info;
    }
    // One frame of `dt` through `task` on the stage's centred 640 x 480 projection: true, with the shown picture
    // and its size (not read with a null `picture`), when the frame was not discarded.
    static bool DrawFrame(zkTask& task, std::vector<u32>* picture, u32* w, u32* h, f32 dt = 1.0f / 60.0f)
    {
        glBeginFrame();
        zkMatrix4 ortho;
        glMatrixOrthographicCentered(ortho, 640.0f, 480.0f, 0.0f, 5000.0f);
        const u32 projection = glAllocMatrix();
        glSetMatrix(projection, ortho);
        glViewSetProjectionMatrix(GLV_Stage, projection);
        task.Run(dt);
        const bool discarded = glGetDiscardCount() > 0;
        glEndFrame();
        glSendFrame();
        glFinish();
        if (!discarded && picture != nullptr)
            *picture = gxHostReadXfb(glxGetDisplayedBuffer(), w, h);
        return !discarded;
    }
};

inline u32 Rgb(u8 r, u8 g, u8 b)
{
    return (u32{r} << 16) | (u32{g} << 8) | b;
}

// Whether two colours agree within `tolerance` (3 unless told) in each channel (alpha ignored).
inline bool Near(u32 argb, u32 rgb, int tolerance = 3)
{
    for (int shift : {0, 8, 16}) {
        const int a = static_cast<int>((argb >> shift) & 0xFFu);
        const int b = static_cast<int>((rgb >> shift) & 0xFFu);
        if (a - b > tolerance || b - a > tolerance)
            return false;
    }
    return true;
}

// Whether the picture pixel (x, y) of a picture `height` lines high lies in the front-end box left..right,
// bottom..top (front-end units: pixels across with x = 0 mid-screen, 480 to the height with y up).
inline bool InsideBox(u32 x, u32 y, u32 height, int left, int right, int bottom, int top)
{
    const f32 fx = static_cast<f32>(x) + 0.5f - 320.0f;
    const f32 fy = 240.0f - (static_cast<f32>(y) + 0.5f) * 480.0f / static_cast<f32>(height);
    return fx >= left && fx < right && fy > bottom && fy < top;
}

// How many pixels of a w × h picture inside the box (front-end units) are within `tolerance` of the colour in each
// channel; `*inside` is how many the box holds.
inline u32 CountInBox(const std::vector<u32>& picture, u32 w, u32 h, int left, int right, int bottom, int top,
                      u32 rgb, int tolerance, u32* inside)
{
    u32 hits = 0;
    *inside = 0;
    for (u32 y = 0; y < h; ++y)
        for (u32 x = 0; x < w; ++x)
            if (InsideBox(x, y, h, left, right, bottom, top)) {
                ++*inside;
                hits += Near(picture[y * w + x], rgb, tolerance);
            }
    return hits;
}
