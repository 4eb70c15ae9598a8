// The transition manager and the top level of the transitions script.
#include "engine/global/src/transitions/ScreenTransitionManager.h"

#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/gl/glStartup.h"
#include "engine/global/src/transitions/ModeledScreenTransition.h"
#include "engine/global/src/transitions/TransitionScript.h"
#include "engine/global/src/transitions/TransitionSequence.h"

#include <cstring>

// Turns a script into transition objects, keeps them in a map keyed by the hash of their name, and
// runs one of them at a time. The map finds and owns the objects, while the separate list of names
// serves picks by substring. A pick rewinds its transition and makes it active; each later Render
// call then updates it, tests for its end and either draws it or retires it.
ScreenTransitionManager::ScreenTransitionManager()
{
    m_Transitions.reserve(16);
}

ScreenTransitionManager::~ScreenTransitionManager()
{
    DeleteAllTransitions();
}

void ScreenTransitionManager::AddTransitions(const char* text, u32 size)
{
    SimpleParser parser;
    if (text == nullptr || size > 0x7FFFFFFFu || !parser.StartParsing(text, static_cast<s32>(size), true))
        return;
    TransitionScript top(parser, "");
    while (const char* token = top.NextKeyword()) {
        const bool sequence = std::strcmp(token, "sequence") == 0;
        if (!sequence && std::strcmp(token, "colourblend") != 0 && std::strcmp(token, "transition") != 0 &&
            std::strcmp(token, "model") != 0)
            continue;
        // The keyword is copied because the reads below go through the same parser, and it is
        // still needed for the block reader and the reports.
        char keyword[16];
        zkStrNCpy(keyword, token, sizeof(keyword));
        char name[kTransitionNameLength + 1] = {};
        if (const char* value = top.NextValue())
            top.CopyCut(keyword, value, name, sizeof(name));
        TransitionScript script(parser, name);
        ScreenTransition* transition = nullptr;
        if (sequence) {
            auto* s = new TransitionSequence();
            s->Initialize(script);
            transition = s;
        } else {
            transition = ReadTransitionBlock(keyword, script);
        }
        // The name is tested only after the block has been read, so a dropped transition's lines
        // are consumed and not taken for top-level keywords.
        if (name[0] == 0) {
            top.Report(keyword, "no name on the line; the transition is dropped");
            delete transition;
            continue;
        }
        AddTransitionToMap(name, transition);
    }
}

void ScreenTransitionManager::AddTransitionToMap(const char* name, ScreenTransition* transition)
{
    if (m_TransitionMap.Add(glHash(name), transition) != nullptr)
        delete transition;
    m_Transitions.push_back(Name(name));
}

void ScreenTransitionManager::EnableRandomTransition(const char* pattern)
{
    if (pattern == nullptr)
        return;
    // Indexes of the matching names, repeats included; an empty pattern matches every name.
    Vector<int> matches;
    for (int i = 0; i < m_Transitions.size(); ++i)
        if (std::strstr(m_Transitions[i].c_str(), pattern) != nullptr)
            matches.push_back(i);
    if (matches.size() == 0)
        return;
    const u32 pick = zkRandom(static_cast<u32>(matches.size()), &zkDefaultSeed);
    ScreenTransition** found = nullptr;
    if (!m_TransitionMap.Find(glHash(m_Transitions[matches[static_cast<int>(pick)]].c_str()), &found))
        return;
    // The pick can be the transition that is already running, so Cancel has to release the old run
    // before Reset rewinds the object for the new one.
    if (m_pActiveTransition != nullptr)
        m_pActiveTransition->Cancel();
    ScreenTransition* next = *found;
    next->Reset();
    m_pActiveTransition = next;
    m_eView = GLV_Transitions;
    m_fCurrentTime = 0.0f;
    m_Cut = false;
    m_fCurrentLength = next->GetTransitionLength();
}

void ScreenTransitionManager::Render(f32 dt)
{
    ScreenTransition* active = m_pActiveTransition;
    if (active == nullptr)
        return;
    active->Update(dt);
    if (active->IsFinished()) {
        active->Cancel();
        // Cleared before the callback, so that a transition started from inside TransitionFinished
        // stays active.
        m_pActiveTransition = nullptr;
        if (m_pCallback != nullptr)
            m_pCallback->TransitionFinished();
        return;
    }
    m_fCurrentTime += dt;
    if (m_pCallback != nullptr)
        m_pCallback->TransitionProgressed(m_fCurrentLength > 0.0f ? m_fCurrentTime / m_fCurrentLength : 0.0f);
    active->Render(m_eView);
}

void ScreenTransitionManager::CancelAllTransitions()
{
    if (m_pActiveTransition != nullptr) {
        m_pActiveTransition->Cancel();
        if (m_pCallback != nullptr)
            m_pCallback->TransitionFinished();
    }
    m_pActiveTransition = nullptr;
}

void ScreenTransitionManager::DeleteAllTransitions()
{
    // The active pointer refers to an object the map owns, so the run is ended before the values
    // are destroyed.
    CancelAllTransitions();
    m_TransitionMap.DeleteValues();
    ModeledScreenTransition::ForgetModels();
}
