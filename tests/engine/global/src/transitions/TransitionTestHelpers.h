// What the transition tests share: a manager made for the test and read from a script, a look-up of its
// transitions by name, and a callback that records what it is told.
#pragma once

#include "engine/global/src/gl/glStartup.h"
#include "engine/global/src/transitions/ScreenTransitionManager.h"
#include "engine/global/src/transitions/TransitionScript.h"

#include <memory>
#include <string>
#include <vector>

namespace transition_test {

// The manager singleton for one test, read from `script`; destroyed with the holder.
class ManagerHolder {
public:
    explicit ManagerHolder(const std::string& script = "")
    {
        ScreenTransitionManager::DestroyInstance();
        m_pManager = ScreenTransitionManager::CreateInstance();
        if (!script.empty())
            m_pManager->AddTransitions(script.data(), static_cast<u32>(script.size()));
    }
    ~ManagerHolder() { ScreenTransitionManager::DestroyInstance(); }
    ManagerHolder(const ManagerHolder&) = delete;
    ManagerHolder& operator=(const ManagerHolder&) = delete;

    ScreenTransitionManager* operator->() const { return m_pManager; }
    ScreenTransitionManager& operator*() const { return *m_pManager; }

    // The registered transition of a name, or null.
    template <typename T = ScreenTransition>
    T* Get(const char* name) const
    {
        ScreenTransition** found = nullptr;
        if (!m_pManager->m_TransitionMap.Find(glHash(name), &found))
            return nullptr;
        return dynamic_cast<T*>(*found);
    }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& name : m_pManager->m_Transitions)
            names.emplace_back(name.c_str());
        return names;
    }

private:
    ScreenTransitionManager* m_pManager = nullptr;
};

// The transition of one block, its keyword first ("transition", "model", "colourblend" without a name), read
// outside any manager.
template <typename T>
std::unique_ptr<T> ReadBlock(const std::string& text)
{
    SimpleParser parser;
    if (!parser.StartParsing(text.data(), static_cast<s32>(text.size()), true))
        return nullptr;
    TransitionScript script(parser, "test");
    const char* token = script.NextKeyword();
    const std::string keyword = token != nullptr ? token : "";
    ScreenTransition* read = ReadTransitionBlock(keyword.c_str(), script);
    T* typed = dynamic_cast<T*>(read);
    if (typed == nullptr)
        delete read;
    return std::unique_ptr<T>(typed);
}

struct RecordingCallback : ScreenTransitionCallback {
    void TransitionFinished() override { ++finished; }
    void TransitionProgressed(f32 fraction) override { progress.push_back(fraction); }
    void SequenceSwitch() override { ++switches; }

    int finished = 0;
    int switches = 0;
    std::vector<f32> progress;
};

} // namespace transition_test
