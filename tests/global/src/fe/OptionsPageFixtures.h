// The options pages' tests: a layout of one page slide built from its rows and value components, the game
// information, four scripted pads read through the front end's input, and front-end sounds counted by marker.
#pragma once

#include "FrontEndFixtures.h"

#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/fe/FEFinder.h"
#include "engine/global/src/fe/FEInput.h"
#include "engine/global/src/fe/FEPresentation.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/fe/GameSceneManager.h"
#include "global/src/pad/PadActions.h"
#include "tests/CallTraceHelpers.h"
#include "tests/global/src/pad/FakePad.h"

#include <functional>
#include <string>
#include <vector>

constexpr u32 kPadLeft = 0x0001;
constexpr u32 kPadRight = 0x0002;
constexpr u32 kPadDown = 0x0004;
constexpr u32 kPadUp = 0x0008;
constexpr u32 kPadA = 0x100;
constexpr u32 kPadB = 0x200;
constexpr u32 kPadStart = 0x1000;

struct PageValue {
    std::string mName;
    int mSlides;
};

// One presentation slide `slide` holding the rows (components with "in" and "out" slides, each with
// its "high" highlight and its "ARROWS") and the value components (slides "Slide1".."Slide<n>", each with the
// texts "EXPLOSIVE" and "OFF"), all under "Layer". Every instance has its own component, so that each keeps its
// own slide. `skip` names a value slide left out (0: none).
inline std::string PageLayout(const std::string& slide, const std::vector<std::string>& rows,
                              const std::vector<PageValue>& values, int skip = 0)
{
    std::string out = "image I texture=t\ntext T font=cepoitalic24 box=100,20\n";
    for (size_t r = 0; r < rows.size(); ++r) {
        const std::string k = std::to_string(r);
        out += "component High" + k + " active=out\n";
        for (const char* s : {"in", "out"})
            out += std::string("  slide ") + s + " start=0 duration=0.1 mode=stop\n    image may_highlite lib=I\n";
        out += "component Arrows" + k + " active=a\n  slide a start=0 duration=0.1\n    image X lib=I\n";
        out += "component Row" + k + " active=out\n";
        for (const char* s : {"in", "out"})
            out += std::string("  slide ") + s + " start=0 duration=0.1 mode=stop\n    component high lib=High" + k +
                   "\n    component ARROWS lib=Arrows" + k + "\n";
    }
    for (size_t v = 0; v < values.size(); ++v) {
        out += "component Value" + std::to_string(v) + " active=Slide1\n";
        for (int s = 1; s <= values[v].mSlides; ++s) {
            if (s == skip)
                continue;
            out += "  slide Slide" + std::to_string(s) +
                   " start=0 duration=0.1\n    text EXPLOSIVE lib=T\n    text OFF lib=T\n";
        }
    }
    out += "presentation P active=" + slide + "\n  slide " + slide + " start=0 duration=1\n    layer Layer\n";
    for (size_t r = 0; r < rows.size(); ++r)
        out += "      component \"" + rows[r] + "\" lib=Row" + std::to_string(r) + "\n";
    for (size_t v = 0; v < values.size(); ++v)
        out += "      component \"" + values[v].mName + "\" lib=Value" + std::to_string(v) + "\n";
    return out;
}

class OptionsPageTest : public FrontEndSceneTest {
protected:
    static constexpr float kDt = 1.0f / 64.0f;

    void SetUp() override
    {
        FrontEndSceneTest::SetUp();
        Config::Global().Clear();
        GameInfoManager::CreateInstance()->SetMode(GM_FRIENDLY);
        Sounds("");
    }
    void TearDown() override
    {
        GameInfoManager::DestroyInstance();
        FrontEndSceneTest::TearDown();
    }
    // Decodes a layout; its presentation.
    FEPresentation* Load(const std::string& layout)
    {
        mDecoded = DecodeFile(CompileLayout(layout));
        return mDecoded.mPackage != nullptr ? mDecoded.mPackage->GetPresentation() : nullptr;
    }
    TLComponentInstance* Find(const char* name) const
    {
        FEPresentation* p = mDecoded.mPackage != nullptr ? mDecoded.mPackage->GetPresentation() : nullptr;
        return FEFinder<TLComponentInstance>::Find(p != nullptr ? p->m_pActiveSlide : nullptr, "Layer", name);
    }
    static std::string SlideOf(const TLComponentInstance* c)
    {
        return c != nullptr && c->GetActiveSlide() != nullptr ? c->GetActiveSlide()->m_szName : "-";
    }
    // One frame with `buttons` pressed on `pad` (directions held for the frame, buttons just pressed), then a
    // frame with nothing, so that the next press is new.
    void Press(u32 buttons, const std::function<void()>& update, int pad = 0)
    {
        mPads[pad].mJustPressed = buttons;
        mPads[pad].mHeld = buttons;
        g_pFEInput->Update(kDt);
        update();
        mPads[pad].mJustPressed = 0;
        mPads[pad].mHeld = 0;
        g_pFEInput->Update(kDt);
    }
    static GameInfoManager* Info() { return GameInfoManager::s_pInstance; }

    // The menus' stack (for tests that create it): its ids bottom first, and the top handler.
    static GameSceneManager* Menus() { return GameSceneManager::s_pInstance; }
    static std::vector<SceneList> Stack()
    {
        const GameSceneManager* m = Menus();
        return std::vector<SceneList>(m->m_sceneStack, m->m_sceneStack + m->mCurrentStackDepth);
    }
    static BaseSceneHandler* Top()
    {
        const GameSceneManager* m = Menus();
        return m->mCurrentStackDepth > 0 ? m->mBaseSceneHandlerStack[m->mCurrentStackDepth - 1] : nullptr;
    }
    // Pops the menus' entries one by one, each carried out, and every scene left.
    static void Clear()
    {
        while (Menus()->mCurrentStackDepth > 0) {
            Menus()->Pop();
            Process();
        }
        Drain();
    }
    // One frame of the menus' top scene with `buttons` on pad 1, then a frame with nothing.
    void Frame(u32 buttons = 0)
    {
        Process();
        Press(buttons, [] {
            BaseSceneHandler* top = Top();
            g_pFEInput->EnableInputIfSceneHasFocus(top);
            top->Update(kDt);
        });
        Process();
    }

    ScopedFakePads mPads;
    Decoded mDecoded;
    ScopedPadActions mActions;
};
