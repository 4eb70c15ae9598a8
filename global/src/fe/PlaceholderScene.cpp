// Placeholder screens.
#include "global/src/fe/PlaceholderScene.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/fe/FEFinder.h"
#include "engine/global/src/fe/FEInput.h"
#include "global/src/fe/FrontEnd.h"
#include "global/src/fe/SceneFactory.h"

#include <cstdio>

namespace {

// Stands in for screens that have no handler of their own. The constructor logs the scene number
// and prepares a title, creation puts that title into the package or hides it for overlays, and
// the update lets B leave an in-game menu. The flags here are shared by all placeholders, so
// opening the same scene again logs nothing until ResetWarnings clears them.
bool s_warned[NUM_SCENES] = {};

constexpr s32 kButtonB = 0x200;

} // namespace

PlaceholderScene::PlaceholderScene(SceneList scene) : BaseOverlayHandler(POSITION_ALL, 0xFFFFFFFFu), mScene(scene)
{
    // The range test comes first because the number indexes s_warned.
    if (scene >= 0 && scene < NUM_SCENES && !s_warned[scene]) {
        s_warned[scene] = true;
        zkPrintf("Warning: scene %d not built yet\n", static_cast<int>(scene));
    }
    const SceneEntry* entry = GetSceneEntry(scene);
    char text[sizeof(mTitleText) / sizeof(mTitleText[0])];
    std::snprintf(text, sizeof(text), "%d %s", static_cast<int>(scene), entry != nullptr ? entry->mpName : "");
    // Both buffers have the same element count, and the member starts zeroed, so the copied title
    // stays terminated. Going through unsigned char keeps bytes from 0x80 up from being
    // sign-extended when widened.
    for (u32 i = 0; i < sizeof(text) && text[i] != '\0'; ++i)
        mTitleText[i] = static_cast<char16_t>(static_cast<unsigned char>(text[i]));
}

void PlaceholderScene::ResetWarnings()
{
    for (bool& warned : s_warned)
        warned = false;
}

void PlaceholderScene::SceneCreated()
{
    FEPresentation* presentation = m_pFEPresentation;
    TLSlide* slide = presentation != nullptr ? presentation->m_pActiveSlide : nullptr;
    mpPanel = FEFinder<TLInstance>::Find(slide, "Layer", "Panel");
    mpTitle = FEFinder<TLTextInstance>::Find(slide, "Layer", "Title");
    if (mpTitle != nullptr)
        mpTitle->SetString(mTitleText);
    if (IsOverlayScene(mScene)) {
        if (mpPanel != nullptr)
            mpPanel->m_bVisible = false;
        if (mpTitle != nullptr)
            mpTitle->m_bVisible = false;
    }
}

void PlaceholderScene::Update(f32 dt)
{
    BaseSceneHandler::Update(dt);
    if (IsInGameMenuScene(mScene) && g_pFEInput != nullptr && g_pFEInput->JustPressed(FE_ALL_PADS, kButtonB, false))
        FrontEnd::ExitMenuState();
}
