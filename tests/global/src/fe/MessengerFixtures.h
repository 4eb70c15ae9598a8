// The messengers' tests: a scene pushed with a package compiled from one of the default disc's layouts, the
// monospaced font given to its texts, and a screen 640 pixels wide.
#pragma once

#include "engine/global/src/fe/FEScene.h"
#include "tests/global/src/fe/FEScrollTextFixtures.h"
#include "tests/global/src/fe/FrontEndFixtures.h"

#include <fstream>
#include <sstream>
#include <string>

inline std::string DiscLayout(const std::string& stem)
{
    std::ifstream in(std::string(ZK_SOURCE_DIR) + "/data/src/fe/layouts/" + stem + ".txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class MessengerSceneTest : public FrontEndSceneTest {
protected:
    static constexpr f32 kDt = 1.0f / 64.0f;

    // Pushes `handler` with the package of `layout` (a layout source) and carries the push out.
    template <typename T>
    T* Push(T* handler, const std::string& layout)
    {
        mDisc.Write("art/fe/test.fen", CompileLayout(layout));
        FESceneManager::QueueScenePush(handler, "art/fe/test.fen");
        Process();
        if (handler->m_pFEScene != nullptr && handler->m_pFEScene->m_pFEPackage != nullptr)
            mFont.Attach(handler->m_pFEScene->m_pFEPackage);
        return handler;
    }
    static void Run(BaseSceneHandler* h, f32 seconds)
    {
        for (f32 t = 0.0f; t < seconds - 1e-4f; t += kDt)
            h->Update(kDt);
    }

    ScopedScreenSize mScreen{640, 480};
    MonoFontText mFont;
};
