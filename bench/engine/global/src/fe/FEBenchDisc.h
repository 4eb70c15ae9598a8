// The front-end benchmarks' start: the default disc as the disc, and the graphics library up over the recorded
// render lists.
#pragma once

#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/fe/FERender.h"
#include "engine/global/src/fe/FEResourceManager.h"
#include "engine/global/src/fe/zkLocalization.h"
#include "engine/global/src/font/FontManager.h"
#include "engine/global/src/gl/GLInventory.h"
#include "engine/global/src/gl/glConstant.h"
#include "engine/global/src/gl/glMatrix.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/global/src/gl/glView.h"
#include "engine/qorra/src/glPlat/glxMemory.h"
#include "platform/dvd/DVD.h"

// False when the render memory cannot be had.
inline bool StartGraphicsOnTheDisc()
{
    DVDSetRoot(ZK_DISC_PATH);
    zkInitFileSystem();
    if (!glxInitMemory())
        return false;
    gl_StateStartup();
    gl_MatrixStartup();
    glSetDefaultState(false);
    gl_ViewStartup();
    gl_ConstantStartup();
    GLInventory::Create();
    return true;
}

// The front end up on the default disc over the recorded render lists: the English table, the text and heading
// fonts, `bundle` as the permanent textures and the renderer. Null when the render memory cannot be had.
inline FEResourceManager* StartFrontEndOnTheDisc(const char* bundle)
{
    if (!StartGraphicsOnTheDisc())
        return nullptr;
    zkLocalization::Initialize();
    g_pLocalization->Load(zkLocalization::LangEnglish, false);
    FontManager* fonts = FontManager::CreateInstance();
    fonts->LoadFont("art/fe/fonts/engfonttext18.res", "fe/fonts/engfonttext18", "fot-rodinprob18");
    fonts->LoadFont("art/fe/fonts/engfontheading24.res", "fe/fonts/engfontheading24", "cepoitalic24");
    FEResourceManager* resources = FEResourceManager::CreateInstance();
    resources->LoadPermanentResourceBundle(bundle);
    FERender::Initialize();
    return resources;
}

// Takes down what StartFrontEndOnTheDisc set up.
inline void StopFrontEndOnTheDisc(FEResourceManager* resources)
{
    FERender::Cleanup();
    resources->UnloadPermanentResourceBundle();
    FEResourceManager::DestroyInstance();
    FontManager::DestroyInstance();
    g_pLocalization->Unload();
    glViewCompact();
}
