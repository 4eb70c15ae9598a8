// The messengers' tests: a scene pushed with a package compiled from one of the default disc's layouts, the
// monospaced font given to its texts, and a screen 640 pixels wide.
#pragma once

#include "engine/global/src/fe/zkLocalization.h"
#include "tools/fe/StringTableWriter.h"

#include "engine/global/src/fe/FEScene.h"
#include "tests/global/src/fe/FEScrollTextFixtures.h"
#include "tests/global/src/fe/FrontEndFixtures.h"

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

inline std::string DiscLayout(const std::string& stem)
{
    std::ifstream in(std::string(ZK_SOURCE_DIR) + "/data/src/fe/layouts/" + stem + ".txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The keys of the default disc's English table source.
inline std::set<std::string> DefaultEnglishKeys()
{
    std::ifstream in(std::string(ZK_SOURCE_DIR) + "/data/src/fe/strings/English.txt");
    std::set<std::string> keys;
    for (std::string line; std::getline(in, line);) {
        const size_t eq = line.find(" = ");
        if (!line.empty() && line[0] != '#' && eq != std::string::npos)
            keys.insert(line.substr(0, eq));
    }
    return keys;
}

// The string keys ("key=") a default-disc layout gives its texts.
inline std::vector<std::string> LayoutTextKeys(const std::string& stem)
{
    std::istringstream layout(DiscLayout(stem));
    std::vector<std::string> keys;
    for (std::string word; layout >> word;)
        if (word.rfind("key=", 0) == 0)
            keys.push_back(word.substr(4));
    return keys;
}

// The default disc's English table on `disc`, loaded as the current language.
inline ::testing::AssertionResult LoadDefaultEnglish(FETempDisc& disc)
{
    std::ifstream in(std::string(ZK_SOURCE_DIR) + "/data/src/fe/strings/English.txt");
    std::stringstream source;
    source << in.rdbuf();
    std::vector<u8> table;
    std::string error;
    if (!BuildStringTable(source.str(), "English", &table, &error))
        return ::testing::AssertionFailure() << error;
    disc.Write("art/fe/English.loc", table);
    zkLocalization::Initialize();
    if (!g_pLocalization->Load(zkLocalization::LangEnglish, false))
        return ::testing::AssertionFailure() << "the English table does not load";
    return ::testing::AssertionSuccess();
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
